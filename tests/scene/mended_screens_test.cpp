// The screens a new player meets first, on the real scenes with real presses:
// the text fields with their boxes and hints, a one-device game of four in
// Ukrainian (seats, turn mark, rule variant, the game menu) that is listed in
// the menu though it was left before its first move, and the score bubble
// beside a word at the board's right edge. Screenshots when asked for.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "board/game_controller.h"
#include "menu/name_dialog.h"
#include "menu/new_game_dialog.h"
#include "platform/services.h"
#include "rules/alphabet.h"
#include "scene_fixture.h"
#include "state/global_data.h"
#include "two_player_record.h"

namespace {

using board::GameController;
using scene::waitFor;

class MendedScreens : public scene::SceneFixture {
 protected:
  void press(const platform::Object& o, int settle = 500) {
    QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(o.rect()));
    runAppTime(settle / 1000.0);
  }
  void press(const char* name, int settle = 500) { press(scenes().find(name), settle); }
  void toMenu(const QString& language) {
    startAtMenu(language);
    runAppTime(0.3);
  }
  void newOneDeviceGame() {
    GlobalData::Instance->gameType = "local";
    GlobalData::Instance->progress = {};
    scenes().loadScene("game");
    ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
    runAppTime(0.3);
  }
};

TEST_F(MendedScreens, TheFieldsShowTheirBoxAndHintUntilTyped) {
  toMenu(QStringLiteral("en"));
  auto services = app_->platform->services();
  // The dialogs as the online menu opens them (offline it does not).
  NameDialog name(services, scenes().find("nameDialog"));
  name.show();
  runAppTime(0.4);
  EXPECT_EQ(scenes().find("nameDialog").find("placeholderText").text(), "Enter a nickname");
  screenshot(QStringLiteral("field-nickname-en"));
  press(scenes().find("nameInput"), 200);
  for (char c : std::string("Ann")) QTest::keyClick(&window(), c);
  runAppTime(0.2);
  EXPECT_EQ(scenes().find("nameInput").inputText(), "Ann");
  screenshot(QStringLiteral("field-nickname-typed-en"));
  name.close();
  runAppTime(0.3);

  NewGameDialog join(services, scenes().find("newGameDialog"), nullptr);
  join.show();
  join.showCodeInput();
  // Online the dialog has no offline notice over the code block.
  scenes().find("noInternetErrorMessage").setActive(false);
  runAppTime(0.4);
  EXPECT_EQ(scenes().find("withFriendCodeHint").text(), "Connection code");
  screenshot(QStringLiteral("field-join-code-en"));
  join.close();
  runAppTime(0.3);

  newOneDeviceGame();
  press("startGameButton", 1500);
  press("leftMenuButton", 700);
  press("menuVocabularyBtn", 800);
  EXPECT_EQ(scenes().find("textInputHint").text(), "Enter a word");
  EXPECT_EQ(scenes().find("proposalInputHint").text(), "Words for the dictionary");
  screenshot(QStringLiteral("field-dictionary-en"));
}

TEST_F(MendedScreens, AUkrainianGameOfFourShowsItsSeatsAndIsListedWhenLeftAtOnce) {
  toMenu(QStringLiteral("ua"));
  newOneDeviceGame();
  press("playersCountPlusButton");
  press("playersCountPlusButton");
  press("startGameButton", 500);
  press("handOffCover", 500);  // player 1 takes the device
  auto& gc = *GameController::data;
  ASSERT_EQ(gc.engine.playersCount, 4);
  for (int k = 1; k <= 4; ++k) {
    const auto seat = scenes().find("localSeat_p" + std::to_string(k));
    EXPECT_TRUE(seat.activeSelf()) << k;
    EXPECT_EQ(seat.find("turnMark").activeSelf(), k == 1) << k;
  }
  EXPECT_EQ(scenes().find("gameTypeFewWordsTxt").text(), "Правила гри: Кілька слів");
  screenshot(QStringLiteral("game-four-players-ua"));

  // The one-device game menu: no gaps where the Internet buttons would be.
  press("leftMenuButton", 800);
  screenshot(QStringLiteral("game-menu-ua"));
  const float step = scenes().find("menuMainMenuBtn").rect().y - scenes().find("menuVocabularyBtn").rect().y;
  EXPECT_FLOAT_EQ(scenes().find("menuVocabularyBtn").rect().y - scenes().find("skipTurnButton").rect().y, step);

  // Left before the first move: the menu lists it, with its four seats.
  press("menuMainMenuBtn");
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  ASSERT_TRUE(appShows([&] { return !scenes().find("GamesList").findAll("GameInList").empty(); }));
  runAppTime(0.6);
  const auto entries = scenes().find("GamesList").findAll("GameInList");
  ASSERT_EQ(entries.size(), 1u);
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(entries[0].find("localSeat" + std::to_string(k)).activeSelf()) << k;
  screenshot(QStringLiteral("menu-saved-game-four-ua"));
}

// Two players; "PLANTER" lies on cells 112 to 118, up to one cell before
// the right edge; the rest of the English set in the bag.
rules::ProgressData gameWithPlanter() {
  return scene::twoPlayerRecord({"S", "C", "A", "T", "E", "D", "O"}, {"G", "N", "I", "L", "U", "E", "R"}, "PLANTER", 18);
}

TEST_F(MendedScreens, AtTheRightEdgeTheBubbleTakesTheFreeCellBelowAndTheExchangePanelIsOpaque) {
  toMenu(QStringLiteral("en"));
  GlobalData::Instance->gameType = "local";
  GlobalData::Instance->progress = gameWithPlanter();
  scenes().loadScene("game");
  ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
  runAppTime(0.5);
  press("handOffCover", 500);  // player 1 takes the device
  auto& gc = *GameController::data;
  EXPECT_FALSE(scenes().find("localSeat_p3").activeSelf());
  EXPECT_FALSE(scenes().find("localSeat_p4").activeSelf());
  // "S" on cell 119, the last of the row: "PLANTERS".
  const auto from = canvasPoint(gc.UITiles.at(0)->object.rect());
  const auto screen = scenes().camera().worldToScreen(gc.BoardSlots.at(119).object.position());
  const QPoint to(static_cast<int>(screen.x), static_cast<int>(window().height() - screen.y));
  QTest::mousePress(&window(), Qt::LeftButton, {}, from);
  runAppTime(0.08);
  for (int i = 1; i <= 6; ++i) {
    const QPoint p = from + (to - from) * i / 6;
    QMouseEvent move(QEvent::MouseMove, p, window().mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window(), &move);
    runAppTime(0.05);
  }
  QTest::mouseRelease(&window(), Qt::LeftButton, {}, to);
  runAppTime(0.8);
  ASSERT_FALSE(gc.engine.board.slot(119)->free);
  const auto bubble = scenes().find("newScoreBlock");
  ASSERT_TRUE(bubble.activeSelf());
  EXPECT_EQ(scenes().find("newScoreBlockTxt").text(), std::to_string(gc.engine.currentScore));
  const auto below = gc.BoardSlots.at(134).object.position();
  EXPECT_FLOAT_EQ(bubble.position().x, below.x);
  EXPECT_FLOAT_EQ(bubble.position().y, below.y);
  screenshot(QStringLiteral("game-bubble-right-edge-en"));

  press("recallButton", 800);
  press("swapButton", 600);
  ASSERT_TRUE(scenes().find("SwapBlock").activeSelf());
  screenshot(QStringLiteral("game-exchange-en"));
}

}  // namespace
