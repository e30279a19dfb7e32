// The avatar grid, the settings (online and offline), the help tabs and the
// two store notices on the real scenes, offscreen: real taps open them, the
// names their controllers need exist, and each is photographed.
#include <gtest/gtest.h>

#include <QTest>
#include <QUrl>
#include <optional>

#include "menu/menu_profile.h"
#include "net/connection.h"
#include "platform/preferences.h"
#include "platform/services.h"
#include "platform/sign_in.h"
#include "scene_fixture.h"
#include "state/global_data.h"

namespace {

using scene::waitFor;

// Object names looked up in one go before the first tap, so a renamed object is reported by name
// instead of failing somewhere in the middle of the walk through the dialogs.
const std::vector<std::string> kProfileNames = {"avatarsButton",
                                                "settingsButton",
                                                "helpButton",
                                                "avatarDialog",
                                                "contentContainer",
                                                "avatarCreditsButton",
                                                "settingsDialog",
                                                "settingsCard",
                                                "nickName",
                                                "soundToggle",
                                                "chatToggle",
                                                "zoomToggle",
                                                "handOffToggle",
                                                "allLanguagesToggle",
                                                "UALanguageToggle",
                                                "RULanguageToggle",
                                                "ENLanguageToggle",
                                                "facebookContainer",
                                                "FBNotLoggedInContainer",
                                                "FBLoggedInContainer",
                                                "signInUnavailableContainer",
                                                "nickChangeContainer",
                                                "otherSettingsContainer",
                                                "loginToFBButton",
                                                "logoutFBButton",
                                                "nickChangeButton",
                                                "settingsCloseButton",
                                                "loggedInDescription",
                                                "FBImage",
                                                "colourSchemeSystemButton",
                                                "colourSchemeLightButton",
                                                "colourSchemeDarkButton",
                                                "helpDialog",
                                                "rulesBtn",
                                                "contactsBtn",
                                                "languagesBtn",
                                                "versionsBtn",
                                                "ratingsBtn",
                                                "levelsBtn",
                                                "rulesText",
                                                "contactsTxt",
                                                "languagesTxt",
                                                "versionsTxt",
                                                "ratingsTxt",
                                                "levelsTxt",
                                                "helpMailButton",
                                                "helpDialogCloseButton",
                                                "newVersionDialog",
                                                "newVersionDownloadButton",
                                                "newVersionCloseButton",
                                                "rateGameDialog",
                                                "rateGameButton",
                                                "rateGameDontWantButton"};

class ProfileDialogs : public scene::SceneFixture {
 protected:
  // Waits for the loading screen to go as well as for the scene's name, since the taps that follow
  // are real clicks at screen positions and need the menu itself in front.
  void openMenu(const QString& language) {
    start(language);
    ASSERT_TRUE(waitFor([&] { return scene() == "menu" && !scenes().find("LoadingScreen").activeSelf(); }, 20000));
    runAppTime(0.3);
  }
  // Looked up afresh on each call, so no reference is kept from one menu scene to the next. The
  // result is dereferenced at once, so call it only while the menu is loaded.
  MenuProfile& profile() { return *scenes().find("Canvas").getComponent<MenuProfile>(); }
  // Clicks where the object is drawn at that moment, then runs half a second of app time so that a
  // dialog can finish opening or closing before the next check. The object therefore has to be
  // laid out and in view already.
  void tap(const platform::Object& object) {
    QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(object.rect()));
    runAppTime(0.5);
  }
  void tap(const char* name) { tap(scenes().find(name)); }
  // The online form without a server: the dialog reads the verdict when it opens.
  void showSettingsOnline() {
    // The name is stored before the dialog opens, so that the form has a player to show.
    platform::services().preferences->setString("playerName", "Oksana");
    Connection::instance->connected = true;
    profile().settingsDialog->show();
    // Lowered again before any app time runs, so the app never works through a frame believing it
    // has a server. Moving runAppTime above this line would change that.
    Connection::instance->connected = false;
    runAppTime(0.3);
  }
  // Every text of the dialog is written: none is left empty.
  void expectWritten(const std::vector<const char*>& names) {
    for (const char* name : names) EXPECT_FALSE(scenes().find(name).text().empty()) << name;
  }
};

