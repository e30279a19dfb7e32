#include "net/json_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using net::Json;
using net::JsonReader;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ConversionCase {
  double value;
  std::int32_t expected32;
  std::int64_t expected64;
};

class IntegerConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(IntegerConversion, IsSaturatingAndNaNIsZero) {
  const auto c = GetParam();
  EXPECT_EQ(net::toInt32(c.value), c.expected32);
  EXPECT_EQ(net::toInt64(c.value), c.expected64);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntegerConversion,
    ::testing::Values(ConversionCase{0, 0, 0}, ConversionCase{kNaN, 0, 0}, ConversionCase{57.9, 57, 57},
                      ConversionCase{-57.9, -57, -57}, ConversionCase{2147483647.0, 2147483647, 2147483647},
                      ConversionCase{2147483648.0, 2147483647, 2147483648LL},
                      ConversionCase{-2147483649.0, std::numeric_limits<std::int32_t>::min(), -2147483649LL},
                      ConversionCase{1e300, 2147483647, std::numeric_limits<std::int64_t>::max()},
                      ConversionCase{9.3e18, 2147483647, std::numeric_limits<std::int64_t>::max()},
                      ConversionCase{kInf, 2147483647, std::numeric_limits<std::int64_t>::max()},
                      ConversionCase{-kInf, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int64_t>::min()}));

struct MemberCase {
  const char* json;  // the value of member "m"; nullptr: no member
  double number;     // NaN: reads as not-a-number
  std::int32_t integer;
  const char* text;
  bool flag;
};

class MemberReading : public ::testing::TestWithParam<MemberCase> {};

TEST_P(MemberReading, MissingOrWrongTypedReadsAsNothing) {
  const auto c = GetParam();
  const Json object = c.json ? Json::parse(std::string("{\"m\":") + c.json + "}") : Json::object();
  const JsonReader r(object);
  if (std::isnan(c.number)) {
    EXPECT_TRUE(std::isnan(r.number("m")));
    EXPECT_FALSE(r.number("m") > 0 || r.number("m") <= 0);  // fails every comparison
  } else {
    EXPECT_EQ(r.number("m"), c.number);
  }
  EXPECT_EQ(r.integer("m"), c.integer);
  EXPECT_EQ(r.text("m"), c.text);
  EXPECT_EQ(r.flag("m"), c.flag);
  EXPECT_EQ(r.has("m"), c.json != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MemberReading,
    ::testing::Values(MemberCase{nullptr, kNaN, 0, "", false}, MemberCase{"57", 57, 57, "57", false},
                      MemberCase{"-1.5", -1.5, -1, "-1.5", false}, MemberCase{"\"57\"", kNaN, 0, "57", false},
                      MemberCase{"\"true\"", kNaN, 0, "true", true}, MemberCase{"\"TRUE\"", kNaN, 0, "TRUE", true},
                      MemberCase{"true", kNaN, 0, "true", true}, MemberCase{"false", kNaN, 0, "false", false},
                      MemberCase{"null", kNaN, 0, "", false}, MemberCase{"[1,2]", kNaN, 0, "", false},
                      MemberCase{"{\"a\":1}", kNaN, 0, "", false}));

TEST(JsonReader, NotAnObjectReadsAsEmpty) {
  for (const char* text : {"[1]", "3", "\"x\"", "null"}) {
    const Json value = Json::parse(text, nullptr, false);
    const JsonReader r(value);
    EXPECT_FALSE(r.has("a")) << text;
    EXPECT_TRUE(std::isnan(r.number("a"))) << text;
    EXPECT_EQ(r.member("a").size(), 0u) << text;
  }
}

TEST(JsonReader, ArraysAreReadByIndexWithRangeChecks) {
  const Json value = Json::parse(R"({"a":["x",2,true],"o":{"k":"v"}})");
  const JsonReader r(value);
  const JsonReader a = r.member("a");
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a.at(0).asText(), "x");
  EXPECT_EQ(a.at(1).asText(), "2");
  EXPECT_EQ(a.at(3).asText(), "");
  EXPECT_EQ(a.at(static_cast<std::size_t>(-1)).asText(), "");
  EXPECT_EQ(r.member("o").text("k"), "v");
  EXPECT_EQ(r.member("o").size(), 0u);  // an object is not an array
  EXPECT_EQ(r.member("missing").member("deeper").text("k"), "");
}

}  // namespace
