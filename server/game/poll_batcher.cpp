#include "game/poll_batcher.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <unordered_map>

namespace server::game {

std::optional<storage::TurnState> PollBatcher::turnState(storage::Id id, const Lookup& lookup) {
  Waiter self;
  self.id = id;
  std::unique_lock lock(mutex_);
  queue_.push_back(&self);
  // Wait until a leader has answered us, or until no batch runs: then we lead.
  self.wake.wait(lock, [&] { return self.done || !running_; });
  if (!self.done) lead(lock, self, lookup);
  if (self.error) std::rethrow_exception(self.error);
  return self.state;
}

std::size_t PollBatcher::waiting() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void PollBatcher::lead(std::unique_lock<std::mutex>& lock, Waiter& self, const Lookup& lookup) {
  running_ = true;
  // While recent batches gathered several polls, let the threads that are
  // ready to run hand theirs in first: on a core shared with the database
  // they would otherwise arrive only after this query. With few polls at a
  // time (an idle server, or as few handler threads as cores) giving way
  // gains nothing and is skipped.
  if (recentBatch_ > 2.0) {
    lock.unlock();
    std::this_thread::yield();
    lock.lock();
  }
  // Ourselves first, then the oldest waiters.
  std::vector<Waiter*> batch{&self};
  queue_.erase(std::find(queue_.begin(), queue_.end(), &self));
  while (batch.size() < maxBatch_ && !queue_.empty()) {
    batch.push_back(queue_.front());
    queue_.pop_front();
  }
  lock.unlock();

  // Whatever fails here fails the batch's polls: none may be left waiting.
  std::unordered_map<storage::Id, storage::TurnState> found;
  std::exception_ptr error;
  try {
    std::vector<storage::Id> ids;
    ids.reserve(batch.size());
    for (const Waiter* w : batch)
      if (std::find(ids.begin(), ids.end(), w->id) == ids.end()) ids.push_back(w->id);
    for (auto& [id, state] : lookup(ids)) found.emplace(id, state);
  } catch (...) {
    error = std::current_exception();
  }

  lock.lock();
  for (Waiter* w : batch) {
    w->error = error;
    if (const auto it = found.find(w->id); it != found.end()) w->state = it->second;
    w->done = true;
    if (w != &self) w->wake.notify_one();
  }
  recentBatch_ = (recentBatch_ * 7 + double(batch.size())) / 8;
  running_ = false;
  // The oldest waiter leads the next batch.
  if (!queue_.empty()) queue_.front()->wake.notify_one();
}

}  // namespace server::game
