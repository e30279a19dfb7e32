#pragma once
// The menu on the in-memory platform: application state, localisation table,
// the real connection over the scripted socket (the test plays the server),
// the menu controller and its online side. The scene holds what the menu
// finds by name, with the children its dialogs and entries look for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/global_data.h"
#include "app/language.h"
#include "menu/menu_controller.h"
#include "menu/menu_online.h"
#include "net/connection.h"
#include "platform/twin/twin_node.h"
#include "platform/twin/twin_platform.h"

namespace menu_test {

using Json = nlohmann::ordered_json;
inline constexpr double kFrame = 1.0 / 30;

class MenuFixture : public ::testing::Test {
 protected:
  MenuFixture() {
    setenv("TZ", "UTC", 1);
    tzset();
    describeScene();
    global = std::make_unique<GlobalData>(services);
    Language::Settings ls;
    ls.currentLanguage = [] { return GlobalData::Instance ? GlobalData::Instance->language : std::string("en"); };
    language = std::make_unique<Language>(std::move(ls));
    global->Start();
    global->language = "en";
    net::ConnectionSettings settings;
    settings.endpoint = "wss://game.example/socket.io/";
    settings.clientId = "client";
    settings.clientSecret = "secret";
    connection = std::make_unique<Connection>(services, std::move(settings));
  }
  ~MenuFixture() override {
    online.reset();
    menu.reset();
    unsetenv("TZ");
    tzset();
  }

  // The connection comes up first, as the launch screen waits for it.
  void connect() {
    frame();
    p.sockets.last()->serverConnect();
    frame();
    ASSERT_TRUE(connection->connected);
  }
  void startMenu() {
    menu = std::make_unique<MenuController>(services);
    online = std::make_unique<MenuOnline>(services, *menu);
    menu->Start();
    online->Start();
  }
  void startOnline() {
    connect();
    startMenu();
  }
  void frame() { p.loop.runFrame(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  std::vector<Json> sent() {
    std::vector<Json> forms;
    if (!p.sockets.last()) return forms;
    for (const auto& e : p.sockets.last()->emitted) {
      forms.push_back(Json::parse(Json::parse(e.json).get<std::string>()));
    }
    return forms;
  }
  std::vector<std::string> sentActions() {
    std::vector<std::string> actions;
    for (const auto& f : sent()) actions.push_back(f.value("action", ""));
    return actions;
  }
  int countSent(const std::string& action) {
    int n = 0;
    for (const auto& a : sentActions()) n += a == action;
    return n;
  }
  Json lastSent() {
    auto forms = sent();
    return forms.empty() ? Json() : forms.back();
  }
  void answer(const Json& json) { p.sockets.last()->serverEvent("response", json.dump()); }

  platform::Object find(const std::string& name) { return p.scenes.find(name); }

  platform::twin::TwinPlatform p;
  platform::Services services = p.services();
  platform::ServicesScope scope{services};
  std::unique_ptr<GlobalData> global;
  std::unique_ptr<Language> language;
  std::unique_ptr<Connection> connection;
  std::unique_ptr<MenuController> menu;
  std::unique_ptr<MenuOnline> online;

 private:
  static void addAll(const platform::Object& parent, std::initializer_list<const char*> names) {
    for (const char* name : names) platform::twin::addChild(parent, name);
  }
  platform::Object panel(const char* name, std::initializer_list<const char*> children) {
    auto object = platform::twin::addChild(p.scenes.root(), name);
    addAll(object, {"widget", "curtain"});
    addAll(object, children);
    return object;
  }
  static void avatar(const platform::Object& parent, const char* name) {
    addAll(platform::twin::addChild(parent, name), {"avatarPicture", "level", "levelContainer"});
  }
  static void flagButton(const platform::Object& button) { addAll(button, {"flag", "counterObj", "counterText"}); }

  void describeScene() {
    const auto root = p.scenes.root();
    avatar(root, "mainAvatar");
    addAll(platform::twin::addChild(root, "sessionsContainer"), {"sessionText"});
    flagButton(platform::twin::addChild(root, "ActiveLanguageButton"));
    p.scenes.registerTemplate("languageButton", flagButton);
    panel("historyDialog", {"scrollList", "noItemsInHistoryText", "scrollContainer", "historyCounter",
                            "historyDialogCloseButton",
                            "historyCounterText"});
    panel("nameDialog", {"nameInput", "placeholderText", "nameDialogButton"});
    panel("newLevelDialog", {"title", "description", "buttonLabel", "newLevelDialogButton"});
    panel("newGameSettingsDialog", {"fewWordsButton", "oneLineButton", "newGameSettingsCloseButton"});
    panel("newGameDialog",
          {"oneDeviceContainer", "oneDeviceWarning", "withFriendContainer", "withFriendChoice", "withFriendCode",
           "wrongCodeErrorMessage", "randomOpponentContainer", "maximumSessionsErrorMessage",
           "noInternetErrorMessage", "oneDeviceStartButton", "oneDeviceWarnNewButton", "oneDeviceWarnContinueButton",
           "newGameCloseButton", "withFriendStartButton", "friendCreateButton", "friendJoinButton", "codeJoinButton",
           "codeCancelButton", "randomOpponentStartButton", "withFriendCodeInput"});
    p.scenes.registerTemplate("GameInList", [](const platform::Object& entry) {
      addAll(entry, {"gamesListLocalDescr", "gamesListLocalScore", "lastTurnLabelSide1", "lastTurnLabelSide2",
                     "gamesListYourTurn", "gamesListHisTurn", "continueBtnTxt", "localPlayer1Label",
                     "localPlayer2Label", "localPlayer3Label", "localPlayer4Label", "Player1Score", "Player2Score",
                     "Player3Score", "Player4Score", "Player1Nick", "Player2Nick", "Player1ScoreInternet",
                     "Player2ScoreInternet", "Player1LastTurnText", "Player2LastTurnText", "yourTurnCounter",
                     "hisTurnCounter", "unknownOpponentText", "continueBtn"});
      // Everything the menu shows or hides starts hidden.
      for (const char* name : {"IconOneDevice", "IconHosted", "IconInternet", "Side1Local", "Side2Local",
                               "Side1Internet", "Side2Internet", "Player1LastTurnTextContainer",
                               "Player2LastTurnTextContainer", "yourTurn", "hisTurn", "unknownOpponentContainer",
                               "knownOpponentContainer"}) {
        platform::twin::addChild(entry, name).setActive(false);
      }
      // Each seat's avatar lies inside its side, as on the screen.
      avatar(entry.find("Side1Internet"), "Player1Avatar");
      avatar(entry.find("Side2Internet"), "Player2Avatar");
    });
    p.scenes.registerTemplate("GamesHistoryItem", [](const platform::Object& entry) {
      addAll(entry, {"dateText", "statusText", "contentText", "buttonText", "nickName", "viewButton"});
      avatar(entry, "avatar");
    });
  }
};

}  // namespace menu_test
