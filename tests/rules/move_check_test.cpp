/*
 * Checks how the tiles laid in a turn are judged and scored, how the rack follows them, and what
 * the apply button makes of the result. A GameEngine is started from a fixture record, then tiles
 * are laid or lifted, and errorCode, newWords, newTurnLettersIds and currentScore are read
 * straight afterwards with no separate call to check. A failed check leaves some of these as the
 * last good one set them, so errorCode has to be read first. The apply button's decision takes
 * code and words as plain arguments and needs no engine.
 */
#include "rules/move_check.h"

#include <gtest/gtest.h>

#include "record_fixture.h"

namespace {

using rules::GameEngine;
using rules::GameKind;

struct PlacementCase {
  const char* what;
  const char* rules;
  std::map<int, std::string> board;  // applied tiles
  std::vector<int> cells;
  int code;
  std::vector<std::string> keys;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// CATER in the middle row, with its T on the centre cell 112.
std::map<int, std::string> row110to114() { return {{110, "C"}, {111, "A"}, {112, "T"}, {113, "E"}, {114, "R"}}; }

TEST_P(Placement, GivesTheCodeAndTheWordKeys) {
  const auto& c = GetParam();
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  auto rec = fixture::record("en", {"ABDEFGH", "IJKLMNO"}, "", c.board);
  rec.gameRulesType = c.rules;
  ASSERT_TRUE(e.StartGame(rec).problem.ok());
  // One rack letter per cell, taken from the front: three cells get A, B and D.
  const std::string letters = std::string("ABDEFGH").substr(0, c.cells.size());
  ASSERT_TRUE(fixture::lay(e, c.cells, letters));
  EXPECT_EQ(e.errorCode, c.code) << c.what;
  // Keys are compared just for valid moves, since a failed check keeps those of an earlier one:
  // laying 112, 113 and then 128 in one line can pass through a valid 112h.
  if (c.code == 0) {
    EXPECT_EQ(e.newTurnLettersIds, c.keys) << c.what;
  }
  std::vector<int32_t> sorted(c.cells.begin(), c.cells.end());
  std::sort(sorted.begin(), sorted.end());
  // The cells are expected in ascending order, whatever order they were laid in. With code 1 the
  // list is not held to that.
  if (c.code != 1) {
    EXPECT_EQ(e.newLetterIds, sorted) << c.what;
  }
}

// A key is the first cell of a word plus its direction, and that cell may hold an applied tile:
// 115 lengthens CATER, whose key is 110h, while 100 above it starts 100v. One row down adds 15, so
// 95 and 97 stand over 110 and 112. Under fewWords they make two words, under oneLine the free
// cell 96 between them is a gap. The tile on 94 meets 110 only at a corner, which does not join
// them.
INSTANTIATE_TEST_SUITE_P(
    Moves, Placement,
    ::testing::Values(
        PlacementCase{"first move over the centre", "oneLine", {}, {112, 113}, 0, {"112h"}},
        PlacementCase{"a lone first tile touches nothing", "oneLine", {}, {112}, 1, {}},
        PlacementCase{"a tile far from the first word", "fewWords", {}, {111, 112, 40}, 1, {}},
        PlacementCase{"first move beside the centre", "fewWords", {}, {100, 101}, 2, {}},
        PlacementCase{"an L shape in one line", "oneLine", {}, {112, 113, 128}, 3, {}},
        PlacementCase{"an L shape with several words", "fewWords", {}, {112, 113, 128}, 0, {"112h", "113v"}},
        PlacementCase{"a gap in the line", "oneLine", row110to114(), {95, 97}, 4, {}},
        PlacementCase{"two words hanging from the row", "fewWords", row110to114(), {95, 97}, 0, {"95v", "97v"}},
        PlacementCase{"a line through an applied tile", "oneLine", row110to114(), {96, 126}, 0, {"96v"}},
        PlacementCase{"an island far away", "fewWords", row110to114(), {20, 21}, 1, {}},
        PlacementCase{
            "a tile joined to the old words only through a new one", "fewWords", row110to114(), {80, 95}, 0, {"80v"}},
        PlacementCase{"touching only diagonally", "fewWords", row110to114(), {94}, 1, {}},
        PlacementCase{"extending a word and crossing it", "fewWords", row110to114(), {115, 100}, 0, {"100v", "110h"}},
        PlacementCase{
            "no applied neighbour on a board without the centre", "fewWords", {{0, "A"}, {1, "B"}}, {111, 112}, 5, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(MoveCheck, ScoresAllWordsWithPremiumsAndTheSevenTileBonus) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"QUIZBAG", "IJKLMNO"})).problem.ok());
  // Cells 106..112: 108 doubles its letter, 112 doubles the word.
  ASSERT_TRUE(fixture::lay(e, {106, 107, 108, 109, 110, 111}, "QUIZBA"));
  EXPECT_EQ(e.errorCode, 2) << "six tiles beside the centre miss it";
  ASSERT_TRUE(fixture::lay(e, {112}, "G"));
  EXPECT_EQ(e.errorCode, 0);
  EXPECT_EQ(e.newWords, (std::vector<std::string>{"QUIZBAG"}));
  // 31 * 2 + 15 = 77: the centre doubles the whole word and the bonus is added after that. With
  // the Q lifted from 106, the rest gives 21 * 2 = 42.
  EXPECT_EQ(e.currentScore, (10 + 1 + 2 * 1 + 10 + 4 + 1 + 3) * 2 + 15);
  ASSERT_TRUE(e.LiftTile(106));
  EXPECT_EQ(e.currentScore, (1 + 2 * 1 + 10 + 4 + 1 + 3) * 2) << "six of seven tiles earn no bonus";
}

