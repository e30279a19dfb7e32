// The menu offline: the saved one-device game in the list and its
// continuation, the new-game dialog's one-device start with its warning,
// the exit confirmation on the back key, and a game that outlives the app.
#include <gtest/gtest.h>

#include <memory>

#include "../board/game_fixture.h"
#include "app/application.h"
#include "board/game_controller.h"
#include "menu/menu_controller.h"
#include "platform/twin/twin_node.h"
#include "rules/save_file.h"

namespace {

using platform::Object;
using platform::twin::addChild;

// The parts are placed under their own dialog because both dialogs have a "widget" and a
// "curtain": a search for those names has to start from the dialog, not from the scene.
void describeMenu(const Object& root) {
  auto dialog = addChild(root, "newGameDialog");
  for (const char* name : {"widget", "curtain", "oneDeviceContainer", "oneDeviceWarning", "withFriendContainer",
                           "withFriendChoice", "withFriendCode", "wrongCodeErrorMessage", "randomOpponentContainer",
                           "maximumSessionsErrorMessage", "noInternetErrorMessage", "oneDeviceStartButton",
                           "oneDeviceWarnNewButton", "oneDeviceWarnContinueButton", "newGameCloseButton"}) {
    addChild(dialog, name);
  }
  auto exit = addChild(root, "exitConfirmDialog");
  for (const char* name : {"widget", "curtain", "exitConfirmYesButton", "exitConfirmNoButton"}) addChild(exit, name);
  addChild(root, "GamesList");
}

// The whole app on the twin, with the menu and game scenes as the QML has them.
class App {
 public:
  // Prepares the platform fully before launch. The data folder and the language must be in place
  // by then, as the app looks for its saved game while it starts, and the tests write that save as
  // lexorn_en.dat in the same folder.
  explicit App(const std::filesystem::path& dataDir) {
    p.device.setPersistentDataPath(dataDir.string());
    p.preferences.setString("language", "en");
    services = p.services();
    // Held by pointer because the services it covers are filled in only here, in the constructor's
    // body.
    scope = std::make_unique<platform::ServicesScope>(services);
    p.scenes.describeScene("menu", describeMenu);
    // The game scene comes from the board tests' own description, so a click in the menu can be
    // followed into a working game.
    p.scenes.describeScene("game", board::testing::detail::describeGame);
    // An entry starts with its icon, sides and scores hidden, so a test that finds one active
    // knows that the menu turned it on for this game.
    p.scenes.registerTemplate("GameInList", [](const Object& o) {
      // The template has its icons, sides and scores hidden.
      for (const char* name : {"IconOneDevice", "Side1Local", "Side2Local"}) addChild(o, name).setActive(false);
      // Each seat holds its score.
      for (const char* n : {"1", "2", "3", "4"}) {
        auto seat = addChild(o, std::string("localSeat") + n);
        addChild(seat, std::string("Player") + n + "Score").setActive(false);
        addChild(seat, std::string("localPlayer") + n + "Label");
      }
      addChild(o, "continueBtn");
    });
    p.scenes.registerTemplate("UITile", [](const Object& o) {
      addChild(o, "letterString");
      addChild(o, "letterScore");
    });
    p.scenes.registerTemplate(
        "BoardTile", [](const Object& o) { addChild(o, "letter", false); }, false);
    p.scenes.registerTemplate(
        "BoardSlot", [](const Object&) {}, false);
    app = std::make_unique<Application>(services);
    app->launch();
    // Gives the launch time to get through to the menu; the tests expect to stand there as soon as
    // the constructor returns.
    p.loop.runFrames(3);
  }
  // Leaves the current scene before the application is reset, so that the objects of the scene go
  // while what they work with still exists. The members then follow in reverse order, with the
  // platform last. A test may build a second App after this one in the same process.
  ~App() {
    p.scenes.loadScene("none");
    p.scenes.finishPendingLoad();
    app.reset();
  }
  Object find(const char* name) const { return p.scenes.find(name); }
  void frames(int n = 2) { p.loop.runFrames(n); }

