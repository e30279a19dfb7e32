#pragma once
// The menu scene's controller: labels, language buttons, the loading screen
// and the offline start (word list, player panel from the preferences).
#include <map>
#include <memory>
#include <string>

#include "app/language_button.h"
#include "platform/scene_object.h"

namespace platform {
struct Services;
}

class MenuController {
 public:
  explicit MenuController(platform::Services& services);
  MenuController(const MenuController&) = delete;
  MenuController& operator=(const MenuController&) = delete;

  // The scene's start.
  void Start();
  void ApplyLanguage();
  void showLoading();
  void hideLoading();

  int maxSessions = 5;
  int playerId = 0;
  std::map<std::string, std::unique_ptr<LanguageButton>> languageButtons;

  platform::Object safeArea;
  platform::Object LoadingScreen;
  platform::Object loadingText;
  platform::Object testMode;
  platform::Object mainAvatar;
  platform::Object playerName;
  platform::Object ActiveLanguageButton;
  platform::Object LanguageButtonsContainer;
  platform::Object sessionsContainer;
  platform::Object statsButton;
  platform::Object historyButton;
  platform::Object ratingsButton;

 private:
  platform::Services& services_;
};
