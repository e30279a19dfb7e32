/*
 * Drives a connection by hand: a test runs frames, lets the scripted server open, close or answer,
 * and reads back the forms the connection emitted. Calls go from the connection to the last
 * socket's log, and answers return as "response" events. Time moves only when a test runs the
 * loop, so state that changes in a frame needs one before it is checked.
 */
#pragma once
// A connection on the in-memory platform with the scripted socket playing the
// server, the application state and the localisation table around it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "locale/language.h"
#include "net/connection.h"
#include "platform/twin/twin_platform.h"
#include "state/global_data.h"

namespace net_test {

using Json = nlohmann::ordered_json;

inline constexpr double kFrame = 1.0 / 30;

inline net::ConnectionSettings testSettings() {
  net::ConnectionSettings s;
  s.endpoint = "wss://game.example/socket.io/";
  s.clientId = "client";
  s.clientSecret = "s3cret";
  return s;
}

class ConnectionFixture : public ::testing::Test {
 protected:
  ConnectionFixture() { build(); }

  void build(net::ConnectionSettings settings = testSettings()) {
    // The connection goes before the language and state it was built with. The platform stays, so
    // preferences written before build() reach the new connection.
    connection.reset();
    language.reset();
    global.reset();
    global = std::make_unique<GlobalData>(services);
    Language::Settings ls;
    // Looked up at each call, so a later change of the language is followed.
    ls.currentLanguage = [] { return GlobalData::Instance ? GlobalData::Instance->language : std::string("en"); };
    language = std::make_unique<Language>(std::move(ls));
    global->Start();
    connection = std::make_unique<Connection>(services, std::move(settings));
  }

  platform::twin::ScriptedSocketLog& server() { return *p.sockets.last(); }
  void frame() { p.loop.runFrame(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Socket opened by the server and the verdict taken in the next frame.
  void connect() {
    frame();
    server().serverConnect();
    frame();
    ASSERT_TRUE(connection->connected);
  }
  bool overlayShown() { return global->noInternetCanvas.activeSelf(); }

  // The forms emitted so far, decoded from their string argument.
  std::vector<Json> sent() {
    std::vector<Json> forms;
    for (const auto& e : server().emitted) {
      EXPECT_EQ(e.event, "message");
      const auto text = Json::parse(e.json);
      EXPECT_TRUE(text.is_string()) << e.json;
      // Parsed twice: the argument is a JSON string whose text is itself the form.
      forms.push_back(Json::parse(text.get<std::string>()));
    }
    return forms;
  }
  std::vector<std::string> sentActions() {
    std::vector<std::string> actions;
    for (const auto& f : sent()) actions.push_back(f.value("action", ""));
    return actions;
  }
  Json lastSent() {
    auto forms = sent();
    return forms.empty() ? Json() : forms.back();
  }
  void answer(const std::string& json) { server().serverEvent("response", json); }

  // Members are destroyed in reverse order, so the platform must stay declared first to outlive
  // the connection.
  platform::twin::TwinPlatform p;
  platform::Services services = p.services();
  platform::ServicesScope scope{services};
  std::unique_ptr<GlobalData> global;
  std::unique_ptr<Language> language;
  std::unique_ptr<Connection> connection;
};

}  // namespace net_test
