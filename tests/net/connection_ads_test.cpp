// The connection's ads and push on the in-memory platform: the interstitial
// clock (50 s at launch, strictly more than 60 s, never offline), the banner
// and interstitial requests, and a push start that fails.
#include "connection_fixture.h"

namespace net_test {
namespace {

class ConnectionAds : public ConnectionFixture {
 protected:
  // The fill has to be set before the request, because the load finishes inside it and is checked
  // without a frame between. A failed ASSERT here leaves only this helper, and the calling test
  // goes on.
  void withLoadedInterstitial() {
    p.ads.fill = true;
    connection->RequestInterstitial();
    ASSERT_TRUE(connection->interstitial && connection->interstitial->isLoaded());
  }
  // Counted by the platform, so it confirms an ad was really shown independently of what the
  // connection returns.
  int shown() const { return p.ads.counts().interstitialsShown; }
};

TEST_F(ConnectionAds, RightAfterLaunchTheFirstInterstitialWaitsAboutTenSeconds) {
  connect();
  withLoadedInterstitial();
  // connect() runs two frames, so the clock stands at about 50.07. Adding 9.8 gives 59.87, still
  // too early; another 0.3 gives 60.17, which passes 60, and showing sets the clock back to 0.
  EXPECT_NEAR(connection->lastInterstitialShown, 50 + 2 * kFrame, 1e-9);
  EXPECT_FALSE(connection->showInterstitialIfAppropriate());
  p.loop.advance(9.8);
  EXPECT_FALSE(connection->showInterstitialIfAppropriate());
  p.loop.advance(0.3);
  EXPECT_TRUE(connection->showInterstitialIfAppropriate());
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(connection->lastInterstitialShown, 0);
}

struct ClockCase {
  // GoogleTest makes this part of the test's name, so it may hold only letters, digits and
  // underscores and must be unique within the table.
  const char* name;
  double sinceLast;
  bool connected;
  bool loaded;
  bool shows;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from ConnectionAds.
class InterstitialClock : public ConnectionAds, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(InterstitialClock, ShowsOnlyAboveTheIntervalWhenConnectedWithALoadedAd) {
  const auto& c = GetParam();
  if (c.connected) connect();
  p.ads.fill = c.loaded;
  connection->RequestInterstitial();
  // Set after connect(), whose frames move the clock. No frame runs between here and the call
  // below, so the case of exactly 60 is compared as exactly 60.
  connection->lastInterstitialShown = c.sinceLast;
  EXPECT_EQ(connection->showInterstitialIfAppropriate(), c.shows);
  EXPECT_EQ(shown(), c.shows ? 1 : 0);
  if (c.shows) {
    EXPECT_EQ(connection->lastInterstitialShown, 0);
    // The shown one is gone and the next one is on its way.
    EXPECT_EQ(p.ads.counts().interstitialsLive, 1);
    EXPECT_EQ(p.ads.counts().interstitialsCreated, 2);
  } else {
    // A refused call leaves the clock as it was, so the time already waited still counts at the
    // next try.
    EXPECT_EQ(connection->lastInterstitialShown, c.sinceLast);
  }
}

// The first two cases sit on either side of the limit. The last two are far past it and each lacks
// one other condition, so the refusal can come only from the missing connection or the missing ad.
INSTANTIATE_TEST_SUITE_P(Table, InterstitialClock,
                         ::testing::Values(ClockCase{"exactly_60", 60.0, true, true, false},
                                           ClockCase{"just_above_60", 60.001, true, true, true},
                                           ClockCase{"long_after", 500, true, true, true},
                                           ClockCase{"offline_with_a_loaded_ad", 500, false, true, false},
                                           ClockCase{"no_ad_loaded", 500, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionAds, OfflineTheClockKeepsRunning) {
  p.ads.fill = true;
  connection->RequestInterstitial();
  frames(2);
  ASSERT_FALSE(connection->connected);
  // Already past 60, so being offline is the only reason for the refusal. The clock goes on to 71
  // during the next second, and the ad can show as soon as the connection is back.
  connection->lastInterstitialShown = 70;
  EXPECT_FALSE(connection->showInterstitialIfAppropriate());
  p.loop.advance(1.0);
  EXPECT_NEAR(connection->lastInterstitialShown, 71, 1e-6);
  server().serverConnect();
  frame();
  ASSERT_TRUE(connection->connected);
  EXPECT_TRUE(connection->showInterstitialIfAppropriate());
}

TEST_F(ConnectionAds, ABannerRequestReplacesTheBannerAndAnInterstitialRequestKeepsALoadedOne) {
  connection->RequestBanner();
  connection->RequestBanner();
  EXPECT_EQ(p.ads.counts().bannersCreated, 2);
  EXPECT_EQ(p.ads.counts().bannersLive, 1);
  // testSettings() doesn't set the ad and push identifiers, so the expected value is the settings'
  // own default, taken from the same function.
  EXPECT_EQ(p.ads.counts().unitIds.front(), testSettings().bannerUnitId);
  connection->hideBanner();
  EXPECT_FALSE(p.ads.counts().bannerVisible);
  connection->showBanner();
  EXPECT_TRUE(p.ads.counts().bannerVisible);
  connection->destroyBanner();
  EXPECT_EQ(p.ads.counts().bannersLive, 0);

  p.ads.fill = true;
  connection->RequestInterstitial();
  connection->RequestInterstitial();
  EXPECT_EQ(p.ads.counts().interstitialsCreated, 1) << "a loaded one is kept";
  p.ads.fill = false;
  connection->RequestInterstitial();
  EXPECT_EQ(p.ads.counts().interstitialsCreated, 2) << "one not loaded is replaced";
  // One entry after two banner and three interstitial requests: the ads are initialised once and
  // not for each request.
  EXPECT_EQ(p.ads.initializedWith, std::vector<std::string>{testSettings().adAppId});
}

TEST_F(ConnectionAds, AFailedPushStartIsLoggedAndLoadInfoCarriesNoIdentifier) {
  connect();
  connection->registerForPush();
  // The attempt is recorded even though it fails, which is what this platform does unless
  // launchFails is cleared, as the next test does.
  EXPECT_EQ(p.push.launchedWith, std::vector<std::string>{testSettings().pushAppId});
  EXPECT_TRUE(connection->oneSignalUserId.empty());
  const auto& lines = p.log.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "push registration failed"), lines.end());
  connection->loadInfo(0);
  // With an empty identifier the member is left out of the form, not sent as an empty string.
  EXPECT_FALSE(lastSent().contains("oneSignalUserId"));
  EXPECT_TRUE(connection->connected) << "nothing else happens";
}

TEST_F(ConnectionAds, ASuccessfulPushStartSendsTheIdentifierWithLoadInfo) {
  p.push.launchFails = false;
  connect();
  connection->registerForPush();
  EXPECT_EQ(connection->oneSignalUserId, "twin-push-0001");
  connection->loadInfo(0);
  EXPECT_EQ(lastSent()["oneSignalUserId"], "twin-push-0001");
}

TEST_F(ConnectionAds, InitFbReadsTheStoredAccountAndStartsTheSignInOnce) {
  p.preferences.setString("facebookId", "sub-1");
  // The fixture's constructor has already built a connection without a stored account, so a new
  // one is needed to read the preference. The later initFB() call reads it again and replaces the
  // id.
  build();
  EXPECT_EQ(connection->facebook_id, "sub-1");
  EXPECT_TRUE(p.signIn.isInitialized());
  p.preferences.setString("facebookId", "sub-2");
  connection->initFB();
  EXPECT_EQ(connection->facebook_id, "sub-2");
}

}  // namespace
}  // namespace net_test

namespace net_test {
namespace {

TEST_F(ConnectionAds, ARefusedSignInSignsTheDeviceOutWithoutLoggingTheToken) {
  // Token and user id both follow one flag that logOut() clears, so a sign-out shows in the next
  // form. initialize() calls done at once, so no frame is needed for it.
  struct SignedIn : platform::SignIn {
    bool in = true;
    bool isInitialized() const override { return true; }
    void initialize(std::function<void()> done) override { done(); }
    std::optional<std::string> accessToken() const override {
      return in ? std::optional<std::string>("tok.en.secret") : std::nullopt;
    }
    std::string userId() const override { return in ? "sub-1" : ""; }
    void logIn(std::function<void(const platform::SignInResult&)>) override {}
    void logOut() override { in = false; }
    void request(const std::string&, std::function<void(bool, const std::string&)>) override {}
  } signIn;
  // Has to be in place before build(), which hands the services to the new connection.
  services.signIn = &signIn;
  platform::ServicesScope withSignIn(services);
  p.preferences.setString("facebookId", "sub-1");
  build();
  connect();
  connection->loadInfo(0);
  EXPECT_EQ(lastSent()["accessToken"], "tok.en.secret");
  answer(R"({"action":"loadInfo","signInRefused":"expired","result":"new_user"})");
  EXPECT_FALSE(signIn.in);
  EXPECT_EQ(connection->facebook_id, "");
  // The fallback "x" tells an emptied entry from a missing one: a removed key would read as "x".
  EXPECT_EQ(p.preferences.getString("facebookId", "x"), "");
  EXPECT_TRUE(p.log.contains("sign-in refused by the server: expired"));
  // The log also covers the loadInfo above that carried the token, so sending it must not leave it
  // in a line either.
  for (const auto& l : p.log.lines()) EXPECT_EQ(l.find("tok.en.secret"), std::string::npos) << l;
  connection->loadInfo(0);
  EXPECT_FALSE(lastSent().contains("accessToken"));
}

}  // namespace
}  // namespace net_test