#ifdef VERDANO_IDP_PROGRAM
// Signed in through the local identity provider: the block shows the name
// and the picture it gives, downloaded from its address.
TEST_F(ProfileDialogs, SignedInTheSettingsShowTheNameAndPicture) {
  // A picture from the source tree as a file address, so the download needs no network.
  const QString picture =
      QUrl::fromLocalFile(QStringLiteral(VERDANO_SOURCE_DIR "/assets/avatars/avatar_12.png")).toString();
  // The four variables are set before the app starts and unset as soon as the menu is up, so that
  // later tests in the same process start without a provider. The unset loop runs even if openMenu
  // fails, because a failed ASSERT there leaves just that function.
  qputenv("VERDANO_IDP", VERDANO_IDP_PROGRAM);
  qputenv("VERDANO_IDP_DIR", dir_.filePath(QStringLiteral("idp")).toUtf8());
  qputenv("VERDANO_SIGN_IN_NAME", "Oksana Petrenko");
  qputenv("VERDANO_SIGN_IN_PICTURE", picture.toUtf8());
  openMenu(QStringLiteral("en"));
  for (const char* name : {"VERDANO_IDP", "VERDANO_IDP_DIR", "VERDANO_SIGN_IN_NAME", "VERDANO_SIGN_IN_PICTURE"}) {
    qunsetenv(name);
  }
  // Empty until the callback runs, which tells "no answer yet" apart from "answered with a
  // failure". The callback writes to it by reference, hence the wait before it is read.
  std::optional<platform::SignInResult> result;
  platform::services().signIn->logIn([&](const platform::SignInResult& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }, 10000));
  ASSERT_TRUE(result->ok) << result->error;
  // Opened by a tap first, as a player does.
  tap("settingsButton");
  tap("settingsCloseButton");
  showSettingsOnline();
  // The picture arrives by a download of its own, so it is waited for, and the checks on the rest
  // of the block follow it.
  ASSERT_TRUE(waitFor([&] { return scenes().find("FBImage").activeSelf(); }, 5000)) << "the picture shows";
  EXPECT_TRUE(scenes().find("FBLoggedInContainer").activeSelf());
  EXPECT_EQ(scenes().find("loggedInDescription").text(), "Oksana Petrenko");
  // rfind with position 0 can match at the very start alone, so this asks whether the image begins
  // with the prefix. The form holds the picture's bytes inline, not the file address given above.
  EXPECT_EQ(scenes().find("FBImage").image().rfind("data:image/png;base64,", 0), 0u);
  runAppTime(0.5);
  screenshot(QStringLiteral("settings-signed-in-en"));
}
#endif

