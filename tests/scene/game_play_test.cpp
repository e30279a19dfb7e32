// A one-device game played with the mouse on the real scenes, offscreen: tiles
// dragged onto the board and back, a joker given its letter, a word applied,
// an exchange, a skip, and the game saved, the app closed, and continued.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <optional>

#include "app/application.h"
#include "board/game_controller.h"
#include "rules/alphabet.h"
#include "rules/save_file.h"
#include "scene_fixture.h"
#include "state/global_data.h"
#include "two_player_record.h"

namespace {

using board::GameController;
using scene::waitFor;

using scene::twoPlayerRecord;

class GamePlayTest : public scene::SceneFixture {
 protected:
  GameController& gc() { return *GameController::data; }

  QPoint rackTilePoint(int rackIndex) { return canvasPoint(gc().UITiles.at(rackIndex)->object.rect()); }
  QPoint cellPoint(int cell) { return worldPoint(gc().BoardSlots.at(cell).object.position()); }

  void clickObject(const char* name) { clickAt(canvasPoint(scenes().find(name).rect())); }
  void clickAt(QPoint p) {
    QTest::mouseClick(&window(), Qt::LeftButton, {}, p);
    runAppTime(0.4);
  }
  bool dialogOpen(const char* panel) { return scenes().find(panel).find("widget").isDialogOpen(); }
  platform::Object boardTileOn(int cell) {
    for (auto* bt : gc().BoardTiles) {
      if (bt->currentslot == cell && bt->object) return bt->object;
    }
    return {};
  }
  std::string rackLetter(int i) { return gc().engine.current().rack.tiles.at(i).letter; }
  int lettersLeft() { return static_cast<int>(gc().engine.alphabet.LettersFeed.size()); }

