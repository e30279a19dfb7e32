#include "world.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace online_test {
namespace {
// Twin time one idle step may skip: the 5 s turn poll then costs a few steps.
constexpr int kIdleFrames = 15;
}  // namespace

void World::step() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  // Real time for the sockets and the server while every device waits.
  bool anyIdle = false;
  for (auto* d : devices_) anyIdle = anyIdle || !d->busy();
  if (!anyIdle) QThread::msleep(1);
  for (auto* d : devices_) d->step(kIdleFrames);
}

bool World::runUntil(Device& device, const std::function<bool()>& done, double realSeconds) {
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    device.activate();
    if (done()) return true;
    if (timer.elapsed() > realSeconds * 1000) return false;
    step();
  }
}

bool World::runFor(Device& device, double seconds) {
  device.activate();
  const double until = device.p.loop.time() + seconds;
  return runUntil(
      device, [&] { return device.p.loop.time() >= until; }, 30);
}

}  // namespace online_test