  platform::twin::TwinPlatform p;
  platform::Services services;
  std::unique_ptr<platform::ServicesScope> scope;
  std::unique_ptr<Application> app;
};

class MenuOffline : public ::testing::Test {
 protected:
  // Gives every test a folder of its own: the process id keeps parallel runs apart, the test's
  // name keeps tests of one run apart. For a parameterised test that name holds a slash, such as
  // the one before "new_game", so the path gains a level and create_directories has to make both.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("verdano-menu-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, and a save left by an earlier run would then appear in
    // the list.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Writes a two-player save in the place where the app looks for it. Call it before building the
  // App, which reads the list while it starts. A failed write ends only this helper, not the test
  // that called it.
  void saveGame(int currentPlayer, int score1, int score2) {
    auto r = board::testing::GameFixture::record("en", {{"C", "A", "T"}, {"D", "O", "G"}}, {{112, "A"}, {113, "T"}},
                                                 currentPlayer);
    // The shared record builder takes no scores, so they are put in afterwards, by index: 0 is
    // player 1.
    r.scores->set(0, score1);
    r.scores->set(1, score2);
    ASSERT_TRUE(rules::writeLocalProgress(dir / "lexorn_en.dat", r).ok);
  }
  std::filesystem::path dir;
};

TEST_F(MenuOffline, WithoutASavedGameTheListIsEmptyAndSaysSo) {
  App a(dir);
  EXPECT_EQ(a.p.scenes.currentSceneName(), "menu");
  EXPECT_TRUE(a.find("GamesList").children().empty());
  // With no save and no connection both notices show together: one for the empty list, one for the
  // missing Internet games.
  EXPECT_TRUE(a.find("noGamesInListContainer").activeSelf());
  EXPECT_TRUE(a.find("noInternetInListContainer").activeSelf());
  EXPECT_FALSE(a.find("LoadingScreen").activeSelf());
}

TEST_F(MenuOffline, TheSavedGameIsListedWithItsScoresAndContinuesWithTheRecordsPlayer) {
  // Player 2 is to move, with unequal scores, so that a game begun afresh or with its seats
  // exchanged could not pass for this one.
  saveGame(2, 14, 9);
  App a(dir);
  auto entries = a.find("GamesList").children();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].find("IconOneDevice").activeSelf());
  EXPECT_EQ(entries[0].find("Player1Score").text(), "14");
  EXPECT_EQ(entries[0].find("Player2Score").text(), "9");
  EXPECT_FALSE(entries[0].find("Player3Score").activeSelf());
  // A two-player game shows two seats, no "Player 3" or "Player 4".
  EXPECT_TRUE(entries[0].find("localSeat2").activeSelf());
  EXPECT_FALSE(entries[0].find("localSeat3").activeSelf());
  EXPECT_FALSE(entries[0].find("localSeat4").activeSelf());
  // The two share the side between them.
  EXPECT_FLOAT_EQ(entries[0].find("localSeat1").anchorMax().x, 0.5f);
  // With two seats each takes half of the width: the first ends at 0.5, where the second begins,
  // and the second reaches 1.
  EXPECT_FLOAT_EQ(entries[0].find("localSeat2").anchorMin().x, 0.5f);
  EXPECT_FLOAT_EQ(entries[0].find("localSeat2").anchorMax().x, 1.f);
  EXPECT_FALSE(a.find("noGamesInListContainer").activeSelf());
  EXPECT_EQ(entries[0].find("localPlayer1Label").text(), "Player 1");
  EXPECT_EQ(entries[0].find("localPlayer2Label").text(), "Player 2");
  entries[0].find("continueBtn").performClick();
  // A click only asks for the scene; the frames let it load before the game's objects are looked
  // up.
  a.frames();
  ASSERT_EQ(a.p.scenes.currentSceneName(), "game");
  ASSERT_NE(board::GameController::data, nullptr);
  // The current player counts from 1 while the list of players counts from 0, so players[0] below
  // is player 1 with 14 points.
  EXPECT_EQ(board::GameController::data->engine.currentPlayer, 2);
  EXPECT_EQ(board::GameController::data->engine.players[0].score, 14);
  EXPECT_EQ(GlobalData::Instance->lastScene, "game");
}

