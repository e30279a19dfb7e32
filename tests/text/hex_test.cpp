/*
 * Checks hexValue and toHex against small tables of characters and bytes.
 */
#include "text/hex.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(Hex, ReadsDigitsOfEitherCaseAndNothingElse) {
  // '/' and ':' are the ASCII neighbours of '0' and '9', so they catch a digit range that is one
  // too wide.
  const struct {
    char c;
    int value;
  } cases[] = {
      {'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},
      {'g', -1}, {'G', -1}, {' ', -1}, {'/', -1}, {':', -1},
  };
  for (const auto& c : cases) EXPECT_EQ(hexValue(c.c), c.value) << c.c;
}

TEST(Hex, WritesTwoLowerCaseDigitsAByte) {
  const unsigned char bytes[] = {0x00, 0x0f, 0xa5, 0xff};
  EXPECT_EQ(toHex(bytes, sizeof bytes), "000fa5ff");
  EXPECT_EQ(toHex(bytes, 0), "");
}

}  // namespace
}  // namespace text
