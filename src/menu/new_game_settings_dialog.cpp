/*
 * Offers two rule variants, and the one clicked closes the dialog, puts up the loading screen and
 * sends the request.
 */
#include "menu/new_game_settings_dialog.h"

#include "menu/menu_controller.h"
#include "net/connection.h"

NewGameSettingsDialog::NewGameSettingsDialog(const platform::Object& panel, MenuController* menu)
    : menuController(menu) {
  dialog_.bind(panel);
  panel.find("fewWordsButton").addClickListener([this] { startGame("fewWords"); });
  panel.find("oneLineButton").addClickListener([this] { startGame("oneLine"); });
  panel.find("newGameSettingsCloseButton").addClickListener([this] { close(); });
}

void NewGameSettingsDialog::show() { dialog_.open(); }

void NewGameSettingsDialog::close() { dialog_.shut(); }

void NewGameSettingsDialog::startGame(const std::string& gameRulesType) {
  close();
  if (menuController) menuController->showLoading();
  if (!Connection::instance) return;
  // The caller of show() sets opponentType beforehand; an empty or unknown value takes the
  // random-opponent branch.
  if (opponentType == kFriendHost) {
    Connection::instance->hostFriendsGame(gameRulesType);
  } else {
    Connection::instance->tryJoinGame(gameRulesType);
  }
}
