#include "game/grouped_writes.h"

#include <utility>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace server::game {

namespace {

// As the poll queue's drain thread: woken on a core it shares with the
// network thread, it lets that thread read what is ready first, so that a
// batch holds more than the request that woke it.
void yieldOnWakeUp() {
#if defined(__linux__) && defined(SCHED_BATCH)
  sched_param param{};
  param.sched_priority = 0;
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);  // best effort
#endif
}

struct Item {
  Json message;
  std::string peerAddress;
  GroupedWrites::Answer answer;
};

void deliver(GroupedWrites::Answer& answer, Json a) {
  try {
    answer(std::move(a));
  } catch (...) {
    // An answer that throws must not cost the others theirs.
  }
}

}  // namespace

struct GroupedWrites::State {
  std::shared_ptr<storage::Storage> connection;
  Run run;
  Refusal refusal;
  std::size_t maxBatch = 64;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Item> queue;
  bool idle = false;
  bool stopping = false;
  std::thread thread;  // started with the first request
};

GroupedWrites::GroupedWrites(std::shared_ptr<storage::Storage> connection, Run run, Refusal refusal, std::size_t maxBatch)
    : state_(std::make_shared<State>()) {
  state_->connection = std::move(connection);
  state_->run = std::move(run);
  state_->refusal = std::move(refusal);
  state_->maxBatch = maxBatch < 1 ? 1 : maxBatch;
}

GroupedWrites::~GroupedWrites() {
  std::thread thread;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    thread = std::move(state_->thread);
  }
  state_->wake.notify_one();
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();  // inside one of its answers: it finishes on its own
  } else {
    thread.join();
  }
}

void GroupedWrites::add(Json message, std::string peerAddress, Answer answer) {
  bool queued = false;
  bool wakeUp = false;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->stopping) {
      queued = true;
      state_->queue.push_back(Item{std::move(message), std::move(peerAddress), std::move(answer)});
      if (!state_->thread.joinable()) {
        state_->thread = std::thread([state = state_] { drain(state); });
      } else {
        wakeUp = state_->idle && state_->queue.size() == 1;
      }
    }
  }
  if (wakeUp) state_->wake.notify_one();
  if (!queued) deliver(answer, state_->refusal(message));
}

void GroupedWrites::drain(const std::shared_ptr<State>& state) {
  yieldOnWakeUp();
  std::unique_lock lock(state->mutex);
  for (;;) {
    state->idle = true;
    state->wake.wait(lock, [&] { return !state->queue.empty() || state->stopping; });
    state->idle = false;
    if (state->stopping) break;
    std::vector<Item> batch;
    while (batch.size() < state->maxBatch && !state->queue.empty()) {
      batch.push_back(std::move(state->queue.front()));
      state->queue.pop_front();
    }
    lock.unlock();

    std::vector<Json> answers(batch.size());
    bool committed = false;
    try {
      auto& db = *state->connection;
      db.beginGroup();
      try {
        for (std::size_t i = 0; i < batch.size(); ++i) {
          try {
            db.groupItem([&] { answers[i] = state->run(batch[i].message, batch[i].peerAddress); });
          } catch (...) {
            answers[i] = Json();  // the transport's "internal error", as for a handler that throws
          }
        }
        db.commitGroup();
        committed = true;
      } catch (...) {
        db.abandonGroup();
        throw;
      }
    } catch (...) {
      committed = false;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
      deliver(batch[i].answer, committed ? std::move(answers[i]) : state->refusal(batch[i].message));
    }
    batch.clear();  // drops the answers, and what they hold, outside the lock
    lock.lock();
  }
  // Stopping: what is still queued is refused, never left in silence.
  auto left = std::move(state->queue);
  state->queue.clear();
  lock.unlock();
  for (auto& item : left) deliver(item.answer, state->refusal(item.message));
}

}  // namespace server::game
