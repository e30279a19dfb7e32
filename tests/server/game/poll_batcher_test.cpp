// Turn polls gathered into one query: every poll gets exactly its own game's
// answer, whichever batch it rode in, while another connection saves turns.
#include "game/poll_batcher.h"

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "storage_fixture.h"

namespace storage_test {
namespace {

using server::game::PollBatcher;

template <typename B>
class PollBatcherTest : public StorageTest<B> {};
TYPED_TEST_SUITE(PollBatcherTest, Backends, BackendNames);

// runningGame() leaves turn 1 made with seat 2 to move; the seats alternate.
int playerToMove(int turn) { return turn % 2 == 1 ? 2 : 1; }

TYPED_TEST(PollBatcherTest, ConcurrentPollsSeeTheirOwnGameWhileTurnsAreSaved) {
  constexpr int kGames = 6, kThreads = 8, kPollsPerThread = 150, kTurns = 12;
  std::vector<Game> games;
  for (int g = 0; g < kGames; ++g) games.push_back(this->runningGame(std::to_string(g)));
  const Id unknown = games.back().id + 1000;
  // Per game: the last turn known committed, and the highest being saved.
  std::vector<std::atomic<int>> committed(kGames), saving(kGames);
  for (int g = 0; g < kGames; ++g) committed[g] = saving[g] = 1;

  PollBatcher batcher(4);  // small, so that full batches leave polls queued
  std::atomic<int> batched{0};
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    std::vector<Game> current = games;
    for (int turn = 2; turn <= kTurns; ++turn) {
      for (int g = 0; g < kGames; ++g) {
        saving[g] = turn;
        const auto out = this->store->applyTurn(this->nextSave(current[g], "t" + std::to_string(turn)), answerOf);
        EXPECT_EQ(out.status, SaveStatus::applied);
        current[g] = out.game;
        committed[g] = turn;
      }
    }
    writing = false;
  });
  std::vector<std::thread> pollers;
  for (int t = 0; t < kThreads; ++t) {
    pollers.emplace_back([&, t] {
      auto conn = this->open();  // each worker's own connection
      // A database round trip's worth of wait, so that polls overlap even
      // where the query itself is quicker than a thread switch (SQLite).
      const PollBatcher::Lookup lookup = [&](const std::vector<Id>& ids) {
        if (ids.size() > 1) ++batched;
        auto states = conn->turnStates(ids);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        return states;
      };
      std::mt19937 pick{unsigned(t)};
      for (int i = 0; i < kPollsPerThread; ++i) {
        const int g = int(pick() % (kGames + 1));
        if (g == kGames) {
          EXPECT_FALSE(batcher.turnState(unknown, lookup).has_value());
          continue;
        }
        const int low = committed[g];
        const auto state = batcher.turnState(games[g].id, lookup);
        const int high = saving[g];
        ASSERT_TRUE(state.has_value()) << games[g].id;
        EXPECT_EQ(state->player1, games[g].player1);
        EXPECT_EQ(state->player2, games[g].player2);
        EXPECT_GE(state->currentTurn, low) << "a poll missed a committed turn";
        EXPECT_LE(state->currentTurn, high) << "a poll saw another game's turn";
        EXPECT_EQ(state->currentPlayer, playerToMove(state->currentTurn));
      }
    });
  }
  for (auto& p : pollers) p.join();
  writer.join();
  EXPECT_GT(batched.load(), 0) << "no polls were ever gathered: the batched path went untested";
}

// Holds the first query until the others have queued behind it, so that the
// second query is one batch of all of them.
struct GatedLookup {
  PollBatcher& batcher;
  Storage& store;
  std::size_t expectQueued;
  std::atomic<int> calls{0};
  std::vector<std::size_t> sizes;  // written by whichever thread leads; batches do not overlap

  std::vector<std::pair<Id, TurnState>> operator()(const std::vector<Id>& ids) {
    if (calls++ == 0) {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (batcher.waiting() < expectQueued && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sizes.push_back(ids.size());
    return store.turnStates(ids);
  }
};

TYPED_TEST(PollBatcherTest, PollsArrivingDuringAQueryGoTogetherAndEachGetsItsOwnAnswer) {
  const Game a = this->runningGame("a");
  const Game b = this->runningGame("b");
  ASSERT_EQ(this->store->applyTurn(this->nextSave(b, "b2"), answerOf).status, SaveStatus::applied);
  const Id unknown = b.id + 1000;
  // The first poll leads alone; the rest (known, unknown and repeated ids) queue.
  const std::vector<Id> polls = {a.id, b.id, unknown, a.id, unknown + 1, b.id};
  PollBatcher batcher;
  GatedLookup gate{batcher, *this->store, polls.size() - 1, {0}, {}};
  const PollBatcher::Lookup lookup = [&](const std::vector<Id>& ids) { return gate(ids); };
  std::vector<std::optional<TurnState>> answers(polls.size());
  std::vector<std::thread> threads;
  threads.emplace_back([&] { answers[0] = batcher.turnState(polls[0], lookup); });
  while (gate.calls == 0) std::this_thread::yield();
  for (std::size_t i = 1; i < polls.size(); ++i)
    threads.emplace_back([&, i] { answers[i] = batcher.turnState(polls[i], lookup); });
  for (auto& t : threads) t.join();

  ASSERT_EQ(gate.sizes.size(), 2u);
  EXPECT_EQ(gate.sizes[0], 1u);
  EXPECT_EQ(gate.sizes[1], 4u) << "the queued polls ask for each distinct game once";
  for (std::size_t i = 0; i < polls.size(); ++i) {
    SCOPED_TRACE(i);
    if (polls[i] != a.id && polls[i] != b.id) {
      EXPECT_FALSE(answers[i].has_value());
      continue;
    }
    const Game& g = polls[i] == a.id ? a : b;
    ASSERT_TRUE(answers[i].has_value());
    EXPECT_EQ(answers[i]->player1, g.player1);
    EXPECT_EQ(answers[i]->player2, g.player2);
    EXPECT_EQ(answers[i]->currentTurn, polls[i] == a.id ? 1 : 2);
  }
}

TYPED_TEST(PollBatcherTest, AFailedQueryFailsEveryPollOfItsBatchAndNotTheNext) {
  const Game a = this->runningGame("a");
  PollBatcher batcher;
  std::atomic<int> calls{0};
  const PollBatcher::Lookup failing = [&](const std::vector<Id>& ids) -> std::vector<std::pair<Id, TurnState>> {
    if (calls++ == 0) {
      while (batcher.waiting() < 3) std::this_thread::yield();
      throw std::runtime_error("connection lost");
    }
    if (calls == 2) throw std::runtime_error("connection lost");  // the queued batch
    return this->store->turnStates(ids);
  };
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      try {
        batcher.turnState(a.id, failing);
      } catch (const std::runtime_error&) {
        ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 4);
  EXPECT_EQ(calls, 2) << "the three queued polls share one query";
  const auto after = batcher.turnState(a.id, failing);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->currentTurn, 1);
}

}  // namespace
}  // namespace storage_test
