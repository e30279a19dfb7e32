/*
 * Runs the menu scene: the constructor looks up the scene's objects and builds the dialogs, Start
 * fills them in, and Update answers the back key. Without a connection Start itself draws the
 * saved game and hides the loading screen; with one, it leaves that screen up. renderLocalGame and
 * addLocalEntry keep gameEntries in step with the list, and hideLoading reads it to decide on the
 * empty-list notice. The online and profile pointers may be null and are tested before use.
 */
#include "menu/menu_controller.h"

#include <algorithm>

#include "menu/menu_online.h"
#include "menu/menu_profile.h"

#include <cstdio>

#include "locale/language.h"
#include "net/connection.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/loop.h"
#include "platform/preferences.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "state/global_data.h"

namespace {

// The player's picture among the 78 avatars, by the index the server stores.
std::string avatarPicture(int index) {
  // Indexes 0 to 77 are kept; anything else becomes 6, which is also the default Start uses when
  // no avatar is stored.
  if (index < 0 || index > 77) index = 6;
  char name[32];
  // The number is padded to two digits, so index 6 gives "avatars/avatar_06".
  std::snprintf(name, sizeof name, "avatars/avatar_%02d", index);
  return name;
}

}  // namespace

// The listeners and the frame callback capture this, so the controller must stay at one address
// while they can run.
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
  GamesList = scenes.find("GamesList");
  GamesHistoryList = scenes.find("GamesHistoryList");
  noGamesInListContainer = scenes.find("noGamesInListContainer");
  noInternetInListContainer = scenes.find("noInternetInListContainer");
  newGameDialog = std::make_unique<NewGameDialog>(services_, scenes.find("newGameDialog"), this);
  exitConfirmDialog = std::make_unique<ExitConfirmDialog>(services_, scenes.find("exitConfirmDialog"));
  noticeDialog = std::make_unique<MenuNoticeDialog>(scenes.find("menuNoticeDialog"));
  scenes.find("startNewGameButton").addClickListener([this] { newGameDialog->show(); });
  statsButton.addClickListener([this] { showStats(); });
  frame_ = services_.loop->onFrame([this](double dt) { Update(dt); });
}

void MenuController::Start() {
  auto* global = GlobalData::Instance;
  // Read before lastScene is overwritten near the end of Start; the other way round, this would
  // always be "menu".
  previousScene = global ? global->lastScene : std::string("menu");
  testMode.setActive(global && global->testMode);
  ApplyLanguage();
  showLoading();
  const auto safe = services_.device->safeArea();
  // With both y offsets at 0, the upper one becomes -23 and the lower one 15, while x is kept. The
  // shifts add to the current offsets, so a second run on the same object would move them further.
  if (safe.y > 5) {
    safeArea.setOffsetMax({safeArea.offsetMax().x, safeArea.offsetMax().y - 23});
    safeArea.setOffsetMin({safeArea.offsetMin().x, safeArea.offsetMin().y + 15});
  }
  // This local flag hides the member pointer of the same name for the rest of Start.
  const bool online = Connection::instance && Connection::instance->connected;
  if (!online) {
    services_.log->line("not connected, fetching vocabulary from local source");
    sessionsContainer.setActive(false);
    if (global) global->reloadDictionary();
    renderLocalGame();
    auto& prefs = *services_.preferences;
    mainAvatar.find("avatarPicture").setImage(avatarPicture(prefs.getInt("avatarIndex", 6)));
    mainAvatar.find("level").setText(std::to_string(prefs.getInt("playerLevel", 1)));
    playerName.setPlainText(prefs.getString("playerName", "\u0413\u0440\u0430\u0432\u0435\u0446\u044C"));
    statsButton.setActive(false);
    historyButton.setActive(false);
    ratingsButton.setActive(false);
    // Must follow renderLocalGame(), because the "no games" notice depends on whether gameEntries
    // is empty.
    hideLoading();
  }
  if (global) global->lastScene = "menu";
  noticeDialog->showWaiting();
}

