#include "text/json_nesting.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(JsonNesting, CountsBracketsOutsideStringsOnly) {
  const struct {
    std::string text;
    int limit;
    bool within;
  } cases[] = {
      {"[]", 1, true},
      {"[[]]", 1, false},
      {"{\"a\":[{}]}", 3, true},
      {"{\"a\":[{}]}", 2, false},
      {"\"[[[[[[\"", 1, true},      // brackets in a string
      {"[\"\\\"[[[[\"]", 1, true},  // an escaped quote does not end the string
      {std::string(100000, '['), 64, false},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonNestsAtMost(c.text, c.limit), c.within) << c.text.substr(0, 20);
}

}  // namespace
}  // namespace text
