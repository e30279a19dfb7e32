#pragma once
// The loop's bookkeeping, shared by the app and the tests: whoever owns it
// calls runFrame(dt) once a frame (a timer in the app, the test by hand).
// One frame runs, in this order: the fixed steps that have come due, the frame
// handlers, the delayed calls that are due, the frame-end handlers.
#include <memory>
#include <vector>

#include "platform/loop.h"

namespace platform {

class SteppedLoop : public Loop {
 public:
  SteppedLoop();
  ~SteppedLoop() override;

  void runFrame(double dt);

  Subscription onFrame(StepHandler handler) override;
  Subscription onFixedStep(StepHandler handler) override;
  Subscription onFrameEnd(Call handler) override;

  void invoke(const void* owner, std::string name, double delay, Call call) override;
  void invokeRepeating(const void* owner, std::string name, double delay, double interval, Call call) override;
  void cancelInvoke(const void* owner, std::string_view name) override;
  void cancelInvokes(const void* owner) override;
  bool isInvoking(const void* owner, std::string_view name) const override;

  double time() const override { return time_; }
  double realtimeSinceStartup() const override { return time_; }
  std::int64_t unixTime() const override;
  double deltaTime() const override { return deltaTime_; }
  double fixedDeltaTime() const override { return fixedStep_; }
  std::int64_t frameCount() const override { return frameCount_; }
  void setTargetFrameRate(int framesPerSecond) override;
  int targetFrameRate() const override { return frameRate_; }

  void setFixedDeltaTime(double step);
  // The wall clock at launch; the tests pin it.
  void setUnixTimeAtStart(std::int64_t seconds) { unixAtStart_ = seconds; }
  std::size_t pendingCalls() const;

  struct Handlers;  // defined in the source file

 private:
  struct Pending {
    const void* owner;
    std::string name;
    double due;
    double interval;  // < 0: one-shot
    std::uint64_t order;
    Call call;
    bool cancelled = false;
  };

  void runDueCalls();

  std::shared_ptr<Handlers> handlers_;
  std::vector<std::shared_ptr<Pending>> pending_;
  std::uint64_t nextOrder_ = 0;
  double time_ = 0;
  double deltaTime_ = 0;
  double fixedAccumulator_ = 0;
  double fixedStep_ = kFixedStep;
  std::int64_t frameCount_ = 0;
  int frameRate_ = kDefaultFrameRate;
  std::int64_t unixAtStart_;
};

}  // namespace platform
