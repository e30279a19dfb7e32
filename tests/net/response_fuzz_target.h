#pragma once
// One fuzz input: the payload of a "response" event, handed to a connected
// connection whose every receiver is present. Used by the seeded gtest
// driver and by the libFuzzer entry (response_fuzzer.cpp).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "locale/language.h"
#include "net/connection.h"
#include "net/online_game_sync.h"
#include "platform/twin/twin_platform.h"
#include "state/global_data.h"

namespace net_fuzz {

#define NET_FUZZ_REQUIRE(cond)                                                         \
  do {                                                                                 \
    if (!(cond)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)

// Receivers that only count, so every dispatch row runs to its end.
struct CountingMenu : net::MenuResponses {
  void infoLoaded(const net::Json&) override { ++calls; }
  void gameDataLoaded() override { ++calls; }
  void wrongCodeError() override { ++calls; }
  void reloadMenuInOneSecond() override { ++calls; }
  void readAllHistoryItemsComplete() override { ++calls; }
  void dataReceived(const net::Json&) override { ++calls; }
  void setTimeFromLastMenuUpdate(double) override { ++calls; }
  int calls = 0;
};

struct CountingGame : net::GameScreenResponses {
  net::OnlineGameState& onlineGame() override { return state; }
  void chatMessagesLoaded(const net::Json&) override { ++calls; }
  void gotTimeLine(const net::Json&) override { ++calls; }
  void wordsChecked(const net::Json&) override { ++calls; }
  void turnChecked(int turn, bool seatTaken) override {
    net::turnChecked(state, turn, seatTaken, *Connection::instance);
  }
  void saveRefused(const std::string&, const std::string&) override { ++calls; }
  void gotWordsWithMeanings(const net::Json&) override { ++calls; }
  net::OnlineGameState state;
  int calls = 0;
};

struct CountingDictionary : net::DictionaryResponses {
  void proposalSentSuccess() override { ++calls; }
  int calls = 0;
};

// The connected world every input is fed to; built once, as libFuzzer reuses a process.
class World {
 public:
  World() {
    global = std::make_unique<GlobalData>(services);
    Language::Settings ls;
    ls.currentLanguage = [] { return std::string("en"); };
    language = std::make_unique<Language>(std::move(ls));
    global->Start();
    p.log.setEnabled(false);  // a recorded line per answer would only fill memory
    net::ConnectionSettings settings;
    settings.endpoint = "wss://fuzz.example/socket.io/";
    connection = std::make_unique<Connection>(services, settings);
    p.scenes.find("Canvas").setComponent<net::MenuResponses>(menu);
    p.loop.runFrame(1.0 / 30);
    p.sockets.last()->serverConnect();
    p.loop.runFrame(1.0 / 30);
  }

  platform::twin::TwinPlatform p;
  platform::Services services = p.services();
  platform::ServicesScope scope{services};
  std::unique_ptr<GlobalData> global;
  std::unique_ptr<Language> language;
  std::unique_ptr<Connection> connection;
  std::shared_ptr<CountingMenu> menu = std::make_shared<CountingMenu>();
  CountingGame game;
  CountingDictionary dictionary;
  net::ReceiverRegistration<net::GameScreenResponses> gameRegistration{&game};
  net::ReceiverRegistration<net::DictionaryResponses> dictionaryRegistration{&dictionary};
};

// libFuzzer keeps it for the whole process; the gtest driver resets it at
// its end, since its singletons would stand in the way of later tests.
inline std::unique_ptr<World>& worldSlot() {
  static std::unique_ptr<World> w;
  return w;
}

inline World& world() {
  auto& w = worldSlot();
  if (!w) w = std::make_unique<World>();
  return *w;
}

inline int fuzzOneResponse(const std::uint8_t* data, std::size_t size) {
  World& w = world();
  const std::string payload(reinterpret_cast<const char*>(data), size);
  // Keep a word check under way, so answers to it reach the matching rule.
  w.connection->wordsToCheck = "кіт";
  w.connection->socketRequestInProgress = true;
  auto& socket = *w.p.sockets.last();
  const std::size_t sentBefore = socket.emitted.size();
  socket.serverEvent("response", payload);
  // Any answer ends the wait, unless handling it sent a new request.
  NET_FUZZ_REQUIRE(socket.emitted.size() > sentBefore || !w.connection->socketRequestInProgress);
  NET_FUZZ_REQUIRE(w.connection->socketRequestTime == 0);
  socket.emitted.clear();
  // The same text as an answer to each kind of request.
  for (const char* action : {"joinOrLoadGame", "saveGame", "checkWords"})
    w.connection->processResponse(action, payload);
  const auto& progress = w.global->progress;
  NET_FUZZ_REQUIRE(!progress.hasBoard() || progress.boardData->size() == 225);
  NET_FUZZ_REQUIRE(!progress.tilesOnHands || progress.tilesOnHands->size() == 2);
  // Timers and scene loads the answers scheduled run without harm.
  w.p.loop.runFrame(1.1);
  w.p.loop.runFrame(1.0 / 30);
  if (!w.connection->connected) {
    w.p.sockets.last()->serverConnect();
    w.p.loop.runFrame(1.0 / 30);
  }
  return 0;
}

}  // namespace net_fuzz
