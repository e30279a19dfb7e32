#include "platform/qt/qt_loop.h"

#include <QDateTime>
#include <algorithm>

namespace platform::qt {

namespace {
// After a stall (a paused app, a debugger) one frame must not jump the clock.
constexpr double kLongestFrame = 0.25;
}  // namespace

QtLoop::QtLoop() {
  clock_.start();
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
  setTargetFrameRate(kDefaultFrameRate);
}

void QtLoop::start() {
  lastTick_ = realtimeSinceStartup();
  timer_.start();
}

void QtLoop::stop() { timer_.stop(); }

double QtLoop::realtimeSinceStartup() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }

std::int64_t QtLoop::unixTime() const { return QDateTime::currentSecsSinceEpoch(); }

void QtLoop::setTargetFrameRate(int framesPerSecond) {
  SteppedLoop::setTargetFrameRate(framesPerSecond);
  timer_.setInterval(std::max(1, 1000 / targetFrameRate()));
}

void QtLoop::tick() {
  const double now = realtimeSinceStartup();
  const double dt = std::clamp(now - lastTick_, 0.0, kLongestFrame);
  lastTick_ = now;
  runFrame(dt);
}

}  // namespace platform::qt
