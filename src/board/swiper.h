#pragma once
// The board's gesture recogniser: turns the frame's touches (or, on a desktop
// window, the mouse) into gesture flags that hold for one frame. The board
// camera reads them.
//
// Mouse: a press, drag and release of the primary button is a one-finger
// touch, so a double click is a double tap and a quick flick is a swipe. The
// platform's input has no wheel, so a mouse cannot pinch.
#include <functional>

#include "platform/input.h"
#include "platform/loop.h"
#include "platform/subscription.h"
#include "platform/types.h"

namespace platform {
struct Services;
}

namespace board {

// What the board's input needs to know of the game screen, filled by whoever
// builds the screen (the game controller's flags). An empty hook reads as
// false, except uiTouched, which then asks the input directly.
struct BoardInputHooks {
  std::function<bool()> curtainShown;     // the dimming overlay of a side panel is shown
  std::function<bool()> uiTouched;        // the pointer or the first finger is over the user interface
  std::function<bool()> letterDragging;   // a letter tile is being dragged
  std::function<bool()> gesturesBlocked;  // swap mode, an alert or dialog, or a side panel is open

  bool curtain() const { return curtainShown && curtainShown(); }
  bool dragging() const { return letterDragging && letterDragging(); }
  bool blocked() const { return gesturesBlocked && gesturesBlocked(); }
  bool overUi(const platform::Input& input) const;
};

class Swiper {
 public:
  // Registers itself as instance and listens to the loop while it lives; a
  // second recogniser made while one lives stays inert. Make it after the game
  // controller, so that its per-frame flags are current when this one runs.
  Swiper(platform::Services& services, BoardInputHooks hooks = {});
  ~Swiper();
  Swiper(const Swiper&) = delete;
  Swiper& operator=(const Swiper&) = delete;

  static Swiper* instance;

  // One frame of recognition, with the frame time in seconds.
  void Update(double dt);

  // Outputs, valid for one frame.
  bool oneTouch = false;
  bool doubleTap = false;
  bool swipeLeft = false;
  bool swipeRight = false;
  bool swipeUp = false;
  bool swipeDown = false;
  bool swiping = false;
  bool pinchIn = false;           // two fingers moved together
  bool pinchOut = false;          // two fingers moved apart
  platform::Vec3 lastTouchPos{};  // screen pixels, where the last one-finger touch ended

  // Tracking of the current touch.
  float startTime = 0;
  platform::Vec2 startPos{};
  bool couldBeHSwipe = false;
  bool couldBeVSwipe = false;
  bool couldBe1touch = false;
  bool canBeDoubleTap = false;
  bool twofingersMode = false;
  float doubleTapTimer = 0;

  // Settings; the scene may set others.
  float comfortZone = 100;    // pixels a swipe may stray across its direction
  float minSwipeDist = 1;     // pixels
  float maxSwipeTime = 0.5f;  // seconds
  bool log = false;           // write each recognised gesture's name to the log

  static constexpr float kTapSlop = 10;            // pixels a tap may move
  static constexpr float kPinchStep = 5;           // pixels the fingers' distance must change in a frame
  static constexpr float kDoubleTapWindow = 0.5f;  // seconds after a tap

 private:
  void clearOutputs();
  // The touches of this frame, or the mouse as one finger when there are none.
  std::vector<platform::Touch> frameTouches();
  void oneFinger(const platform::Touch& touch);
  void touchEnded(platform::Vec2 position);
  void twoFingers(const platform::Touch& a, const platform::Touch& b);
  void recognised(bool& flag, const char* name);

  platform::Services& s_;
  BoardInputHooks hooks_;
  // Mouse as a finger: the pointer seen last frame, and a release that came in
  // the same frame as its press (the press is seen first).
  platform::Vec2 lastPointer_{};
  bool mouseDown_ = false;
  bool mouseEndPending_ = false;
  // The current one-finger touch began in a frame this recogniser saw, and no
  // frame of it since was over the user interface or dragged a letter.
  bool tracking_ = false;
  platform::Subscription frame_;
};

}  // namespace board
