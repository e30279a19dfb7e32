#pragma once
// The app's loop: a precise timer runs one frame every 1/frame-rate seconds
// (whole milliseconds: 33 ms at 30 a second) with the measured frame time.
// Qt Quick renders on demand when items change.
#include <QElapsedTimer>
#include <QTimer>

#include "platform/stepped_loop.h"

namespace platform::qt {

class QtLoop final : public SteppedLoop {
 public:
  QtLoop();
  void start();
  void stop();
  bool running() const { return timer_.isActive(); }

  double realtimeSinceStartup() const override;
  std::int64_t unixTime() const override;
  void setTargetFrameRate(int framesPerSecond) override;

 private:
  void tick();

  QTimer timer_;
  QElapsedTimer clock_;
  double lastTick_ = 0;
};

}  // namespace platform::qt
