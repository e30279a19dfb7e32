// The menu's ads: the banner and the interstitial requested after the
// player's information (not in test mode), the banner hidden behind the
// loading screen, and back from a game an interstitial or else the rate prompt.
#include "menu_fixture.h"

namespace menu_test {
namespace {

// A known player's answer with an empty game list, so nothing but the ads varies between the tests
// that send it.
Json info() {
  return Json{{"action", "loadInfo"},   {"ratingsFormula", "PP+WP"}, {"numberOfWords", 1},
              {"games", Json::array()}, {"playerName", "Ann"},       {"playerId", 7},
              {"playerAvatar", 9},      {"playerLevel", 1}};
}

class MenuAds : public MenuFixture {
 protected:
  // Reads the platform's own counters, so a test sees what was asked of the ad service and not
  // what the menu believes it asked.
  const platform::twin::AdCounts& ads() { return p.ads.counts(); }
  int rateDialogs = 0;
  // Repeats the fixture's startMenu by hand, since the counter has to be hooked between building
  // the online side and calling Start: a rate prompt raised by Start would otherwise go uncounted.
  // The last scene is set before the menu exists, as it decides what the menu does on its way in.
  void startFrom(const std::string& lastScene) {
    global->lastScene = lastScene;
    connect();
    menu = std::make_unique<MenuController>(services);
    online = std::make_unique<MenuOnline>(services, *menu);
    online->showRateDialog = [this] { ++rateDialogs; };
    menu->Start();
    online->Start();
  }
};

TEST_F(MenuAds, TheInformationBringsABannerAndAnInterstitialAndTheLoadingScreenHidesTheBanner) {
  startFrom("menu");
  EXPECT_EQ(ads().bannersCreated, 0) << "not before the answer";
  answer(info());
  EXPECT_EQ(ads().bannersLive, 1);
  EXPECT_TRUE(ads().bannerVisible);
  EXPECT_EQ(ads().interstitialsCreated, 1);
  menu->showLoading();
  EXPECT_FALSE(ads().bannerVisible);
  menu->hideLoading();
  EXPECT_TRUE(ads().bannerVisible);
  // The next refresh keeps the banner.
  answer(info());
  // Counting creations, not live banners, catches a banner that was destroyed and made again.
  EXPECT_EQ(ads().bannersCreated, 1);
}

TEST_F(MenuAds, TestModeRequestsNoAds) {
  // Set before the menu starts and before the answer, the moment at which the ads would be
  // requested.
  global->testMode = true;
  startFrom("menu");
  answer(info());
  EXPECT_EQ(ads().bannersCreated, 0);
  EXPECT_EQ(ads().interstitialsCreated, 0);
}

struct ReturnCase {
  const char* name;
  const char* lastScene;
  bool adLoaded;
  double sinceLastAd;
  int gameRated;
  float timePlayed;
  int interstitials;
  int rateDialogs;
};

class MenuReturn : public MenuAds, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(MenuReturn, AnInterstitialWhenDueElseTheRatePromptWhenEarned) {
  const auto& c = GetParam();
  // The fill must be set before the request, as it decides whether that request ends with a loaded
  // ad. The rest of the state is also put in place before startFrom, and no answer is sent: the
  // choice falls while the menu starts.
  p.ads.fill = c.adLoaded;
  connection->RequestInterstitial();
  connection->lastInterstitialShown = c.sinceLastAd;
  p.preferences.setInt("gameRated", c.gameRated);
  p.preferences.setFloat("timePlayed", c.timePlayed);
  startFrom(c.lastScene);
  EXPECT_EQ(ads().interstitialsShown, c.interstitials);
  EXPECT_EQ(rateDialogs, c.rateDialogs);
}

// The first row meets every condition and shows the ad, so no prompt. With the ad loaded but only
// 30 since the last one, the ad is held back and the prompt takes its place. A rated game, or 1200
// of play instead of 5000, gives neither. The last row repeats the first with "menu" as the last
// scene, and nothing is shown.
INSTANTIATE_TEST_SUITE_P(Table, MenuReturn,
                         ::testing::Values(ReturnCase{"from_game_ad_due", "game", true, 100, 0, 5000, 1, 0},
                                           ReturnCase{"from_game_no_ad_rate_earned", "game", false, 100, 0, 5000, 0, 1},
                                           ReturnCase{"from_game_ad_not_due_rate_earned", "game", true, 30, 0, 5000, 0, 1},
                                           ReturnCase{"from_game_already_rated", "game", false, 100, 1, 5000, 0, 0},
                                           ReturnCase{"from_game_little_play", "game", false, 100, 0, 1200, 0, 0},
                                           ReturnCase{"menu_reload", "menu", true, 100, 0, 5000, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuAds, ARestartDestroysTheBanner) {
  startFrom("menu");
  answer(info());
  // Asserted first, or the zero after the restart would also pass if no banner had ever been made.
  ASSERT_EQ(ads().bannersLive, 1);
  global->RestartGame();
  EXPECT_EQ(ads().bannersLive, 0);
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

TEST_F(MenuAds, AClickOnANotificationOpensItsGameOnceTheMenuHasItsList) {
  startFrom("menu");
  // The click arrives while the menu still waits for its first answer, so the game id has to be
  // kept over that frame and used after the list is there.
  p.push.openedGame = 12;
  frame();
  EXPECT_EQ(countSent("loadGame"), 0) << "not before the player's information";
  answer(info());
  frame();
  ASSERT_EQ(countSent("loadGame"), 1);
  // Compared as text: the form carries the number 12 as a string.
  EXPECT_EQ(lastSent()["gameId"], "12");
  frames(3);
  EXPECT_EQ(countSent("loadGame"), 1) << "once";
}

}  // namespace
}  // namespace menu_test
