#pragma once
// The rule variant of a new Internet game, and the request that creates or
// joins the session.
#include <string>

#include "menu/menu_dialog.h"

class MenuController;

class NewGameSettingsDialog {
 public:
  static constexpr const char* kFriendHost = "friend_host";
  static constexpr const char* kRandomOpponent = "random";

  // panel: children "widget", "curtain" and the buttons "fewWordsButton",
  // "oneLineButton" and "newGameSettingsCloseButton".
  NewGameSettingsDialog(const platform::Object& panel, MenuController* menu);

  void show();
  void close();
  // "fewWords" or "oneLine".
  void startGame(const std::string& gameRulesType);
  bool isShown() const { return dialog_.isShown; }

  // kFriendHost hosts a friend game; anything else finds a random opponent.
  std::string opponentType;
  MenuController* menuController = nullptr;

 private:
  MenuDialog dialog_;
};
