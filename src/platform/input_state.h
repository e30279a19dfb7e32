#pragma once
// Input as both implementations keep it: the window (or a test) feeds events
// between frames; a frame sees them, then their edges are cleared. Pointer
// presses go to the topmost collider under the pointer (press, then hold each
// later frame while held, then release on the same object). On a touch screen
// the first finger also drives the pointer, as phones' game platforms do.
#include <map>

#include "platform/input.h"
#include "platform/loop.h"
#include "platform/scenes.h"

namespace platform {

class InputState final : public Input {
 public:
  // Subscribe before the controllers do, so objects hear of presses first.
  InputState(Loop& loop, const Scenes& scenes);

  void pointerMoved(Vec2 screen);
  void pointerPressed(Vec2 screen);
  void pointerReleased(Vec2 screen);
  void touchChanged(int fingerId, Vec2 screen, TouchPhase phase);
  void backKeyPressed();

  Vec2 pointerPosition() const override { return pointer_; }
  bool pointerDown() const override { return down_; }
  bool pointerHeld() const override { return held_; }
  bool pointerUp() const override { return up_; }
  std::vector<Touch> touches() const override;
  bool backPressed() const override { return back_; }
  std::vector<UiHit> raycastUi(Vec2 screenPoint) const override;
  bool pointerOverUi() const override;
  bool touchOverUi(int fingerId) const override;
  Object raycastWorld(Vec2 worldPoint, int layerMask) const override;

 private:
  void dispatchPointer();
  void endFrame();

  const Scenes& scenes_;
  Vec2 pointer_;
  bool down_ = false;
  bool held_ = false;
  bool up_ = false;
  bool back_ = false;
  bool pressedThisFrame_ = false;
  Object pressed_;
  std::map<int, Touch> touches_;
  std::map<int, Touch> laterEnds_;  // an end that came in the same frame as its start
  int pointerFinger_ = -1;          // the finger that drives the pointer
  Subscription frame_;
  Subscription frameEnd_;
};

}  // namespace platform
