/*
 * Ties the settings panel to the stored preferences, the sign-in service and the connection.
 * show() fills the switches from the preferences and picks the online or offline layout; from then
 * on the listeners write each change straight back. A new choice of languages takes effect only
 * after closing: close() compares it with the value noted in show() and raises reloading, and
 * Update() then schedules the restart. Signing in, signing out and renaming put up the menu's
 * loading screen. Answers that arrive later check lifetime_ before they touch the dialog.
 */
#include "menu/settings_dialog.h"

#include "locale/language.h"
#include "menu/menu_controller.h"
#include "menu/name_dialog.h"
#include "net/connection.h"
#include "platform/base64.h"
#include "platform/downloads.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "platform/sign_in.h"
#include "state/colour_scheme.h"
#include "state/global_data.h"
#include "state/preferences_table.h"

namespace {

bool online() { return Connection::instance && Connection::instance->connected; }

}  // namespace

// services.loop must be set, as it is dereferenced here and again for the frame callback. The menu
// may be null; loadingText then stays unbound and the loading screen is skipped.
SettingsDialog::SettingsDialog(platform::Services& services, const platform::Object& panel, MenuController* menu)
    : menuController(menu), services_(services), invoker_(*services.loop) {
  dialog_.bind(panel);
  nickName = panel.find("nickName");
  soundToggle = panel.find("soundToggle");
  chatToggle = panel.find("chatToggle");
  zoomToggle = panel.find("zoomToggle");
  handOffToggle = panel.find("handOffToggle");
  allLanguagesToggle = panel.find("allLanguagesToggle");
  UALanguageToggle = panel.find("UALanguageToggle");
  RULanguageToggle = panel.find("RULanguageToggle");
  ENLanguageToggle = panel.find("ENLanguageToggle");
  schemeSystemButton = panel.find("colourSchemeSystemButton");
  schemeLightButton = panel.find("colourSchemeLightButton");
  schemeDarkButton = panel.find("colourSchemeDarkButton");
  FBImage = panel.find("FBImage");
  FBNotLoggedInContainer = panel.find("FBNotLoggedInContainer");
  FBLoggedInContainer = panel.find("FBLoggedInContainer");
  signInUnavailableContainer = panel.find("signInUnavailableContainer");
  facebookContainer = panel.find("facebookContainer");
  nickChangeContainer = panel.find("nickChangeContainer");
  otherSettingsContainer = panel.find("otherSettingsContainer");
  loginToFBButton = panel.find("loginToFBButton");
  loggedInDescription = panel.find("loggedInDescription");
  settingsCard = panel.find("settingsCard");
  if (menu) loadingText = menu->loadingText;
  // Noted before show() can move the container. It is the only record of the online place to
  // return to after an offline opening.
  otherSettingsOnline_ = otherSettingsContainer.anchoredPosition();

  soundToggle.addToggleListener([this](bool on) { toggleSound(on); });
  chatToggle.addToggleListener([this](bool on) { toggleChat(on); });
  zoomToggle.addToggleListener([this](bool on) { toggleZoom(on); });
  handOffToggle.addToggleListener([this](bool on) { toggleHandOff(on); });
  bindLanguageSwitch(allLanguagesToggle, "all");
  bindLanguageSwitch(UALanguageToggle, "ua");
  bindLanguageSwitch(RULanguageToggle, "ru");
  bindLanguageSwitch(ENLanguageToggle, "en");
  schemeSystemButton.addClickListener([this] { chooseColourScheme(colour_scheme::kSystem); });
  schemeLightButton.addClickListener([this] { chooseColourScheme(colour_scheme::kLight); });
  schemeDarkButton.addClickListener([this] { chooseColourScheme(colour_scheme::kDark); });
  loginToFBButton.addClickListener([this] { loginToFB(); });
  panel.find("logoutFBButton").addClickListener([this] { FBLogout(); });
  panel.find("nickChangeButton").addClickListener([this] { changeNick(); });
  panel.find("settingsCloseButton").addClickListener([this] { close(); });
  frame_ = services_.loop->onFrame([this](double) { Update(); });
}

