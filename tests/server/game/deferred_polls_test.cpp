// Turn polls that wait in a queue instead of on a thread: each gets exactly
// its own game's answer while turns are saved, a failed query fails its
// whole batch and not the next, nothing queued is ever left unanswered, and
// the game service takes only the polls it can answer that way.
#include "game/deferred_polls.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "game/game_service.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

using server::game::DeferredPolls;
using verdano::transport::Json;

// Tests the queue with query functions of its own: a DeferredPolls gets a function from game ids
// to turn states, which its drain thread calls with a batch, and each poll brings an answer that
// receives a state, an error or neither. Answers come from another thread, so the tests count them
// in Answered and wait there before they look at results. Gate holds a query so that later polls
// queue behind it. The tests run for each storage backend. The last one goes through the game
// service and compares a deferred answer with the one from handle.
template <typename B>
class DeferredPollsTest : public StorageTest<B> {};
TYPED_TEST_SUITE(DeferredPollsTest, Backends, BackendNames);

// A running game starts at turn 1 with player 2 to move, so turn 2 gives player 1 and turn 3
// player 2 again.
int playerToMove(int turn) { return turn % 2 == 1 ? 2 : 1; }

// Counts answers and waits (bounded) until all expected have come.
struct Answered {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  void one() {
    std::lock_guard lock(mutex);
    ++count;
    changed.notify_all();
  }
  // Returns false after 20 seconds, so a lost answer fails the test and does not hang it. Answers
  // that came before the call count too.
  bool waitFor(int n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), [&] { return count >= n; });
  }
};

// Holds the first query until released, so that what is added meanwhile
// queues behind it.
struct Gate {
  // Both flags stay set once true, so later queries pass straight through. pass waits without a
  // time limit: release has to be called before the DeferredPolls is destroyed, because its
  // destructor waits for the running query.
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false, open = false;
  void pass() {
    std::unique_lock lock(mutex);
    entered = true;
    changed.notify_all();
    changed.wait(lock, [&] { return open; });
  }
  void awaitEntered() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return entered; });
  }
  void release() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

