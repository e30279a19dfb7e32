#include "menu/menu_controller.h"

#include <cstdio>

#include "app/global_data.h"
#include "app/language.h"
#include "net/connection.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scenes.h"
#include "platform/services.h"

namespace {

// The player's picture among the 78 avatars, by the index the server stores.
std::string avatarPicture(int index) {
  if (index < 0 || index > 77) index = 6;
  char name[32];
  std::snprintf(name, sizeof name, "avatars/avatar_%02d", index);
  return name;
}

}  // namespace

MenuController::MenuController(platform::Services& services) : services_(services) {
  auto& scenes = *services_.scenes;
  safeArea = scenes.find("safeArea");
  LoadingScreen = scenes.find("LoadingScreen");
  loadingText = scenes.find("loadingText");
  testMode = scenes.find("testMode");
  mainAvatar = scenes.find("mainAvatar");
  playerName = scenes.find("playerName");
  ActiveLanguageButton = scenes.find("ActiveLanguageButton");
  LanguageButtonsContainer = scenes.find("LanguageButtonsContainer");
  sessionsContainer = scenes.find("sessionsContainer");
  statsButton = scenes.find("statsButton");
  historyButton = scenes.find("historyButton");
  ratingsButton = scenes.find("ratingsButton");
}

void MenuController::Start() {
  auto* global = GlobalData::Instance;
  testMode.setActive(global && global->testMode);
  ApplyLanguage();
  showLoading();
  const auto safe = services_.device->safeArea();
  if (safe.y > 5) {
    safeArea.setOffsetMax({safeArea.offsetMax().x, safeArea.offsetMax().y - 23});
    safeArea.setOffsetMin({safeArea.offsetMin().x, safeArea.offsetMin().y + 15});
  }
  const bool online = Connection::instance && Connection::instance->connected;
  if (!online) {
    services_.log->line("not connected, fetching vocabulary from local source");
    sessionsContainer.setActive(false);
    if (global) global->reloadDictionary();
    auto& prefs = *services_.preferences;
    mainAvatar.find("avatarPicture").setImage(avatarPicture(prefs.getInt("avatarIndex", 6)));
    mainAvatar.find("level").setText(std::to_string(prefs.getInt("playerLevel", 1)));
    playerName.setPlainText(prefs.getString("playerName", "\u0413\u0440\u0430\u0432\u0435\u0446\u044C"));
    statsButton.setActive(false);
    historyButton.setActive(false);
    ratingsButton.setActive(false);
    hideLoading();
  }
  if (global) global->lastScene = "menu";
}

void MenuController::ApplyLanguage() {
  auto* global = GlobalData::Instance;
  languageButtons.clear();
  if (global) {
    for (const auto& code : global->languages) {
      platform::Object button = ActiveLanguageButton;
      if (code != global->language) {
        button = services_.scenes->instantiate("languageButton", LanguageButtonsContainer);
      }
      languageButtons[code] = std::make_unique<LanguageButton>(services_, button, this, code);
    }
  }
  if (!Language::instance) return;
  const auto& lang = *Language::instance;
  auto& scenes = *services_.scenes;
  loadingText.setText(lang.getString("loading_data"));
  scenes.find("startNewGameText").setText(lang.getString("start_new_game"));
  scenes.find("noGamesInListText").setText(lang.getString("games_panel_empty"));
  scenes.find("noInternetInListText").setText(lang.getString("games_panel_no_internet"));
}

void MenuController::showLoading() { LoadingScreen.setActive(true); }

void MenuController::hideLoading() { LoadingScreen.setActive(false); }
