#pragma once
// Pointer, touches and the back key as the frame sees them: edges ("went down
// this frame") hold for exactly one frame. Screen pixels, y up.
#include <vector>

#include "platform/scene_object.h"
#include "platform/types.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

struct UiHit {
  Object object;
  std::string name;
  std::string tag;
};

class Input {
 public:
  virtual ~Input() = default;

  virtual Vec2 pointerPosition() const = 0;
  virtual bool pointerDown() const = 0;  // primary button went down this frame
  virtual bool pointerHeld() const = 0;
  virtual bool pointerUp() const = 0;  // went up this frame
  virtual std::vector<Touch> touches() const = 0;
  int touchCount() const { return static_cast<int>(touches().size()); }
  virtual bool backPressed() const = 0;  // back or Escape went down this frame

  // User-interface objects under a screen point, topmost first.
  virtual std::vector<UiHit> raycastUi(Vec2 screenPoint) const = 0;
  virtual bool pointerOverUi() const = 0;
  virtual bool touchOverUi(int fingerId) const = 0;
  // The topmost collider at a world point on one of the mask's layers.
  virtual Object raycastWorld(Vec2 worldPoint, int layerMask) const = 0;
};

}  // namespace platform
