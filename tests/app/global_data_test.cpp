/*
 * Tests how the global state picks and stores its language, and drives the whole application on
 * the in-memory platform from launch to the menu and through restarts. The AppTest fixture
 * describes the scenes, supplies small word lists and launches; the tests then run frames or click
 * nodes and look at the scene tree, the preferences and GlobalData::Instance. Restarts and scene
 * changes take effect in later frames, so a check depends on how many frames ran before it. The
 * state has a single instance that a restart replaces, so it is read again through the static
 * pointer afterwards.
 */
#include "state/global_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/application.h"
#include "app/splash_screen_controller.h"
#include "dictionary/vocabulary_cache.h"
#include "locale/language.h"
#include "menu/language_button.h"
#include "menu/menu_controller.h"
#include "net/connection.h"
#include "platform/twin/twin_platform.h"

namespace {

struct LanguageCase {
  const char* name;
  const char* languagesUsed;   // nullptr: not stored
  const char* storedLanguage;  // nullptr: not stored
  const char* systemLanguage;
  const char* expected;
  const char* saveFile;
};

class LanguageResolution : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageResolution, PicksTheLanguageAndItsSaveFileAndStoresIt) {
  const auto c = GetParam();
  platform::twin::TwinPlatform p;
  p.device.setPersistentDataPath("/data");
  p.device.setSystemLanguage(c.systemLanguage);
  // A null leaves the preference unset, which is the state of a fresh device and not the same as
  // storing an empty text.
  if (c.languagesUsed) p.preferences.setString("languagesUsed", c.languagesUsed);
  if (c.storedLanguage) p.preferences.setString("language", c.storedLanguage);
  auto services = p.services();
  GlobalData global(services);
  // An instance left over from another test would make this one not alive, and the values below
  // would then say nothing about the choice of language.
  ASSERT_TRUE(global.alive());
  EXPECT_EQ(global.language, c.expected);
  EXPECT_EQ(global.dataPath, std::string("/data/") + c.saveFile);
  EXPECT_EQ(p.preferences.getString("language"), c.expected);
  EXPECT_EQ(global.languages, (std::vector<std::string>{"ru", "ua", "en"}));
  EXPECT_TRUE(global.localizationFeature);
}