void MenuController::ApplyLanguage() {
  auto* global = GlobalData::Instance;
  languageButtons.clear();
  if (global) {
    for (const auto& code : global->languages) {
      // The current language takes the button already in the scene, and each other one gets a new
      // copy of the template. With three languages, two copies are made.
      platform::Object button = ActiveLanguageButton;
      if (code != global->language) {
        button = services_.scenes->instantiate("languageButton", LanguageButtonsContainer);
      }
      languageButtons[code] = std::make_unique<LanguageButton>(services_, button, this, code);
    }
  }
  // The flags need no texts, so they are built even without a Language; the labels then stay as
  // they are.
  if (!Language::instance) return;
  const auto& lang = *Language::instance;
  auto& scenes = *services_.scenes;
  loadingText.setText(lang.getString("loading_data"));
  scenes.find("startNewGameText").setText(lang.getString("start_new_game"));
  scenes.find("noGamesInListText").setText(lang.getString("games_panel_empty"));
  scenes.find("noInternetInListText").setText(lang.getString("games_panel_no_internet"));
  // Pairs of a scene object's name and its text key. Two of the titles share one key, so a change
  // to that text shows in both places.
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"newGameDialogTitle", "newgame_dialog_title"},
      {"newGameDialogNoInternet", "newgame_dialog_no_internet"},
      {"newGameDialogMaxSessions", "newgame_dialog_max_sessions"},
      {"newGameDialogOneDeviceTitle", "newgame_dialog_one_device_title"},
      {"newGameDialogOneDeviceDescr", "newgame_dialog_one_device_descr"},
      {"newGameDialogWarnTitle", "newgame_dialog_one_device_title"},
      {"newGameDialogWarnDescr", "newgame_dialog_warn_descr"},
      {"newGameDialogWarnNew", "newgame_dialog_warn_new"},
      {"newGameDialogWarnCont", "newgame_dialog_warn_cont"},
      {"exitConfirmTitleText", "exit_confirm_title"},
      {"exitConfirmText", "exit_confirm_text"},
      {"exitConfirmYesText", "yes"},
      {"exitConfirmNoText", "no"},
      {"withFriendCodeHint", "newgame_dialog_friend_code_placeholder"},
  };
  for (const auto& [name, key] : labels) scenes.find(name).setText(lang.getString(key));
  scenes.find("newGameDialogStart1").setText(lang.getString("start") + "!");
}

// Hides the banner as well, and hideLoading() brings it back, so each call needs its counterpart.
void MenuController::showLoading() {
  if (Connection::instance) Connection::instance->hideBanner();
  LoadingScreen.setActive(true);
}

void MenuController::hideLoading() {
  // The two notices are decided separately: offline with a saved game, gameEntries has one element
  // and only the "no internet" notice is turned on.
  noGamesInListContainer.setActive(gameEntries.empty());
  noInternetInListContainer.setActive(!(Connection::instance && Connection::instance->connected));
  LoadingScreen.setActive(false);
  if (Connection::instance) Connection::instance->showBanner();
}

void MenuController::renderLocalGame() {
  // Both lists are emptied before the early returns below, so old entries don't linger when there
  // is nothing to add. The vector is cleared too, or hideLoading() would count entries that were
  // destroyed.
  for (auto& entry : gameEntries) entry.destroy();
  gameEntries.clear();
  // History rows are not kept in gameEntries, so they are taken from the container itself.
  for (auto& entry : GamesHistoryList.children()) entry.destroy();
  auto* global = GlobalData::Instance;
  if (!global) return;
  global->LoadLocalProgress();
  // Progress without a board counts as no saved game, and the list stays empty.
  if (!global->progress.hasBoard()) return;
  addLocalEntry(global->progress);
}

