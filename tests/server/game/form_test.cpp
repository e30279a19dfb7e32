// Form lookups by name, on small requests and on large ones such as a save
// (some 250 members), which are searched through an index.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/form.h"

namespace server::game {
namespace {

using verdano::transport::Json;

// Members m0..m{size-1} hold "v<n>", with a few of other types among them.
Json formOf(int size) {
  Json j = Json::object();
  j["first"] = "1";
  for (int n = 0; n < size; ++n) j["m" + std::to_string(n)] = "v" + std::to_string(n);
  j["number"] = 7;
  j["null"] = nullptr;
  j["object"] = Json::object({{"m1", "inner"}});
  j["array"] = Json::array({"x"});
  j["flag"] = true;
  j["negative"] = "-42";
  j["last"] = "true";
  return j;
}

struct Lookup {
  const char* key;
  bool has;
  const char* text;  // nullptr: absent or not a string
  std::optional<std::int64_t> integer;
};

const Lookup kLookups[] = {
    {"first", true, "1", 1},
    {"last", true, "true", std::nullopt},
    {"m0", true, "v0", std::nullopt},
    {"m1", true, "v1", std::nullopt},
    {"negative", true, "-42", -42},
    {"absent", false, nullptr, std::nullopt},
    {"", false, nullptr, std::nullopt},
    {"m", false, nullptr, std::nullopt},
    {"lastx", false, nullptr, std::nullopt},
    {"number", true, nullptr, std::nullopt},
    {"null", true, nullptr, std::nullopt},
    {"object", true, nullptr, std::nullopt},
    {"array", true, nullptr, std::nullopt},
    {"flag", true, nullptr, std::nullopt},
};

class FormLookupTest : public ::testing::TestWithParam<int> {};

TEST_P(FormLookupTest, FindsEveryMemberByNameAndReadsWrongTypesAsAbsent) {
  const Json message = formOf(GetParam());
  const Form form(message);
  for (const auto& c : kLookups) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(form.has(c.key), c.has);
    EXPECT_EQ(form.text(c.key), c.text ? c.text : "");
    const std::string* ref = form.textRef(c.key);
    EXPECT_EQ(ref != nullptr, c.text != nullptr);
    if (ref && c.text) {
      EXPECT_EQ(*ref, c.text);
    }
    EXPECT_EQ(form.integer(c.key), c.integer);
  }
  EXPECT_TRUE(form.flag("last"));
  EXPECT_FALSE(form.flag("flag")) << "a JSON true is not the text \"true\"";
  for (int n = 0; n < GetParam(); ++n) {
    const std::string key = "m" + std::to_string(n);
    ASSERT_EQ(form.text(key), "v" + std::to_string(n)) << key;
  }
  EXPECT_FALSE(form.has("m" + std::to_string(GetParam())));
}

// Objects of 10 and 15 members are walked, those of 16 and more indexed: a
// save has some 250.
INSTANTIATE_TEST_SUITE_P(Sizes, FormLookupTest, ::testing::Values(2, 7, 8, 250, 1000));

TEST(FormTest, ReadsARequestThatIsNoObjectAsEmpty) {
  for (const Json& message : {Json(), Json::array({"action", "x"}), Json("saveGame"), Json(3)}) {
    const Form form(message);
    EXPECT_FALSE(form.has("action"));
    EXPECT_EQ(form.textRef("action"), nullptr);
    EXPECT_EQ(form.action(), "");
    EXPECT_EQ(form.integer("0"), std::nullopt);
  }
}

}  // namespace
}  // namespace server::game
