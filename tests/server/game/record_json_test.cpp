// The stored record's JSON: what recordToJson writes reads back equal, by
// the fast reading; every other shape is read as a document, as before.
#include "game/record_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/record_json_reader.h"
#include "rules/self_play.h"

namespace {

using server::game::recordFromJson;
using server::game::recordToJson;
using server::game::detail::readWrittenRecord;

// The record as a JSON document dumps it: the text recordToJson wrote
// before it wrote the text itself, which stored records and keys hold.
std::string asDocument(const rules::ProgressData& r) {
  using nlohmann::json;
  const auto map = [](const auto& m) {
    json a = json::array();
    for (const auto& [k, v] : m) a.push_back(json::array({k, v}));
    return a;
  };
  json j;
  j["game_id"] = r.game_id;
  j["playersCount"] = r.playersCount;
  j["youArePlayer"] = r.youArePlayer;
  j["currentTurn"] = r.currentTurn;
  j["timeout"] = r.timeout;
  if (r.boardData) j["boardData"] = map(*r.boardData);
  if (r.LettersFeed) j["LettersFeed"] = *r.LettersFeed;
  if (r.tilesOnHands) j["tilesOnHands"] = map(*r.tilesOnHands);
  j["currentPlayer"] = r.currentPlayer;
  if (r.scores) j["scores"] = map(*r.scores);
  if (r.newTurnLetterIds) j["newTurnLetterIds"] = *r.newTurnLetterIds;
  if (r.lastTurnWords) j["lastTurnWords"] = *r.lastTurnWords;
  if (r.names) j["names"] = map(*r.names);
  if (r.avatarsId) j["avatarsId"] = map(*r.avatarsId);
  j["noOpponent"] = r.noOpponent;
  j["pointsToAdd"] = r.pointsToAdd;
  j["skipCount"] = r.skipCount;
  j["noWordsTurnsCount"] = r.noWordsTurnsCount;
  j["winnerId"] = r.winnerId;
  if (r.gameEndedDate) j["gameEndedDate"] = *r.gameEndedDate;
  if (r.hostFriendsGame) j["hostFriendsGame"] = *r.hostFriendsGame;
  j["inviteCode"] = r.inviteCode;
  j["justCompletedPlay"] = r.justCompletedPlay;
  if (r.language) j["language"] = *r.language;
  if (r.gameRulesType) j["gameRulesType"] = *r.gameRulesType;
  if (r.jokerCells) j["jokerCells"] = *r.jokerCells;
  if (r.lastTurnCells) j["lastTurnCells"] = *r.lastTurnCells;
  return j.dump();
}

// Every member set, with texts that need escapes and letters beyond ASCII.
rules::ProgressData everyMember() {
  rules::ProgressData r;
  r.game_id = 41;
  r.playersCount = 2;
  r.youArePlayer = -1;
  r.currentTurn = 2147483647;
  r.timeout = -2147483647 - 1;
  r.boardData = rules::OrderedMap<int32_t, std::string>{};
  r.boardData->set(0, "");
  r.boardData->set(112, "\xd0\x87");
  r.boardData->set(224, "A");
  r.LettersFeed = rules::TextList{"", "\xd1\x97", " "};
  r.tilesOnHands = rules::OrderedMap<int32_t, rules::TextList>{};
  r.tilesOnHands->set(0, {});
  r.tilesOnHands->set(1, {"B", "C"});
  r.scores = rules::OrderedMap<int32_t, int32_t>{};
  r.scores->set(0, 12);
  r.newTurnLetterIds = rules::TextList{};
  r.lastTurnWords = "a\"b\\c\n\t\r\b\f\x01\x1f\x7f/";
  r.names = rules::OrderedMap<int32_t, std::string>{};
  r.names->set(0, "\xf0\x9f\x99\x82 \xe2\x80\xa8");
  r.avatarsId = rules::OrderedMap<int32_t, int32_t>{};
  r.avatarsId->set(1, 3);
  r.noOpponent = 1;
  r.winnerId = 2;
  r.gameEndedDate = "2026-12-26";
  r.hostFriendsGame = "true";
  r.inviteCode = 123456789;
  r.justCompletedPlay = true;
  r.language = "ua";
  r.gameRulesType = "oneLine";
  r.jokerCells = std::vector<int32_t>{3, 200};
  r.lastTurnCells = std::vector<int32_t>{};
  return r;
}

TEST(RecordJson, WritesTheTextTheDocumentWrote) {
  std::vector<rules::ProgressData> records = {rules::ProgressData{}, everyMember()};
  for (const bool internet : {false, true}) {
    rules::SelfPlayOptions o;
    o.kind = internet ? rules::GameKind::Internet : rules::GameKind::Local;
    o.players = internet ? 2 : 4;
    o.seed = 5;
    for (const auto& r : rules::playRandomGame(o).records) records.push_back(r);
  }
  for (const auto& r : records) EXPECT_EQ(recordToJson(r), asDocument(r));
  // Text that is not UTF-8 is refused as the document refused it.
  auto bad = everyMember();
  bad.names->set(1, "\xff");
  EXPECT_THROW(asDocument(bad), nlohmann::json::type_error);
  EXPECT_THROW(recordToJson(bad), nlohmann::json::type_error);
}

TEST(RecordJson, EveryRecordOfWholeGamesReadsBackEqualWithoutADocument) {
  int records = 0;
  for (const bool internet : {false, true}) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      rules::SelfPlayOptions o;
      o.kind = internet ? rules::GameKind::Internet : rules::GameKind::Local;
      o.players = internet ? 2 : 3;
      o.seed = seed;
      o.gameRulesType = seed == 2 ? "oneLine" : "fewWords";
      for (auto r : rules::playRandomGame(o).records) {
        // The server adds the cells a turn laid to the records it keeps.
        if (internet && r.boardData) {
          r.lastTurnCells.emplace();
          for (const auto& [cell, letter] : *r.boardData) {
            if (!letter.empty()) r.lastTurnCells->push_back(cell);
          }
        }
        const std::string text = recordToJson(r);
        const auto fast = readWrittenRecord(text);
        ASSERT_TRUE(fast.has_value()) << text;
        EXPECT_EQ(*fast, r) << text;
        ++records;
      }
    }
  }
  EXPECT_GT(records, 100);
}

