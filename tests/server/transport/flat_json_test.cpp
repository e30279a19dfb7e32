#include "transport/flat_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transport/packet.h"

namespace verdano::transport {
namespace {

// What the library itself makes of a text: the oracle of the quick paths.
std::optional<Json> libraryParse(const std::string& text) {
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// Every text here goes through parseJson, whose quick reading takes the
// flat objects; the document, member order and number kinds included, and
// the refusals must be the library's.
TEST(FlatJson, ParseJsonBuildsWhatTheLibraryBuilds) {
  const std::vector<std::string> texts = {
      R"({"action":"checkForChangedTurn","gameId":"12","deviceUniqueIdentifier":"d","language":"en"})",
      R"({})",
      " \t\n{ \"a\" : 1 ,\r\n\"b\":\"x\" } \n",
      R"({"a":0,"b":-1,"c":123456789012345678,"d":-123456789012345678})",
      R"({"big":1234567890123456789,"huge":99999999999999999999,"neg":-9223372036854775808})",  // past 18 digits
      R"({"f":1.5,"e":1e3,"z":-0,"lead":0})",
      R"({"t":true,"f":false,"n":null})",
      R"({"a":1,"b":2,"a":3})",  // repeated: first place, last value
      R"({"name":"кіт і пес","esc":"a\"b\\c\u00e9\n","nul":"\u0000"})",
      R"({"nested":{"a":1},"list":[1]})",
      // Refused, by both.
      R"({"a":01})",
      R"({"a":-})",
      R"({"a":1.})",
      R"({"a":tru})",
      R"({"a":truex})",
      R"({"a":1,})",
      R"({"a" 1})",
      R"({"a":1} x)",
      R"({"a":1)",
      R"({'a':1})",
      "{\"a\":\"\xff\"}",
      "{\"a\":\"\xc3\"}",
      "{\"a\":\"tab\there\"}",
  };
  for (const auto& text : texts) {
    const auto ours = parseJson(text);
    const auto library = libraryParse(text);
    ASSERT_EQ(ours.has_value(), library.has_value()) << text;
    if (!ours) continue;
    EXPECT_EQ(ours->dump(), library->dump()) << text;  // member order too
    for (const auto& [key, value] : library->items()) {
      EXPECT_EQ((*ours)[key].type(), value.type()) << text << " " << key;  // unsigned stays unsigned
    }
  }
}

TEST(FlatJson, LeavesWhatItDoesNotReadToTheLibrary) {
  const JsonLimits none;
  for (const char* text : {R"({"a":{"b":1}})", R"({"a":[1]})", R"({"a":1.5})", R"([1])", R"("x")", R"({"a":1,})"}) {
    EXPECT_FALSE(readFlatObject(text, none).has_value()) << text;
  }
  // The limits count as the full parser counts: the object and each value.
  EXPECT_TRUE(readFlatObject(R"({"a":1,"b":2})", JsonLimits{3, 8}).has_value());
  EXPECT_FALSE(readFlatObject(R"({"a":1,"b":2,"c":3})", JsonLimits{3, 8}).has_value());
  EXPECT_FALSE(readFlatObject(R"({"abcd":1})", JsonLimits{8, 3}).has_value());
  EXPECT_FALSE(readFlatObject(R"({"a":"abcd"})", JsonLimits{8, 3}).has_value());
  bool overLimit = false;
  EXPECT_FALSE(parseJson(R"({"a":1,"b":2,"c":3})", JsonLimits{3, 8}, &overLimit).has_value());
  EXPECT_TRUE(overLimit);  // said by the full parser
}

TEST(FlatJson, WritesWhatTheLibraryWrites) {
  std::vector<Json> values;
  Json poll = Json::object();
  poll["action"] = "checkForChangedTurn";
  poll["game_id"] = 12;
  poll["currentTurn"] = -3;
  poll["currentPlayer"] = 2u;
  poll["seatTaken"] = true;
  poll["none"] = nullptr;
  values.push_back(poll);
  values.push_back(Json::object());
  values.push_back(Json{{"name", "кіт"}, {"slash", "a/b"}, {"del", "\x7f"}});
  // Left to the library (escapes, replacement, nesting, floats), and written the same.
  values.push_back(Json{{"quote", "a\"b"}, {"tab", "a\tb"}, {"back", "a\\b"}});
  values.push_back(Json{{"bad", "a\xff"}});
  values.push_back(Json{{"a\"key", 1}});
  values.push_back(Json{{"nested", {{"a", 1}}}, {"list", {1, 2}}});
  values.push_back(Json{{"float", 1.5}});
  for (const auto& value : values) {
    EXPECT_EQ(dumpJson(value), value.dump(-1, ' ', false, Json::error_handler_t::replace)) << value.dump();
  }
  std::string out = "kept";
  EXPECT_FALSE(appendFlatObject(out, Json{{"a", 1}, {"b", {{"c", 2}}}}));
  EXPECT_EQ(out, "kept");  // untouched when it leaves the object to the library
}

}  // namespace
}  // namespace verdano::transport