  void startFrom(const rules::ProgressData& record) {
    GlobalData::Instance->gameType = "local";
    GlobalData::Instance->progress = record;
    scenes().loadScene("game");
    ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
    runAppTime(0.5);
    takeTheDevice();
  }
  // The hand-off cover of the player to move, tapped away.
  void takeTheDevice() {
    ASSERT_TRUE(appShows([&] { return scenes().find("handOffCover").activeSelf(); })) << "the hand-off cover";
    clickObject("handOffCover");
    ASSERT_FALSE(gc().handOffCoverUp());
  }
};

TEST_F(GamePlayTest, DragJokerApplyExchangeSkipSaveAndContinue) {
  start(QStringLiteral("en"));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  ASSERT_GT(GlobalData::Instance->numberOfWords, 0);  // offline: local word check
  startFrom(twoPlayerRecord({"C", "*", "T", "E", "E", "R", "S"}, {"D", "O", "G", "N", "I", "L", "U"}));
  screenshot(QStringLiteral("game-mid-en"));

  // Apply with nothing laid: the error alert, closed again.
  clickObject("applyButton");
  ASSERT_TRUE(scenes().find("ErrorAlert").activeSelf());
  EXPECT_EQ(scenes().find("errorAlertTxt").text(), "YOU HAVE TO PLACE LETTERS FIRST");
  screenshot(QStringLiteral("game-error-en"));
  clickObject("errorAlertCloseButton");
  EXPECT_FALSE(scenes().find("ErrorAlert").activeSelf());

  // A tile dragged to the centre lies there, in progress; dragged back, it returns.
  dragWithMouse(rackTilePoint(0), cellPoint(112));
  ASSERT_TRUE(boardTileOn(112)) << "no tile on the centre cell";
  EXPECT_FALSE(gc().engine.board.slot(112)->free);
  EXPECT_FALSE(gc().UITiles[0]->object.activeSelf());
  EXPECT_EQ(boardTileOn(112).color().hex(), "#FFC300FF");
  dragWithMouse(cellPoint(112), rackTilePoint(1) + QPoint(0, 0));
  EXPECT_TRUE(gc().engine.board.slot(112)->free);
  EXPECT_TRUE(gc().UITiles[0]->object.activeSelf());

  // C on 111, the joker on 112 as "A", T on 113: "CAT".
  dragWithMouse(rackTilePoint(0), cellPoint(111));
  dragWithMouse(rackTilePoint(1), cellPoint(112));
  ASSERT_TRUE(scenes().find("SelectJokerLetter").activeSelf()) << "the joker asks for its letter";
  screenshot(QStringLiteral("game-joker-en"));
  platform::Object letterA;
  for (const auto& b : scenes().find("SelectJokerLetterContainer").findAll("JokerLetter")) {
    if (b.find("letterTxt").text() == "A") letterA = b;
  }
  ASSERT_TRUE(letterA);
  clickAt(canvasPoint(letterA.rect()));
  EXPECT_FALSE(scenes().find("SelectJokerLetter").activeSelf());
  ASSERT_TRUE(boardTileOn(112));
  EXPECT_EQ(boardTileOn(112).find("letter").text(), "A");
  dragWithMouse(rackTilePoint(2), cellPoint(113));
  EXPECT_EQ(gc().engine.errorCode, 0);
  ASSERT_EQ(gc().engine.newWords, (std::vector<std::string>{"CAT"}));
  // C 4 + joker 0 + T 2, doubled by the centre.
  EXPECT_EQ(gc().engine.currentScore, 12);
  EXPECT_TRUE(scenes().find("newScoreBlock").activeSelf());
  EXPECT_EQ(scenes().find("newScoreBlockTxt").text(), "12");
  screenshot(QStringLiteral("game-move-en"));

  clickObject("applyButton");
  ASSERT_TRUE(scenes().find("confirmationDialog").activeSelf());
  clickObject("confirmBtnYes");
  EXPECT_TRUE(appShows([&] { return gc().engine.currentPlayer == 2; })) << "the next player's turn";
  takeTheDevice();
  EXPECT_EQ(gc().engine.players[0].score, 12);
  EXPECT_EQ(boardTileOn(112).color().hex(), "#63FAFFFF");  // last turn's word
  const int left = lettersLeft();
  EXPECT_EQ(left, 109 - 14 - 3);

  // Player 2 exchanges two letters: the bag keeps its size.
  clickObject("swapButton");
  ASSERT_TRUE(scenes().find("SwapBlock").activeSelf());
  screenshot(QStringLiteral("game-swap-en"));
  clickAt(rackTilePoint(0));
  clickAt(rackTilePoint(1));
  clickObject("swapConfirmButton");
  EXPECT_TRUE(appShows([&] { return gc().engine.currentPlayer == 1 && !scenes().find("SwapBlock").activeSelf(); }))
      << "the exchange ends the turn";
  takeTheDevice();
  EXPECT_EQ(lettersLeft(), left);
  EXPECT_EQ(gc().engine.noWordsTurnsCount, 1);

  // Player 1 skips from the game menu.
  clickObject("leftMenuButton");
  ASSERT_TRUE(appShows([&] { return gc().isMenuOpen; }));
  runAppTime(0.7);  // the menu slides in
  clickObject("menuSkipBtn");
  ASSERT_TRUE(scenes().find("confirmationDialog").activeSelf());
  clickObject("confirmBtnYes");
  EXPECT_TRUE(appShows([&] { return gc().engine.currentPlayer == 2; })) << "the skip ends the turn";
  takeTheDevice();
  EXPECT_EQ(gc().engine.skipCount, 1);
  const auto rack2 = gc().engine.current().rack;

  // The save holds the game; the app is closed and opened again, and the game goes on.
  const auto saved = rules::loadLocalProgress(GlobalData::Instance->dataPath);
  ASSERT_EQ(saved.status, rules::LoadStatus::Loaded);
  EXPECT_EQ(saved.record.currentPlayer, 2);
  restart();
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  GlobalData::Instance->LoadLocalProgress();
  ASSERT_TRUE(GlobalData::Instance->progress.hasBoard());
  startFrom(GlobalData::Instance->progress);
  EXPECT_EQ(gc().engine.currentPlayer, 2);
  EXPECT_EQ(gc().engine.players[0].score, 12);
  ASSERT_TRUE(boardTileOn(112));
  EXPECT_EQ(boardTileOn(112).find("letter").text(), "A");
  // The save kept which tile is the joker: its letter shows, without a score.
  EXPECT_EQ(boardTileOn(112).find("score").text(), "");
  EXPECT_EQ(boardTileOn(111).find("score").text(), "4");
  EXPECT_EQ(gc().engine.board.slot(112)->tile->score, 0);
  screenshot(QStringLiteral("game-restored-joker-en"));
  EXPECT_TRUE(gc().engine.board.slot(111)->completed);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(rackLetter(i), rack2.tiles[i].letter) << i;

  // Three more skips make four in a row: the game ends, player 1 leads.
  for (int k = 0; k < 3; ++k) {
    clickObject("leftMenuButton");
    ASSERT_TRUE(appShows([&] { return gc().isMenuOpen; })) << "skip " << k;
    runAppTime(0.7);  // the menu slides in
    clickObject("menuSkipBtn");
    clickObject("confirmBtnYes");
    ASSERT_TRUE(appShows([&] { return gc().engine.skipCount == 2 + k || gc().engine.gameOver; })) << "skip " << k;
    if (!gc().engine.gameOver) takeTheDevice();
  }
  ASSERT_TRUE(appShows([&] { return scenes().find("GameOverUI").activeSelf(); }));
  EXPECT_EQ(scenes().find("gameOverText").text(), "PLAYER 1 WINS!");
  screenshot(QStringLiteral("game-over-en"));
  EXPECT_FALSE(rules::loadLocalProgress(GlobalData::Instance->dataPath).record.hasBoard());
}

}  // namespace

