/*
 * Drives the real menu and connection by hand, with no real time or network. The constructor
 * builds the application state, the language table and the connection, but leaves the menu out, so
 * that a test can set preferences or state before startMenu. Time passes only through the
 * platform's loop, one frame or a stretch at a time. What the menu sends is read back from the
 * last socket by sent and its helpers, and answer passes a reply in through the same socket.
 */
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

#include "locale/language.h"
#include "menu/menu_controller.h"
#include "menu/menu_online.h"
#include "menu_scene.h"
#include "net/connection.h"
#include "platform/twin/twin_node.h"
#include "platform/twin/twin_platform.h"
#include "state/global_data.h"

namespace menu_test {

using Json = nlohmann::ordered_json;
inline constexpr double kFrame = 1.0 / 30;

class MenuFixture : public ::testing::Test {
 protected:
  MenuFixture() {
    // Dates in the lists are shown in local time; a fixed zone makes their expected text the same
    // on every machine. tzset makes the C library read the variable again.
    setenv("TZ", "UTC", 1);
    tzset();
    describeScene();
    global = std::make_unique<GlobalData>(services);
    Language::Settings ls;
    // Looked up at each call, so a test that changes the language of the application state changes
    // the texts without building the table again.
    ls.currentLanguage = [] { return GlobalData::Instance ? GlobalData::Instance->language : std::string("en"); };
    language = std::make_unique<Language>(std::move(ls));
    global->Start();
    // Set after Start, so that nothing Start does can replace it.
    global->language = "en";
    net::ConnectionSettings settings;
    settings.endpoint = "wss://game.example/socket.io/";
    settings.clientId = "client";
    settings.clientSecret = "secret";
    connection = std::make_unique<Connection>(services, std::move(settings));
  }
  // The online side goes first because it was built on a reference to the menu. Tests that build
  // the menu again reset the two in the same order.
  ~MenuFixture() override {
    online.reset();
    menu.reset();
    unsetenv("TZ");
    tzset();
  }

  // The connection comes up first, as the launch screen waits for it.
  void connect() {
    // The first frame lets the connection open its socket, without which last() has nothing to
    // return; the second lets it take in the server's side. A failed assertion here leaves only
    // this helper, and the calling test goes on.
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

  // Each message is JSON text wrapped in a JSON string, hence the two parses: the outer gives the
  // string, the inner the form. Only the last socket is read, so the counts start again if a new
  // one is opened.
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
  // Gives a null value when nothing was sent; calling value() on that throws, which fails the
  // test.
  Json lastSent() {
    auto forms = sent();
    return forms.empty() ? Json() : forms.back();
  }
  // Needs a socket, so at least one frame must have run before.
  void answer(const Json& json) { p.sockets.last()->serverEvent("response", json.dump()); }

  platform::Object find(const std::string& name) { return p.scenes.find(name); }

  // The order of the members matters: each is built from those above it and destroyed before them,
  // so the platform outlives all that uses it.
  platform::twin::TwinPlatform p;
  platform::Services services = p.services();
  platform::ServicesScope scope{services};
  std::unique_ptr<GlobalData> global;
  std::unique_ptr<Language> language;
  std::unique_ptr<Connection> connection;
  std::unique_ptr<MenuController> menu;
  std::unique_ptr<MenuOnline> online;

 private:
  void describeScene() {
    scene::describeMenu(p.scenes.root());
    scene::registerMenuTemplates(p.scenes);
  }
};

}  // namespace menu_test
