#pragma once
// The Internet half of the new-game dialog: the friend game (host, or join
// with a code and its error line) and the random opponent. It works on the
// same panel as NewGameDialog, whose show() picks the blocks to offer.
#include <string>

#include "platform/scene_object.h"

class MenuController;
class NewGameDialog;
class NewGameSettingsDialog;

class NewGameOnline {
 public:
  // panel: the new-game dialog's panel, with the buttons "withFriendStartButton",
  // "friendCreateButton", "friendJoinButton", "codeJoinButton",
  // "codeCancelButton", "randomOpponentStartButton" and the field
  // "withFriendCodeInput".
  NewGameOnline(const platform::Object& panel, NewGameDialog& dialog, NewGameSettingsDialog& settings,
                MenuController* menu);

  void showWithFriendChoice();
  void showCodeInput();
  void joinFriendsGame();
  // Also the connection's answer to a code no game has.
  void wrongCodeError();
  void showGameSettingsDialog(const std::string& opponentType);

  platform::Object panel;
  platform::Object withFriendCodeInput;

 private:
  NewGameDialog& dialog_;
  NewGameSettingsDialog& settings_;
  MenuController* menu_;
};
