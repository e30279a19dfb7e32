#pragma once
// The new-game dialog of the menu: the one-device game (with its warning
// block when a game is saved), the friend game (host, or join with a code
// and its error line) and the random opponent. The Internet kinds go on to
// the rule-variant dialog, which sends the request.
#include <string>

#include "menu/menu_dialog.h"

namespace platform {
struct Services;
}
class MenuController;
class NewGameSettingsDialog;

class NewGameDialog {
 public:
  // panel: the children of the blocks below, the field "withFriendCodeInput"
  // and the buttons "oneDeviceStartButton", "oneDeviceWarnNewButton",
  // "oneDeviceWarnContinueButton", "newGameCloseButton",
  // "withFriendStartButton", "friendCreateButton", "friendJoinButton",
  // "codeJoinButton", "codeCancelButton" and "randomOpponentStartButton".
  NewGameDialog(platform::Services& services, const platform::Object& panel, MenuController* menu);

  void show();
  void close();
  bool isShown() const { return dialog_.isShown; }

  // --- one device ---
  void newGameOnOneDevice();
  void startNewGameOnOneDevice();
  void continueGameOnOneDevice();
  void startGameOnOneDevice();

  // --- Internet ---
  void showWithFriendChoice();
  void showCodeInput();
  void joinFriendsGame();
  // Also the connection's answer to a code no game has.
  void wrongCodeError();
  // Closes this dialog and asks for the rule variant.
  void showGameSettingsDialog(const std::string& opponentType);

  platform::Object panel;
  platform::Object oneDeviceContainer;
  platform::Object oneDeviceWarning;
  platform::Object withFriendContainer;
  platform::Object withFriendChoice;
  platform::Object withFriendCode;
  platform::Object withFriendCodeInput;
  platform::Object wrongCodeErrorMessage;
  platform::Object randomOpponentContainer;
  platform::Object maximumSessionsErrorMessage;
  platform::Object noInternetErrorMessage;
  MenuController* menuController = nullptr;
  // The rule-variant dialog of the menu's online side, while it lives; the
  // Internet start buttons do nothing without it.
  NewGameSettingsDialog* gameSettingsDialog = nullptr;

 private:
  platform::Services& services_;
  MenuDialog dialog_;
};