TYPED_TEST(DeferredPollsTest, PollsFromManyThreadsSeeTheirOwnGameWhileTurnsAreSaved) {
  constexpr int kGames = 6, kThreads = 6, kPollsPerThread = 200, kTurns = 12;
  std::vector<Game> games;
  for (int g = 0; g < kGames; ++g) games.push_back(this->runningGame(std::to_string(g)));
  const Id unknown = games.back().id + 1000;
  // saving is raised before a save and committed after it. A poll's turn must lie between
  // committed as read before asking and saving as read in the answer: while turn 5 is being saved
  // they are 4 and 5, and either turn is right.
  std::vector<std::atomic<int>> committed(kGames), saving(kGames);
  for (int g = 0; g < kGames; ++g) committed[g] = saving[g] = 1;

  // Kept apart from store, which the writer uses at the same time from another thread.
  auto conn = this->open();  // the drain thread's connection
  std::atomic<int> batched{0};
  DeferredPolls polls(
      [&](const std::vector<Id>& ids) {
        if (ids.size() > 1) ++batched;
        auto states = conn->games().turnStates(ids);
        std::this_thread::sleep_for(std::chrono::microseconds(300));  // a round trip's worth
        return states;
      },
      4);  // small, so that full batches leave polls queued
  std::thread writer([&] {
    // Each save builds on the game returned by the last one, so the writer works on copies; games
    // stays unchanged and the pollers can read it without a lock.
    std::vector<Game> current = games;
    for (int turn = 2; turn <= kTurns; ++turn) {
      for (int g = 0; g < kGames; ++g) {
        saving[g] = turn;
        const auto out = this->store->games().applyTurn(this->nextSave(current[g], "t" + std::to_string(turn)), answerOf);
        EXPECT_EQ(out.status, SaveStatus::Applied);
        current[g] = out.game;
        committed[g] = turn;
      }
    }
  });
  Answered answered;
  std::vector<std::thread> pollers;
  for (int t = 0; t < kThreads; ++t) {
    pollers.emplace_back([&, t] {
      // Seeded with the thread's number, so the picks repeat from run to run. The extra value
      // kGames stands for a game that does not exist, about one poll in seven.
      std::mt19937 pick{unsigned(t)};
      for (int i = 0; i < kPollsPerThread; ++i) {
        const int g = int(pick() % (kGames + 1));
        if (g == kGames) {
          // An unknown game is no failure: the answer has neither a state nor an error.
          polls.add(unknown, [&](std::optional<TurnState> state, std::exception_ptr error) {
            EXPECT_FALSE(error);
            EXPECT_FALSE(state.has_value());
            answered.one();
          });
          continue;
        }
        // Has to be read before add. Read later, it could include a turn saved after the query,
        // and a right answer would look stale.
        const int low = committed[g];
        // g and low are copied because the answer can run after this pass of the loop has ended.
        polls.add(games[g].id, [&, g, low](std::optional<TurnState> state, std::exception_ptr error) {
          const int high = saving[g];
          EXPECT_FALSE(error);
          EXPECT_TRUE(state.has_value()) << games[g].id;
          if (state) {
            EXPECT_EQ(state->player1, games[g].player1);
            EXPECT_EQ(state->player2, games[g].player2);
            EXPECT_GE(state->currentTurn, low) << "a poll missed a turn committed before it was asked";
            EXPECT_LE(state->currentTurn, high) << "a poll saw another game's turn";
            EXPECT_EQ(state->currentPlayer, playerToMove(state->currentTurn));
          }
          answered.one();
        });
        if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  // The joins only show that 6 * 200 = 1200 polls were handed in; their answers may still be on
  // the way.
  for (auto& p : pollers) p.join();
  writer.join();
  ASSERT_TRUE(answered.waitFor(kThreads * kPollsPerThread)) << "polls left unanswered: " << answered.count;
  EXPECT_GT(batched.load(), 0) << "no polls were ever gathered: the batched path went untested";
}

TYPED_TEST(DeferredPollsTest, AFailedQueryFailsEveryPollOfItsBatchAndNotTheNext) {
  const Game a = this->runningGame("a");
  Gate gate;
  std::atomic<int> calls{0};
  std::vector<std::size_t> sizes;  // only the drain thread writes
  // The first call waits at the gate and then fails, the second fails at once, and the third asks
  // the store.
  DeferredPolls polls([&](const std::vector<Id>& ids) -> std::vector<std::pair<Id, TurnState>> {
    sizes.push_back(ids.size());
    const int call = ++calls;
    if (call == 1) gate.pass();
    if (call <= 2) throw StorageError("connection lost");
    return this->store->games().turnStates(ids);
  });
  Answered answered;
  std::atomic<int> failures{0};
  auto expectFailure = [&](std::optional<TurnState> state, std::exception_ptr error) {
    EXPECT_FALSE(state.has_value());
    if (error) ++failures;
    answered.one();
  };
  polls.add(a.id, expectFailure);
  // Without this wait the polls below could join the first batch, and the sizes checked later
  // would differ.
  gate.awaitEntered();
  // Four polls for three different ids: the query has to merge the repeated a.id, and both of its
  // polls still need an answer.
  const std::vector<Id> queued = {a.id, a.id + 1000, a.id, a.id + 1};
  for (const Id id : queued) polls.add(id, expectFailure);
  gate.release();
  ASSERT_TRUE(answered.waitFor(1 + int(queued.size())));
  EXPECT_EQ(failures, 1 + int(queued.size()));
  ASSERT_EQ(sizes.size(), 2u) << "the queued polls share one query";
  EXPECT_EQ(sizes[1], 3u) << "each distinct game is asked for once";

  std::optional<TurnState> after;
  polls.add(a.id, [&](std::optional<TurnState> state, std::exception_ptr error) {
    EXPECT_FALSE(error);
    // Set before one() takes the mutex, so the test thread sees the value once waitFor returns.
    after = state;
    answered.one();
  });
  ASSERT_TRUE(answered.waitFor(2 + int(queued.size())));
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->currentTurn, 1);
}

TYPED_TEST(DeferredPollsTest, PollsStillQueuedWhenItStopsAreAnsweredWithAnError) {
  const Game a = this->runningGame("a");
  Gate gate;
  Answered answered;
  std::atomic<int> failures{0}, found{0};
  // Held by pointer so that the test can destroy it while a query is running.
  auto polls = std::make_unique<DeferredPolls>([&](const std::vector<Id>& ids) {
    gate.pass();
    return this->store->games().turnStates(ids);
  });
  auto count = [&](std::optional<TurnState> state, std::exception_ptr error) {
    if (error) ++failures;
    if (state) ++found;
    answered.one();
  };
  polls->add(a.id, count);
  gate.awaitEntered();
  for (int i = 0; i < 3; ++i) polls->add(a.id, count);
  // On the test's own thread reset would block on the query at the gate, and release below would
  // never be reached.
  std::thread stopper([&] { polls.reset(); });  // waits for the batch under way
  // Lets the stop begin first. If the gate opened earlier, the three queued polls could still be
  // answered with a state.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  gate.release();
  stopper.join();
  // No waitFor is needed, as reset returns once the polls are answered: 1 from the running batch
  // and 3 from the queue.
  EXPECT_EQ(answered.count, 4);
  EXPECT_EQ(found, 1) << "the batch under way finishes";
  EXPECT_EQ(failures, 3) << "the queued polls are told, not dropped";
}

// The last owner may let go from inside an answer (a connection's last
// reference held by it): no self-join, no crash.
TYPED_TEST(DeferredPollsTest, ReleasedFromInsideItsOwnAnswer) {
  const Game a = this->runningGame("a");
  auto polls = std::make_shared<DeferredPolls>(
      [&](const std::vector<Id>& ids) { return this->store->games().turnStates(ids); });
  std::weak_ptr<DeferredPolls> watch = polls;
  Answered answered;
  // The answer owns a reference through holder, and mutable lets it give that up. If it runs after
  // the reset below, holder is the last owner and the destructor starts on the thread that runs
  // the answer.
  polls->add(a.id, [holder = polls, &answered](std::optional<TurnState>, std::exception_ptr) mutable {
    holder.reset();
    answered.one();
  });
  polls.reset();
  ASSERT_TRUE(answered.waitFor(1));
  // A counted answer does not prove that the last reference is gone, so that is awaited
  // separately, for a bounded time.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!watch.expired() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  EXPECT_TRUE(watch.expired());
}

// The game service defers only polls whose device it already knows, and a
// deferred answer is the one the ordinary path gives.
TYPED_TEST(DeferredPollsTest, TheServiceDefersOnlyPollsOfKnownDevices) {
  const Game a = this->runningGame("a");
  // A registered player without a seat in the game, which is a different case from an unknown
  // device.
  const Id stranger = this->newPlayer("stranger");
  (void)stranger;
  auto service = std::make_shared<server::game::GameService>(std::shared_ptr<Storage>(this->open()),
                                                             std::make_shared<server::game::WordData>(), this->clock,
                                                             server::game::GameSettings{});
  auto poll = [](const std::string& device, std::int64_t gameId) {
    Json m = Json::object();
    m["action"] = "checkForChangedTurn";
    m["deviceUniqueIdentifier"] = device;
    m["gameId"] = std::to_string(gameId);
    return verdano::transport::Request{"sid", "127.0.0.1", m};
  };
  // Returns nothing when the service declines the request, as no answer is awaited then.
  auto deferred = [&](const verdano::transport::Request& r) -> std::optional<Json> {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Json> out;
    const bool taken = service->handleDeferred(r, [&](Json a) {
      // mutex, done and out are locals of this call. Notifying under the lock keeps the waiting
      // side from returning, and ending them, before notify_all is done.
      std::lock_guard lock(mutex);
      out = std::move(a);
      done.notify_all();
    });
    if (!taken) return std::nullopt;
    std::unique_lock lock(mutex);
    EXPECT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return out.has_value(); }));
    return out.value_or(Json());
  };
  struct Case {
    std::string device;
    std::int64_t gameId;
  };
  // Both seats, a player outside the game and a game that does not exist, so refusals are compared
  // on both paths too.
  const std::vector<Case> cases = {{"hosta", a.id}, {"guesta", a.id}, {"stranger", a.id}, {"hosta", a.id + 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device + " " + std::to_string(c.gameId));
    // A device not seen yet: the ordinary path looks its player up.
    EXPECT_FALSE(deferred(poll(c.device + "-unseen", c.gameId)).has_value());
    // Has to come before the deferred poll, because handle is what makes the device known.
    const Json ordinary = service->handle(poll(c.device, c.gameId));
    const auto later = deferred(poll(c.device, c.gameId));
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(*later, ordinary);
  }
  // Malformed game ids and other actions stay with the ordinary path.
  EXPECT_FALSE(deferred(poll("hosta", 0)).has_value());
  // hosta is known by now, so it is the action alone that keeps this request from being deferred.
  auto other = poll("hosta", a.id);
  other.message["action"] = "loadGame";
  EXPECT_FALSE(deferred(other).has_value());
}

}  // namespace
}  // namespace storage_test