// Four switches, one choice: turning one on turns the others off; the one
// that is on cannot be turned off by itself, so the stored code is always
// the one left on.
void SettingsDialog::bindLanguageSwitch(const platform::Object& toggle, const char* code) {
  const std::string which = code;
  toggle.addToggleListener([this, which](bool on) {
    if (!on) {
      // Turning off the stored choice draws it on again and stores nothing. A switch that goes off
      // while another code is stored needs no action.
      if (services_.preferences->getString("languagesUsed", "all") == which) showLanguageChoice(which);
      return;
    }
    showLanguageChoice(which);
    toggleLanguages(which);
  });
}

void SettingsDialog::showLanguageChoice(const std::string& code) {
  UALanguageToggle.setIsOn(code == "ua", false);
  RULanguageToggle.setIsOn(code == "ru", false);
  ENLanguageToggle.setIsOn(code == "en", false);
  // Any code but the three lights the "all" switch, so exactly one switch is on even when the
  // stored value is unknown.
  allLanguagesToggle.setIsOn(code != "ua" && code != "ru" && code != "en", false);
}

void SettingsDialog::showColourSchemeChoice(std::string_view choice) {
  // The button of the current choice is disabled and the others stay enabled, which is how the
  // choice is shown.
  schemeSystemButton.setInteractable(choice != colour_scheme::kSystem);
  schemeLightButton.setInteractable(choice != colour_scheme::kLight);
  schemeDarkButton.setInteractable(choice != colour_scheme::kDark);
}

void SettingsDialog::chooseColourScheme(std::string_view choice) {
  colour_scheme::choose(services_, choice);
  showColourSchemeChoice(choice);
}

void SettingsDialog::show() {
  // Drops a reload that close() asked for and Update() has not picked up yet.
  reloading = false;
  auto& prefs = *services_.preferences;
  nickName.setInputText(prefs.getString("playerName", ""));
  // These switches mean "off": the stored 1, also the default, draws the switch as not on, and 0
  // draws it on. The toggle methods store the same reversal.
  soundToggle.setIsOn(prefs.getInt("sound", 1) == 0, false);
  chatToggle.setIsOn(prefs.getInt("chat", 1) == 0, false);
  zoomToggle.setIsOn(prefs.getInt("zoom", 1) == 0, false);
  // The local variable prefs hides the namespace of that name, hence the leading colons.
  // toggleHandOff() has no such local and writes under the name in the same table entry.
  handOffToggle.setIsOn(::prefs::getInt(prefs, ::prefs::kHandOffCover) == 0, false);
  // close() compares against this value, so it has to be noted before the player can touch the
  // switches.
  languagesUsedWhenOpen = prefs.getString("languagesUsed", "all");
  showLanguageChoice(languagesUsedWhenOpen);
  showColourSchemeChoice(colour_scheme::storedChoice(services_));

  // Read once, so that the blocks, the card's height and the switches' place agree even if the
  // connection changes.
  const bool connected = online();
  facebookContainer.setActive(connected);
  nickChangeContainer.setActive(connected);
  if (connected) showSignInBlock();
  // Offline only the switches are left: the card shrinks to them.
  settingsCard.setSizeDelta({settingsCard.sizeDelta().x, connected ? kOnlineCardHeight : kOfflineCardHeight});
  // Offline the switches move to kOfflineSwitchesTop and keep their x; online they return to the
  // place noted in the constructor.
  otherSettingsContainer.setAnchoredPosition(connected ? otherSettingsOnline_
                                                       : platform::Vec2{otherSettingsOnline_.x, kOfflineSwitchesTop});
  dialog_.open();
}

bool SettingsDialog::signInAvailable() const {
  // A null service and a NoSignIn object both count as no sign-in. Callers may dereference signIn
  // once this returns true.
  return services_.signIn && !dynamic_cast<const platform::NoSignIn*>(services_.signIn);
}

