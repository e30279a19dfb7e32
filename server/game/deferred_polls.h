#pragma once
// Turn polls that hold no thread while they wait: each is queued with the
// callback that answers it, and one drain thread answers the queue in
// batches of at most maxBatch ids, one query per batch. The thread wakes
// only when the queue goes from empty to non-empty while it is idle, and
// loops while polls are queued: no timer, so a lone poll goes at once.
// On a core it shares with the network thread it does not cut in when woken
// (see drain), so a batch holds what the network thread had ready.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "storage/records.h"

namespace server::game {

class DeferredPolls {
 public:
  // Reads the turn states of ids; games that do not exist are left out. May
  // throw: every poll of the batch then gets the exception.
  using Lookup = std::function<std::vector<std::pair<storage::Id, storage::TurnState>>(const std::vector<storage::Id>&)>;
  // Gets the turn state, or nullopt when there is no such game, or the
  // exception the batch's query threw.
  using Answer = std::function<void(std::optional<storage::TurnState>, std::exception_ptr)>;

  explicit DeferredPolls(Lookup lookup, std::size_t maxBatch = 256);
  // Polls still queued are answered with an error; waits for the batch under way.
  ~DeferredPolls();
  DeferredPolls(const DeferredPolls&) = delete;
  DeferredPolls& operator=(const DeferredPolls&) = delete;

  // Never blocks on the database. answer runs later on the drain thread.
  void add(storage::Id id, Answer answer);

 private:
  struct State;
  static void drain(const std::shared_ptr<State>& state);
  // Shared with the drain thread, which may outlive this object when the
  // last owner lets go from inside one of its answers.
  std::shared_ptr<State> state_;
};

}  // namespace server::game