void MenuController::addLocalEntry(const rules::ProgressData& record) {
  auto entry = services_.scenes->instantiate("GameInList", GamesList);
  if (Language::instance) {
    const auto& lang = *Language::instance;
    entry.find("gamesListLocalDescr").setText(lang.getString("games_panel_local"));
    entry.find("gamesListLocalScore").setText(lang.getString("games_panel_local_score"));
    entry.find("continueBtnTxt").setText(lang.getString("games_panel_continue"));
    for (int i = 1; i <= 4; ++i) {
      // A computer's seat is named as one, as on the game screen.
      const auto k = static_cast<std::size_t>(i - 1);
      // Labels count from 1 and seats from 0, so label 2 reads element 1. A missing list, a list
      // that is too short and an empty value are all labelled as a player; only a filled value
      // other than "person" makes a computer.
      const bool computer = record.seats && k < record.seats->size() && !(*record.seats)[k].empty() &&
                            (*record.seats)[k] != "person";
      entry.find("localPlayer" + std::to_string(i) + "Label")
          .setText(lang.getString(computer ? "games_panel_computer" : "games_panel_player") + " " + std::to_string(i));
    }
  }
  entry.find("IconOneDevice").setActive(true);
  entry.find("Side1Local").setActive(true);
  entry.find("Side2Local").setActive(true);
  // Only the seats in play, spread over the side: a two-player game shows
  // no "Player 3".
  const int seats = record.playersCount > 0 ? std::min(record.playersCount, 4) : 4;
  for (int seat = 0; seat < 4; ++seat) {
    auto score = entry.find("Player" + std::to_string(seat + 1) + "Score");
    // Null when there are no scores at all or none for this seat. That hides the score, while a
    // stored 0 is still shown.
    const int32_t* value = record.scores ? record.scores->find(seat) : nullptr;
    // Without a positive player count, a seat is in play if it has a score, and the side is
    // divided into four.
    const bool inPlay = record.playersCount > 0 ? seat < record.playersCount : value != nullptr;
    auto box = entry.find("localSeat" + std::to_string(seat + 1));
    box.setActive(inPlay);
    if (inPlay) {
      // Each seat gets an equal share of the width: with two players, seat 0 spans 0 to 0.5 and
      // seat 1 spans 0.5 to 1. The casts matter, as integer division would give 0 for 1 / 2.
      box.setAnchorMin({static_cast<float>(seat) / static_cast<float>(seats), box.anchorMin().y});
      box.setAnchorMax({static_cast<float>(seat + 1) / static_cast<float>(seats), box.anchorMax().y});
    }
    score.setActive(value != nullptr);
    if (value) score.setText(std::to_string(*value));
  }
  entry.find("continueBtn").addClickListener([this] { continueGame(0); });
  entry.setActive(true);
  // Kept so that renderLocalGame() can destroy the entry later and hideLoading() knows the list is
  // not empty.
  gameEntries.push_back(entry);
}

// An Internet game's id has no effect while online is null.
void MenuController::continueGame(int gameId) {
  if (gameId == 0) {
    continueGameOnOneDevice();
  } else if (online) {
    online->continueGame(gameId);
  }
}

void MenuController::continueGameOnOneDevice() {
  showLoading();
  auto* global = GlobalData::Instance;
  // The saved progress and the game type are put into the shared GlobalData before the scene
  // change is requested.
  if (global) {
    global->LoadLocalProgress();
    global->gameType = "local";
  }
  services_.scenes->loadScene("game");
}

void MenuController::showStats() {
  if (online && online->playerDetailsDialog) online->playerDetailsDialog->showPlayerInfo(playerId);
}

// One press closes one dialog. Each branch returns at once, so the order of the tests is the
// priority, and a new dialog must be placed where it should close relative to the others.
void MenuController::Update(double) {
  if (!services_.input->backPressed()) return;
  // History, statistics, help, ratings, settings, new game, rule variant,
  // rate, new version, the avatar grid; nothing open: leave the app? A
  // notice goes first: it is over all of them.
  if (noticeDialog->isShown()) {
    noticeDialog->close();
    return;
  }
  // If a rematch dialog and the history are open together, the rematch goes first and the history
  // needs a second press.
  if (online && online->rematchDialog && online->rematchDialog->isShown()) {
    online->rematchDialog->close();
    return;
  }
  if (online && online->historyDialog && online->historyDialog->isShown) {
    // Going through close() matters here: the back key then also reports the finished games as
    // read, as that method does.
    online->historyDialog->close();
    return;
  }
  if (online && online->playerDetailsDialog && online->playerDetailsDialog->isShown()) {
    online->playerDetailsDialog->close();
    return;
  }
  // A true result counts as a dialog closed and uses up the press; false lets the search go on.
  if (profile && profile->closeHelp()) return;
  if (online && online->ratingsDialog && online->ratingsDialog->isShown()) {
    online->ratingsDialog->close();
    return;
  }
  if (profile && profile->closeSettings()) return;
  if (newGameDialog->isShown()) {
    newGameDialog->close();
    return;
  }
  if (online && online->newGameSettingsDialog && online->newGameSettingsDialog->isShown()) {
    online->newGameSettingsDialog->close();
    return;
  }
  // The || stops at the first call that returns true, so the later dialogs are left for the next
  // press.
  if (profile && (profile->closeRate() || profile->closeNewVersion() || profile->closeAvatars())) return;
  exitConfirmDialog->show();
}
