/*
 * Converts between pixels and world units by scaling the offset from the screen's centre, where
 * the camera's position lies.
 */
#include "platform/camera.h"

namespace platform {

Vec3 Camera::screenToWorld(Vec3 screen) const {
  // With the default size and screen, 1920 / (2 * 5) = 192 pixels make one unit.
  const float perPixel = 1 / pixelsPerUnit();
  return Vec3{position_.x + (screen.x - screen_.x / 2) * perPixel, position_.y + (screen.y - screen_.y / 2) * perPixel,
              position_.z + screen.z};
}

Vec3 Camera::worldToScreen(Vec3 world) const {
  const float ppu = pixelsPerUnit();
  return Vec3{screen_.x / 2 + (world.x - position_.x) * ppu, screen_.y / 2 + (world.y - position_.y) * ppu,
              world.z - position_.z};
}

}  // namespace platform
