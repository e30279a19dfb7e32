// The records built from answers, and the local date format.
#include "net/game_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "net/local_date.h"

namespace {

using net::Json;
using net::JsonReader;
using rules::TextList;

// Runs the test on a device set to a given time zone.
class InTimeZone {
 public:
  explicit InTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~InTimeZone() {
    if (saved_.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", saved_.c_str(), 1);
    }
    tzset();
  }

 private:
  std::string saved_;
};

struct DateCase {
  const char* zone;
  std::int64_t seconds;
  const char* expected;
};

class LocalDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(LocalDate, DayMonthYearHoursMinutesInLocalTime) {
  const auto c = GetParam();
  InTimeZone zone(c.zone);
  EXPECT_EQ(net::localDateText(c.seconds), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LocalDate,
                         ::testing::Values(DateCase{"UTC", 1700000000, "14.11.2023 22:13"},
                                           DateCase{"UTC", 0, "01.01.1970 00:00"},
                                           DateCase{"UTC-3", 1700000000, "15.11.2023 01:13"},
                                           DateCase{"UTC+5", 1700000000, "14.11.2023 17:13"},
                                           DateCase{"UTC", 946684799, "31.12.1999 23:59"}));

Json loadAnswer() {
  Json a = Json::parse(R"({
    "action":"loadGame","game_id":57,"youArePlayer":2,"currentPlayer":1,"currentTurn":9,"timeout":86000,
    "lastTurnWords":"112h,98v","player1_scores":44,"player2_scores":30,"player1_name":"Оля","player2_name":"Bob",
    "player1_avatarId":3,"player2_avatarId":77,"letters_feed":"А,,Б,","new_letters_ids":",112,,113,",
    "player1_tiles":"В,Г","player2_tiles":"","noOpponent":0,"skipCount":1,"noWordsTurnsCount":2,
    "winner":0,"ended":0,"inviteCode":1234,"language":"ru","gameRulesType":"oneLine"})");
  Json board = Json::array();
  for (int n = 0; n < 225; ++n) board.push_back(n == 112 ? "К" : "");
  a["board_tiles"] = board;
  return a;
}

TEST(LoadedGameRecord, TakesEveryFieldWithItsConversion) {
  const Json a = loadAnswer();
  const auto p = net::loadedGameRecord(JsonReader(a));
  EXPECT_EQ(p.game_id, 57);
  EXPECT_EQ(p.playersCount, 2);
  EXPECT_EQ(p.youArePlayer, 2);
  EXPECT_EQ(p.currentPlayer, 1);
  EXPECT_EQ(p.currentTurn, 9);
  EXPECT_EQ(p.timeout, 86000);
  EXPECT_EQ(p.lastTurnWords, "112h,98v");
  EXPECT_EQ(p.scores->get(0), 44);
  EXPECT_EQ(p.scores->get(1), 30);
  EXPECT_EQ(p.names->get(0), "Оля");
  EXPECT_EQ(p.names->get(1), "Bob");
  EXPECT_EQ(p.avatarsId->get(1), 77);
  EXPECT_EQ(p.LettersFeed, (TextList{"А", "", "Б", ""}));
  EXPECT_EQ(p.newTurnLetterIds, (TextList{"112", "113"}));
  EXPECT_EQ(p.tilesOnHands->get(0), (TextList{"В", "Г"}));
  EXPECT_EQ(p.tilesOnHands->get(1), TextList{});
  ASSERT_TRUE(p.hasBoard());
  EXPECT_EQ(p.boardData->size(), 225u);
  EXPECT_EQ(p.boardData->get(112), "К");
  EXPECT_EQ(p.boardData->get(0), "");
  EXPECT_EQ(p.skipCount, 1);
  EXPECT_EQ(p.noWordsTurnsCount, 2);
  EXPECT_EQ(p.winnerId, 0);
  EXPECT_FALSE(p.gameEndedDate.has_value());
  EXPECT_EQ(p.hostFriendsGame, "false");
  EXPECT_EQ(p.inviteCode, 1234);
  EXPECT_EQ(p.language, "ru");
  EXPECT_EQ(p.gameRulesType, "oneLine");
}

struct EndedCase {
  const char* name;
  const char* ended;     // JSON of "ended"; nullptr: missing
  const char* expected;  // nullptr: no date
};

class EndedDate : public ::testing::TestWithParam<EndedCase> {};

TEST_P(EndedDate, OnlyAPositiveTimeGivesADate) {
  InTimeZone zone("UTC");
  Json a = loadAnswer();
  a.erase("ended");
  if (GetParam().ended) a["ended"] = Json::parse(GetParam().ended);
  const auto p = net::loadedGameRecord(JsonReader(a));
  if (GetParam().expected) {
    EXPECT_EQ(p.gameEndedDate, GetParam().expected);
  } else {
    EXPECT_FALSE(p.gameEndedDate.has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EndedDate,
                         ::testing::Values(EndedCase{"zero", "0", nullptr}, EndedCase{"missing", nullptr, nullptr},
                                           EndedCase{"negative", "-5", nullptr},
                                           EndedCase{"text", "\"1700000000\"", nullptr},
                                           EndedCase{"set", "1700000000", "14.11.2023 22:13"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadedGameRecord, EmptyListsAndAShortBoard) {
  Json a = loadAnswer();
  a["letters_feed"] = "";
  a["new_letters_ids"] = "";
  a["board_tiles"] = Json::array({"A", 5});
  const auto p = net::loadedGameRecord(JsonReader(a));
  EXPECT_EQ(p.LettersFeed, TextList{""});
  EXPECT_EQ(p.newTurnLetterIds, TextList{});
  EXPECT_EQ(p.boardData->size(), 225u);
  EXPECT_EQ(p.boardData->get(0), "A");
  EXPECT_EQ(p.boardData->get(224), "");
}

TEST(LoadedGameRecord, GarbageMembersReadAsZeroAndEmpty) {
  const Json a = Json::parse(R"({"game_id":"x","currentTurn":1e300,"timeout":null,"board_tiles":{"0":"A"},
                                 "player1_tiles":7,"winner":-1e300})");
  const auto p = net::loadedGameRecord(JsonReader(a));
  EXPECT_EQ(p.game_id, 0);
  EXPECT_EQ(p.currentTurn, 2147483647);
  EXPECT_EQ(p.timeout, 0);
  EXPECT_EQ(p.boardData->get(0), "");
  EXPECT_EQ(p.tilesOnHands->get(0), TextList{"7"});
  EXPECT_EQ(p.winnerId, std::numeric_limits<std::int32_t>::min());
}

// "joker_cells" and "last_turn_cells" are optional: a server that does not
// send the first knows no jokers (each tile scores its letter), one that
// does not send the second leaves the last move to the word keys.
TEST(LoadedGameRecord, CellListsOnlyWhenTheAnswerHasAList) {
  struct Case {
    const char* name;
    const char* json;  // nullptr: the member is missing
    std::optional<std::vector<std::int32_t>> expected;
  };
  const Case cases[] = {
      {"missing", nullptr, std::nullopt},
      {"not a list", R"("112")", std::nullopt},
      {"empty", "[]", std::vector<std::int32_t>{}},
      {"two cells", "[112, 5]", std::vector<std::int32_t>{112, 5}},
      {"items that are no cell dropped", R"([112, "7", -1, 225, 1.5, null, 224, 4294967408])",
       std::vector<std::int32_t>{112, 224}},
  };
  for (const auto& c : cases) {
    Json a = loadAnswer();
    if (c.json) a["joker_cells"] = Json::parse(c.json);
    EXPECT_EQ(net::loadedGameRecord(JsonReader(a)).jokerCells, c.expected) << c.name;
    EXPECT_EQ(net::loadedGameRecord(JsonReader(a)).lastTurnCells, std::nullopt) << c.name << ": the other list";
    Json b = loadAnswer();
    if (c.json) b["last_turn_cells"] = Json::parse(c.json);
    EXPECT_EQ(net::loadedGameRecord(JsonReader(b)).lastTurnCells, c.expected) << c.name;
  }
}

TEST(WaitingGameRecord, HasOnlyItsFieldsAndNoBoard) {
  const Json a = Json::parse(R"({"action":"joinOrLoadGame","joined":"no","player1_name":"Оля","player2_name":"",
                                 "player1_avatarId":4,"player2_avatarId":0,"host_friend_game":"true",
                                 "gameRulesType":"fewWords","game_id":5})");
  const auto p = net::waitingGameRecord(JsonReader(a));
  rules::ProgressData expected;
  expected.names = rules::OrderedMap<std::int32_t, std::string>{};
  expected.names->appendNew(0, "Оля");
  expected.names->appendNew(1, "");
  expected.avatarsId = rules::OrderedMap<std::int32_t, std::int32_t>{};
  expected.avatarsId->appendNew(0, 4);
  expected.avatarsId->appendNew(1, 0);
  expected.noOpponent = 1;
  expected.hostFriendsGame = "true";
  expected.gameRulesType = "fewWords";
  EXPECT_EQ(p, expected);
  EXPECT_FALSE(p.hasBoard());
}

TEST(SplitList, KeepsOrSkipsEmptyPieces) {
  EXPECT_EQ(net::splitList("a,,b", true), (TextList{"a", "", "b"}));
  EXPECT_EQ(net::splitList("a,,b", false), (TextList{"a", "b"}));
  EXPECT_EQ(net::splitList(",", true), (TextList{"", ""}));
  EXPECT_EQ(net::splitList("", false), TextList{});
}

}  // namespace
