/*
 * Answers the clicks on the Internet blocks of a panel whose block objects belong to
 * NewGameDialog, so switching a block here changes that dialog's state. A typed code goes to
 * Connection behind the loading screen, and wrongCodeError() brings the panel back; hosting and
 * random games go on to the settings dialog.
 */
#include "menu/new_game_online.h"

#include "menu/menu_controller.h"
#include "menu/new_game_dialog.h"
#include "menu/new_game_settings_dialog.h"
#include "net/connection.h"

// Both dialogs are kept by reference and have to outlive this object, and the listeners hold this.
// The menu may be null.
NewGameOnline::NewGameOnline(const platform::Object& dialogPanel, NewGameDialog& dialog,
                             NewGameSettingsDialog& settings, MenuController* menu)
    : panel(dialogPanel), dialog_(dialog), settings_(settings), menu_(menu) {
  withFriendCodeInput = panel.find("withFriendCodeInput");
  panel.find("withFriendStartButton").addClickListener([this] { showWithFriendChoice(); });
  panel.find("friendCreateButton").addClickListener([this] {
    showGameSettingsDialog(NewGameSettingsDialog::kFriendHost);
  });
  panel.find("friendJoinButton").addClickListener([this] { showCodeInput(); });
  panel.find("codeJoinButton").addClickListener([this] { joinFriendsGame(); });
  panel.find("codeCancelButton").addClickListener([this] { showWithFriendChoice(); });
  panel.find("randomOpponentStartButton").addClickListener([this] {
    showGameSettingsDialog(NewGameSettingsDialog::kRandomOpponent);
  });
}

void NewGameOnline::showWithFriendChoice() {
  dialog_.withFriendContainer.setActive(false);
  dialog_.withFriendCode.setActive(false);
  dialog_.withFriendChoice.setActive(true);
}

void NewGameOnline::showCodeInput() {
  dialog_.withFriendContainer.setActive(false);
  dialog_.withFriendChoice.setActive(false);
  dialog_.wrongCodeErrorMessage.setActive(false);
  dialog_.withFriendCode.setActive(true);
}

void NewGameOnline::joinFriendsGame() {
  const std::string code = withFriendCodeInput.inputText();
  // An empty code goes straight to the error line, before the loading screen or the request.
  if (code.empty()) {
    wrongCodeError();
    return;
  }
  if (menu_) menu_->showLoading();
  // The dialog stays open behind the loading screen until the answer.
  panel.setActive(false);
  if (Connection::instance) Connection::instance->joinFriendsGame(code);
}

void NewGameOnline::wrongCodeError() {
  if (menu_) menu_->hideLoading();
  panel.setActive(true);
  dialog_.wrongCodeErrorMessage.setActive(true);
}

void NewGameOnline::showGameSettingsDialog(const std::string& opponentType) {
  // This dialog is shut before the next one opens, and opponentType is set before the player can
  // pick a rule.
  dialog_.close();
  settings_.opponentType = opponentType;
  settings_.show();
}