// One walk through the dialogs in a single app run. Each dialog must be closed before the next is
// opened, because the taps land on whatever is in front; a new step belongs between a close and
// the next open.
TEST_F(ProfileDialogs, EachOpensFromTheMenuAndIsPhotographed) {
  openMenu(QStringLiteral("en"));
  const auto resolved = platform::resolveObjects(scenes(), kProfileNames);
  std::string missing;
  for (const auto& name : resolved.missing) missing += name + " ";
  ASSERT_TRUE(resolved.complete()) << missing;

  tap("avatarsButton");
  ASSERT_TRUE(profile().avatarDialog->isShown());
  expectWritten({"avatarDialogTitleText", "avatarCreditsText"});
  screenshot(QStringLiteral("avatars-en"));
  tap("avatarDialogCloseButton");
  EXPECT_FALSE(profile().avatarDialog->isShown());

  tap("settingsButton");
  ASSERT_TRUE(profile().settingsDialog->isShown());
  // Nothing has raised the connected flag yet, so the tap opens the form without the sign-in
  // block. The online form comes further down through showSettingsOnline().
  EXPECT_FALSE(scenes().find("facebookContainer").activeSelf()) << "offline form";
  expectWritten({"settingsTitleText", "settingsSubtitleText", "settingsTurnOffSoundsText", "settingsTurnOffChatText",
                 "settingsTurnOffZoomText", "settingsIAmPlayingText", "settingsAllLanguagesText",
                 "settingsUaLanguagesText", "settingsRuLanguagesText", "settingsEnLanguagesText"});
  screenshot(QStringLiteral("settings-offline-en"));
  // A real tap on a switch stores its feature turned off.
  tap(scenes().find("soundToggle"));
  EXPECT_TRUE(scenes().find("soundToggle").isOn());
  tap("settingsCloseButton");
  EXPECT_FALSE(profile().settingsDialog->isShown());

  showSettingsOnline();
  // No identity provider is set up in this test, so the online form has to say that sign-in is
  // unavailable rather than offer it.
  EXPECT_TRUE(scenes().find("signInUnavailableContainer").activeSelf());
  expectWritten({"settingsNickChangeText", "settingsNickChangeBtnText", "settingsSignInUnavailableText"});
  screenshot(QStringLiteral("settings-online-en"));
  // Closed by a call instead of a tap, so the time that tap() would have run has to be run by
  // hand.
  profile().settingsDialog->close();
  runAppTime(0.3);

  tap("helpButton");
  ASSERT_TRUE(profile().helpDialog->isShown());
  // Pairs a tab's button with the word used for it in failure messages and picture names; "rules"
  // gives help-rules-en.
  const std::vector<std::pair<const char*, const char*>> tabs = {
      {"rulesBtn", "rules"},       {"languagesBtn", "languages"}, {"contactsBtn", "contacts"},
      {"versionsBtn", "versions"}, {"ratingsBtn", "ratings"},     {"levelsBtn", "levels"}};
  for (const auto& [button, tab] : tabs) {
    // The dialog opens on the rules, whose button is then already disabled, so the loop checks
    // that tab as it stands and taps its way to the other five. The disabled button is the sign of
    // the open tab.
    if (std::string(tab) != "rules") tap(button);
    EXPECT_FALSE(scenes().find(button).interactable()) << tab;
    screenshot(QStringLiteral("help-%1-en").arg(QLatin1String(tab)));
  }
  tap("helpDialogCloseButton");
  EXPECT_FALSE(profile().helpDialog->isShown());

  // This notice and the rating one are opened by a direct call, as no button is tapped for them
  // here. They are still closed by a real tap, which proves their buttons are in reach.
  profile().newVersionDialog->show();
  runAppTime(0.3);
  expectWritten({"newVersionTitleText", "newVersionText", "newVersionButtonText"});
  screenshot(QStringLiteral("new-version-en"));
  tap("newVersionCloseButton");
  EXPECT_FALSE(profile().newVersionDialog->isShown());

  profile().rateGameDialog->show();
  runAppTime(0.3);
  expectWritten({"rateGameTitleText", "rateGameContentText", "rateGameBtnText", "rateGameDontWantText"});
  screenshot(QStringLiteral("rate-en"));
  tap("rateGameDontWantButton");
  EXPECT_FALSE(profile().rateGameDialog->isShown());

  // Last, as it asks the server (offline here, so the overlay comes up): a
  // real tap on a picture of the grid chooses it.
  tap("avatarsButton");
  // Index 12 in the grid must be picture 12, as the image name below expects; reordering the grid
  // breaks this pair. The tap alone has to close the dialog, and the menu's own avatar has to
  // change without waiting for a server's answer.
  tap(profile().avatarDialog->avatars[12].object);
  EXPECT_FALSE(profile().avatarDialog->isShown());
  EXPECT_EQ(scenes().find("mainAvatar").find("avatarPicture").image(), "avatars/avatar_12");
}

// Adds a language parameter to the same fixture, so the helpers above are shared with the tests
// that run in English.
class ProfileDialogsInLanguage : public ProfileDialogs, public ::testing::WithParamInterface<const char*> {};

// Mostly for the pictures, where longer words may outgrow their places. The language goes into the
// file names, so the runs do not overwrite one another.
TEST_P(ProfileDialogsInLanguage, SettingsOnlineAndOffline) {
  const QString language = QString::fromLatin1(GetParam());
  openMenu(language);
  tap("settingsButton");
  ASSERT_TRUE(profile().settingsDialog->isShown());
  screenshot(QStringLiteral("settings-offline-") + language);
  tap("settingsCloseButton");
  showSettingsOnline();
  screenshot(QStringLiteral("settings-online-") + language);
}

// English is left out because the walk above already photographs both forms in it. The last
// argument names the runs by language instead of by number; such a name may hold only letters,
// digits and underscores, and must be unique.
INSTANTIATE_TEST_SUITE_P(Languages, ProfileDialogsInLanguage, ::testing::Values("ua", "ru"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
