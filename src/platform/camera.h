#pragma once
// The orthographic camera over the board world (world units, y up). Screen
// points are pixels from the bottom-left corner. Both implementations draw the
// world from this one state, so the conversions agree by construction.
#include "platform/types.h"

namespace platform {

class Camera {
 public:
  float orthographicSize() const { return size_; }  // half the view height, world units
  void setOrthographicSize(float size) { size_ = size > 0 ? size : size_; }
  Vec3 position() const { return position_; }
  void setPosition(Vec3 position) { position_ = position; }

  Vec2 screenSize() const { return screen_; }
  void setScreenSize(Vec2 pixels) { screen_ = pixels; }

  // z of a screen point is the distance in front of the camera.
  Vec3 screenToWorld(Vec3 screen) const;
  Vec3 worldToScreen(Vec3 world) const;
  float pixelsPerUnit() const { return screen_.y / (2 * size_); }

 private:
  float size_ = 5;
  Vec3 position_{0, 0, -10};
  Vec2 screen_{1080, 1920};
};

}  // namespace platform