TEST(MoveCheck, LastTilesOfARackTheBagCouldNotRefillEarnTheBonus) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"CATSXYZ", "IJKLMNO"})).problem.ok());
  auto& tiles = e.current().rack.tiles;
  // Empties slots 4 to 6, which hold X, Y and Z, so that CATS is the whole hand.
  for (int i = 4; i < 7; ++i) {
    tiles[static_cast<std::size_t>(i)].finished = true;
    tiles[static_cast<std::size_t>(i)].letter.clear();
  }
  ASSERT_TRUE(fixture::lay(e, {112, 113, 114}, "CAT"));
  const int plain = (4 + 1 + 2) * 2;
  EXPECT_EQ(e.currentScore, plain) << "one tile left in hand";
  ASSERT_TRUE(fixture::lay(e, {115}, "S"));
  // 9 * 2 + 15 = 33: four tiles are enough for the bonus because none is left in hand.
  EXPECT_EQ(e.currentScore, (4 + 1 + 2 + 2) * 2 + 15) << "finished tiles count as no tile";
}

TEST(MoveCheck, AFailedCheckKeepsTheLastWordsAndScore) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"CATSXYZ", "IJKLMNO"})).problem.ok());
  ASSERT_TRUE(fixture::lay(e, {113, 112}, "AC"));
  ASSERT_EQ(e.errorCode, 0);
  // C was laid last, on 112, but its word CA ends on 113.
  EXPECT_EQ(e.lastCheck.previewAnchor, 113) << "the preview sits at the end of the word of the last tile";
  const auto keys = e.newTurnLettersIds;
  const auto score = e.currentScore;
  // A lone tile on 40 makes the check fail. newWords is emptied, while the keys, the score and the
  // word text still describe CA, so they say nothing about the tiles now on the board unless
  // errorCode is 0.
  ASSERT_TRUE(fixture::lay(e, {40}, "T"));
  EXPECT_EQ(e.errorCode, 1);
  EXPECT_TRUE(e.newWords.empty());
  EXPECT_EQ(e.newTurnLettersIds, keys);
  EXPECT_EQ(e.currentScore, score);
  EXPECT_EQ(e.lastTurnWords, "CA");
  e.CancelLetters();
  EXPECT_TRUE(e.newLetterIds.empty());
  EXPECT_EQ(e.errorCode, 0);
  EXPECT_TRUE(e.board.BoardSlots[112].free);
}

TEST(MoveCheck, LayingRefusesTakenCellsUsedTilesAndBadJokerLetters) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"CA*SXYZ", "IJKLMNO"}, "", {{112, "T"}})).problem.ok());
  EXPECT_FALSE(e.LayTile(0, 112)) << "taken cell";
  EXPECT_FALSE(e.LayTile(0, 225)) << "outside";
  EXPECT_FALSE(e.LayTile(7, 113)) << "no such rack slot";
  EXPECT_TRUE(e.LayTile(0, 113));
  EXPECT_FALSE(e.LayTile(0, 114)) << "the tile is already on the board";
  // These refusals must leave the joker's slot and cell 114 as they were, or the valid lay with E
  // further down would fail.
  EXPECT_FALSE(e.LayTile(2, 114, "")) << "a joker needs its letter";
  EXPECT_FALSE(e.LayTile(2, 114, "*"));
  EXPECT_FALSE(e.LayTile(2, 114, "\u0410")) << "not an English letter";
  EXPECT_TRUE(e.LayTile(2, 114, "E"));
  // The joker reads as E in the word TCE but scores 0, not the points of an E.
  EXPECT_EQ(e.board.BoardSlots[114].tile->score, 0);
  EXPECT_EQ(e.lastTurnWords, "TCE");
  EXPECT_FALSE(e.LiftTile(112)) << "applied tiles stay";
}

