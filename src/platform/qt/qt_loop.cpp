#include "platform/qt/qt_loop.h"

#include <QDateTime>
#include <algorithm>

namespace platform::qt {

namespace {
// After a stall (a paused app, a debugger) one frame must not jump the clock.
constexpr double kLongestFrame = 0.25;
}  // namespace

// Qt's own driver steps animations on a 16 ms timer, so one breathing dot
// redraws the window 60 times a second. This one steps them when the loop
// says (its clock is Qt's: real time since it started).
class QtLoop::AnimationDriver final : public QAnimationDriver {
 public:
  void step() {
    if (isRunning()) advance();
  }
  // One driver at a time: the first loop that starts drives the animations.
  static inline AnimationDriver* installed = nullptr;
};

QtLoop::QtLoop() : animations_(std::make_unique<AnimationDriver>()) {
  clock_.start();
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
  setTargetFrameRate(kDefaultFrameRate);
}

QtLoop::~QtLoop() { stop(); }

void QtLoop::start() {
  lastTick_ = realtimeSinceStartup();
  if (!AnimationDriver::installed) {
    animations_->install();
    AnimationDriver::installed = animations_.get();
  }
  timer_.start();
}

void QtLoop::stop() {
  timer_.stop();
  // Left without the loop (tests, shutdown), animations go back to Qt's driver.
  if (AnimationDriver::installed == animations_.get()) {
    animations_->uninstall();
    AnimationDriver::installed = nullptr;
  }
}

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
  animations_->step();
}

}  // namespace platform::qt
