#include "platform/pointer_over_ui.h"

namespace platform {

bool PointerOverUi::operator()(const Input& input) {
  Seen now;
  now.pointer = input.pointerPosition();
  now.down = input.pointerDown();
  now.held = input.pointerHeld();
  now.up = input.pointerUp();
  const auto touches = input.touches();
  if (!touches.empty()) {
    now.finger = touches.front().fingerId;
    now.fingerAt = touches.front().position;
  }
  if (known_ && now == seen_) return over_;
  seen_ = now;
  known_ = true;
  // On a phone the first finger drives the pointer: one cast answers for both.
  over_ = !input.raycastUi(now.pointer).empty() ||
          (now.finger >= 0 && now.fingerAt != now.pointer && input.touchOverUi(now.finger));
  return over_;
}

}  // namespace platform
