#pragma once
// The loop stepped by hand: a test advances time and every timer fires
// exactly when it would, without sleeping.
#include "platform/stepped_loop.h"

namespace platform::twin {

class ManualLoop final : public SteppedLoop {
 public:
  ManualLoop() { setUnixTimeAtStart(1'700'000'000); }
  // Frames of 1/targetFrameRate, the last one shorter if needed.
  void advance(double seconds);
  void runFrames(int count);
};

}  // namespace platform::twin
