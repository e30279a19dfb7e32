#pragma once
// The new-game dialog of the menu: the one-device game (with its warning
// block when a game is saved) and the blocks of the Internet games, which
// need the connection and are only shown or hidden here.
#include "menu/menu_dialog.h"

namespace platform {
struct Services;
}
class MenuController;

class NewGameDialog {
 public:
  NewGameDialog(platform::Services& services, const platform::Object& panel, MenuController* menu);

  void show();
  void close();
  void newGameOnOneDevice();
  void startNewGameOnOneDevice();
  void continueGameOnOneDevice();
  void startGameOnOneDevice();

  bool isShown() const { return dialog_.isShown; }

  platform::Object oneDeviceContainer;
  platform::Object oneDeviceWarning;
  platform::Object withFriendContainer;
  platform::Object withFriendChoice;
  platform::Object withFriendCode;
  platform::Object wrongCodeErrorMessage;
  platform::Object randomOpponentContainer;
  platform::Object maximumSessionsErrorMessage;
  platform::Object noInternetErrorMessage;
  MenuController* menuController = nullptr;

 private:
  platform::Services& services_;
  MenuDialog dialog_;
};
