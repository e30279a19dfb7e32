// Session setup on the game screen: a new one-device game from the setup
// panel, the players count, and the continuation of a saved game.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/twin/twin_node.h"
#include "rules/save_file.h"

namespace board::testing {
namespace {

TEST(GameSetup, NewGameShowsTheSetupPanelUntilStarted) {
  GameFixture f("ua");
  f.loadGame();
  EXPECT_TRUE(f.p.scenes.find("mainMenu").activeSelf());
  EXPECT_FALSE(f.p.scenes.find("GameUI").activeSelf());
  // No player is to move until the setup panel has been left.
  EXPECT_EQ(f.gc().engine.currentPlayer, 0);
}

TEST(GameSetup, NewUkrainianGameForThreeDealsTwentyOneTilesAndShowsTheRest) {
  GameFixture f("ua");
  f.loadGame();
  f.p.scenes.find("inputPlayersCount").setInputText("3");
  f.click("startGameButton");
  auto& gc = f.gc();
  EXPECT_FALSE(f.p.scenes.find("mainMenu").activeSelf());
  EXPECT_TRUE(f.p.scenes.find("GameUI").activeSelf());
  EXPECT_EQ(gc.engine.currentPlayer, 1);
  EXPECT_EQ(gc.engine.gameRulesType, "fewWords");
  // Three racks of seven take 21 tiles, so 94 left means a Ukrainian set of 115.
  EXPECT_EQ(f.textOf("letterLeftTxt"), "94 \u0443 \u043C\u0456\u0448\u0435\u0447\u043A\u0443");
  int dealt = 0;
  for (int k = 0; k < 3; ++k) {
    for (auto* t : gc.players[static_cast<std::size_t>(k)].UITiles) {
      // A screen tile finds its engine tile through rackIndex and not through its place in
      // UITiles, so the comparison goes the same way.
      const auto& rt = gc.engine.players[static_cast<std::size_t>(k)].rack.tiles[static_cast<std::size_t>(t->rackIndex)];
      EXPECT_EQ(platform::twin::TwinNode::of(t->letterString)->visibleText(), rt.letter);
      EXPECT_TRUE(t->object.activeSelf());
      ++dealt;
    }
  }
  EXPECT_EQ(dealt, 21);
  // Only the first player's rack is on screen, and his score is marked.
  EXPECT_TRUE(gc.players[0].UILettersPanel.activeSelf());
  EXPECT_FALSE(gc.players[1].UILettersPanel.activeSelf());
  EXPECT_FALSE(gc.players[2].UILettersPanel.activeSelf());
  EXPECT_EQ(gc.players[0].scoreTxt.text(), "0\u2190");
  // The fourth seat has nobody on it and shows a dash, not a number.
  EXPECT_EQ(gc.players[3].scoreTxt.text(), "-");
  // The banner names player 1 and starts moving half a second later.
  EXPECT_EQ(f.textOf("newPlayerTitleTxt"), "\u0425\u0406\u0414 \u0413\u0420\u0410\u0412\u0426\u042F 1");
}

// Left before its first move, a new game must still be there to continue.
TEST(GameSetup, ANewGameIsSavedAsSoonAsItStarts) {
  GameFixture f;
  f.loadGame();
  f.p.scenes.find("inputPlayersCount").setInputText("3");
  f.click("startGameButton");
  // The file is read back without any move having been made, so the start itself must have written
  // it.
  const auto saved = rules::loadLocalProgress(f.dir / "lexorn_en.dat");
  ASSERT_EQ(saved.status, rules::LoadStatus::Loaded);
  EXPECT_EQ(saved.record.playersCount, 3);
  EXPECT_EQ(saved.record.currentPlayer, 1);
  ASSERT_TRUE(saved.record.tilesOnHands);
  // Racks in the record are keyed from 0, while currentPlayer counts from 1.
  const auto* rack = saved.record.tilesOnHands->find(0);
  ASSERT_NE(rack, nullptr);
  EXPECT_EQ(*rack, f.gc().engine.players[0].rack.savedLetters());
}

// Only the seats in play, spread over the score line; the mark on the
// seat whose turn it is moves with the turn.
class Seats : public ::testing::TestWithParam<int> {};

TEST_P(Seats, OnlyTheSeatsInPlayShowAndTheTurnIsMarked) {
  const int count = GetParam();
  GameFixture f;
  f.loadGame();
  f.p.scenes.find("inputPlayersCount").setInputText(std::to_string(count));
  f.click("startGameButton");
  auto mark = [&](int seat) {
    return f.p.scenes.find("localSeat_p" + std::to_string(seat)).find("turnMark").activeSelf();
  };
  for (int k = 1; k <= 4; ++k) {
    const auto seat = f.p.scenes.find("localSeat_p" + std::to_string(k));
    EXPECT_EQ(seat.activeSelf(), k <= count) << k;
    if (k > count) continue;
    // The seats in play take equal shares of the line: with three players seat 2 runs from 1/3 to
    // 2/3.
    EXPECT_FLOAT_EQ(seat.rectTransform().anchorMin.x, static_cast<float>(k - 1) / static_cast<float>(count)) << k;
    EXPECT_FLOAT_EQ(seat.rectTransform().anchorMax.x, static_cast<float>(k) / static_cast<float>(count)) << k;
    EXPECT_EQ(mark(k), k == 1) << k;
  }
  // A confirmed skip is a short way to pass the turn; the mark must leave seat 1 and appear on
  // seat 2 alone.
  f.click("menuSkipBtn");
  f.click("confirmBtnYes");
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(mark(k), k == 2) << k;
}

INSTANTIATE_TEST_SUITE_P(PlayersCount, Seats, ::testing::Values(2, 3, 4));

struct CountCase {
  const char* shown;
  int delta;
  const char* expected;
};

class PlayersCount : public ::testing::TestWithParam<CountCase> {};

// The count stays within 2 to 4, so a step past one end lands on the other: 4 + 1 gives 2 and 2 -
// 1 gives 4.
TEST_P(PlayersCount, StepsAndWrapsAroundTwoToFour) {
  const auto c = GetParam();
  GameFixture f;
  f.loadGame();
  f.p.scenes.find("inputPlayersCount").setInputText(c.shown);
  // Only the sign of delta is used, to pick the button.
  f.click(c.delta > 0 ? "playersCountPlusButton" : "playersCountMinusButton");
  EXPECT_EQ(f.p.scenes.find("inputPlayersCount").inputText(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayersCount,
                         ::testing::Values(CountCase{"4", +1, "2"}, CountCase{"2", -1, "4"}, CountCase{"2", +1, "3"},
                                           CountCase{"3", -1, "2"}));

TEST(GameSetup, ContinuingASavedGameGivesTheTurnToTheRecordsPlayerWithLastWordsLit) {
  GameFixture f;
  auto r = GameFixture::record("en", {{"C", "A", "T", "S", "E", "R", "O"}, {"D", "O", "G", "S"}},
                               {{112, "A"}, {113, "T"}}, 2);
  // The last turn's word AT covers cells 112 and 113, the two that must be lit below.
  r.newTurnLetterIds = rules::TextList{"112h"};
  r.lastTurnWords = "AT";
  r.scores->set(0, 4);
  f.startFrom(r);
  auto& gc = f.gc();
  EXPECT_EQ(gc.engine.currentPlayer, 2);
  EXPECT_TRUE(gc.players[1].UILettersPanel.activeSelf());
  EXPECT_FALSE(gc.players[0].UILettersPanel.activeSelf());
  for (int cell : {112, 113}) {
    auto* bt = f.tileOn(cell);
    // Fatal, since the lines after it read through the pointer.
    ASSERT_NE(bt, nullptr);
    EXPECT_TRUE(bt->completed);
    EXPECT_EQ(bt->object.color().hex(), "#63FAFFFF");
    EXPECT_FALSE(f.cellFree(cell));
  }
  EXPECT_EQ(platform::twin::TwinNode::of(f.tileOn(113)->letterText)->visibleText(), "T");
  // The second player's rack holds the record's four letters first.
  EXPECT_EQ(f.rackLetter(0), "D");
  EXPECT_EQ(f.rackLetter(3), "S");
  // The turn mark is on player 2's score, so player 1's is the bare number.
  EXPECT_EQ(gc.players[0].scoreTxt.text(), "4");
  EXPECT_EQ(gc.players[1].scoreTxt.text(), "0\u2190");
}

TEST(GameSetup, AShortRackWithAnEmptyFeedLeavesTheMissingTilesHidden) {
  GameFixture f;
  // Player 1 is to move and the last argument leaves no tiles to draw, so the rack of two cannot
  // be filled up to seven.
  f.startFrom(GameFixture::record("en", {{"A", "B"}, {"C", "D", "E"}}, {}, 1, 0));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f.rackTile(i).object.activeSelf(), i < 2) << i;
  EXPECT_TRUE(f.rackTile(5).finished);
}

TEST(GameSetup, ARecordThatCannotBeRestoredFallsBackToTheSetupPanel) {
  GameFixture f;
  auto r = GameFixture::record("en", {{"A"}, {"B"}});
  // Nine players are more than the four seats of the screen, so the record is turned down. The
  // fallback also has to drop it from the shared progress, or it would still look like a game to
  // continue.
  r.playersCount = 9;
  f.startFrom(r);
  EXPECT_TRUE(f.p.scenes.find("mainMenu").activeSelf());
  EXPECT_FALSE(f.global().progress.hasBoard());
}

}  // namespace
}  // namespace board::testing