TEST_F(MenuOffline, AComputersSeatIsNamedAsTheComputer) {
  auto r = board::testing::GameFixture::record("en", {{"C", "A", "T"}, {"D", "O", "G"}}, {{112, "A"}, {113, "T"}}, 1);
  // The record's seats decide the label: "person" gives "Player", "strong" gives "Computer". The
  // number stays that of the seat, so the second seat is "Computer 2" though it is the only
  // computer.
  r.seats = rules::TextList{"person", "strong"};
  ASSERT_TRUE(rules::writeLocalProgress(dir / "lexorn_en.dat", r).ok);
  App a(dir);
  auto entries = a.find("GamesList").children();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].find("localPlayer1Label").text(), "Player 1");
  EXPECT_EQ(entries[0].find("localPlayer2Label").text(), "Computer 2");
}

TEST_F(MenuOffline, TheBackKeyOpensTheExitConfirmationWhoseYesQuits) {
  App a(dir);
  a.p.input.backKeyPressed();
  // The key is taken up in the next frame, unlike a button, whose click acts at once.
  a.frames(1);
  EXPECT_TRUE(a.find("exitConfirmDialog").find("widget").isDialogOpen());
  EXPECT_TRUE(a.find("exitConfirmDialog").find("curtain").activeSelf());
  // Refusing has to leave the menu able to ask again, so the key is pressed a second time before
  // the yes.
  a.find("exitConfirmNoButton").performClick();
  EXPECT_FALSE(a.find("exitConfirmDialog").find("widget").isDialogOpen());
  a.p.input.backKeyPressed();
  a.frames(1);
  a.find("exitConfirmYesButton").performClick();
  EXPECT_EQ(a.p.device.quitRequests(), 1);
}

TEST_F(MenuOffline, TheBackKeyClosesTheNewGameDialogBeforeOfferingToLeave) {
  App a(dir);
  a.find("startNewGameButton").performClick();
  EXPECT_TRUE(a.find("newGameDialog").find("widget").isDialogOpen());
  // Offline the dialog still opens, but the part for a random opponent gives way to the message
  // about the missing connection.
  EXPECT_TRUE(a.find("noInternetErrorMessage").activeSelf());
  EXPECT_FALSE(a.find("randomOpponentContainer").activeSelf());
  a.p.input.backKeyPressed();
  a.frames(1);
  EXPECT_FALSE(a.find("newGameDialog").find("widget").isDialogOpen());
  // One press does one thing: it closes the dialog and must not also open the exit confirmation.
  EXPECT_FALSE(a.find("exitConfirmDialog").find("widget").isDialogOpen());
}

TEST_F(MenuOffline, OneDeviceStartWithoutASaveGoesStraightToTheSetupPanel) {
  App a(dir);
  a.find("startNewGameButton").performClick();
  a.find("oneDeviceStartButton").performClick();
  a.frames();
  ASSERT_EQ(a.p.scenes.currentSceneName(), "game");
  // "mainMenu" belongs to the game scene: it is the panel where a new game is set up, and its
  // being active tells a new game from a continued one.
  EXPECT_TRUE(a.find("mainMenu").activeSelf());
}

struct WarningCase {
  const char* name;
  const char* button;
  // True if the button leads to a new game and so to the setup panel, false if it goes straight on
  // with the saved one.
  bool setupPanel;
};

