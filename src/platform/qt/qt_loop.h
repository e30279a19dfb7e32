#pragma once
// The app's loop: a precise timer runs one frame every 1/frame-rate seconds
// (whole milliseconds: 33 ms at 30 a second) with the measured frame time.
// While it runs, Qt Quick's animations (QML animations, behaviours, QML
// timers, the controls' own transitions) step once per frame too, after the
// core's frame, so the window changes, and is drawn, at most once a frame.
// Qt Quick renders on demand: a frame that changed nothing draws nothing.
#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "platform/stepped_loop.h"

namespace platform::qt {

class QtLoop final : public SteppedLoop {
 public:
  QtLoop();
  ~QtLoop() override;
  void start();
  void stop();
  bool running() const { return timer_.isActive(); }

  double realtimeSinceStartup() const override;
  std::int64_t unixTime() const override;
  void setTargetFrameRate(int framesPerSecond) override;

 private:
  class AnimationDriver;
  void tick();

  QTimer timer_;
  QElapsedTimer clock_;
  double lastTick_ = 0;
  std::unique_ptr<AnimationDriver> animations_;
};

}  // namespace platform::qt
