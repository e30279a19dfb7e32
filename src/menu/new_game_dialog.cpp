/*
 * Wires one panel's buttons to their actions and moves between its blocks by switching them on and
 * off. show() resets the blocks and offers the Internet kinds when the connection and the session
 * count allow it. The one-device path prepares the progress in GlobalData and loads the "game"
 * scene. The friend-code path hides the panel until an answer comes, while hosting and random
 * games close this dialog and pass to the rule-variant dialog.
 */
#include "menu/new_game_dialog.h"

#include <functional>
#include <utility>
#include <vector>

#include "menu/menu_controller.h"
#include "menu/new_game_settings_dialog.h"
#include "net/connection.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "state/global_data.h"

// The listeners hold this, so the dialog has to stay at its address while the buttons can be
// clicked. gameSettingsDialog may be set later, because it is read at the click.
NewGameDialog::NewGameDialog(platform::Services& services, const platform::Object& dialogPanel, MenuController* menu)
    : panel(dialogPanel), menuController(menu), services_(services) {
  dialog_.bind(panel);
  oneDeviceContainer = panel.find("oneDeviceContainer");
  oneDeviceWarning = panel.find("oneDeviceWarning");
  withFriendContainer = panel.find("withFriendContainer");
  withFriendChoice = panel.find("withFriendChoice");
  withFriendCode = panel.find("withFriendCode");
  withFriendCodeInput = panel.find("withFriendCodeInput");
  wrongCodeErrorMessage = panel.find("wrongCodeErrorMessage");
  randomOpponentContainer = panel.find("randomOpponentContainer");
  maximumSessionsErrorMessage = panel.find("maximumSessionsErrorMessage");
  noInternetErrorMessage = panel.find("noInternetErrorMessage");
  const std::vector<std::pair<const char*, std::function<void()>>> buttons = {
      {"oneDeviceStartButton", [this] { newGameOnOneDevice(); }},
      {"oneDeviceWarnNewButton", [this] { startNewGameOnOneDevice(); }},
      {"oneDeviceWarnContinueButton", [this] { continueGameOnOneDevice(); }},
      {"newGameCloseButton", [this] { close(); }},
      {"withFriendStartButton", [this] { showWithFriendChoice(); }},
      {"friendCreateButton", [this] { showGameSettingsDialog(NewGameSettingsDialog::kFriendHost); }},
      {"friendJoinButton", [this] { showCodeInput(); }},
      {"codeJoinButton", [this] { joinFriendsGame(); }},
      // The cancel of the code input goes back to the host-or-join choice.
      {"codeCancelButton", [this] { showWithFriendChoice(); }},
      {"randomOpponentStartButton", [this] { showGameSettingsDialog(NewGameSettingsDialog::kRandomOpponent); }},
  };
  for (const auto& [name, call] : buttons) panel.find(name).addClickListener(call);
  // The error line speaks of the code that was tried, not of one being typed.
  withFriendCodeInput.addInputChangedListener([this](const std::string&) { wrongCodeErrorMessage.setActive(false); });
}

void NewGameDialog::show() {
  oneDeviceContainer.setActive(true);
  // Blocks left open by an earlier visit are hidden first; the branches below turn on what applies
  // now.
  for (const auto& o : {oneDeviceWarning, noInternetErrorMessage, maximumSessionsErrorMessage, withFriendContainer,
                        withFriendChoice, withFriendCode, wrongCodeErrorMessage, randomOpponentContainer}) {
    o.setActive(false);
  }
  const bool online = Connection::instance && Connection::instance->connected;
  if (!online) {
    noInternetErrorMessage.setActive(true);
  } else if (menuController && menuController->currentSessions < menuController->maxSessions) {
    // The comparison is strict: with maxSessions 3, a count of 2 gets here, while 3 shows the
    // limit message.
    withFriendContainer.setActive(true);
    randomOpponentContainer.setActive(true);
  } else {
    maximumSessionsErrorMessage.setActive(true);
  }
  dialog_.open();
}

void NewGameDialog::close() { dialog_.shut(); }

// ------------------------------------------------------------- one device

void NewGameDialog::newGameOnOneDevice() {
  auto* g = GlobalData::Instance;
  if (!g) return;
  // hasBoard() is asked after the load, so it judges the stored game. With no board there is
  // nothing to lose and the warning is skipped.
  g->LoadLocalProgress();
  if (!g->progress.hasBoard()) {
    startNewGameOnOneDevice();
    return;
  }
  oneDeviceContainer.setActive(false);
  oneDeviceWarning.setActive(true);
}

void NewGameDialog::startNewGameOnOneDevice() {
  // A default-built ProgressData replaces what newGameOnOneDevice() loaded, so the old game does
  // not go along into the scene.
  if (auto* g = GlobalData::Instance) g->progress = rules::ProgressData{};
  startGameOnOneDevice();
}

void NewGameDialog::continueGameOnOneDevice() {
  if (auto* g = GlobalData::Instance) g->LoadLocalProgress();
  startGameOnOneDevice();
}

void NewGameDialog::startGameOnOneDevice() {
  // Set before loadScene(), so that the value is in place when the scene starts.
  if (auto* g = GlobalData::Instance) g->gameType = "local";
  services_.scenes->loadScene("game");
}

// --------------------------------------------------------------- Internet

void NewGameDialog::showWithFriendChoice() {
  withFriendContainer.setActive(false);
  withFriendCode.setActive(false);
  withFriendChoice.setActive(true);
}

void NewGameDialog::showCodeInput() {
  withFriendContainer.setActive(false);
  withFriendChoice.setActive(false);
  wrongCodeErrorMessage.setActive(false);
  withFriendCode.setActive(true);
}

void NewGameDialog::joinFriendsGame() {
  // Sent as typed: the server alone knows which codes exist.
  const std::string code = withFriendCodeInput.inputText();
  wrongCodeErrorMessage.setActive(false);
  // An empty code is refused on the spot, with no loading screen and no request.
  if (code.empty()) {
    wrongCodeError();
    return;
  }
  if (menuController) menuController->showLoading();
  // The dialog stays open behind the loading screen until the answer.
  panel.setActive(false);
  if (Connection::instance) Connection::instance->joinFriendsGame(code);
}

// Undoes joinFriendsGame(): loading screen off, panel back, then the error line.
void NewGameDialog::wrongCodeError() {
  if (menuController) menuController->hideLoading();
  panel.setActive(true);
  wrongCodeErrorMessage.setActive(true);
}

void NewGameDialog::showGameSettingsDialog(const std::string& opponentType) {
  // Checked before close(), so this dialog stays open when no other can follow it. opponentType
  // has to be set before a rule is picked, since startGame() chooses the request by it.
  if (!gameSettingsDialog) return;
  close();
  gameSettingsDialog->opponentType = opponentType;
  gameSettingsDialog->show();
}
