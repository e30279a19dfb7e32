// A one-device game against the computer on the real scenes, offscreen: the
// setup with a computer seat, the computer's tiles arriving, a hint laid and
// played, a hint waiting for a long search on the worker, and the review at
// the end with one turn shown on the board.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "board/game_controller.h"
#include "scene_fixture.h"
#include "state/global_data.h"
#include "two_player_record.h"

namespace {

using board::GameController;
using scene::waitFor;

class ComputerGameTest : public scene::SceneFixture {
 protected:
  GameController& gc() { return *GameController::data; }
  void clickObject(const platform::Object& o) {
    QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(o.rect()));
    runAppTime(0.4);
  }
  void clickObject(const char* name) { clickObject(scenes().find(name)); }
  int tilesOnBoard() {
    int n = 0;
    for (const auto& cell : gc().engine.board.BoardSlots) n += cell.completed ? 1 : 0;
    return n;
  }
  double appTime() { return app_->platform->loop().time(); }
  // Waits for what the computer's turn brings. Its search runs on a worker in
  // real time, its pause and glide in the app's time, and a loaded machine
  // slows both: the wait lasts while the search runs and until the app's
  // clock has run appSeconds since the search ended (a move that waited for
  // its search still glides after it), however long that takes in real time
  // (up to a bound that only a clock standing still reaches). The app-time
  // bounds are generous: a loaded machine's frames are long, its banners and
  // pauses overshoot, and a wait that succeeds returns at once.
  bool computerShows(const std::function<bool()>& done, double appSeconds) {
    double from = appTime();
    waitFor(
        [&] {
          if (done()) return true;
          if (gc().searchingTurn()) from = appTime();
          return !gc().searchingTurn() && appTime() - from > appSeconds;
        },
        100000);
    return done();
  }
  void fromTheMenu(const char* button) {
    clickObject("leftMenuButton");
    ASSERT_TRUE(appShows([&] { return gc().isMenuOpen; }));
    runAppTime(0.7);  // the menu slides in
    clickObject(button);
    ASSERT_TRUE(scenes().find("confirmationDialog").activeSelf());
    clickObject("confirmBtnYes");
  }
};

TEST_F(ComputerGameTest, SetsUpAComputerSeatWhoseTilesArriveAfterAPause) {
  start(QStringLiteral("en"));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  GlobalData::Instance->gameType = "local";
  GlobalData::Instance->progress = {};
  scenes().loadScene("game");
  ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
  runAppTime(0.5);
  ASSERT_TRUE(scenes().find("mainMenu").activeSelf());
  clickObject("seatChoice_p2");
  EXPECT_EQ(scenes().find("seatChoiceTxt_p2").text(), "Player 2: computer, strong");
  screenshot(QStringLiteral("game-setup-computer-en"));

  clickObject("startGameButton");
  runAppTime(1.5);  // the turn banner
  // The person's turn is searched too (the hint, the review): on a loaded
  // machine the worker may still be at it.
  ASSERT_TRUE(computerShows([&] { return !gc().searchingTurn(); }, 0));
  ASSERT_TRUE(gc().turnBest() && gc().turnBest()->played()) << "the word graphs come from the app's resources";
  fromTheMenu("menuSkipBtn");
  ASSERT_TRUE(appShows([&] { return gc().engine.currentPlayer == 2; }));
  // Its pause (2 s of the app's time), then its tiles glide from its rack onto the board.
  ASSERT_TRUE(computerShows([&] { return !gc().engine.newLetterIds.empty(); }, 6.0)) << "the computer lays its move";
  runAppTime(0.15);
  screenshot(QStringLiteral("game-computer-move-en"));
  ASSERT_TRUE(computerShows([&] { return gc().engine.currentPlayer == 1; }, 3.0)) << "the computer's turn ends";
  runAppTime(1.5);  // the turn banner
  EXPECT_GT(tilesOnBoard(), 1);
  EXPECT_EQ(gc().engine.players[1].score, gc().review.at(1).played.score);
}

