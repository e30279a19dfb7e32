#pragma once
// A game screen of an Internet game on the in-memory platform, with the real
// connection over the scripted socket: the record it starts from, what it
// sends and what the server answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/connection_game_link.h"
#include "game_fixture.h"
#include "net/connection.h"
#include "platform/twin/twin_node.h"
#include "rules/progress_data.h"

namespace board::testing {

using Json = nlohmann::ordered_json;
using platform::twin::TwinNode;

inline const std::vector<std::string> kRack1{"C", "A", "T", "S", "E", "R", "O"};
inline const std::vector<std::string> kRack2{"D", "O", "G", "S", "I", "N", "K"};
inline constexpr int kGameId = 42;
inline constexpr int kTurn = 4;

inline std::string str(std::string_view key) { return Language::instance->getString(key); }

class OnlineScreen : public ::testing::Test {
 public:
  // A game of Ann (player 1, this device) and Bob, between turns.
  static rules::ProgressData game(int currentPlayer);

 protected:
  OnlineScreen() {
    f.p.scenes.describeScene("game", [](const platform::Object& root) {
      detail::describeGame(root);
      platform::twin::addChild(root, "timeLineContainer");
      for (const char* name : {"multi_scoreTxt_p1", "multi_scoreTxt_p2"}) platform::twin::addChild(root, name);
      platform::twin::addChild(platform::twin::addChild(root, "opponentMoveNotice"), "opponentMoveNoticeTxt");
    });
    f.p.scenes.registerTemplate("timeLineItem", [](const platform::Object& clone) {
      auto row = TwinNode::of(clone);
      for (const char* name :
           {"Player1DataContainer", "Player2DataContainer", "Player1WaitingContainer", "Player2WaitingContainer"}) {
        row->addChild(name)->setActive(false);
      }
      for (const char* name : {"Player1DateTime", "Player2DateTime", "Player1Text", "Player2Text"}) row->addChild(name);
    });
    // The chat polls every 7 s and its unanswered polls would end in the
    // request wait; the chat tests turn it on and answer them.
    f.p.preferences.setInt("chat", 0);
    net::ConnectionSettings settings;
    settings.endpoint = "wss://game.example/socket.io/";
    connection = std::make_unique<Connection>(f.services, std::move(settings));
    f.online = &link;
    f.frame();
    server().serverConnect();
    f.frame();
  }

  // Opens the game screen on r as an Internet game; what it sends stays logged.
  void startFrom(const rules::ProgressData& r, bool dictChecking = false) {
    f.global().progress = r;
    f.global().gameType = "internet";
    f.loadGame();
    f.gc().dictChecking = dictChecking;
  }
  void start(int currentPlayer, bool dictChecking = false) {
    startFrom(game(currentPlayer), dictChecking);
    // The history the screen asks for, or the request wait would send the
    // player to the menu after 10 s.
    answer({{"action", "getTimeLine"}, {"game_id", kGameId}, {"logs", Json::array()}});
    server().emitted.clear();
  }

  // Lays "AT" across the centre and confirms it (without a word check).
  void applyMove() {
    for (const auto& [letter, cell] : {std::pair{"A", 112}, std::pair{"T", 113}}) {
      int i = 0;
      while (i < 7 && f.rackLetter(i) != letter) ++i;
      ASSERT_LT(i, 7) << letter;
      f.drag(f.rackTilePoint(i), f.cellPoint(cell));
    }
    f.p.loop.advance(3);
    f.click("applyButton");
    f.click("confirmBtnYes");
  }

  platform::twin::ScriptedSocketLog& server() { return *f.p.sockets.last(); }
  void answer(const Json& j) { server().serverEvent("response", j.dump()); }
  std::vector<Json> sent(std::string_view action) {
    std::vector<Json> forms;
    for (const auto& e : server().emitted) {
      auto form = Json::parse(Json::parse(e.json).get<std::string>());
      if (form.value("action", "") == action) forms.push_back(std::move(form));
    }
    return forms;
  }
  std::string panelText() { return f.textOf("notYourTurnText"); }
  std::string loadingText() { return str("loading") + "..."; }

  GameFixture f;
  std::unique_ptr<Connection> connection;
  ConnectionGameLink link;
};

inline rules::ProgressData OnlineScreen::game(int currentPlayer) {
  auto r = GameFixture::record("en", {kRack1, kRack2}, {}, currentPlayer);
  r.game_id = kGameId;
  r.youArePlayer = 1;
  r.currentTurn = kTurn;
  r.timeout = 3600;
  r.noOpponent = 0;
  r.names.emplace();
  r.names->set(0, "Ann");
  r.names->set(1, "Bob");
  return r;
}

}  // namespace board::testing