// Each path leaves exactly one of the three containers active: unavailable, signed in or not
// signed in. A path added here has to set all three, since they keep their state between openings.
void SettingsDialog::showSignInBlock() {
  if (!signInAvailable()) {
    // No sign-in service in this build: say so rather than offer a button that cannot work.
    signInUnavailableContainer.setActive(true);
    FBNotLoggedInContainer.setActive(false);
    FBLoggedInContainer.setActive(false);
    return;
  }
  signInUnavailableContainer.setActive(false);
  auto& signIn = *services_.signIn;
  if (signIn.isInitialized() && signIn.accessToken()) {
    loginToFBButton.setActive(false);
    FBNotLoggedInContainer.setActive(false);
    FBLoggedInContainer.setActive(true);
    // The name is requested only until one has been received; later openings reuse it and do not
    // fetch the picture again.
    if (!fullName.empty()) {
      loggedInDescription.setPlainText(fullName);
    } else {
      getPlayerInfo();
    }
  } else {
    loginToFBButton.setActive(true);
    loginToFBButton.setInteractable(true);
    FBNotLoggedInContainer.setActive(true);
    FBLoggedInContainer.setActive(false);
  }
}

void SettingsDialog::close() {
  dialog_.shut();
  // Only the final choice counts: opening with "all", picking "ua" and going back to "all"
  // restarts nothing.
  if (services_.preferences->getString("languagesUsed", "all") != languagesUsedWhenOpen) {
    loadingText.setText("");
    if (menuController) menuController->showLoading();
    // The restart is left to Update() on a frame, so close() itself returns to its caller first.
    reloading = true;
  }
}

void SettingsDialog::Update() {
  if (!reloading) return;
  // Lowered at once, as this runs on each frame and would otherwise schedule the restart again and
  // again.
  reloading = false;
  invoker_.invoke("restartGame", 0.5, [this] { restartGame(); });
}

void SettingsDialog::restartGame() {
  if (GlobalData::Instance) GlobalData::Instance->RestartGame();
}

// The argument is the switch's state, and on means silence: true stores 0, which show() later
// draws as on. The chat, zoom and hand-off methods below follow the same rule.
void SettingsDialog::toggleSound(bool isOff) { services_.preferences->setInt("sound", isOff ? 0 : 1); }

void SettingsDialog::toggleChat(bool isOff) { services_.preferences->setInt("chat", isOff ? 0 : 1); }

void SettingsDialog::toggleZoom(bool isOff) { services_.preferences->setInt("zoom", isOff ? 0 : 1); }

void SettingsDialog::toggleHandOff(bool isOff) {
  services_.preferences->setInt(prefs::kHandOffCover.name, isOff ? 0 : 1);
}

void SettingsDialog::toggleLanguages(const std::string& whichOne) {
  // Only the preference changes here. The restart waits for close(), so the player can try several
  // choices first.
  services_.preferences->setString("languagesUsed", whichOne);
}

void SettingsDialog::changeNick() {
  const auto name = NameDialog::acceptedName(nickName.inputText());
  // A name that is not accepted leaves the dialog open and sends nothing.
  if (!name) return;
  if (menuController) menuController->showLoading();
  close();
  if (Connection::instance) Connection::instance->setPlayerName(*name, false);
}

void SettingsDialog::loginToFB() {
  close();
  if (menuController) menuController->showLoading();
  if (!services_.signIn) {
    // Goes through the same handler as a real answer, so the loading screen shown above is
    // followed by a menu load here too.
    HandleFBResult(false, false, "no sign-in service");
    return;
  }
  // The answer may come after the dialog is gone. The weak pointer to lifetime_ tells this, and it
  // must be checked before this is used.
  services_.signIn->logIn([this, alive = std::weak_ptr<int>(lifetime_)](const platform::SignInResult& result) {
    if (!alive.expired()) HandleFBResult(result.ok, result.cancelled, result.error);
  });
}

void SettingsDialog::HandleFBResult(bool ok, bool cancelled, const std::string& error) {
  if (Connection::instance) Connection::instance->menuInfoLoadFirstTime = 1;
  services_.preferences->setString("facebookId", "");
  // An error text outranks both flags, and cancelled outranks ok. The branches differ only in what
  // they log: every outcome clears the stored id and loads the menu scene.
  if (!error.empty()) {
    log("Error - Check log for details");
    log("Error Response:\n" + error);
  } else if (cancelled) {
    log("Cancelled - Check log for details");
  } else if (!ok) {
    log("Empty Response");
  } else {
    log("Success - Check log for details");
  }
  services_.scenes->loadScene("menu");
}

