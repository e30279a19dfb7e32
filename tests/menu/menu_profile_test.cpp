// Avatars, settings, help and the two store notices on the in-memory
// platform, with the real connection over the scripted socket.
#include <gmock/gmock.h>

#include "menu/menu_profile.h"
#include "menu_fixture.h"
#include "platform/base64.h"
#include "platform/sign_in.h"
#include "platform/twin/twin_node.h"

namespace menu_test {
namespace {

using platform::twin::TwinNode;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A sign-in service that is signed in and answers the profile requests.
class SignedIn final : public platform::SignIn {
 public:
  bool isInitialized() const override { return true; }
  // Calls back before returning, as request() does below, so a test that uses this service sees
  // the finished state with no frame or clock step in between.
  void initialize(std::function<void()> done) override {
    if (done) done();
  }
  std::optional<std::string> accessToken() const override { return std::string("token"); }
  std::string userId() const override { return "fb-1"; }
  void logIn(std::function<void(const platform::SignInResult&)> done) override {
    if (done) done(platform::SignInResult{false, true, ""});
  }
  void logOut() override { ++logOuts; }
  // Each query is recorded before it is answered, so the tests can count requests. The answer
  // comes inside the call, which means a caller's follow-up request runs nested in the first one's
  // callback.
  void request(const std::string& query, std::function<void(bool, const std::string&)> done) override {
    queries.push_back(query);
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
    // A query starting with "/me?" gets the name, and any other gets the picture address.
    if (query.rfind("/me?", 0) == 0) {
      done(true, R"({"id":"fb-1","name":"Oksana Petrenko"})");
    } else {
      done(true, R"({"data":{"url":"https://pictures.example/fb-1.png"}})");
    }
  }
  std::vector<std::string> queries;
  int logOuts = 0;
};

// Signed in, and answers only when the test says so.
class LateSignIn final : public platform::SignIn {
 public:
  bool isInitialized() const override { return true; }
  void initialize(std::function<void()> done) override {
    if (done) done();
  }
  // A token is present from the start, so the dialog goes straight to its profile request instead
  // of offering the log-in.
  std::optional<std::string> accessToken() const override { return std::string("token"); }
  std::string userId() const override { return "fb-2"; }
  void logIn(std::function<void(const platform::SignInResult&)>) override {}
  void logOut() override {}
  // Keeps the callback without calling it. The request stays open until a test takes the callback
  // from pending and calls it, which may be after the dialog that asked is gone.
  void request(const std::string&, std::function<void(bool, const std::string&)> done) override {
    pending.push_back(std::move(done));
  }
  std::vector<std::function<void(bool, const std::string&)>> pending;
};

// Fixture for the profile part of the menu. It builds the controller, the online part and the
// profile in the order they depend on each other, and takes them down in reverse. A test that
// needs stored preferences, a last scene or a sign-in service sets them before startProfileMenu().
class MenuProfileTest : public MenuFixture {
 protected:
  // The exit confirmation has to be in the scene before a MenuController is built on it, because
  // the back key tests look at it through the controller.
  MenuProfileTest() {
    scene::panel(p.scenes.root(), "exitConfirmDialog", {"exitConfirmYesButton", "exitConfirmNoButton"});
  }
  // As the app starts the scene: the profile before the controller's start.
  void startProfileMenu(bool connected = true) {
    // A test may start the menu twice, so an existing connection is kept. Passing false only skips
    // connecting; it doesn't drop a connection that is already up.
    if (connected && !connection->connected) connect();
    menu = std::make_unique<MenuController>(services);
    online = std::make_unique<MenuOnline>(services, *menu);
    // The controller gets plain pointers, while the fixture keeps ownership. Both links are set
    // before Start(), so the controller can already reach its two partners when it runs.
    menu->online = online.get();
    profile = std::make_unique<MenuProfile>(
        services, *menu, online.get(), menu::LinkTargets{"help@verdano.example", "", "https://credits.example/avatars"});
    menu->profile = profile.get();
    menu->Start();
    online->ApplyLanguage();
    profile->ApplyLanguage();
    online->Start();
  }
  // The profile goes first because it was built on the other two. Some tests call this halfway
  // through to end one menu before starting another; the framework's own call afterwards finds
  // empty pointers, and resetting those does nothing.
  void TearDown() override {
    profile.reset();
    online.reset();
    menu.reset();
  }
  // One key press and one frame, so the caller can check the result at once. The tests count on a
  // single call closing a single dialog.
  void backKey() {
    p.input.backKeyPressed();
    frame();
  }
  // The reference is good only while the profile exists, so fetch it again after TearDown() and a
  // new start.
  SettingsDialog& settings() { return *profile->settingsDialog; }
  HelpDialog& help() { return *profile->helpDialog; }

