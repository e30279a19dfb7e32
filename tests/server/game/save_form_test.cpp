// The content key of a save: stored with every turn and compared with the
// key of a save sent again, so its text must never change between versions.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <optional>
#include <string>

#include "game/save_form.h"

namespace server::game {
namespace {

using verdano::transport::Json;

// Digests the text in one call and writes each byte as two lowercase hex digits, high half first,
// so a byte 0xaf becomes "af" and the 32 bytes of SHA-256 become 64 characters.
std::string sha256Hex(const std::string& text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), md.data(), &len, EVP_sha256(), nullptr);
  std::string out;
  // The buffer has room for the longest digest OpenSSL can make, so only the first len bytes
  // belong to this one.
  for (unsigned int i = 0; i < len; ++i) {
    static const char* hex = "0123456789abcdef";
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

TEST(SaveContentKeyTest, IsTheDigestOfTheFormsOwnMembersAsOneObject) {
  struct Case {
    const char* what;
    Json form;
    std::string text;  // what is digested
  };
  // Each text pins one rule of the key: members keep the order they were sent in, envelope members
  // are dropped even when their bytes are broken, and a form that is no object counts as "{}".
  // Control characters are escaped in lowercase hex, 0x7f and é stay raw, and a byte that is not
  // UTF-8 becomes EF BF BD.
  const Case cases[] = {
      {"empty", Json::object(), "{}"},
      {"not an object", Json::array({"a", "b"}), "{}"},
      {"only the envelope", Json::parse(R"({"deviceModel":"m","auth":"a","language":"en","version":"3"})"), "{}"},
      {"envelope left out, order kept",
       Json::parse(R"({"action":"saveGame","deviceName":"x","game_id":"5","accessToken":"t","boardCell_0":""})"),
       R"({"action":"saveGame","game_id":"5","boardCell_0":""})"},
      {"other types and escapes", Json::parse(R"({"n":7,"o":{"a":[1,"x"]},"e":"q\"\\\u00e9"})"),
       "{\"n\":7,\"o\":{\"a\":[1,\"x\"]},\"e\":\"q\\\"\\\\\xc3\xa9\"}"},
      {"control characters", Json::object({{"t\x01", "a\n\r\t\b\f\x1f\x7f"}}),
       "{\"t\\u0001\":\"a\\n\\r\\t\\b\\f\\u001f\x7f\"}"},
      {"bytes that are not UTF-8", Json::object({{"b\xff", "\xfe"}, {"facebookId", "\xff"}}),
       "{\"b\xef\xbf\xbd\":\"\xef\xbf\xbd\"}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(saveContentKey(Form(c.form)), sha256Hex(c.text)) << c.what;
  }
}

// "jokerCells" is optional: comma-joined cell numbers, written and read back
// as they were; absent stays absent; anything else is no record.
TEST(SaveFormJokerCells, RoundTripAndRefusals) {
  rules::ProgressData r;
  r.playersCount = 2;
  r.tilesOnHands = rules::OrderedMap<int32_t, rules::TextList>{};
  r.tilesOnHands->set(0, {"A"});
  r.tilesOnHands->set(1, {"B"});
  r.scores = rules::OrderedMap<int32_t, int32_t>{};
  r.scores->set(0, 3);
  r.scores->set(1, 0);
  r.gameRulesType = "fewWords";
  // Absent and empty must stay apart: an empty list still writes the member. The cells 113, 0, 224
  // are out of order on purpose, since sorting them on the way would fail the comparison.
  for (const auto& cells :
       {std::optional<std::vector<int32_t>>{}, std::optional<std::vector<int32_t>>{std::vector<int32_t>{}},
        std::optional<std::vector<int32_t>>{std::vector<int32_t>{113, 0, 224}}}) {
    auto sent = r;
    sent.jokerCells = cells;
    const Json form = saveFormFromRecord(sent);
    EXPECT_EQ(form.contains("jokerCells"), cells.has_value());
    const auto back = recordFromSaveForm(Form(form), "en");
    ASSERT_TRUE(back.record) << back.fault;
    EXPECT_EQ(back.record->jokerCells, cells);
  }
  // 224 was accepted above, so "225" is the first cell past the end. The others are a negative
  // number, an empty item with trailing text, hex, and two values that are not strings.
  for (const Json& bad : {Json("225"), Json("-1"), Json("1,,2x"), Json("0x10"), Json(113), Json::array({113})}) {
    auto sent = r;
    sent.jokerCells = std::vector<int32_t>{};
    Json form = saveFormFromRecord(sent);
    form["jokerCells"] = bad;
    const auto back = recordFromSaveForm(Form(form), "en");
    EXPECT_FALSE(back.record) << bad.dump();
    // The fault has to name the member, which shows that the refusal comes from it and not from
    // the rest of the record.
    EXPECT_NE(back.fault.find("jokerCells"), std::string::npos) << back.fault;
  }
}

}  // namespace
}  // namespace server::game