class OneDeviceWarning : public MenuOffline, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(OneDeviceWarning, ASavedGameFirstShowsTheWarningThenStartsAfreshOrContinues) {
  saveGame(2, 5, 3);
  App a(dir);
  a.find("startNewGameButton").performClick();
  a.find("oneDeviceStartButton").performClick();
  // Checked both at once and after some frames, since a scene that was only requested would not
  // yet show in the first check.
  EXPECT_EQ(a.p.scenes.currentSceneName(), "menu");
  a.frames();
  EXPECT_EQ(a.p.scenes.currentSceneName(), "menu");
  EXPECT_TRUE(a.find("oneDeviceWarning").activeSelf());
  EXPECT_FALSE(a.find("oneDeviceContainer").activeSelf());
  // The parameter picks the button, so the same path up to the warning serves both ways out of it.
  a.find(GetParam().button).performClick();
  a.frames();
  ASSERT_EQ(a.p.scenes.currentSceneName(), "game");
  EXPECT_EQ(a.find("mainMenu").activeSelf(), GetParam().setupPanel);
  // Only the continued game has the saved player to compare; in the other case the setup panel is
  // still waiting for a start.
  if (!GetParam().setupPanel) {
    EXPECT_EQ(board::GameController::data->engine.currentPlayer, 2);
  }
  // The saved game stays on disk until the new game's first turn is saved.
  EXPECT_TRUE(rules::loadLocalProgress(dir / "lexorn_en.dat").record.hasBoard());
}

INSTANTIATE_TEST_SUITE_P(Cases, OneDeviceWarning,
                         ::testing::Values(WarningCase{"new_game", "oneDeviceWarnNewButton", true},
                                           WarningCase{"continue", "oneDeviceWarnContinueButton", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuOffline, ANewGameLeftBeforeItsFirstMoveIsListedAndContinues) {
  App a(dir);
  a.find("startNewGameButton").performClick();
  a.find("oneDeviceStartButton").performClick();
  a.frames();
  // Starting is enough to make the game worth keeping: the test leaves without a move, and the
  // list must hold it with a score of 0.
  a.find("startGameButton").performClick();
  a.find("menuMainMenuBtn").performClick();
  a.frames();
  ASSERT_EQ(a.p.scenes.currentSceneName(), "menu");
  auto entries = a.find("GamesList").children();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].find("Player1Score").text(), "0");
  entries[0].find("continueBtn").performClick();
  a.frames();
  ASSERT_NE(board::GameController::data, nullptr);
  EXPECT_EQ(board::GameController::data->engine.currentPlayer, 1);
  // The setup panel stays closed, which shows that the game was continued and not begun again, as
  // player 1 and a score of 0 alone could not tell the two apart.
  EXPECT_FALSE(a.find("mainMenu").activeSelf());
}

// The inner block destroys the first App before the second is built, so what the second one shows
// can come only from the file.
TEST_F(MenuOffline, AGameIsSavedAfterEveryTurnAndContinuesAfterTheAppWasClosed) {
  {
    App a(dir);
    a.find("startNewGameButton").performClick();
    a.find("oneDeviceStartButton").performClick();
    a.frames();
    // Three players, not the usual two, so that the count itself has to survive the save.
    a.find("inputPlayersCount").setInputText("3");
    a.find("startGameButton").performClick();
    // The file is read after each skip, with no frame run between: the save has to be written as
    // part of the turn. After turn 1 it names player 2, after turn 2 player 3.
    for (int turn = 1; turn <= 2; ++turn) {
      a.find("menuSkipBtn").performClick();
      a.find("confirmBtnYes").performClick();
      const auto saved = rules::loadLocalProgress(dir / "lexorn_en.dat");
      ASSERT_EQ(saved.status, rules::LoadStatus::Loaded);
      EXPECT_EQ(saved.record.currentPlayer, turn + 1);
      EXPECT_EQ(saved.record.playersCount, 3);
    }
  }
  App b(dir);
  auto entries = b.find("GamesList").children();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].find("Player3Score").activeSelf());
  entries[0].find("continueBtn").performClick();
  b.frames();
  ASSERT_NE(board::GameController::data, nullptr);
  const auto& engine = board::GameController::data->engine;
  EXPECT_EQ(engine.currentPlayer, 3);
  EXPECT_EQ(engine.playersCount, 3);
  // Two skips were made before the app closed. The count has to be restored with the position, or
  // a continued game would lose track of the skips in a row.
  EXPECT_EQ(engine.skipCount, 2);
  EXPECT_EQ(engine.lastTurnWords, "#skip#");
}

}  // namespace
