/*
 * Keeps a simulated clock and, in each frame, calls step handlers and then whatever delayed calls
 * have come due. Subscriptions and delayed calls share one approach: cancelling marks an entry, a
 * running pass skips marked entries, and the entry is erased once the pass is over. That lets
 * handlers subscribe, schedule or cancel while they are being called. All delays are measured
 * against the clock that runFrame advances, so nothing fires between frames.
 */
#include "platform/stepped_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

// Handlers live in a list the subscriptions can reach weakly; entries added or
// removed while a step runs take effect from the next pass.
struct SteppedLoop::Handlers {
  template <class F>
  struct List {
    struct Entry {
      std::uint64_t id;
      F handler;
      bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    std::uint64_t nextId = 0;

    template <class... Args>
    void run(Args... args) {
      // The copied pointers keep each entry alive and the iteration valid when a handler
      // subscribes and makes the list grow. An entry removed by an earlier handler of this pass is
      // skipped.
      const auto snapshot = entries;
      for (const auto& entry : snapshot)
        if (!entry->removed) entry->handler(args...);
      std::erase_if(entries, [](const auto& e) { return e->removed; });
    }
    // Marks instead of erasing, because the entry may be the handler now running.
    void remove(std::uint64_t id) {
      for (auto& entry : entries)
        if (entry->id == id) entry->removed = true;
    }
  };
  List<StepHandler> frame;
  List<StepHandler> fixed;
  List<Call> frameEnd;
};

namespace {

template <class ListT, class F>
Subscription subscribe(const std::shared_ptr<SteppedLoop::Handlers>& owner, ListT SteppedLoop::Handlers::*member,
                       F handler) {
  auto& list = (*owner).*member;
  const auto id = list.nextId++;
  list.entries.push_back(std::make_shared<typename ListT::Entry>(typename ListT::Entry{id, std::move(handler)}));
  // Weak, so a Subscription neither keeps the handlers alive nor touches them after the loop is
  // gone.
  std::weak_ptr<SteppedLoop::Handlers> weak = owner;
  return Subscription([weak, member, id] {
    if (auto alive = weak.lock()) ((*alive).*member).remove(id);
  });
}

}  // namespace

SteppedLoop::SteppedLoop()
    : handlers_(std::make_shared<Handlers>()),
      unixAtStart_(
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count()) {
}

SteppedLoop::~SteppedLoop() = default;

void SteppedLoop::runFrame(double dt) {
  // The negated comparison also catches NaN. A bad dt becomes 0, yet the frame still counts and
  // runs its handlers.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  time_ += dt;
  deltaTime_ = dt;
  ++frameCount_;
  fixedAccumulator_ += dt;
  // Time left over carries to later frames: with a step of 0.02, a dt of 0.05 runs two steps and
  // keeps 0.01. The tolerance stops rounding from delaying a step by a frame.
  while (fixedAccumulator_ + kTimeTolerance >= fixedStep_) {
    fixedAccumulator_ -= fixedStep_;
    handlers_->fixed.run(fixedStep_);
  }
  // A step let through by the tolerance can leave a tiny negative remainder.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  handlers_->frame.run(dt);
  runDueCalls();
  handlers_->frameEnd.run();
}

void SteppedLoop::runDueCalls() {
  // Calls made by a due call wait for the next frame, so zero delays cannot spin.
  std::vector<std::shared_ptr<Pending>> due;
  for (const auto& p : pending_)
    if (!p->cancelled && p->due <= time_ + kTimeTolerance) due.push_back(p);
  // Calls run by due time, and those due at the same moment in the order they were scheduled.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a->due != b->due ? a->due < b->due : a->order < b->order;
  });
  for (const auto& p : due) {
    // An earlier call of this batch may have cancelled this one.
    if (p->cancelled) continue;
    if (p->interval < 0) {
      // Marked before the call runs, so isInvoking is already false inside it and it can schedule
      // itself again under the same name.
      p->cancelled = true;
    } else {
      // Counting from the due time avoids drift: due at 1.0 with interval 0.5, run at 1.2, it is
      // next due at 1.5. Run at 1.7 instead, 1.5 has passed, so the next is 2.2 and the missed
      // repeat is dropped.
      p->due += std::max(p->interval, 0.0);
      if (p->due <= time_) p->due = time_ + std::max(p->interval, 0.0);
    }
    // Keep the callable alive while it runs: it may cancel itself.
    const Call call = p->call;
    call();
  }
  std::erase_if(pending_, [](const auto& p) { return p->cancelled; });
}

Subscription SteppedLoop::onFrame(StepHandler handler) {
  return subscribe(handlers_, &Handlers::frame, std::move(handler));
}

Subscription SteppedLoop::onFixedStep(StepHandler handler) {
  return subscribe(handlers_, &Handlers::fixed, std::move(handler));
}

Subscription SteppedLoop::onFrameEnd(Call handler) {
  return subscribe(handlers_, &Handlers::frameEnd, std::move(handler));
}

void SteppedLoop::invoke(const void* owner, std::string name, double delay, Call call) {
  // A negative delay counts as 0. The interval of -1 marks a one-shot call.
  pending_.push_back(std::make_shared<Pending>(
      Pending{owner, std::move(name), time_ + std::max(delay, 0.0), -1.0, nextOrder_++, std::move(call)}));
}

void SteppedLoop::invokeRepeating(const void* owner, std::string name, double delay, double interval, Call call) {
  // Clamping the interval to 0 keeps a negative one from being read as one-shot; 0 repeats once
  // per frame.
  pending_.push_back(std::make_shared<Pending>(Pending{owner, std::move(name), time_ + std::max(delay, 0.0),
                                                       std::max(interval, 0.0), nextOrder_++, std::move(call)}));
}

void SteppedLoop::cancelInvoke(const void* owner, std::string_view name) {
  for (auto& p : pending_)
    if (p->owner == owner && p->name == name) p->cancelled = true;
}

void SteppedLoop::cancelInvokes(const void* owner) {
  for (auto& p : pending_)
    if (p->owner == owner) p->cancelled = true;
}

bool SteppedLoop::isInvoking(const void* owner, std::string_view name) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const auto& p) { return !p->cancelled && p->owner == owner && p->name == name; });
}

std::int64_t SteppedLoop::unixTime() const { return unixAtStart_ + static_cast<std::int64_t>(std::floor(time_)); }

void SteppedLoop::setTargetFrameRate(int framesPerSecond) {
  frameRate_ = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
}

void SteppedLoop::setFixedDeltaTime(double step) {
  // Refusing zero, negative and non-finite steps is what lets the fixed-step loop in runFrame end.
  if (step > 0 && std::isfinite(step)) fixedStep_ = step;
}

std::size_t SteppedLoop::pendingCalls() const {
  return static_cast<std::size_t>(
      std::count_if(pending_.begin(), pending_.end(), [](const auto& p) { return !p->cancelled; }));
}

}  // namespace platform
