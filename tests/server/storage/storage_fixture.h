#pragma once
// The fixture every storage test runs under, once per back end: a fresh
// database, a manual clock and helpers that build saves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "storage/storage.h"
#include "test_database.h"

namespace storage_test {

using namespace server::storage;

struct OnSqlite {
  static constexpr Backend backend = Backend::Sqlite;
};
struct OnPostgres {
  static constexpr Backend backend = Backend::Postgresql;
};

struct BackendNames {
  template <typename T>
  static std::string GetName(int) {
    return T::backend == Backend::Sqlite ? "Sqlite" : "Postgres";
  }
};

using Backends = ::testing::Types<OnSqlite, OnPostgres>;

// 2026-03-04 10:00:00 UTC, a Wednesday.
inline constexpr UnixTime kStart = 1772618400;
inline constexpr int kDay = 86400;

// Answers as a handler would build them: they name the game and its turn.
inline std::string answerOf(const Game& g) {
  return "{\"game_id\":" + std::to_string(g.id) + ",\"currentTurn\":" + std::to_string(g.currentTurn) + "}";
}

template <typename B>
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = TestDatabase::create(B::backend);
    clock = std::make_shared<ManualClock>(kStart);
    store = open();
  }
  void TearDown() override { store.reset(); }

  std::unique_ptr<Storage> open() {
    Options o;
    o.backend = db->backend();
    o.target = db->target();
    o.clock = clock;
    return openStorage(o);
  }

  Id newPlayer(const std::string& device) { return store->players().createPlayer(device, "name " + device, 3).id; }

  static NewGame firstSave(Id host, const std::string& key = "first") {
    NewGame g;
    g.host = host;
    g.language = "en";
    g.rulesType = "fewWords";
    g.words = "CAT";
    g.points = 10;
    g.record = "{\"turn\":1}";
    g.currentPlayer = 2;
    g.score1 = 10;
    g.deadline = kStart + kDay;
    g.timeTaken = 30;
    g.contentKey = key;
    return g;
  }

  // The save of the next turn by whoever is to move.
  static TurnSave nextSave(const Game& g, const std::string& key) {
    TurnSave s;
    s.gameId = g.id;
    s.turn = g.currentTurn + 1;
    s.seat = g.currentPlayer;
    s.player = g.playerAt(g.currentPlayer);
    s.words = "DOG";
    s.points = 7;
    s.record = "{\"turn\":" + std::to_string(s.turn) + "}";
    s.currentPlayer = g.currentPlayer == 1 ? 2 : 1;
    s.score1 = g.score1 + (s.seat == 1 ? 7 : 0);
    s.score2 = g.score2 + (s.seat == 2 ? 7 : 0);
    s.deadline = kStart + kDay;
    s.timeTaken = 60;
    s.contentKey = key;
    return s;
  }

  // A running random-opponent game between two new players; the host has
  // made turn 1, so seat 2 is to move.
  Game runningGame(const std::string& tag = "") {
    const Id host = newPlayer("host" + tag);
    const Id guest = newPlayer("guest" + tag);
    EXPECT_EQ(store->games().createGame(firstSave(host), answerOf).status, SaveStatus::Applied);
    const JoinOutcome joined = store->games().joinRandomGame(guest, "en", "fewWords", kStart + kDay, 0);
    EXPECT_EQ(joined.status, JoinStatus::Joined);
    return joined.game;
  }

  std::unique_ptr<TestDatabase> db;
  std::shared_ptr<ManualClock> clock;
  std::unique_ptr<Storage> store;
};

}  // namespace storage_test