// The written shape with what the compact lexer leaves to the library's
// parser (white space, \u escapes, numbers beyond 64 bits): read the same.
TEST(RecordJson, TheWrittenShapeReadsTheSameHoweverItIsSpelled) {
  struct Case {
    const char* text;
    std::string words;
    int32_t skipCount;
  };
  const Case cases[] = {
      {R"({"lastTurnWords":"a\"b\\c\/d\n","skipCount":-3})", "a\"b\\c/d\n", -3},
      {R"({"lastTurnWords":"\u0041\u00e9","skipCount":0})", "A\xc3\xa9", 0},
      {R"( { "lastTurnWords" : "x" , "skipCount" : 7 } )", "x", 7},
      {"{\"lastTurnWords\":\"\xd0\x87\",\"skipCount\":4294967297}", "\xd0\x87", 1},
      {R"({"lastTurnWords":"","skipCount":10000000000000000001})", "", -1981284351},
  };
  for (const auto& c : cases) {
    const auto r = readWrittenRecord(c.text);
    ASSERT_TRUE(r.has_value()) << c.text;
    EXPECT_EQ(r->lastTurnWords, c.words) << c.text;
    EXPECT_EQ(r->skipCount, c.skipCount) << c.text;
  }
  // Not JSON however it is lexed: text that is not UTF-8, a bare control
  // character, a leading zero, what follows the record.
  for (const char* bad :
       {"{\"lastTurnWords\":\"\xff\"}", "{\"lastTurnWords\":\"\x01\"}", R"({"skipCount":01})", R"({"skipCount":1}x)"}) {
    EXPECT_FALSE(readWrittenRecord(bad).has_value()) << bad;
    EXPECT_FALSE(recordFromJson(bad).has_value()) << bad;
  }
}

struct ShapeCase {
  const char* what;
  const char* text;
  bool readable;  // by the document reading
};

class OtherShapes : public ::testing::TestWithParam<ShapeCase> {};

// The fast reading leaves them to the document, whose answer stands.
TEST_P(OtherShapes, AreReadAsADocument) {
  const auto& c = GetParam();
  EXPECT_FALSE(readWrittenRecord(c.text).has_value()) << c.what;
  EXPECT_EQ(recordFromJson(c.text).has_value(), c.readable) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Records, OtherShapes,
                         ::testing::Values(ShapeCase{"a float", R"({"game_id":3.0})", true},
                                           ShapeCase{"a null map", R"({"boardData":null})", true},
                                           ShapeCase{"a pair with more", R"({"scores":[[0,5,"x"]]})", true},
                                           ShapeCase{"an unknown member", R"({"x":{"y":1},"playersCount":2})", true},
                                           ShapeCase{"a repeated member", R"({"skipCount":1,"skipCount":2})", true},
                                           ShapeCase{"a pair without value", R"({"boardData":[[0]]})", false},
                                           ShapeCase{"a number as text", R"({"playersCount":"2"})", false},
                                           ShapeCase{"an array", "[]", false},
                                           ShapeCase{"no JSON", "{\"game_id\":", false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RecordJson, TheDocumentReadingStillDecidesWhatItMeans) {
  EXPECT_EQ(recordFromJson(R"({"game_id":3.0})")->game_id, 3);
  EXPECT_TRUE(recordFromJson(R"({"boardData":null})")->boardData->empty());
  EXPECT_EQ(recordFromJson(R"({"scores":[[0,5,"x"]]})")->scores->get(0), 5);
  EXPECT_EQ(recordFromJson(R"({"skipCount":1,"skipCount":2})")->skipCount, 2);
  // Pairs out of order and repeated, on both readings: the later value wins.
  for (const char* text : {R"({"scores":[[1,4],[0,5],[1,6]]})", R"({"scores":[[1,4],[0,5],[1,6]],"q":1})"}) {
    const auto r = recordFromJson(text);
    ASSERT_TRUE(r.has_value()) << text;
    EXPECT_EQ(r->scores->size(), 2u) << text;
    EXPECT_EQ(r->scores->get(1), 6) << text;
    EXPECT_EQ(r->scores->get(0), 5) << text;
  }
}

}  // namespace
