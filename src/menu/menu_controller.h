#pragma once
// The menu scene's controller: labels, language buttons, the loading screen,
// the offline start (word list, player panel from the preferences), the list
// with the saved one-device game, and the back key.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menu/exit_confirm_dialog.h"
#include "menu/language_button.h"
#include "menu/menu_notice_dialog.h"
#include "menu/new_game_dialog.h"
#include "platform/scene_object.h"
#include "platform/subscription.h"
#include "rules/progress_data.h"

namespace platform {
struct Services;
}

class MenuOnline;
class MenuProfile;

class MenuController {
 public:
  explicit MenuController(platform::Services& services);
  MenuController(const MenuController&) = delete;
  MenuController& operator=(const MenuController&) = delete;

  // The scene's start.
  void Start();
  void ApplyLanguage();
  // GlobalData.lastScene as it was when this scene started (Start sets it to "menu").
  std::string previousScene = "menu";
  void showLoading();
  void hideLoading();
  // Empties both lists and adds the saved one-device game's entry, if any.
  void renderLocalGame();
  // 0: the one-device game; Internet games are loaded by the connection.
  void continueGame(int gameId);
  void continueGameOnOneDevice();
  // This player's statistics (the statistics button).
  void showStats();
  // The per-frame step: the back key.
  void Update(double dt);

  int maxSessions = 5;
  int currentSessions = 0;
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
  platform::Object GamesList;
  platform::Object GamesHistoryList;
  platform::Object noGamesInListContainer;
  platform::Object noInternetInListContainer;
  // Entries of GamesList, in list order.
  std::vector<platform::Object> gameEntries;

  std::unique_ptr<NewGameDialog> newGameDialog;
  std::unique_ptr<ExitConfirmDialog> exitConfirmDialog;
  // A failure told when the menu starts (GlobalData::menuNotice).
  std::unique_ptr<MenuNoticeDialog> noticeDialog;
  // The server's side of the menu (sessions, finished games, Internet games); none offline-only.
  MenuOnline* online = nullptr;
  // Avatars, settings, help and the notices; none when the scene has none.
  MenuProfile* profile = nullptr;

 private:
  void addLocalEntry(const rules::ProgressData& record);

  platform::Services& services_;
  platform::Subscription frame_;
};
