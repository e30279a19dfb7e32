#include "menu/new_game_dialog.h"

#include "app/global_data.h"
#include "menu/menu_controller.h"
#include "net/connection.h"
#include "platform/scenes.h"
#include "platform/services.h"

NewGameDialog::NewGameDialog(platform::Services& services, const platform::Object& panel, MenuController* menu)
    : menuController(menu), services_(services) {
  dialog_.bind(panel);
  oneDeviceContainer = panel.find("oneDeviceContainer");
  oneDeviceWarning = panel.find("oneDeviceWarning");
  withFriendContainer = panel.find("withFriendContainer");
  withFriendChoice = panel.find("withFriendChoice");
  withFriendCode = panel.find("withFriendCode");
  wrongCodeErrorMessage = panel.find("wrongCodeErrorMessage");
  randomOpponentContainer = panel.find("randomOpponentContainer");
  maximumSessionsErrorMessage = panel.find("maximumSessionsErrorMessage");
  noInternetErrorMessage = panel.find("noInternetErrorMessage");
  panel.find("oneDeviceStartButton").addClickListener([this] { newGameOnOneDevice(); });
  panel.find("oneDeviceWarnNewButton").addClickListener([this] { startNewGameOnOneDevice(); });
  panel.find("oneDeviceWarnContinueButton").addClickListener([this] { continueGameOnOneDevice(); });
  panel.find("newGameCloseButton").addClickListener([this] { close(); });
}

void NewGameDialog::show() {
  oneDeviceContainer.setActive(true);
  for (const auto& o : {oneDeviceWarning, noInternetErrorMessage, maximumSessionsErrorMessage, withFriendContainer,
                        withFriendChoice, withFriendCode, wrongCodeErrorMessage, randomOpponentContainer}) {
    o.setActive(false);
  }
  const bool online = Connection::instance && Connection::instance->connected;
  if (!online) {
    noInternetErrorMessage.setActive(true);
  } else if (menuController && menuController->currentSessions < menuController->maxSessions) {
    withFriendContainer.setActive(true);
    randomOpponentContainer.setActive(true);
  } else {
    maximumSessionsErrorMessage.setActive(true);
  }
  dialog_.open();
}

void NewGameDialog::close() { dialog_.shut(); }

void NewGameDialog::newGameOnOneDevice() {
  auto* g = GlobalData::Instance;
  if (!g) return;
  g->LoadLocalProgress();
  if (!g->progress.hasBoard()) {
    startNewGameOnOneDevice();
    return;
  }
  oneDeviceContainer.setActive(false);
  oneDeviceWarning.setActive(true);
}

void NewGameDialog::startNewGameOnOneDevice() {
  if (auto* g = GlobalData::Instance) g->progress = rules::ProgressData{};
  startGameOnOneDevice();
}

void NewGameDialog::continueGameOnOneDevice() {
  if (auto* g = GlobalData::Instance) g->LoadLocalProgress();
  startGameOnOneDevice();
}

void NewGameDialog::startGameOnOneDevice() {
  if (auto* g = GlobalData::Instance) g->gameType = "local";
  services_.scenes->loadScene("game");
}
