#pragma once
// The settings: switches for sound, chat, board zoom and the one-device
// games' hand-off cover (on means the feature is turned off), light, dark
// or the system's colours, the languages played (a change restarts the app half a
// second after closing), the nickname change, and the sign-in block over the
// platform's sign-in service. Offline the nickname and sign-in blocks hide
// and the dialog shrinks to the switches.
#include <memory>
#include <string>
#include <string_view>

#include "menu/menu_dialog.h"
#include "platform/loop.h"
#include "platform/subscription.h"

namespace platform {
struct Services;
}
class MenuController;

class SettingsDialog {
 public:
  // Canvas units of the scene's card: full height online, the switches only offline.
  static constexpr float kOnlineCardHeight = 1900;
  static constexpr float kOfflineCardHeight = 1340;
  // Where the switches' block stands offline, right under the title.
  static constexpr float kOfflineSwitchesTop = -150;

  // panel: "widget", "curtain", "settingsCard" (the card whose height
  // changes offline), "nickName" (input), the switches "soundToggle",
  // "chatToggle", "zoomToggle", "handOffToggle", "allLanguagesToggle", "UALanguageToggle",
  // "RULanguageToggle", "ENLanguageToggle", the colour-scheme buttons
  // "colourSchemeSystemButton", "colourSchemeLightButton",
  // "colourSchemeDarkButton" (the chosen one not clickable), the blocks "facebookContainer"
  // (with "FBNotLoggedInContainer", "FBLoggedInContainer",
  // "signInUnavailableContainer"), "nickChangeContainer",
  // "otherSettingsContainer", the buttons "loginToFBButton", "logoutFBButton",
  // "nickChangeButton", "settingsCloseButton", and "FBImage",
  // "loggedInDescription".
  SettingsDialog(platform::Services& services, const platform::Object& panel, MenuController* menu);

  void show();
  void close();
  void restartGame();
  void changeNick();
  void loginToFB();
  void FBLogout();
  void HandleFBResult(bool ok, bool cancelled, const std::string& error);
  void getPlayerInfo();
  void fetchProfilePic(const std::string& url);
  // The picture's PNG as Base64 made into what a picture object shows (a
  // data address); empty when the text is not Base64.
  static std::string Base64ToTexture2D(const std::string& encodedData);

  void toggleSound(bool isOff);
  void toggleChat(bool isOff);
  void toggleZoom(bool isOff);
  void toggleHandOff(bool isOff);
  void toggleLanguages(const std::string& whichOne);
  // "system", "light" or "dark": stored, and the scenes redrawn in it at once.
  void chooseColourScheme(std::string_view choice);

  bool isShown() const { return dialog_.isShown; }
  // A real sign-in service stands behind the block (not the local one that
  // never signs in).
  bool signInAvailable() const;

  MenuController* menuController = nullptr;
  platform::Object nickName;
  platform::Object soundToggle, chatToggle, zoomToggle, handOffToggle;
  platform::Object allLanguagesToggle, UALanguageToggle, RULanguageToggle, ENLanguageToggle;
  platform::Object schemeSystemButton, schemeLightButton, schemeDarkButton;
  platform::Object FBImage;
  platform::Object loadingText;
  platform::Object FBNotLoggedInContainer, FBLoggedInContainer, signInUnavailableContainer;
  platform::Object facebookContainer, nickChangeContainer, otherSettingsContainer;
  platform::Object loginToFBButton;
  platform::Object loggedInDescription;
  platform::Object settingsCard;
  std::string fullName;
  std::string languagesUsedWhenOpen;
  bool reloading = false;

 private:
  void Update();
  void bindLanguageSwitch(const platform::Object& toggle, const char* code);
  void showLanguageChoice(const std::string& code);
  void showColourSchemeChoice(std::string_view choice);
  void showSignInBlock();
  // The answer to the picture request: its address is downloaded next.
  void pictureFound(bool ok, const std::string& body);
  void log(const std::string& line) const;

  platform::Services& services_;
  MenuDialog dialog_;
  platform::Vec2 otherSettingsOnline_{};
  platform::Invoker invoker_;
  platform::Subscription frame_;
  // The sign-in service may answer after the menu (and this dialog) is gone.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