namespace {

// From the menu, offline: the saved game is listed and continued, and a new
// one-device game asks first whether to replace it.
TEST_F(GamePlayTest, MenuListsTheSavedGameAndStartsANewOneAfterTheWarning) {
  // 20:9: the saved game's continue button lies under the dialog's start
  // button, so a tap that went through the dialog would continue the game.
  start(QStringLiteral("en"), QStringLiteral("540x1200"));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  auto record = twoPlayerRecord({"C", "A", "T", "E", "E", "R", "S"}, {"D", "O", "G", "N", "I", "L", "U"});
  record.language.reset();
  ASSERT_TRUE(rules::writeLocalProgress(GlobalData::Instance->dataPath, record).ok);
  restart();
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  ASSERT_TRUE(appShows([&] { return !scenes().find("GamesList").findAll("GameInList").empty(); }));
  runAppTime(0.3);
  const auto entries = scenes().find("GamesList").findAll("GameInList");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].find("IconOneDevice").activeSelf());
  EXPECT_FALSE(scenes().find("noGamesInListContainer").activeSelf());
  EXPECT_TRUE(scenes().find("noInternetInListContainer").activeSelf());
  screenshot(QStringLiteral("menu-saved-game-en"));

  clickObject("startNewGameButton");
  ASSERT_TRUE(appShows([&] { return dialogOpen("newGameDialog"); }));
  runAppTime(0.3);
  EXPECT_TRUE(scenes().find("noInternetErrorMessage").activeSelf());
  screenshot(QStringLiteral("menu-new-game-en"));
  clickObject("oneDeviceStartButton");
  ASSERT_TRUE(appShows([&] { return scenes().find("oneDeviceWarning").activeSelf(); }));
  runAppTime(0.3);
  screenshot(QStringLiteral("menu-new-game-warning-en"));
  clickObject("oneDeviceWarnNewButton");
  ASSERT_TRUE(waitFor([&] { return scene() == "game"; }));
  runAppTime(0.5);
  EXPECT_TRUE(scenes().find("mainMenu").activeSelf());

  // Back in the menu, the saved game is continued from its entry.
  GlobalData::Instance->progress = {};
  scenes().loadScene("menu");
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  ASSERT_TRUE(appShows([&] { return !scenes().find("GamesList").findAll("GameInList").empty(); }));
  runAppTime(0.3);
  const auto again = scenes().find("GamesList").findAll("GameInList");
  ASSERT_EQ(again.size(), 1u);
  clickAt(canvasPoint(again[0].find("continueBtn").rect()));
  ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
  runAppTime(0.8);
  EXPECT_FALSE(scenes().find("mainMenu").activeSelf());
  EXPECT_EQ(rackLetter(0), "C");
}

// Time stepped by hand on the real scenes: three players, each tapping the
// hand-off cover away, lay one tile a turn (two on the first) with the mouse
// until the tiles run out; an engine
// replaying the same turns with the same draws gets the same scores and winner.
class SteppedGameTest : public GamePlayTest {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      app_->platform->loop().runFrame(1.0 / 30);
      QCoreApplication::processEvents();
    }
  }
  void press(QPoint p) {
    QTest::mousePress(&window(), Qt::LeftButton, {}, p);
    frames(2);
  }
  void moveTo(QPoint p) {
    QMouseEvent move(QEvent::MouseMove, p, window().mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window(), &move);
    frames(1);
  }
  void release(QPoint p) {
    QTest::mouseRelease(&window(), Qt::LeftButton, {}, p);
    frames(12);
  }
  void tapAt(QPoint p) {
    press(p);
    release(p);
  }
  void tapObject(const char* name) { tapAt(canvasPoint(scenes().find(name).rect())); }
  void layWithMouse(int rackIndex, int cell) {
    const QPoint from = rackTilePoint(rackIndex);
    press(from);
    moveTo(from + QPoint(4, -4));
    const QPoint to = cellPoint(cell);
    moveTo((from + to) / 2);
    moveTo(to);
    release(to);
    if (scenes().find("SelectJokerLetter").activeSelf()) {
      const auto first = scenes().find("SelectJokerLetterContainer").find("JokerLetter");
      tapAt(canvasPoint(first.rect()));
    }
  }
};