TEST(Rack, ShuffleKeepsTheLettersAndTheLinkOfLaidTiles) {
  rules::SeededRandom random(8);
  GameEngine e(GameKind::Local, "en", random);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"CATSDOG", "BIRDMEN"})).problem.ok());
  ASSERT_TRUE(fixture::lay(e, {112, 113}, "CA"));
  // Sorted here and again after the shuffles, as they may change the order but not the letters.
  std::string before = fixture::rackText(e, 1);
  std::sort(before.begin(), before.end());
  bool moved = false;
  // One shuffle could give the old order back by chance, so a move in any of five rounds is
  // enough.
  for (int round = 0; round < 5; ++round) {
    e.ShuffleUITiles();
    moved = moved || fixture::rackText(e, 1) != "CATSDOG";
  }
  std::string after = fixture::rackText(e, 1);
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
  EXPECT_TRUE(moved);
  // Lifting goes by board cell, so the engine has to find the A in whichever slot the shuffles
  // left it. One of seven tiles then stays laid, which makes six in hand.
  ASSERT_TRUE(e.LiftTile(113));
  EXPECT_EQ(e.current().rack.tilesInHand(), 6);
  for (const auto& t : e.current().rack.tiles) {
    if (t.letter == "A") {
      EXPECT_FALSE(t.laidOn) << "the lifted A is back in hand";
    } else if (t.letter == "C") {
      EXPECT_EQ(t.laidOn, 112);
    }
  }
}

struct DecisionCase {
  const char* what;
  int code;
  std::vector<std::string> words;
  rules::ApplyContext context;
  int expectCode;
  bool showError;
  bool confirm;
  rules::WordCheckSource source;
  std::string serverWords;
  std::string unknown;
};

TEST(ApplyButton, TurnsTheLastCheckIntoAnAlertACheckOrTheConfirmation) {
  using S = rules::WordCheckSource;
  auto known = [](const std::string& w) { return w != "ZQ"; };
  // As the cases below show, the flags say in turn whether words are checked, whether it is an
  // internet game, whether there is a dictionary dialog and whether there is a word list. The
  // function answers for the local check.
  rules::ApplyContext off{false, false, true, true, known};
  rules::ApplyContext local{true, false, true, true, known};
  rules::ApplyContext internet{true, true, true, true, known};
  rules::ApplyContext noDictionary{true, false, false, true, known};
  rules::ApplyContext noList{true, false, true, false, known};
  // An earlier error wins over the words: code 3 is passed on although AB is known, and a turn
  // without words becomes code 7. A server check sends a repeated word once, so AB, CD, AB becomes
  // AB,CD. A local check starts unknownWords with a line break, so that text is not empty even
  // when all words are known; errorCode tells the two apart.
  const std::vector<DecisionCase> cases{
      {"nothing laid", 0, {}, local, 7, true, false, S::None, "", ""},
      {"a failed check", 3, {"AB"}, local, 3, true, false, S::None, "", ""},
      {"no dictionary check", 0, {"AB", "AB", "CD"}, off, 0, false, true, S::None, "", ""},
      {"internet games ask the server", 0, {"AB", "CD", "AB"}, internet, 0, false, false, S::Server, "AB,CD", ""},
      {"no dictionary dialog", 0, {"AB"}, noDictionary, 0, false, false, S::Server, "AB", ""},
      {"no word list", 0, {"AB"}, noList, 0, false, false, S::Server, "AB", ""},
      {"all words known", 0, {"AB", "CD"}, local, 0, false, true, S::Local, "", "\r\n"},
      {"an unknown word", 0, {"AB", "ZQ", "CD"}, local, 8, true, false, S::Local, "", "\r\nZQ "},
  };
  for (const auto& c : cases) {
    const auto d = rules::ShowApplyConfirmDialog(c.code, c.words, c.context);
    EXPECT_EQ(d.errorCode, c.expectCode) << c.what;
    EXPECT_EQ(d.showError, c.showError) << c.what;
    EXPECT_EQ(d.openConfirmation, c.confirm) << c.what;
    EXPECT_EQ(d.source, c.source) << c.what;
    EXPECT_EQ(d.waitForServer, c.source == S::Server) << c.what;
    EXPECT_EQ(d.serverWords, c.serverWords) << c.what;
    EXPECT_EQ(d.unknownWords, c.unknown) << c.what;
  }
}

TEST(ApplyButton, ErrorCodesNameTheirMessages) {
  // Code 9, 0 and the values just outside the range, -1 and 11, give the empty key, which stands
  // for no message.
  const std::vector<std::pair<int, std::string>> cases{{1, "game_error_letters_joined"},
                                                       {5, "game_error_connection_words"},
                                                       {6, "game_error_no_more_letters"},
                                                       {8, "game_error_word_not_found"},
                                                       {10, "game_error_last_turn"},
                                                       {9, ""},
                                                       {0, ""},
                                                       {-1, ""},
                                                       {11, ""}};
  for (const auto& [code, key] : cases) EXPECT_EQ(rules::errorAlertKey(code), key) << code;
}

}  // namespace
