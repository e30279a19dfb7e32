#include "game/deferred_polls.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "storage/storage.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace server::game {

namespace {

// Answered as a busy database: the client polls again.
std::exception_ptr stoppingError() { return std::make_exception_ptr(storage::StorageError("the server is stopping")); }

// Woken by the first poll of a round, a drain thread that preempts the network
// thread on a shared core queries for that one poll and leaves the rest of
// the round to later queries (batches of three at 1000 connections).
// SCHED_BATCH keeps its priority but drops wakeup preemption: it runs once
// the network thread has read what was ready, or at once on an idle core.
void yieldOnWakeUp() {
#if defined(__linux__) && defined(SCHED_BATCH)
  sched_param param{};
  param.sched_priority = 0;
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);  // best effort
#endif
}

}  // namespace

struct DeferredPolls::State {
  Lookup lookup;
  std::size_t maxBatch = 256;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::pair<storage::Id, Answer>> queue;
  bool idle = false;  // the drain thread waits for work
  bool stopping = false;
  std::thread thread;  // started with the first poll
};

DeferredPolls::DeferredPolls(Lookup lookup, std::size_t maxBatch) : state_(std::make_shared<State>()) {
  state_->lookup = std::move(lookup);
  state_->maxBatch = maxBatch < 1 ? 1 : maxBatch;
}

DeferredPolls::~DeferredPolls() {
  std::thread thread;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    thread = std::move(state_->thread);
  }
  state_->wake.notify_one();
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();  // we are inside one of its answers: it finishes on its own
  } else {
    thread.join();
  }
}

void DeferredPolls::add(storage::Id id, Answer answer) {
  bool queued = false;
  bool wakeUp = false;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->stopping) {
      queued = true;
      state_->queue.emplace_back(id, std::move(answer));
      if (!state_->thread.joinable()) {
        state_->thread = std::thread([state = state_] { drain(state); });
      } else {
        wakeUp = state_->idle && state_->queue.size() == 1;
      }
    }
  }
  if (wakeUp) state_->wake.notify_one();
  if (!queued) answer(std::nullopt, stoppingError());
}

void DeferredPolls::drain(const std::shared_ptr<State>& state) {
  yieldOnWakeUp();
  const auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
  std::vector<std::pair<storage::Id, Answer>> batch;
  std::vector<storage::Id> ids;
  std::unique_lock lock(state->mutex);
  for (;;) {
    state->idle = true;
    state->wake.wait(lock, [&] { return !state->queue.empty() || state->stopping; });
    state->idle = false;
    if (state->stopping) break;
    while (batch.size() < state->maxBatch && !state->queue.empty()) {
      batch.push_back(std::move(state->queue.front()));
      state->queue.pop_front();
    }
    lock.unlock();

    // Whatever fails here fails the batch's polls: none may be left unanswered.
    // Sorted by id, for a binary search per poll.
    std::vector<std::pair<storage::Id, storage::TurnState>> found;
    std::exception_ptr error;
    try {
      ids.clear();
      for (const auto& entry : batch) ids.push_back(entry.first);
      std::sort(ids.begin(), ids.end());
      ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
      found = state->lookup(ids);
      if (!std::is_sorted(found.begin(), found.end(), byId)) std::sort(found.begin(), found.end(), byId);
    } catch (...) {
      error = std::current_exception();
    }
    for (auto& [id, answer] : batch) {
      std::optional<storage::TurnState> turn;
      const auto it = std::lower_bound(found.begin(), found.end(), id,
                                       [](const auto& entry, storage::Id key) { return entry.first < key; });
      if (it != found.end() && it->first == id) turn = it->second;
      try {
        answer(turn, error);
      } catch (...) {
        // An answer that throws must not cost the others theirs.
      }
    }
    batch.clear();  // drops the answers, and what they hold, outside the lock
    lock.lock();
  }
  // Stopping: what is still queued gets an error, never silence.
  auto left = std::move(state->queue);
  state->queue.clear();
  lock.unlock();
  const auto stopped = stoppingError();
  for (auto& [id, answer] : left) {
    try {
      answer(std::nullopt, stopped);
    } catch (...) {
    }
  }
}

}  // namespace server::game
