#pragma once
// An Input that passes everything on and counts the user-interface ray casts
// asked of it (each walks every shown object): tests put it in a Services in
// place of the real input to see what a frame costs.
#include "platform/input.h"

namespace platform::twin {

class CountingInput final : public Input {
 public:
  explicit CountingInput(const Input& inner) : inner_(inner) {}

  int uiCasts() const { return uiCasts_; }

  Vec2 pointerPosition() const override { return inner_.pointerPosition(); }
  bool pointerDown() const override { return inner_.pointerDown(); }
  bool pointerHeld() const override { return inner_.pointerHeld(); }
  bool pointerUp() const override { return inner_.pointerUp(); }
  std::vector<Touch> touches() const override { return inner_.touches(); }
  bool backPressed() const override { return inner_.backPressed(); }
  std::vector<UiHit> raycastUi(Vec2 screenPoint) const override {
    ++uiCasts_;
    return inner_.raycastUi(screenPoint);
  }
  bool pointerOverUi() const override {
    ++uiCasts_;
    return inner_.pointerOverUi();
  }
  bool touchOverUi(int fingerId) const override {
    ++uiCasts_;
    return inner_.touchOverUi(fingerId);
  }
  Object raycastWorld(Vec2 worldPoint, int layerMask) const override {
    return inner_.raycastWorld(worldPoint, layerMask);
  }

 private:
  const Input& inner_;
  mutable int uiCasts_ = 0;
};

}  // namespace platform::twin
