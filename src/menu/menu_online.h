#pragma once
// The menu's online side: the player's information from the server (player
// panel, running sessions, finished games, language badges, the sessions
// text, the notices), its refresh every 60 s and on focus, the loading-screen
// watchdog, and opening Internet games. It receives the menu's answers from
// the connection as the "Canvas" component net::MenuResponses while it lives.
#include <functional>
#include <memory>
#include <vector>

#include "menu/game_in_list.h"
#include "menu/history_dialog.h"
#include "menu/name_dialog.h"
#include "menu/new_game_dialog.h"
#include "menu/new_game_settings_dialog.h"
#include "menu/new_level_dialog.h"
#include "menu/player_details_dialog.h"
#include "menu/ratings_dialog.h"
#include "menu/rematch_dialog.h"
#include "net/response_receivers.h"
#include "platform/subscription.h"

namespace platform {
struct Services;
}
class MenuController;

class MenuOnline final : public net::MenuResponses {
 public:
  static constexpr double menuUpdateInterval = 60;
  static constexpr double ratingsValidTimeout = 120;
  static constexpr double loadingScreenLimit = 5;

  // Built after the menu controller, whose objects and new-game dialog it
  // uses; destroyed before it.
  MenuOnline(platform::Services& services, MenuController& menu);
  ~MenuOnline() override;
  MenuOnline(const MenuOnline&) = delete;
  MenuOnline& operator=(const MenuOnline&) = delete;

  // The labels of the dialogs above; once, when the scene starts.
  void ApplyLanguage();
  // The online part of the scene start: asks for the player's information.
  void Start();
  void Update(double dt);
  void continueGame(int gameId);

  // net::MenuResponses
  void infoLoaded(const net::Json& info) override;
  void gameDataLoaded() override;
  void wrongCodeError() override;
  void reloadMenuInOneSecond() override;
  void readAllHistoryItemsComplete() override;
  void dataReceived(const net::Json& stats) override;
  void setTimeFromLastMenuUpdate(double seconds) override { timeFromLastMenuUpdate = seconds; }
  void rematchAnswered(const net::Json& answer) override;

  int ratingsDataLoaded = 0;
  net::Json ratingsInfo;
  double ratingsLastUpdate = 0;
  double timeFromLastRatingsLoad = 0;
  double timeFromLastMenuUpdate = 0;
  std::string ratingsFormula;
  double loadingScreenTimer = 0;

  std::vector<menu::GameInList> sessionEntries;
  std::vector<menu::GamesHistoryItem> historyEntries;

  std::unique_ptr<HistoryDialog> historyDialog;
  std::unique_ptr<NameDialog> nameDialog;
  std::unique_ptr<NewLevelDialog> newLevelDialog;
  std::unique_ptr<NewGameSettingsDialog> newGameSettingsDialog;
  std::unique_ptr<PlayerDetailsDialog> playerDetailsDialog;
  std::unique_ptr<RatingsDialog> ratingsDialog;
  // An opponent's rematch invitation and the notice of a declined offer.
  std::unique_ptr<RematchDialog> rematchDialog;
  // The menu controller's new-game dialog, whose Internet paths use the
  // rule-variant dialog above (null without a new-game dialog).
  NewGameDialog* newGameOnline = nullptr;
  platform::Object sessionText;
  platform::Object helpDialogRatingsText;

  // Dialogs built elsewhere, called when set.
  std::function<void(int playerId)> showPlayerStats;
  std::function<void(const net::Json& stats)> playerStatsReceived;
  std::function<void()> showNewVersion;
  // The help dialog on its versions tab, after an update.
  std::function<void()> showReleaseNotes;
  std::function<void()> requestAds;
  // Opens the rate prompt (set by the scene that has one).
  std::function<void()> showRateDialog;

 private:
  void renderGames(const net::JsonReader& info);
  void updateRatingsText();

  platform::Services& services_;
  MenuController& menu_;
  platform::Object canvas_;
  platform::Subscription frame_;
  platform::Subscription focus_;
  bool infoShown_ = false;    // an answer to "loadInfo" has been shown since the menu opened
  bool gameOpening_ = false;  // a game's record has come: the game scene is on its way
};
