/*
 * Gathers pointer, touch and back-key events between frames and presents them to a frame as edges
 * and held states. The event methods only record. In the frame, dispatchPointer turns the record
 * into Press, Hold and Release on one remembered object; at its end, endFrame clears the edges,
 * drops finished touches and brings in the ends that were held back.
 */
#include "platform/input_state.h"

#include "platform/raycast.h"

namespace platform {

// The two subscriptions are declared last in the class, so the state their handlers use is
// initialised before they are registered.
InputState::InputState(Loop& loop, const Scenes& scenes)
    : scenes_(scenes),
      frame_(loop.onFrame([this](double) { dispatchPointer(); })),
      frameEnd_(loop.onFrameEnd([this] { endFrame(); })) {}

void InputState::pointerMoved(Vec2 screen) { pointer_ = screen; }

void InputState::pointerPressed(Vec2 screen) {
  pointer_ = screen;
  down_ = true;
  held_ = true;
  pressedThisFrame_ = true;
}

void InputState::pointerReleased(Vec2 screen) {
  pointer_ = screen;
  up_ = true;
  held_ = false;
}

void InputState::touchChanged(int fingerId, Vec2 screen, TouchPhase phase) {
  const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
  // A finger takes the pointer only while nothing else holds it. A second finger does not inherit
  // it when the first lifts, as that takes a new Began.
  if (phase == TouchPhase::Began && pointerFinger_ < 0 && !held_) {
    pointerFinger_ = fingerId;
    pointerPressed(screen);
  } else if (fingerId == pointerFinger_) {
    if (ends) {
      pointerFinger_ = -1;
      pointerReleased(screen);
    } else {
      pointerMoved(screen);
    }
  }
  auto it = touches_.find(fingerId);
  if (it == touches_.end()) {
    // An end for an unknown finger is dropped; any other phase from one starts a touch.
    if (ends) return;
    touches_[fingerId] = Touch{fingerId, screen, {}, TouchPhase::Began};
    return;
  }
  Touch& t = it->second;
  const Vec2 delta{screen.x - t.position.x, screen.y - t.position.y};
  if (t.phase == TouchPhase::Began && ends) {
    // Let the frame see the start; the end follows in the next frame.
    laterEnds_[fingerId] = Touch{fingerId, screen, delta, phase};
    return;
  }
  // Several moves in one frame add up: steps of 3 and 4 pixels give a delta of 7.
  t.deltaPosition = Vec2{t.deltaPosition.x + delta.x, t.deltaPosition.y + delta.y};
  t.position = screen;
  // Began lasts the whole first frame even if the finger moves, and a Stationary event does not
  // hide an earlier Moved.
  if (t.phase != TouchPhase::Began) t.phase = phase == TouchPhase::Stationary ? t.phase : phase;
}

void InputState::backKeyPressed() { back_ = true; }

std::vector<Touch> InputState::touches() const {
  std::vector<Touch> out;
  for (const auto& [id, t] : touches_) out.push_back(t);
  return out;
}

std::vector<UiHit> InputState::raycastUi(Vec2 screenPoint) const {
  return platform::raycastUi(scenes_.roots(), scenes_.screenToCanvas(screenPoint));
}

bool InputState::pointerOverUi() const { return !raycastUi(pointer_).empty(); }

bool InputState::touchOverUi(int fingerId) const {
  const auto it = touches_.find(fingerId);
  return it != touches_.end() && !raycastUi(it->second.position).empty();
}

Object InputState::raycastWorld(Vec2 worldPoint, int layerMask) const {
  return platform::raycastWorld(scenes_.roots(), worldPoint, layerMask);
}

void InputState::dispatchPointer() {
  // A press and release between two frames leave both flags set, so the object gets Press and
  // Release in the same frame with no Hold.
  if (down_) {
    const Vec3 world = scenes_.camera().screenToWorld(Vec3{pointer_.x, pointer_.y, 0});
    // If no collider is hit, pressed_ is empty and the later Hold and Release go nowhere.
    pressed_ = colliderAt(scenes_.roots(), scenes_.screenToCanvas(pointer_), Vec2{world.x, world.y});
    if (pressed_) pressed_.node()->notifyPointer(PointerPhase::Press);
  } else if (held_ && pressed_) {
    pressed_.node()->notifyPointer(PointerPhase::Hold);
  }
  if (up_ && pressed_) {
    // pressed_ is emptied before the handler runs. The release goes to the object that was
    // pressed, even if the pointer has since left it.
    const Object released = std::exchange(pressed_, Object());
    released.node()->notifyPointer(PointerPhase::Release);
  }
}

void InputState::endFrame() {
  down_ = up_ = back_ = pressedThisFrame_ = false;
  for (auto it = touches_.begin(); it != touches_.end();) {
    Touch& t = it->second;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      it = touches_.erase(it);
      continue;
    }
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    ++it;
  }
  // Runs after the loop above, which would otherwise erase these ends before any frame saw them.
  // They show in the next frame and are erased at its end.
  for (auto& [id, end] : laterEnds_) {
    auto& t = touches_[id];
    // Measured from the last position the frame saw: a touch that began at 10, moved to 14 and
    // ended at 20 reports 6.
    end.deltaPosition = Vec2{end.position.x - t.position.x, end.position.y - t.position.y};
    t = end;
  }
  laterEnds_.clear();
}

}  // namespace platform
