// The stored record's JSON: what recordToJson writes reads back equal, by
// the fast reading; every other shape is read as a document, as before.
#include "game/record_json.h"

#include <gtest/gtest.h>

#include "game/record_json_reader.h"
#include "rules/self_play.h"

namespace {

using server::game::recordFromJson;
using server::game::recordToJson;
using server::game::detail::readWrittenRecord;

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
