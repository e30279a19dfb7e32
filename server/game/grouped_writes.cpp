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
  GroupedWrites::Job job;  // set: a prepared request, the writer runs this alone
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
  Prepare prepare;
  std::size_t maxBatch = 64;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Item> queue;
  bool idle = false;
  bool stopping = false;
  std::thread thread;  // started with the first request
  // The preparing stage, under the same mutex.
  std::condition_variable wakePreparer;
  std::deque<Item> toPrepare;
  bool preparerIdle = false;
  std::thread preparer;  // started with the first request to prepare

  // Under the mutex: queues an item for the writer; true when it must be woken.
  bool queueForWriter(Item item, const std::shared_ptr<State>& self) {
    queue.push_back(std::move(item));
    if (!thread.joinable()) {
      thread = std::thread([self] { drain(self); });
      return false;
    }
    return idle && queue.size() == 1;
  }
};

GroupedWrites::GroupedWrites(std::shared_ptr<storage::Storage> connection, Run run, Refusal refusal,
                             std::size_t maxBatch, Prepare prepare)
    : state_(std::make_shared<State>()) {
  state_->connection = std::move(connection);
  state_->run = std::move(run);
  state_->refusal = std::move(refusal);
  state_->prepare = std::move(prepare);
  state_->maxBatch = maxBatch < 1 ? 1 : maxBatch;
}

namespace {

void finish(std::thread& thread) {
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();  // inside one of its answers: it finishes on its own
  } else {
    thread.join();
  }
}

}  // namespace

GroupedWrites::~GroupedWrites() {
  std::thread thread, preparer;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    thread = std::move(state_->thread);
    preparer = std::move(state_->preparer);
  }
  state_->wake.notify_one();
  state_->wakePreparer.notify_one();
  finish(preparer);
  finish(thread);
}

void GroupedWrites::add(Json message, std::string peerAddress, Answer answer) {
  bool queued = false;
  bool wakeUp = false;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->stopping) {
      queued = true;
      wakeUp = state_->queueForWriter(Item{std::move(message), std::move(peerAddress), std::move(answer), nullptr},
                                      state_);
    }
  }
  if (wakeUp) state_->wake.notify_one();
  if (!queued) deliver(answer, state_->refusal(message));
}

void GroupedWrites::addPrepared(Json message, std::string peerAddress, Answer answer) {
  if (!state_->prepare) return add(std::move(message), std::move(peerAddress), std::move(answer));
  bool queued = false;
  bool wakeUp = false;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->stopping) {
      queued = true;
      state_->toPrepare.push_back(Item{std::move(message), std::move(peerAddress), std::move(answer), nullptr});
      if (!state_->preparer.joinable()) {
        state_->preparer = std::thread([state = state_] { prepareQueued(state); });
      } else {
        wakeUp = state_->preparerIdle && state_->toPrepare.size() == 1;
      }
    }
  }
  if (wakeUp) state_->wakePreparer.notify_one();
  if (!queued) deliver(answer, state_->refusal(message));
}

void GroupedWrites::prepareQueued(const std::shared_ptr<State>& state) {
  yieldOnWakeUp();
  std::unique_lock lock(state->mutex);
  for (;;) {
    state->preparerIdle = true;
    state->wakePreparer.wait(lock, [&] { return !state->toPrepare.empty() || state->stopping; });
    state->preparerIdle = false;
    if (state->stopping) break;
    Item item = std::move(state->toPrepare.front());
    state->toPrepare.pop_front();
    lock.unlock();
    try {
      if (auto job = state->prepare(item.message, item.peerAddress)) item.job = std::move(*job);
    } catch (...) {
      item.job = nullptr;  // the writer runs it whole, and answers what that gives
    }
    lock.lock();
    if (state->stopping) {
      state->toPrepare.push_front(std::move(item));
      break;
    }
    if (state->queueForWriter(std::move(item), state)) state->wake.notify_one();
  }
  auto left = std::move(state->toPrepare);
  state->toPrepare.clear();
  lock.unlock();
  for (auto& item : left) deliver(item.answer, state->refusal(item.message));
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
            db.groupItem([&] {
              answers[i] = batch[i].job ? batch[i].job() : state->run(batch[i].message, batch[i].peerAddress);
            });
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