struct Lay {
  int rackIndex;
  int cell;
};

// The first rack tile and free cell that make a legal move alone, on a copy of the engine.
std::optional<Lay> findSingleTileMove(const rules::GameEngine& engine) {
  const auto& rack = engine.current().rack.tiles;
  auto touchesTiles = [&](int cell) {
    const int r = cell / 15, c = cell % 15;
    const int around[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
    for (const auto& [rr, cc] : around) {
      if (rr >= 0 && rr < 15 && cc >= 0 && cc < 15 && !engine.board.slot(rr * 15 + cc)->free) return true;
    }
    return false;
  };
  for (int cell = 0; cell < rules::kCellCount; ++cell) {
    if (!engine.board.slot(cell)->free || !touchesTiles(cell)) continue;
    for (int i = 0; i < static_cast<int>(rack.size()); ++i) {
      if (!rack[i].shown() || rack[i].finished) continue;
      rules::GameEngine trial = engine;
      if (!trial.LayTile(i, cell, rack[i].letter == "*" ? "A" : "")) continue;
      const auto& check = trial.PreApply();
      if (check.errorCode == 0 && !trial.newWords.empty()) return Lay{i, cell};
    }
  }
  return std::nullopt;
}

TEST_F(SteppedGameTest, ThreePlayersPlayUntilTheTilesRunOutAsTheEngineReplaysIt) {
  start(QStringLiteral("en"), QStringLiteral("270x480"));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  app_->platform->preferences().setInt("zoom", 0);  // every cell stays in view
  rules::SeededRandom appRandom(11);
  app_->application->setGameRandom(&appRandom);
  app_->platform->loop().stop();
  GlobalData::Instance->gameType = "local";
  GlobalData::Instance->progress = {};
  scenes().loadScene("game");
  frames(3);
  ASSERT_EQ(scene(), "game");
  gc().dictChecking = false;  // any letters make a word here
  tapObject("playersCountPlusButton");
  tapObject("startGameButton");
  frames(30);
  ASSERT_EQ(gc().engine.playersCount, 3);

  std::vector<std::vector<Lay>> turns;
  for (int turn = 0; turn < 400 && !scenes().find("GameOverUI").activeSelf(); ++turn) {
    // Each player takes the device from under the hand-off cover.
    ASSERT_TRUE(gc().handOffCoverUp()) << "turn " << turn;
    tapObject("handOffCover");
    ASSERT_FALSE(gc().handOffCoverUp()) << "turn " << turn;
    std::vector<Lay> lays;
    const bool first = gc().engine.board.slot(112)->free;
    if (first) {
      lays = {{0, 112}, {1, 113}};
    } else {
      const auto lay = findSingleTileMove(gc().engine);
      ASSERT_TRUE(lay) << "no move at turn " << turn;
      lays = {*lay};
    }
    for (const auto& lay : lays) layWithMouse(lay.rackIndex, lay.cell);
    ASSERT_EQ(gc().engine.errorCode, 0) << "turn " << turn;
    tapObject("applyButton");
    ASSERT_TRUE(scenes().find("confirmationDialog").activeSelf()) << "turn " << turn;
    tapObject("confirmBtnYes");
    frames(10);
    turns.push_back(lays);
  }
  ASSERT_TRUE(scenes().find("GameOverUI").activeSelf());
  EXPECT_TRUE(gc().engine.alphabet.LettersFeed.empty());

  // The same turns on an engine alone, with the same draws.
  rules::SeededRandom replayRandom(11);
  rules::GameEngine replay(rules::GameKind::Local, "en", replayRandom);
  replay.StartNewGame(3);
  for (const auto& lays : turns) {
    for (const auto& lay : lays) {
      const auto& t = replay.current().rack.tiles.at(lay.rackIndex);
      ASSERT_TRUE(replay.LayTile(lay.rackIndex, lay.cell, t.letter == "*" ? "A" : ""));
    }
    replay.PreApply();
    replay.ApplyTurn();
  }
  EXPECT_TRUE(replay.gameOver);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(gc().engine.players[k].score, replay.players[k].score) << k;
  const int winner = replay.localWinner();
  EXPECT_GT(winner, 0);
  EXPECT_EQ(scenes().find("gameOverText").text(), "PLAYER " + std::to_string(winner) + " WINS!");
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(
        scenes().find(("scoreTxt_p" + std::to_string(k + 1)).c_str()).text().rfind(std::to_string(replay.players[k].score), 0),
        0u)
        << k;
  }
}

}  // namespace