  std::unique_ptr<MenuProfile> profile;
};

// The prompt needs four things together: more than 1200 s played, gameRated 0, a return from the
// "game" scene and a connection. Only "just above" meets them all; each other case breaks exactly
// one, so a failure points to its condition.
TEST_F(MenuProfileTest, RatePromptOnlyAboveTwentyMinutesOfPlayWhenBackFromAGame) {
  struct Case {
    const char* what;
    float timePlayed;
    int gameRated;
    const char* lastScene;
    bool connected;
    bool prompt;
  };
  const Case cases[] = {
      {"exactly 1200 s", 1200.0f, 0, "game", true, false},
      {"just above", 1200.5f, 0, "game", true, true},
      {"already rated", 5000.0f, 1, "game", true, false},
      {"the menu reloaded itself", 5000.0f, 0, "menu", true, false},
      {"offline", 5000.0f, 0, "game", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Preferences and global outlive the menu built in each pass, so every pass writes all four
    // conditions again and inherits nothing from the case before it.
    p.preferences.setFloat("timePlayed", c.timePlayed);
    p.preferences.setInt("gameRated", c.gameRated);
    global->lastScene = c.lastScene;
    connection->connected = c.connected;
    menu = std::make_unique<MenuController>(services);
    online = std::make_unique<MenuOnline>(services, *menu);
    profile = std::make_unique<MenuProfile>(services, *menu, online.get(), menu::LinkTargets{});
    menu->Start();
    online->Start();
    EXPECT_EQ(profile->rateGameDialog->isShown(), c.prompt);
    // Ends this case's menu, so the next pass builds its objects with none of the old ones alive.
    TearDown();
  }
}

// The rate button, "no, thanks" and the back key.
class RatePromptClosing : public MenuProfileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RatePromptClosing, EndsThePromptsForGood) {
  const std::string way = GetParam();
  // The identifier ends up in the store address that the "rate" run checks below.
  p.device.setAppIdentifier("app.verdano");
  // 1500 s is above the 1200 s limit, so the prompt is due on this start.
  p.preferences.setFloat("timePlayed", 1500);
  global->lastScene = "game";
  startProfileMenu();
  ASSERT_TRUE(profile->rateGameDialog->isShown());
  // Counted after the start and before the closing, so a higher count later proves that the
  // closing itself saved the preferences.
  const int saves = p.preferences.saves();
  if (way == "rate") find("rateGameButton").performClick();
  if (way == "dontwant") find("rateGameDontWantButton").performClick();
  if (way == "back") backKey();
  EXPECT_FALSE(profile->rateGameDialog->isShown());
  EXPECT_EQ(p.preferences.getInt("gameRated"), 1);
  EXPECT_GT(p.preferences.saves(), saves);
  // The back key closed the prompt, not the menu.
  EXPECT_FALSE(menu->exitConfirmDialog->widget().isDialogOpen());
  // Only the rate button goes to the store.
  if (way == "rate") {
    EXPECT_THAT(p.device.openedUrls(), ElementsAre("market://details?id=app.verdano"));
  } else {
    EXPECT_TRUE(p.device.openedUrls().empty());
  }
  // The next return from a game asks no more.
  TearDown();
  // Sets the scene again, so that a missing prompt is due to the stored gameRated and not to a
  // different last scene.
  global->lastScene = "game";
  startProfileMenu();
  EXPECT_FALSE(profile->rateGameDialog->isShown());
}

// Each run is named after its parameter. Test names allow only letters, digits and underscores,
// hence "dontwant" in one word.
INSTANTIATE_TEST_SUITE_P(Ways, RatePromptClosing, ::testing::Values("rate", "dontwant", "back"),
                         [](const auto& info) { return std::string(info.param); });

// The switches turn things off, so each shows one minus its stored value. Sound is stored as 0 and
// its switch is on; a click turns it off and stores 1, and a second click turns it on and stores 0
// again. Zoom and the hand-off cover start without a stored value and show as off.
TEST_F(MenuProfileTest, SwitchesShowTheStoredStateAndStoreOneMinusIt) {
  p.preferences.setInt("sound", 0);
  p.preferences.setInt("chat", 1);
  startProfileMenu();
  settings().show();
  EXPECT_TRUE(settings().soundToggle.isOn()) << "sound 0: the turn-off switch is on";
  EXPECT_FALSE(settings().chatToggle.isOn());
  EXPECT_FALSE(settings().zoomToggle.isOn()) << "zoom defaults to 1";
  EXPECT_FALSE(settings().handOffToggle.isOn()) << "the hand-off cover shows unless turned off";

  struct Flip {
    platform::Object toggle;
    const char* key;
  };
  for (const auto& [toggle, key] :
       {Flip{settings().soundToggle, "sound"}, Flip{settings().chatToggle, "chat"}, Flip{settings().zoomToggle, "zoom"},
        Flip{settings().handOffToggle, "handOffCover"}}) {
    SCOPED_TRACE(key);
    // Read before the first click, because both expected values below follow from the starting
    // state.
    const bool wasOn = toggle.isOn();
    TwinNode::of(toggle)->clickToggle();
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(p.preferences.getInt(key, -1), wasOn ? 1 : 0);
    TwinNode::of(toggle)->clickToggle();
    EXPECT_EQ(p.preferences.getInt(key, -1), wasOn ? 0 : 1);
  }
}

TEST_F(MenuProfileTest, TheColourSchemeButtonsMarkTheChoiceStoreItAndRedrawAtOnce) {
  // The system scheme differs from the stored one, so the first check can tell the player's choice
  // from the system's.
  p.appearance.setSystemScheme(platform::ColourScheme::Dark);
  p.preferences.setString("colourScheme", "light");
  startProfileMenu();
  auto& s = settings();
  // The chosen one is not clickable (drawn full); the other two are.
  const auto marked = [&s] {
    // Collects every button that is not clickable. No mark gives an empty string and two give
    // something like "systemlight", so comparing with a single name also proves that exactly one
    // is marked.
    std::string chosen;
    if (!s.schemeSystemButton.interactable()) chosen += "system";
    if (!s.schemeLightButton.interactable()) chosen += "light";
    if (!s.schemeDarkButton.interactable()) chosen += "dark";
    return chosen;
  };
  s.show();
  EXPECT_EQ(marked(), "light");

  struct Step {
    platform::Object button;
    const char* stored;
    platform::ColourScheme shown;
  };
  // The order matters: "system" resolves to Dark here, so it comes after "light". Straight after
  // "dark" the scheme would already be Dark, and the last step would pass even if nothing was
  // redrawn.
  for (const auto& [button, stored, shown] : {Step{s.schemeDarkButton, "dark", platform::ColourScheme::Dark},
                                              Step{s.schemeLightButton, "light", platform::ColourScheme::Light},
                                              Step{s.schemeSystemButton, "system", platform::ColourScheme::Dark}}) {
    SCOPED_TRACE(stored);
    button.performClick();
    EXPECT_EQ(p.preferences.getString("colourScheme"), stored);
    EXPECT_EQ(marked(), stored);
    EXPECT_EQ(p.appearance.scheme(), shown) << "redrawn while the dialog is open";
  }
  s.close();
  s.show();
  EXPECT_EQ(marked(), "system") << "opened again on the stored choice";
}

TEST_F(MenuProfileTest, OneLanguageChoiceRestartsHalfASecondAfterClosing) {
  int restarts = 0;
  // Counts restarts in place of carrying them out, so the test can go on after one.
  global->restartHandler = [&] { ++restarts; };
  startProfileMenu();
  answer(Json{{"action", "loadInfo"}, {"playerName", "Ann"}, {"playerId", 1}, {"games", Json::array()}});

  // Opened and closed untouched: no restart.
  settings().show();
  EXPECT_TRUE(settings().allLanguagesToggle.isOn());
  settings().close();
  // A full second is longer than the half-second delay, so a restart scheduled by mistake would
  // have shown up by now.
  p.loop.advance(1);
  EXPECT_EQ(restarts, 0);
  EXPECT_FALSE(menu->LoadingScreen.activeSelf());

  settings().show();
  // Leaves the "all languages" state for a single language. This is the change that makes the next
  // closing restart, unlike the untouched one above.
  TwinNode::of(settings().RULanguageToggle)->clickToggle();
  EXPECT_EQ(p.preferences.getString("languagesUsed"), "ru");
  EXPECT_FALSE(settings().allLanguagesToggle.isOn()) << "one of four";
  // Turning off the one that is on leaves it on: the choice is always one code.
  TwinNode::of(settings().RULanguageToggle)->clickToggle();
  EXPECT_TRUE(settings().RULanguageToggle.isOn());
  EXPECT_EQ(p.preferences.getString("languagesUsed"), "ru");

  settings().close();
  EXPECT_TRUE(menu->LoadingScreen.activeSelf()) << "the loading screen at once";
  EXPECT_EQ(menu->loadingText.text(), "");
  frame();
  // Together the two steps bracket the delay: nothing at 0.4 s, one restart by 0.6 s.
  p.loop.advance(0.4);
  EXPECT_EQ(restarts, 0);
  p.loop.advance(0.2);
  EXPECT_EQ(restarts, 1);
}

TEST_F(MenuProfileTest, NicknameChangeKeepsTheFirstNicknamesLimits) {
  const std::string twenty =
      "\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416"
      "\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416";
  // Both dialogs take and refuse the same names.
  struct Case {
    std::string typed;
    // The name as it will be sent, with the spaces around it removed, or nullopt when the dialog
    // must refuse it.
    std::optional<std::string> accepted;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {" \t ", std::nullopt},
      {"  Oksana ", "Oksana"},
      // Twenty letters of two bytes each: characters count, not bytes.
      {twenty, twenty},
      {twenty + "\u0416", std::nullopt},
      {"abcdefghijklmnopqrstu", std::nullopt},
  };
  // The rule is checked on its own first; the loop further down then shows that the settings
  // dialog applies it.
  for (const auto& c : cases) EXPECT_EQ(NameDialog::acceptedName(c.typed), c.accepted) << c.typed;

  startProfileMenu();
  answer(Json{{"action", "loadInfo"}, {"playerName", "Ann"}, {"playerId", 1}, {"games", Json::array()}});
  for (const auto& c : cases) {
    // Only refused names go through the dialog here. An accepted one closes it and starts a
    // reload, so that path is walked once, after the loop.
    if (c.accepted) continue;
    SCOPED_TRACE(c.typed);
    settings().show();
    EXPECT_EQ(settings().nickName.inputText(), "Ann") << "the field opens with the stored nickname";
    settings().nickName.setInputText(c.typed);
    // An unchanged count after the click shows that the refused name never reached the server.
    const auto before = countSent("setPlayerName");
    find("nickChangeButton").performClick();
    EXPECT_EQ(countSent("setPlayerName"), before);
    EXPECT_TRUE(settings().isShown());
    // Closed so that the next pass opens it afresh and finds "Ann" in the field instead of the
    // refused text.
    settings().close();
  }

  settings().show();
  settings().nickName.setInputText("  Oksana ");
  find("nickChangeButton").performClick();
  EXPECT_FALSE(settings().isShown());
  EXPECT_TRUE(menu->LoadingScreen.activeSelf());
  EXPECT_EQ(lastSent().value("action", ""), "setPlayerName");
  EXPECT_EQ(lastSent().value("playerName", ""), "Oksana");
  EXPECT_FALSE(lastSent().contains("newPlayer")) << "a change, not a new player";
  // The server's confirmation reloads the menu a second later.
  answer(Json{{"action", "setPlayerName"}});
  // The reload is due one second after the confirmation: nothing yet at 0.9 s, done by 1.1 s.
  p.loop.advance(0.9);
  EXPECT_TRUE(p.scenes.loadHistory().empty());
  p.loop.advance(0.2);
  EXPECT_THAT(p.scenes.loadHistory(), ElementsAre("menu"));
}

TEST_F(MenuProfileTest, TheGridHoldsTheSeventyEightPicturesAndAChoiceIsStoredEverywhere) {
  startProfileMenu();
  // The player starts on picture 9, so choosing 77 below is a real change.
  answer(Json{{"action", "loadInfo"}, {"playerName", "Ann"}, {"playerAvatar", 9}, {"games", Json::array()}});
  auto& avatars = *profile->avatarDialog;
  // An ASSERT, because the loop below indexes 78 entries and must not run on a shorter list.
  ASSERT_EQ(avatars.avatars.size(), 78u);
  for (int i = 0; i < 78; ++i) {
    EXPECT_EQ(avatars.avatars[static_cast<std::size_t>(i)].spriteIndex, i);
    EXPECT_FALSE(avatars.avatars[static_cast<std::size_t>(i)].levelContainer.activeSelf());
  }
  EXPECT_EQ(avatars.contentContainer.childCount(), 78);

  find("avatarsButton").performClick();
  EXPECT_TRUE(avatars.isShown());
  EXPECT_EQ(avatars.scrollContainer.normalizedPosition(), (platform::Vec2{0, 1}));
  // Taken before the choice, so the single extra loadInfo at the end can be put down to the
  // confirmation.
  const auto loadInfos = countSent("loadInfo");
  // The last of 78 entries counted from 0, so its index is 77.
  avatars.avatars.back().object.performClick();
  EXPECT_FALSE(avatars.isShown());
  EXPECT_EQ(lastSent().value("action", ""), "setPlayerAvatar");
  // The index is sent as the text "77", while the preference holds it as a number.
  EXPECT_EQ(lastSent().value("avatarIndex", ""), "77");
  // The preference and the menu's own picture change with the click, before the server has
  // confirmed anything.
  EXPECT_EQ(p.preferences.getInt("avatarIndex"), 77);
  EXPECT_EQ(menu->mainAvatar.find("avatarPicture").image(), "avatars/avatar_77");
  // The server's confirmation refreshes the menu.
  answer(Json{{"action", "setPlayerAvatar"}, {"avatarIndex", 77}});
  EXPECT_EQ(countSent("loadInfo"), loadInfos + 1);

  find("avatarCreditsButton").performClick();
  EXPECT_THAT(p.device.openedUrls(), ElementsAre("https://credits.example/avatars"));
}

// The layout is worked out on each opening. Offline, the account and nickname blocks are hidden
// and the card takes its offline height; after connecting, the next opening must undo all of it,
// including the position of the switches.
TEST_F(MenuProfileTest, OfflineTheDialogKeepsOnlyTheSwitches) {
  startProfileMenu(false);
  settings().show();
  EXPECT_TRUE(settings().isShown());
  EXPECT_FALSE(settings().facebookContainer.activeSelf());
  EXPECT_FALSE(settings().nickChangeContainer.activeSelf());
  EXPECT_EQ(settings().settingsCard.sizeDelta().y, SettingsDialog::kOfflineCardHeight);
  EXPECT_EQ(settings().otherSettingsContainer.anchoredPosition().y, SettingsDialog::kOfflineSwitchesTop)
      << "the switches move up under the title";
  settings().close();

  connect();
  settings().show();
  EXPECT_TRUE(settings().facebookContainer.activeSelf());
  EXPECT_TRUE(settings().nickChangeContainer.activeSelf());
  EXPECT_EQ(settings().settingsCard.sizeDelta().y, SettingsDialog::kOnlineCardHeight);
  EXPECT_EQ(settings().otherSettingsContainer.anchoredPosition().y, -770) << "below the two blocks again";
}

// No sign-in service is set in this test. Of the three containers only the "unavailable" one may
// show, since the others need a service to ask.
TEST_F(MenuProfileTest, WithoutASignInServiceTheBlockSaysItIsNotAvailable) {
  startProfileMenu();
  settings().show();
  EXPECT_TRUE(settings().signInUnavailableContainer.activeSelf());
  EXPECT_FALSE(settings().FBNotLoggedInContainer.activeSelf());
  EXPECT_FALSE(settings().FBLoggedInContainer.activeSelf());
}

TEST_F(MenuProfileTest, SignedInTheDownloadedPictureShowsBesideTheName) {
  SignedIn signIn;
  // Set before the menu is built, so that the service is in place when the dialog first opens.
  services.signIn = &signIn;
  const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3};
  // The key has to equal the address SignedIn answers with, or the download finds no picture.
  p.downloads.pictures["https://pictures.example/fb-1.png"] = png;
  startProfileMenu();
  settings().show();
  ASSERT_TRUE(settings().FBImage.activeSelf());
  // The picture is handed over inside the address itself, as base64 text behind a data prefix.
  EXPECT_EQ(settings().FBImage.image(), "data:image/png;base64," + platform::base64Encode(png));
  EXPECT_THAT(p.log.lines(), Not(Contains(HasSubstr(platform::base64Encode(png)))))
      << "the picture itself is not logged";
}

// Valid base64 gets the PNG data prefix, and anything else gives an empty string. Spaces, "!",
// quotes and angle brackets are outside the alphabet, so one such character refuses the whole
// text.
TEST(SettingsDialogPicture, Base64ToTexture2DTakesOnlyBase64) {
  EXPECT_EQ(SettingsDialog::Base64ToTexture2D("iVBORw=="), "data:image/png;base64,iVBORw==");
  EXPECT_EQ(SettingsDialog::Base64ToTexture2D(""), "");
  EXPECT_EQ(SettingsDialog::Base64ToTexture2D("not base64!"), "");
  EXPECT_EQ(SettingsDialog::Base64ToTexture2D("\"><script>"), "");
}

// The first opening asks for the name and then the picture, and reopening uses the cached name. No
// picture is registered for the download here, so the failing path runs as well. Logging out
// closes the dialog and reloads the menu about a second later.
TEST_F(MenuProfileTest, SignedInShowsTheNameAndAsksForItOncePerMenu) {
  SignedIn signIn;
  services.signIn = &signIn;
  startProfileMenu();
  settings().show();
  EXPECT_FALSE(settings().signInUnavailableContainer.activeSelf());
  EXPECT_TRUE(settings().FBLoggedInContainer.activeSelf());
  EXPECT_FALSE(settings().FBNotLoggedInContainer.activeSelf());
  EXPECT_EQ(TwinNode::of(settings().loggedInDescription)->visibleText(), "Oksana Petrenko");
  EXPECT_EQ(signIn.queries.size(), 2u) << "the name, then the picture";
  // No picture at that address: it stays hidden and the log says why.
  EXPECT_THAT(p.downloads.requested, ElementsAre("https://pictures.example/fb-1.png"));
  EXPECT_FALSE(settings().FBImage.activeSelf());
  EXPECT_THAT(p.log.lines(), Contains(HasSubstr("could not download the profile picture: cannot reach")));
  settings().close();
  settings().show();
  EXPECT_EQ(signIn.queries.size(), 2u) << "the cached name shows without a request";

  find("logoutFBButton").performClick();
  EXPECT_EQ(signIn.logOuts, 1);
  EXPECT_FALSE(settings().isShown());
  p.loop.advance(1.1);
  EXPECT_EQ(p.scenes.loadHistory().back(), "menu");
}

TEST_F(MenuProfileTest, AnAnswerAfterTheMenuIsGoneIsDropped) {
  LateSignIn signIn;
  services.signIn = &signIn;
  startProfileMenu();
  settings().show();
  // One request, not two: the picture is asked for only after the name has arrived. The ASSERT
  // also guards front() below, which needs an element.
  ASSERT_EQ(signIn.pending.size(), 1u);
  // Destroys the dialog that asked, while its callback lives on in signIn.pending.
  TearDown();
  // A failed answer is the telling one, since it must not lead to a menu reload once the dialog no
  // longer exists.
  signIn.pending.front()(false, "network error");
  frame();
  EXPECT_TRUE(p.scenes.loadHistory().empty()) << "no reload from a dead dialog";
}

TEST_F(MenuProfileTest, HelpOpensOnRulesAndShowsOneTabAtATime) {
  startProfileMenu();
  find("helpButton").performClick();
  ASSERT_TRUE(help().isShown());
  EXPECT_FALSE(help().rulesBtn.interactable());
  EXPECT_TRUE(help().rulesText.activeSelf());
  EXPECT_EQ(help().scrollContent, help().rulesText);

  // Ratings comes twice with levels in between, so the test also returns to a tab that was left
  // before.
  const std::vector<std::pair<platform::Object, platform::Object>> tabs = {
      {help().ratingsBtn, help().ratingsTxt},     {help().levelsBtn, help().levelsTxt},
      {help().ratingsBtn, help().ratingsTxt},     {help().contactsBtn, help().contactsTxt},
      {help().languagesBtn, help().languagesTxt}, {help().versionsBtn, help().versionsTxt}};
  // All six texts, so the count below notices one that stays visible after a switch.
  const std::vector<platform::Object> texts = {help().rulesText,   help().contactsTxt, help().languagesTxt,
                                               help().versionsTxt, help().ratingsTxt,  help().levelsTxt};
  for (const auto& [button, text] : tabs) {
    // Moves the view away first; otherwise the check for {0, 1} would pass even if changing tabs
    // didn't reset the scroll position.
    help().scrollContainer.setNormalizedPosition({0, 0.3f});
    button.performClick();
    int shown = 0;
    for (const auto& t : texts) shown += t.activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(text.activeSelf());
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(help().scrollContent, text);
    EXPECT_EQ(help().scrollContainer.normalizedPosition(), (platform::Vec2{0, 1}));
    // The mail button belongs to the contacts tab and must be hidden on the others.
    EXPECT_EQ(help().mailButton.activeSelf(), button == help().contactsBtn);
  }
  // The loop ended on versions, where the mail button is hidden, so contacts is chosen again
  // before using it.
  help().contactsBtn.performClick();
  help().mailButton.performClick();
  EXPECT_THAT(p.device.openedUrls(), ElementsAre("mailto:help@verdano.example"));

  help().close();
  help().show();
  EXPECT_TRUE(help().rulesText.activeSelf()) << "no tab remembered";
  EXPECT_TRUE(help().versionsBtn.interactable());
}

TEST_F(MenuProfileTest, AfterAnUpdateTheHelpOpensOnTheVersionsTab) {
  // An older stored version than the app's own marks this start as the first after an update. Both
  // have to be set before the menu starts.
  p.preferences.setString("version", "0.9.0");
  p.device.setAppVersion("1.0.0");
  startProfileMenu();
  answer(Json{{"action", "loadInfo"}, {"playerName", "Ann"}, {"games", Json::array()}});
  ASSERT_TRUE(help().isShown());
  EXPECT_TRUE(help().versionsTxt.activeSelf());
  EXPECT_FALSE(help().versionsBtn.interactable());
  EXPECT_FALSE(help().rulesText.activeSelf());
  EXPECT_THAT(TwinNode::of(find("helpDialogVersionsText"))->visibleText(), HasSubstr("1.0.0"));
}

TEST_F(MenuProfileTest, NewVersionNoticeLeadsToTheStore) {
  startProfileMenu();
  answer(Json{{"action", "loadInfo"}, {"playerName", "Ann"}, {"games", Json::array()}, {"thereIsNewVersion", 1}});
  ASSERT_TRUE(profile->newVersionDialog->isShown());
  find("newVersionDownloadButton").performClick();
  EXPECT_FALSE(profile->newVersionDialog->isShown());
  // startProfileMenu() passes an empty store page, so the address is built from the app
  // identifier.
  EXPECT_THAT(p.device.openedUrls(), ElementsAre("market://details?id=app.verdano"));
}

// The order is fixed: help, settings, new version, avatars. It doesn't follow the order of
// opening, since the avatars open last here and also close last. Only when none of them is open
// does the key reach the exit question.
TEST_F(MenuProfileTest, BackKeyClosesTheDialogsInTheMenusOrder) {
  startProfileMenu();
  answer(Json{{"action", "loadInfo"}, {"playerName", "Ann"}, {"games", Json::array()}});
  profile->newVersionDialog->show();
  settings().show();
  help().show();
  profile->avatarDialog->show();
  backKey();
  EXPECT_FALSE(help().isShown());
  EXPECT_TRUE(settings().isShown());
  backKey();
  EXPECT_FALSE(settings().isShown());
  EXPECT_TRUE(profile->newVersionDialog->isShown());
  backKey();
  EXPECT_FALSE(profile->newVersionDialog->isShown());
  EXPECT_TRUE(profile->avatarDialog->isShown());
  backKey();
  EXPECT_FALSE(profile->avatarDialog->isShown());
  EXPECT_FALSE(menu->exitConfirmDialog->widget().isDialogOpen());
  backKey();
  EXPECT_TRUE(menu->exitConfirmDialog->widget().isDialogOpen()) << "nothing left open: leave the app?";
}

TEST_F(MenuProfileTest, LinksFromTheSettingsFileOpenOnlyWhenSafe) {
  struct Case {
    // Listed as mail, store, credits, which differs from the order in opened below; that one
    // follows the order of the calls.
    menu::LinkTargets targets;
    std::vector<std::string> opened;  // store, mail, credits
  };
  const Case cases[] = {
      {{"help@verdano.example", "https://store.example/verdano", "https://credits.example"},
       {"https://store.example/verdano", "mailto:help@verdano.example", "https://credits.example"}},
      {{"", "", ""}, {"market://details?id=app.verdano"}},
      {{"help@verdano.example?body=hi", "file:///etc/passwd", "javascript:alert(1)"}, {}},
      {{"a@b@c", "https://store.example/a b", "http://credits.example"}, {"http://credits.example"}},
  };
  for (const auto& c : cases) {
    // A new platform for each case, so the opened addresses and the log start empty and can be
    // counted.
    platform::twin::TwinPlatform twin;
    platform::Services twinServices = twin.services();
    menu::Links links(twinServices, c.targets);
    links.openStorePage();
    links.sendEmail();
    links.openCreditsPage();
    // Only an empty store page falls back to the market address; a refused one opens nothing. In
    // the last case the mail has two "@" and the store address a space, so just the credits page
    // opens, and 3 - 1 = 2 log lines are expected.
    EXPECT_EQ(twin.device.openedUrls(), c.opened) << c.targets.storePage;
    // Every link not opened says so in the log.
    EXPECT_EQ(twin.log.lines().size(), 3 - c.opened.size());
  }
}

}  // namespace
}  // namespace menu_test
