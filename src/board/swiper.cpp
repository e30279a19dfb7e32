/*
 * Turns touches or the mouse into gesture flags, one frame at a time. Update clears the last
 * frame's flags, gathers the touches, drops them while the interface or a dragged letter has them,
 * and otherwise hands one finger to oneFinger and two to twoFingers. A single touch is followed
 * across frames until its release, where touchEnded picks at most one gesture; a pinch is judged
 * within one frame. The double-tap window is advanced last.
 */
#include "board/swiper.h"

#include <cmath>

#include "platform/log.h"
#include "platform/services.h"

namespace board {

using platform::Touch;
using platform::TouchPhase;
using platform::Vec2;

Swiper* Swiper::instance = nullptr;

namespace {

float length(Vec2 v) { return std::hypot(v.x, v.y); }
Vec2 minus(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace

bool BoardInputHooks::overUi(const platform::Input& input) const {
  if (uiTouched) return uiTouched();
  if (input.pointerOverUi()) return true;
  const auto touches = input.touches();
  return !touches.empty() && input.touchOverUi(touches.front().fingerId);
}

Swiper::Swiper(platform::Services& services, BoardInputHooks hooks) : s_(services), hooks_(std::move(hooks)) {
  if (instance) return;  // the first recogniser stays the one
  instance = this;
  frame_ = s_.loop->onFrame([this](double dt) { Update(dt); });
}

Swiper::~Swiper() {
  // An inert second recogniser must not clear the registration of the first.
  if (instance == this) instance = nullptr;
}

void Swiper::clearOutputs() {
  oneTouch = doubleTap = swipeLeft = swipeRight = swipeUp = swipeDown = swiping = pinchIn = pinchOut = false;
}

std::vector<Touch> Swiper::frameTouches() {
  auto touches = s_.input->touches();
  const platform::Input& in = *s_.input;
  const Vec2 pointer = in.pointerPosition();
  const Vec2 moved = minus(pointer, lastPointer_);
  // Stored on frames with real touches too, so that the mouse's next movement is measured from the
  // last frame and not from before the touch.
  lastPointer_ = pointer;
  if (!touches.empty()) {
    // A phone: the first finger drives the pointer, the touches say it all.
    mouseDown_ = mouseEndPending_ = false;
    return touches;
  }
  Touch mouse{-1, pointer, moved, TouchPhase::Stationary};
  if (mouseEndPending_) {
    mouseEndPending_ = mouseDown_ = false;
    mouse.phase = TouchPhase::Ended;
  } else if (in.pointerDown()) {
    mouseDown_ = true;
    mouseEndPending_ = in.pointerUp();  // a click within one frame ends in the next
    mouse.phase = TouchPhase::Began;
    // Travel of the pointer before the press is no part of the touch.
    mouse.deltaPosition = {};
  } else if (mouseDown_ && in.pointerUp()) {
    mouseDown_ = false;
    mouse.phase = TouchPhase::Ended;
  } else if (mouseDown_ && in.pointerHeld()) {
    mouse.phase = moved == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
  } else {
    // A button held without a press seen here gives no touch, so a gesture cannot start halfway.
    mouseDown_ = false;
    return {};
  }
  return {mouse};
}

void Swiper::Update(double dt) {
  clearOutputs();
  const auto touches = frameTouches();
  if (!touches.empty() && (hooks_.overUi(*s_.input) || hooks_.dragging())) {
    // A touch that met a button or dragged a letter is no gesture of the
    // board, and no tap on the board before it pairs with one after it.
    tracking_ = false;
    canBeDoubleTap = false;
    doubleTapTimer = 0;
    return;
  }
  // After two fingers the one left behind is ignored until a frame has no touches, so lifting a
  // pinch one finger at a time gives no tap or swipe.
  if (touches.size() == 1 && !twofingersMode) {
    oneFinger(touches.front());
  } else if (touches.size() >= 2) {
    twofingersMode = true;
    tracking_ = false;
    if (touches.size() == 2) twoFingers(touches[0], touches[1]);
  } else if (touches.empty()) {
    twofingersMode = false;
  }
  // The touches were handled above, so a second tap that ends in the frame the window runs out
  // still pairs.
  if (canBeDoubleTap && doubleTapTimer + platform::kTimeTolerance < kDoubleTapWindow) {
    doubleTapTimer += static_cast<float>(dt);
  } else {
    doubleTapTimer = 0;
    canBeDoubleTap = false;
  }
}

void Swiper::oneFinger(const Touch& touch) {
  switch (touch.phase) {
    case TouchPhase::Began:
      couldBe1touch = couldBeHSwipe = couldBeVSwipe = true;
      startPos = touch.position;
      startTime = static_cast<float>(s_.loop->time());
      tracking_ = true;
      break;
    case TouchPhase::Moved: {
      if (!tracking_) break;
      const Vec2 d = minus(touch.position, startPos);
      // Straying is final: these flags return only with the next touch, even if the finger comes
      // back. With the default 100 pixels, a move of (150, 20) rules out a vertical swipe and a
      // tap but keeps the horizontal one.
      if (std::abs(d.y) > comfortZone) couldBeHSwipe = false;
      if (std::abs(d.x) > comfortZone) couldBeVSwipe = false;
      if (length(d) > kTapSlop) {
        couldBe1touch = false;
        swiping = true;
      }
      break;
    }
    case TouchPhase::Ended:
      if (tracking_) touchEnded(touch.position);
      tracking_ = false;
      break;
    case TouchPhase::Canceled: tracking_ = false; break;
    case TouchPhase::Stationary: break;
  }
}

void Swiper::touchEnded(Vec2 position) {
  const Vec2 d = minus(position, startPos);
  const float distance = length(d);
  const double elapsed = s_.loop->time() - startTime;
  const bool quickAndFar = elapsed < maxSwipeTime && distance > minSwipeDist;
  // The horizontal test comes first, so a quick touch reaches the vertical one only after straying
  // more than comfortZone up or down.
  if (couldBeHSwipe && quickAndFar) {
    if (d.x > 0) {
      recognised(swipeRight, "swipeRight");
    } else {
      recognised(swipeLeft, "swipeLeft");
    }
  } else if (couldBeVSwipe && quickAndFar) {
    // Screen y grows upwards, so a positive difference is a swipe up.
    if (d.y > 0) {
      recognised(swipeUp, "swipeUp");
    } else {
      recognised(swipeDown, "swipeDown");
    }
  } else if (couldBe1touch && canBeDoubleTap) {
    // The pair is used up: a third tap starts a new pair.
    recognised(doubleTap, "doubleTap");
    canBeDoubleTap = false;
    doubleTapTimer = 0;
  } else if (couldBe1touch) {
    // A touch that wandered off like a drag is no tap.
    recognised(oneTouch, "oneTouch");
    couldBe1touch = false;
    canBeDoubleTap = true;
  }
  lastTouchPos = {position.x, position.y, 0};
}

void Swiper::twoFingers(const Touch& a, const Touch& b) {
  // Taking back each finger's own movement gives last frame's distance. Fingers now 200 pixels
  // apart that each moved 4 towards the other were 208 apart; the change of 8 is above the step of
  // 5, so it is a pinch in.
  const float before = length(minus(minus(a.position, a.deltaPosition), minus(b.position, b.deltaPosition)));
  const float now = length(minus(a.position, b.position));
  if (before - now > kPinchStep) recognised(pinchIn, "pinchIn");
  if (before - now < -kPinchStep) recognised(pinchOut, "pinchOut");
}

void Swiper::recognised(bool& flag, const char* name) {
  flag = true;
  if (log) s_.log->line(name);
}

}  // namespace board
