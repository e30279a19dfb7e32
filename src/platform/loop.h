#pragma once
// The one loop that drives the core: a per-frame step with the frame time, a
// fixed step for tweens, delayed calls by name, and the application clock.
// Everything runs on the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/subscription.h"

namespace platform {

inline constexpr int kDefaultFrameRate = 30;
inline constexpr double kFixedStep = 1.0 / 60.0;
// Timers compare elapsed sums of frame times; sums of 1/60 drift by ulps.
inline constexpr double kTimeTolerance = 1e-6;

class Loop {
 public:
  using StepHandler = std::function<void(double dt)>;
  using Call = std::function<void()>;

  virtual ~Loop() = default;

  // Each frame, in the order of subscription, with the frame time in seconds.
  virtual Subscription onFrame(StepHandler handler) = 0;
  // Each fixed step (before the frame handlers of the same frame), dt = fixedDeltaTime().
  virtual Subscription onFixedStep(StepHandler handler) = 0;
  // After the frame handlers and due calls; the platform uses it for deferred
  // work (scene loads, input edges).
  virtual Subscription onFrameEnd(Call handler) = 0;

  // Delayed calls, named per owner so a controller can cancel "unPause" etc.
  // The owner must cancel its calls before it dies (see Invoker below).
  virtual void invoke(const void* owner, std::string name, double delay, Call call) = 0;
  // First after delay, then every interval (at most once a frame).
  virtual void invokeRepeating(const void* owner, std::string name, double delay, double interval, Call call) = 0;
  virtual void cancelInvoke(const void* owner, std::string_view name) = 0;
  virtual void cancelInvokes(const void* owner) = 0;
  virtual bool isInvoking(const void* owner, std::string_view name) const = 0;

  // The application clock: seconds since launch at the current frame.
  virtual double time() const = 0;
  // Seconds since launch right now (moves during a frame in the app).
  virtual double realtimeSinceStartup() const = 0;
  // Wall clock, whole seconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t unixTime() const = 0;
  virtual double deltaTime() const = 0;
  virtual double fixedDeltaTime() const = 0;
  virtual std::int64_t frameCount() const = 0;
  virtual void setTargetFrameRate(int framesPerSecond) = 0;
  virtual int targetFrameRate() const = 0;
};

// Delayed calls owned by one object: cancelled when the Invoker dies, so a
// controller's timers never outlive it. Make it a member of the controller.
class Invoker {
 public:
  explicit Invoker(Loop& loop) : loop_(&loop) {}
  Invoker(const Invoker&) = delete;
  Invoker& operator=(const Invoker&) = delete;
  ~Invoker() { loop_->cancelInvokes(this); }

  void invoke(std::string name, double delay, Loop::Call call) {
    loop_->invoke(this, std::move(name), delay, std::move(call));
  }
  void invokeRepeating(std::string name, double delay, double interval, Loop::Call call) {
    loop_->invokeRepeating(this, std::move(name), delay, interval, std::move(call));
  }
  void cancel(std::string_view name) { loop_->cancelInvoke(this, name); }
  void cancelAll() { loop_->cancelInvokes(this); }
  bool isInvoking(std::string_view name) const { return loop_->isInvoking(this, name); }

 private:
  Loop* loop_;
};

}  // namespace platform
