#pragma once
// Turn polls gathered into one query, group-commit style: a poll that finds
// no query running goes at once; the polls that arrive while one runs wait
// and go together as the next query (at most maxBatch ids), led by one of
// their own threads on its own connection. No timer: an idle server adds no
// latency, a busy one makes one round trip for many polls. While batches
// are large the leader gives way once before gathering, so that polls ready
// on the same core join in.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "storage/records.h"

namespace server::game {

class PollBatcher {
 public:
  // Reads the turn states of ids on the calling thread's connection; games
  // that do not exist are left out. May throw: every poll of the batch then
  // gets the exception.
  using Lookup =
      std::function<std::vector<std::pair<storage::Id, storage::TurnState>>(const std::vector<storage::Id>&)>;

  explicit PollBatcher(std::size_t maxBatch = 256) : maxBatch_(maxBatch < 1 ? 1 : maxBatch) {}
  PollBatcher(const PollBatcher&) = delete;
  PollBatcher& operator=(const PollBatcher&) = delete;

  // The turn state of game id, nullopt when there is no such game. lookup is
  // used only if this call leads a batch.
  std::optional<storage::TurnState> turnState(storage::Id id, const Lookup& lookup);

  // Polls waiting for the next batch (tests).
  std::size_t waiting() const;

 private:
  struct Waiter {
    storage::Id id = 0;
    std::optional<storage::TurnState> state;
    std::exception_ptr error;
    bool done = false;
    std::condition_variable wake;
  };
  void lead(std::unique_lock<std::mutex>& lock, Waiter& self, const Lookup& lookup);

  const std::size_t maxBatch_;
  mutable std::mutex mutex_;
  bool running_ = false;
  double recentBatch_ = 1;  // polls per batch, a moving average
  std::deque<Waiter*> queue_;
};

}  // namespace server::game