// The order of precedence shows in the rows. A pin in languagesUsed wins: "ru" beats the stored
// "en" and the system's "uk", giving ru and lexorn_ru.dat, and the unknown pin "xx" gives English.
// With "all" or no pin, a known stored language comes next, then the system's, where "uk" maps to
// "ua" and "de" falls to "en". The Ukrainian save file is the one without a language suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageResolution,
    ::testing::Values(LanguageCase{"fresh_ukrainian_device", nullptr, nullptr, "uk", "ua", "lexorn.dat"},
                      LanguageCase{"fresh_russian_device", nullptr, nullptr, "ru", "ru", "lexorn_ru.dat"},
                      LanguageCase{"fresh_german_device", nullptr, nullptr, "de", "en", "lexorn_en.dat"},
                      LanguageCase{"stored_language_wins", "all", "ru", "uk", "ru", "lexorn_ru.dat"},
                      LanguageCase{"stored_none_falls_to_system", "all", "none", "ru", "ru", "lexorn_ru.dat"},
                      LanguageCase{"stored_unknown_falls_to_system", nullptr, "de", "uk", "ua", "lexorn.dat"},
                      LanguageCase{"pinned_overrides_stored", "ru", "en", "uk", "ru", "lexorn_ru.dat"},
                      LanguageCase{"bad_pin_gives_english", "xx", "ru", "ru", "en", "lexorn_en.dat"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlobalDataTest, ReadsTestModeAndLivesOnceOnly) {
  platform::twin::TwinPlatform p;
  p.preferences.setInt("testmode", 1);
  auto services = p.services();
  GlobalData first(services);
  first.gameType = "internet";
  // Changed between the two constructions: the first must keep the value it read when it was
  // built, and the second, which comes too late, must not take over Instance or reset gameType.
  p.preferences.setInt("testmode", 0);
  GlobalData second(services);
  EXPECT_TRUE(first.testMode);
  EXPECT_FALSE(second.alive());
  EXPECT_EQ(GlobalData::Instance, &first);
  EXPECT_EQ(first.gameType, "internet");
}

// The app on the in-memory platform, launched to its first scene.
class AppTest : public ::testing::Test {
 protected:
  // The order matters: data path, system language, word lists and scene descriptions have to be in
  // place before launch(), which starts the first scene. One frame is run here, so tests that need
  // the menu run more themselves.
  void SetUp() override {
    // The seed and the test name keep the directories of different tests apart. The name of a
    // parameterised test contains a slash, which adds a level to the path; create_directories
    // makes both levels.
    dir_ = std::filesystem::temp_directory_path() /
           ("verdano-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    p.device.setPersistentDataPath(dir_.string());
    p.device.setSystemLanguage("en");
    // The lists differ in length, two words against one, so numberOfWords tells which language's
    // list was loaded.
    p.resources.addText("WordLists/en", "cat\ndog\n");
    p.resources.addText("WordLists/ua", "\u043a\u0456\u0442\n");
    describeScenes();
    app = std::make_unique<Application>(services);
    app->launch();
    p.loop.runFrames(1);
  }
  void TearDown() override {
    // The application goes first, so that nothing of it is still using the data path when the
    // directory is removed.
    app.reset();
    std::filesystem::remove_all(dir_);
  }
  // The objects the controllers expect under others, as the QML scenes have them.
  void describeScenes() {
    using platform::twin::TwinNode;
    p.scenes.describeScene("intro", [](const platform::Object& root) {
      auto canvas = TwinNode::of(root)->addChild("noInternetCanvas");
      canvas->addChild("noInternetWarningText");
      canvas->addChild("noInternetCanvasRestartBtn")->addChild("noInternetWarningRestartBtnText");
    });
    // One builder serves both the button that stands in the menu scene and the clones of the
    // template, so a flag button has the same children wherever it comes from.
    auto flagButton = [](const std::shared_ptr<TwinNode>& button) {
      button->addChild("flag");
      button->addChild("counterObj")->addChild("counterText");
    };
    p.scenes.describeScene("menu", [flagButton](const platform::Object& root) {
      auto r = TwinNode::of(root);
      flagButton(r->addChild("ActiveLanguageButton"));
      r->addChild("LanguageButtonsContainer");
      r->addChild("LoadingScreen")->addChild("loadingText");
    });
    p.scenes.registerTemplate("languageButton",
                              [flagButton](const platform::Object& clone) { flagButton(TwinNode::of(clone)); });
  }
  // Both helpers go through Instance at the moment of the call, so after a restart they give the
  // objects of the new state.
  platform::Object overlay() { return GlobalData::Instance->noInternetCanvas; }
  platform::Object restartButton() { return GlobalData::Instance->noInternetCanvasRestartBtn; }

  // The order of these members is the order of construction: services comes from p, and scope is
  // given services. Destruction runs backwards, so app, which is declared last, goes before the
  // platform it uses.
  platform::twin::TwinPlatform p;
  platform::Services services = p.services();
  platform::ServicesScope scope{services};
  std::filesystem::path dir_;
  std::unique_ptr<Application> app;
};

TEST_F(AppTest, LaunchGoesThroughIntroToTheMenuOnce) {
  ASSERT_NE(GlobalData::Instance, nullptr);
  ASSERT_NE(Connection::instance, nullptr);
  ASSERT_NE(Language::instance, nullptr);
  ASSERT_NE(dictionary::VocabularyCache::instance, nullptr);
  p.loop.runFrames(5);
  EXPECT_EQ(p.scenes.currentSceneName(), "menu");
  // The exact history also rules out a second load of either scene during the extra frames.
  EXPECT_EQ(p.scenes.loadHistory(), (std::vector<std::string>{"intro", "menu"}));
  EXPECT_EQ(GlobalData::Instance->lastScene, "menu");
  // Offline: the menu loaded the word list of the interface language.
  EXPECT_EQ(GlobalData::Instance->numberOfWords, 2);
  EXPECT_EQ(GlobalData::Instance->dict, "WordLists/en");
}

// A server on loopback answers the socket before the launch scene's first
// frame: the launch screen goes on at once, whether it connected or not.
class AppLaunchWithServer : public AppTest, public ::testing::WithParamInterface<platform::twin::OpenAnswer> {};

TEST_P(AppLaunchWithServer, ReachesTheMenuInTheFirstFrames) {
  // SetUp has already launched an application without a server. It must be gone before the next
  // one is built, because the single-instance objects keep the first of their kind.
  app.reset();
  // Set before launch(), so that the answer is already decided when the new application opens its
  // socket.
  p.sockets.openAnswer = GetParam();
  AppSettings settings;
  settings.connection.endpoint = "wss://127.0.0.1:8443/socket.io/";
  app = std::make_unique<Application>(services, settings);
  app->launch();
  p.loop.runFrames(3);
  EXPECT_EQ(p.scenes.currentSceneName(), "menu");
  ASSERT_NE(Connection::instance, nullptr);
  EXPECT_EQ(Connection::instance->connected, GetParam() == platform::twin::OpenAnswer::Connect);
}

INSTANTIATE_TEST_SUITE_P(Answers, AppLaunchWithServer,
                         ::testing::Values(platform::twin::OpenAnswer::Connect, platform::twin::OpenAnswer::Fail),
                         [](const auto& info) {
                           return std::string(info.param == platform::twin::OpenAnswer::Connect ? "connect" : "error");
                         });

TEST_F(AppTest, OverlayOffersRestartOnlyAfterTenSeconds) {
  GlobalData::Instance->switchInternetWarning(true);
  // Exactly ten seconds is not enough: the button is still hidden at 10.0 and appears with the
  // next frame, which takes the time past the limit.
  p.loop.advance(10.0);
  EXPECT_TRUE(overlay().activeSelf());
  EXPECT_NEAR(GlobalData::Instance->noInternetWarningShown, 10.0, 1e-9);
  EXPECT_FALSE(restartButton().activeSelf());
  p.loop.runFrames(1);
  EXPECT_TRUE(restartButton().activeSelf());
  GlobalData::Instance->switchInternetWarning(false);
  // The counter goes back to zero in the frame after the overlay is switched off. The 9.9 seconds
  // that follow then prove that the new count did not go on from the old ten.
  p.loop.runFrames(1);
  EXPECT_EQ(GlobalData::Instance->noInternetWarningShown, 0);
  EXPECT_FALSE(restartButton().activeSelf());
  GlobalData::Instance->switchInternetWarning(true);
  p.loop.advance(9.9);
  EXPECT_FALSE(restartButton().activeSelf());
}

TEST_F(AppTest, OverlayTextsComeFromTheTable) {
  EXPECT_EQ(GlobalData::Instance->noInternetWarningText.text(), "Bad connection.\nTrying to reconnect...");
  EXPECT_EQ(GlobalData::Instance->noInternetWarningRestartBtnText.text(), "Exit to menu");
}

TEST_F(AppTest, IntroLoadedAgainWithoutRestartKeepsTheFirstState) {
  p.loop.runFrames(2);
  GlobalData* first = GlobalData::Instance;
  // A marker: the initial value is "local", so finding "internet" after the second intro shows
  // that the state was kept and not built anew.
  first->gameType = "internet";
  p.scenes.loadScene("intro");
  p.loop.runFrames(1);
  EXPECT_EQ(GlobalData::Instance, first);
  EXPECT_EQ(first->gameType, "internet");
}

TEST_F(AppTest, FlagClickStoresTheLanguageAndRestartsKeepingTheWordCache) {
  p.loop.runFrames(2);
  ASSERT_EQ(p.scenes.currentSceneName(), "menu");
  auto* cache = dictionary::VocabularyCache::instance;
  GlobalData* before = GlobalData::Instance;
  EXPECT_EQ(before->language, "en");
  // The flag of Ukrainian is a button cloned into the container.
  auto buttons = p.scenes.root().findAll("languageButton");
  platform::Object ukrainian;
  // The clones share one template name, so the flag picture is what tells the Ukrainian button
  // from the others.
  for (const auto& b : buttons) {
    if (b.find("flag").image() == "flags/ua_flag") ukrainian = b;
  }
  ASSERT_TRUE(ukrainian);
  // The click itself shows the loading screen and stores the language; the new state and the
  // return to the menu come with the frames run afterwards.
  ukrainian.node()->performClick();
  EXPECT_TRUE(p.scenes.find("LoadingScreen").activeSelf());
  EXPECT_EQ(p.preferences.getString("language"), "ua");
  p.loop.runFrames(3);
  ASSERT_NE(GlobalData::Instance, nullptr);
  EXPECT_EQ(GlobalData::Instance->language, "ua");
  // The vocabulary cache outlives the restart, unlike GlobalData, so the same pointer must still
  // be there.
  EXPECT_EQ(dictionary::VocabularyCache::instance, cache);
  EXPECT_EQ(p.scenes.currentSceneName(), "menu");
  EXPECT_EQ(GlobalData::Instance->numberOfWords, 1);
  (void)before;
}

TEST_F(AppTest, FlagBadgeShowsTheCounterAndHidesAtZero) {
  p.loop.runFrames(2);
  auto buttons = p.scenes.root().findAll("languageButton");
  ASSERT_FALSE(buttons.empty());
  // The clones have had no counter set, so their badges must start hidden.
  for (const auto& b : buttons) EXPECT_FALSE(b.find("counterObj").activeSelf());
  platform::Object active = p.scenes.find("ActiveLanguageButton");
  // Wraps the button already standing in the scene, so SetCounter can be called directly and its
  // effect read from the same node.
  LanguageButton button(services, active, nullptr, "en");
  button.SetCounter(3);
  EXPECT_TRUE(active.find("counterObj").activeSelf());
  EXPECT_EQ(active.find("counterText").text(), "3");
  button.SetCounter(0);
  EXPECT_FALSE(active.find("counterObj").activeSelf());
}

TEST_F(AppTest, ClickingTheFlagInUseStillRestarts) {
  p.loop.runFrames(2);
  GlobalData* before = GlobalData::Instance;
  // The marker shows whether the state was replaced. Comparing addresses would not do, since a new
  // object may be placed where the old one was.
  before->gameType = "internet";
  p.scenes.find("ActiveLanguageButton").node()->performClick();
  p.loop.runFrames(3);
  ASSERT_NE(GlobalData::Instance, nullptr);
  // A fresh application state: initial values again.
  EXPECT_EQ(GlobalData::Instance->gameType, "local");
  EXPECT_EQ(GlobalData::Instance->language, "en");
  EXPECT_EQ(p.scenes.currentSceneName(), "menu");
}

TEST_F(AppTest, PinnedLanguageHidesTheFlags) {
  p.preferences.setString("languagesUsed", "en");
  // The application was launched before the pin was stored, so only a restart makes it read
  // languagesUsed again.
  GlobalData::Instance->RestartGame();
  p.loop.runFrames(3);
  ASSERT_EQ(p.scenes.currentSceneName(), "menu");
  // The loop also passes when the pinned menu clones no buttons at all; what matters is that none
  // is visible.
  for (const auto& b : p.scenes.root().findAll("languageButton")) EXPECT_FALSE(b.activeSelf());
  EXPECT_FALSE(p.scenes.find("ActiveLanguageButton").activeSelf());
}

}  // namespace
