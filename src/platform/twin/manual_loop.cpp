/*
 * Turns a duration or a frame count into runFrame calls at the target frame rate.
 */
#include "platform/twin/manual_loop.h"

#include <algorithm>

namespace platform::twin {

void ManualLoop::advance(double seconds) {
  const double frame = 1.0 / targetFrameRate();
  double left = seconds;
  // At 30 frames per second, 0.05 seconds gives a full frame and a half one.
  while (left > kTimeTolerance) {
    const double dt = std::min(frame, left);
    runFrame(dt);
    left -= dt;
  }
}

void ManualLoop::runFrames(int count) {
  for (int i = 0; i < count; ++i) runFrame(1.0 / targetFrameRate());
}

}  // namespace platform::twin