TEST_F(ComputerGameTest, AHintIsPlayedAndTheFinishedGameIsReviewedTurnByTurn) {
  start(QStringLiteral("en"));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  auto record = scene::twoPlayerRecord({"C", "A", "T", "E", "R", "S", "O"}, {"D", "O", "G", "N", "I", "L", "U"});
  record.seats = rules::TextList{"person", "strong"};
  GlobalData::Instance->gameType = "local";
  GlobalData::Instance->progress = record;
  scenes().loadScene("game");
  ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
  runAppTime(1.5);  // the turn banner

  // A hint lays the best move; applied, it is played.
  EXPECT_EQ(scenes().find("hintButtonTxt").text(), "3");
  clickObject("hintButton");
  // Laid when the turn's search ends, which a loaded machine may delay.
  EXPECT_TRUE(computerShows([&] { return !gc().engine.newLetterIds.empty(); }, 3.0));
  EXPECT_EQ(scenes().find("hintButtonTxt").text(), "2");
  screenshot(QStringLiteral("game-hint-en"));
  clickObject("applyButton");
  ASSERT_TRUE(scenes().find("confirmationDialog").activeSelf());
  clickObject("confirmBtnYes");
  ASSERT_TRUE(appShows([&] { return gc().engine.currentPlayer == 2; }));
  ASSERT_TRUE(computerShows([&] { return gc().engine.currentPlayer == 1; }, 6.0));
  runAppTime(1.5);
  fromTheMenu("menuSkipBtn");
  ASSERT_TRUE(appShows([&] { return gc().engine.currentPlayer == 2; }));
  ASSERT_TRUE(computerShows([&] { return gc().engine.currentPlayer == 1; }, 6.0));
  runAppTime(1.5);

  // The person gives up; the computer's turn closes the game, and its review lists the turns.
  fromTheMenu("menuGiveUpBtn");
  ASSERT_TRUE(appShows([&] { return scenes().find("GameOverUI").activeSelf(); }));
  // The skip's best move comes from a search that may outlast its turn on a loaded machine.
  ASSERT_TRUE(appShows([&] { return gc().review.size() > 2 && gc().review[2].best; }));
  ASSERT_TRUE(scenes().find("reviewButton").activeSelf());
  clickObject("reviewButton");
  ASSERT_TRUE(scenes().find("reviewPanel").activeSelf());
  const auto rows = scenes().find("reviewList").children();
  ASSERT_EQ(rows.size(), gc().review.size());
  ASSERT_GE(rows.size(), 5u);
  runAppTime(0.3);
  screenshot(QStringLiteral("game-review-en"));
  // The person's skip (turn 3) and the best move he had then, on the board of that turn.
  clickObject(rows[2].find("reviewBestButton"));
  EXPECT_EQ(scenes().find("reviewShownTxt").text(), "Turn 3: best");
  screenshot(QStringLiteral("game-review-turn-en"));
  clickObject("reviewCloseButton");
  EXPECT_TRUE(scenes().find("GameOverUI").activeSelf());
}

// Two jokers beside HOUSE: the "fewWords" search takes seconds on the
// worker, the screen stays live, says the computer is thinking, and lays the
// hint when the search ends.
TEST_F(ComputerGameTest, AHintWaitsForALongSearchWhileTheComputerIsSeenThinking) {
  start(QStringLiteral("en"));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  auto record = scene::twoPlayerRecord({"R", "E", "*", "*", "A", "N", "S"}, {"D", "O", "G", "L", "I", "T", "U"},
                                       "HOUSE");
  GlobalData::Instance->gameType = "local";
  GlobalData::Instance->progress = record;
  scenes().loadScene("game");
  ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
  ASSERT_EQ(gc().engine.gameRulesType, "fewWords");
  clickObject("handOffCover");  // two persons: player 1 takes the device first
  ASSERT_FALSE(gc().handOffCoverUp());
  clickObject("hintButton");
  ASSERT_TRUE(gc().searchingTurn()) << "a search of two jokers on an open board takes longer than this";
  EXPECT_TRUE(scenes().find("computerThinking").activeSelf());
  EXPECT_EQ(scenes().find("computerThinkingTxt").text(), "The computer is thinking");
  runAppTime(0.3);
  screenshot(QStringLiteral("game-computer-thinking-en"));
  ASSERT_TRUE(computerShows([&] { return !gc().engine.newLetterIds.empty(); }, 3.0)) << "the hint comes";
  EXPECT_FALSE(scenes().find("computerThinking").activeSelf());
  EXPECT_EQ(gc().engine.errorCode, rules::MoveOk);
  EXPECT_EQ(gc().engine.currentScore, gc().turnBest()->score);
}

}  // namespace
