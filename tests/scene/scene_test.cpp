/*
 * Drives the whole app from the launch screen to the menu and on into a one-device game, and
 * checks that the objects its controllers look up by name are there. Each test launches its own
 * app through the fixture, waits for a scene by name and then inspects or clicks objects found in
 * it. Game state passes through GlobalData, which is filled before the game scene is loaded. Waits
 * come before checks, because scenes change and tiles are dealt while the event loop runs.
 * Screenshots are taken along the way, and a parameterized test repeats the launch for three
 * languages.
 */
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include "scene_fixture.h"
#include "state/global_data.h"

namespace {

using scene::waitFor;
using SceneTest = scene::SceneFixture;

// Names the shell's controllers look up; a scene that lacks one is broken.
const std::vector<std::string> kIntroNames = {"Canvas",
                                              "loadingText",
                                              "noInternetCanvas",
                                              "noInternetCanvasRestartBtn",
                                              "noInternetWarningText",
                                              "noInternetWarningRestartBtnText"};
const std::vector<std::string> kMenuNames = {"Canvas",
                                             "safeArea",
                                             "LoadingScreen",
                                             "loadingText",
                                             "testMode",
                                             "mainAvatar",
                                             "playerName",
                                             "ActiveLanguageButton",
                                             "LanguageButtonsContainer",
                                             "GamesList",
                                             "noGamesInListContainer",
                                             "noInternetInListContainer",
                                             "sessionsContainer",
                                             "sessionText",
                                             "statsButton",
                                             "historyButton",
                                             "ratingsButton",
                                             "startNewGameText",
                                             "noGamesInListText",
                                             "noInternetInListText"};

TEST_F(SceneTest, LaunchesThroughTheLaunchScreenToTheMenuWithEveryNamedObject) {
  // With an empty language start() writes no settings, so the app launches as on a first run.
  start(QString());
  // The launch screen is awaited first because it is passed on the way to the menu. waitFor()
  // tests its condition before it processes events, so a scene that is already current is not
  // missed.
  ASSERT_TRUE(waitFor([&] { return scene() == "intro"; }));
  EXPECT_TRUE(platform::resolveObjects(scenes(), kIntroNames).complete());
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  const auto resolved = platform::resolveObjects(scenes(), kMenuNames);
  // The missing names are joined into one string, so a failure lists them all at once.
  std::string missing;
  for (const auto& name : resolved.missing) missing += name + " ";
  EXPECT_TRUE(resolved.complete()) << missing;
  // The offline overlay outlives the scene change.
  EXPECT_TRUE(scenes().find("noInternetCanvas"));
  // Offline: the word list of the interface language is loaded from the resources.
  ASSERT_NE(GlobalData::Instance, nullptr);
  EXPECT_GT(GlobalData::Instance->numberOfWords, 50000);
  EXPECT_FALSE(scenes().find("LoadingScreen").activeSelf());
}

// The breathing animations of the loading dots under an item (Repeater
// delegates included: walk the visual tree).
void collectBreaths(QQuickItem* item, std::vector<QObject*>& out) {
  // An animation is a plain QObject, so it appears among children() and not among childItems().
  // The search for it stays one level deep while the recursion follows the visual tree, where an
  // item has one parent, so no animation is collected twice.
  for (QObject* child : item->children())
    if (child->objectName() == QLatin1String("breath")) out.push_back(child);
  for (QQuickItem* child : item->childItems()) collectBreaths(child, out);
}

// A hidden spinner that kept breathing would redraw the window on every
// animation step: the dots breathe only while shown.
TEST_F(SceneTest, LoadingDotsBreatheOnlyWhileShown) {
  start(QStringLiteral("en"));
  // Reaching the menu is not enough: the curtain must be down too, or the first check below could
  // still find the dots breathing.
  ASSERT_TRUE(waitFor([&] { return scene() == "menu" && !scenes().find("LoadingScreen").activeSelf(); }));
  auto* curtain = window().contentItem()->findChild<QQuickItem*>(QStringLiteral("LoadingScreen"));
  ASSERT_NE(curtain, nullptr);
  std::vector<QObject*> breaths;
  collectBreaths(curtain, breaths);
  // Without this check an empty list would pass the tests for 0 running animations without proving
  // anything.
  ASSERT_EQ(breaths.size(), 3u) << "three dots";
  const auto running = [&] {
    int n = 0;
    // Each running animation adds 1 and a stopped one 0, so the sum goes from 0 to 3 and back.
    for (QObject* b : breaths) n += b->property("running").toBool();
    return n;
  };
  EXPECT_EQ(running(), 0) << "the menu is up: its loading curtain is down";
  scenes().find("LoadingScreen").setActive(true);
  EXPECT_TRUE(scene::waitFor([&] { return running() == 3; }, 3000)) << "shown: the dots breathe";
  scenes().find("LoadingScreen").setActive(false);
  EXPECT_TRUE(scene::waitFor([&] { return running() == 0; }, 3000)) << "hidden again: they stop";
}

// Names the game screen's controller looks up or binds.
const std::vector<std::string> kGameNames = {
    "board", "ButtonsPanel", "curtain", "loading", "menuPanel", "detailsPanel", "detailsPanelScroll", "chatPanel",
    "chatPanelScroll", "meaningsPanel", "meaningsPanelScroll", "vocabularyPanel", "historyButton", "chatButton",
    "meaningsButton", "LoadingAlert", "ErrorAlert", "NoWordAlert", "confirmationDialog", "confirmationDialogTxt",
    "SwapBlock", "SelectJokerLetter", "SelectJokerLetterContainer", "notYourTurnPanel", "notYourTurnText",
    "newPlayerTitle", "newPlayerTitleTxt", "newScoreBlock", "newScoreBlockTxt", "letterLeftTxt", "GameUI", "GameOverUI",
    "gameOverText", "mainMenu", "inputPlayersCount", "singlePlayerScorePanel", "multiPlayerScorePanel",
    "leftHomeButton", "leftMenuButton", "leftButtonsPanel", "rightButtonsPanel", "giveUpButton", "skipTurnButton",
    "gameTypeOneLine", "gameTypeFewWords", "proposalInput", "noInternetContainer", "isInternetContainer",
    "errorAlertTxt", "noWordAlertTxt", "applyButton", "recallButton", "shuffleButton", "swapButton",
    "swapConfirmButton", "swapCancelButton", "menuCloseButton", "menuMainMenuBtn", "menuSkipBtn", "menuGiveUpBtn",
    "menuVocabularyBtn", "vocabularyCloseButton", "confirmBtnYes", "confirmBtnNo", "errorAlertCloseButton",
    "noWordAlertCloseButton", "proposeButton", "jokerCloseButton", "startGameButton", "playersCountMinusButton",
    "playersCountPlusButton", "restartButton", "gameOverMenuButton", "loadingText", "backToMenuBtnTxt", "swapBlockText",
    "swapBlockTipText", "proposeBtnTxt", "confirmBtnYesTxt", "confirmBtnNoTxt", "menuMainMenuBtnTxt",
    "menuHistoryBtnTxt", "menuVocabularyBtnTxt", "menuSkipBtnTxt", "menuGiveUpBtnTxt", "menuChatBtnTxt",
    "menuMeaningsBtnTxt", "vocabularyCheckTxt", "vocabularyCheckBtnTxt", "vocabularyProposalNoInternetTxt",
    "vocabularyProposalDescrTxt", "vocabularyProposalSendBtnTxt", "jokerTitleTxt", "oneDeviceGameTitleTxt",
    "oneDevicePlayersTxt", "chatMessagePlaceholderTxt", "loadingAlertTxt", "localPlayer1Label", "localPlayer4Label",
    "scoreTxt_p1", "scoreTxt_p4", "multi_scoreTxt_p1", "playerName_p2", "UILettersPanel_p1", "UILettersPanel_p4",
    "timeLineContainer", "localSeat_p1", "localSeat_p4", "multiSeat_p2", "turnMark", "gameTypeOneLineTxt",
    "gameTypeFewWordsTxt", "proposalInputHint",
    // the unseen tiles
    "lettersLeftButton", "unseenPanel", "unseenTitleTxt", "unseenSummaryTxt", "unseenTilesGrid", "unseenCloseButton"};

TEST_F(SceneTest, OneDeviceGameScreenHasEveryNamedObjectAndDealsTheRacks) {
  start(QStringLiteral("en"));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  GlobalData::Instance->gameType = "local";
  // An empty progress makes this a new game, which is why the setup panel is expected below.
  GlobalData::Instance->progress = {};
  scenes().loadScene("game");
  ASSERT_TRUE(waitFor([&] { return scene() == "game"; }));
  runAppTime(0.2);
  const auto resolved = platform::resolveObjects(scenes(), kGameNames);
  std::string missing;
  for (const auto& name : resolved.missing) missing += name + " ";
  EXPECT_TRUE(resolved.complete()) << missing;
  // The turn-history row of Internet games loads with the names its filler needs.
  const auto row = scenes().instantiate("timeLineItem", scenes().find("timeLineContainer"));
  // The row is created only as a probe, and its names are looked up inside it rather than in the
  // whole scene.
  ASSERT_TRUE(row);
  for (const char* name :
       {"Player1DataContainer", "Player2DataContainer", "Player1WaitingContainer", "Player2WaitingContainer",
        "Player1DateTime", "Player2DateTime", "Player1Text", "Player2Text"}) {
    EXPECT_TRUE(row.find(name)) << name;
  }
  // Removed again so that the probe does not stay in the history list for the rest of the test.
  row.destroy();
  // A new one-device game asks for the number of players first.
  EXPECT_TRUE(scenes().find("mainMenu").activeSelf());
  screenshot(QStringLiteral("game-setup-en"));
  // One press on plus gives the three players that the count of remaining tiles below relies on:
  // 109 - 3 * 7 = 88.
  scenes().find("playersCountPlusButton").performClick();
  scenes().find("startGameButton").performClick();
  // Counts the active tiles instead of taking the size of the list, since a tile object can be
  // present in the panel but hidden.
  auto shownTiles = [&] {
    int shown = 0;
    for (const auto& tile : scenes().find("UILettersPanel_p1").findAll("UITile")) shown += tile.activeSelf();
    return shown;
  };
  // Both conditions are needed: the setup panel is closed and the first rack has its seven tiles.
  // The message calls shownTiles() again, so a failure reports the count at that moment.
  EXPECT_TRUE(waitFor([&] { return !scenes().find("mainMenu").activeSelf() && shownTiles() == 7; }, 20000))
      << "the racks are dealt: " << shownTiles() << " tiles shown";
  runAppTime(1.5);  // the turn banner, for the picture
  EXPECT_EQ(scenes().root().findAll("BoardSlot").size(), 225u);
  // Three players took seven tiles each from the 109 of the English set.
  EXPECT_NE(scenes().find("letterLeftTxt").text().find("88"), std::string::npos);
  screenshot(QStringLiteral("game-start-en"));
}

// A real press on a flag: its picture must leave the press to the button.
TEST_F(SceneTest, PressingAFlagSwitchesTheLanguage) {
  start(QStringLiteral("en"));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }, 15000));
  ASSERT_TRUE(waitFor([&] { return !scenes().find("LoadingScreen").activeSelf(); }));
  runAppTime(0.3);
  platform::Object ukrainian;
  // The buttons share one object name, so the right one is told apart by its flag picture. If none
  // matches, ukrainian stays empty and the assertion after the loop stops the test before the
  // click.
  for (const auto& button : scenes().root().findAll("languageButton")) {
    if (button.find("flag").image() == "flags/ua_flag") ukrainian = button;
  }
  ASSERT_TRUE(ukrainian);
  // canvasPoint() turns the centre of the rect, measured upwards, into window pixels measured
  // downwards. At scale 1 in a window 960 high, a rect with y 100 and height 40 has its centre at
  // 120 and is clicked at 840.
  QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(ukrainian.rect()));
  // The language is awaited before the scene: the scene is already "menu" at the time of the
  // press, so the next wait alone could pass before anything has changed. The pointer is tested
  // first, in case the global data is absent during the switch.
  ASSERT_TRUE(waitFor([&] { return GlobalData::Instance && GlobalData::Instance->language == "ua"; }, 15000));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }, 15000));
  EXPECT_EQ(scenes().find("ActiveLanguageButton").find("flag").image(), "flags/ua_flag");
  runAppTime(0.3);
  screenshot(QStringLiteral("menu-after-flag-press-ua"));
}

// WithParamInterface adds GetParam() to the fixture, which here returns the language code.
class SceneScreenshots : public SceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneScreenshots, LaunchScreenAndMenuInEachLanguage) {
  const QString language = QString::fromLatin1(GetParam());
  // The language is saved to the settings file before the launch, so the launch screen can already
  // use it for the first picture.
  start(language);
  ASSERT_TRUE(waitFor([&] { return scene() == "intro"; }));
  screenshot(QStringLiteral("launch-") + language);
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  EXPECT_EQ(GlobalData::Instance->language, GetParam());
  runAppTime(0.3);
  screenshot(QStringLiteral("menu-") + language);
  // The interface language's flag is the active one; the other two are clones.
  EXPECT_EQ(scenes().find("ActiveLanguageButton").find("flag").image(), "flags/" + language.toStdString() + "_flag");
  // Three languages less the active one leave two buttons.
  EXPECT_EQ(scenes().root().findAll("languageButton").size(), 2u);
}

// The last argument names each case after its language, such as ua, instead of a running index.
// GoogleTest wants these names unique and made of letters, digits or underscores, so a code like
// "en-GB" would need converting first.
INSTANTIATE_TEST_SUITE_P(Languages, SceneScreenshots, ::testing::Values("ua", "ru", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