void SettingsDialog::FBLogout() {
  // The session and the stored id are both dropped before the menu reload is requested, so the
  // reloaded menu does not find the old id.
  if (services_.signIn) services_.signIn->logOut();
  services_.preferences->setString("facebookId", "");
  if (menuController) menuController->showLoading();
  close();
  if (Connection::instance) Connection::instance->reloadMenuSceneInSeconds(1);
}

// Starts a chain in which each step begins in the answer to the one before: the name, the
// picture's address in pictureFound(), then the download in fetchProfilePic(). FBImage stays
// hidden until the last step succeeds.
void SettingsDialog::getPlayerInfo() {
  FBImage.setActive(false);
  if (!services_.signIn) return;
  const std::weak_ptr<int> alive = lifetime_;
  services_.signIn->request("/me?fields=id,first_name,locale,name", [this, alive](bool ok, const std::string& body) {
    if (alive.expired()) return;
    // The false makes the parser return a discarded value for bad JSON instead of throwing inside
    // the callback, so it has to be tested below.
    const auto parsed = ok ? net::Json::parse(body, nullptr, false) : net::Json();
    if (!ok || parsed.is_discarded() || !parsed.is_object()) {
      log("could not get the player's name: " + body);
      // Without a usable answer the menu is loaded anew, whereas a failure in the later picture
      // steps is only logged.
      services_.scenes->loadScene("menu");
      return;
    }
    // An object without a name is no failure: the picture is still requested, and since fullName
    // stays empty the next opening asks again.
    if (parsed.contains("name") && parsed["name"].is_string()) {
      fullName = parsed["name"].get<std::string>();
      loggedInDescription.setPlainText(fullName);
    }
    services_.signIn->request("/me/picture?type=square&height=128&width=128&redirect=false",
                              [this, alive](bool pictureOk, const std::string& answer) {
                                if (!alive.expired()) pictureFound(pictureOk, answer);
                              });
  });
}

void SettingsDialog::pictureFound(bool ok, const std::string& body) {
  const auto picture = ok ? net::Json::parse(body, nullptr, false) : net::Json();
  // Expects the address under data.url. An empty address is treated like a failed request, and the
  // dialog goes on without a picture.
  const std::string url = net::JsonReader(picture).member("data").text("url");
  if (!ok || url.empty()) {
    log("could not get picture: " + body);
    return;
  }
  log(url);
  fetchProfilePic(url);
}

void SettingsDialog::fetchProfilePic(const std::string& url) {
  FBImage.setActive(false);
  if (!services_.downloads) {
    log("could not download the profile picture: no picture download on this platform");
    return;
  }
  const std::weak_ptr<int> alive = lifetime_;
  services_.downloads->fetchPicture(url, [this, alive](const platform::PictureDownload& got) {
    // Checked anew in each callback, because the dialog may have been destroyed since the step
    // before.
    if (alive.expired()) return;
    if (!got.ok) {
      log("could not download the profile picture: " + got.error);
      return;
    }
    // A download can report success and still carry no bytes, so this is tested apart from got.ok.
    if (got.png.empty()) {
      log("texture is null");
      return;
    }
    const std::string encoded = platform::base64Encode(got.png);
    // The picture's size, not its Base64: a whole picture in one log line reads as noise.
    log("profile picture: " + std::to_string(got.png.size()) + " bytes of PNG");
    const std::string texture = Base64ToTexture2D(encoded);
    if (texture.empty()) {
      log("texture is null");
      return;
    }
    // The picture is set before the object is shown, so an earlier picture does not flash up.
    FBImage.setImage(texture);
    FBImage.setActive(true);
  });
}

// Decodes only to check that the text is valid Base64 and not empty; whether the bytes are a PNG
// is not tested. The result is the same text as a data URI, or an empty string on failure, which
// the caller has to test.
std::string SettingsDialog::Base64ToTexture2D(const std::string& encodedData) {
  const auto bytes = platform::base64Decode(encodedData);
  if (!bytes || bytes->empty()) return {};
  return "data:image/png;base64," + encodedData;
}

void SettingsDialog::log(const std::string& line) const {
  // The log is optional here: without one the line is dropped.
  if (services_.log) services_.log->line(line);
}
