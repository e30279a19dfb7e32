#include "board/camera_scale.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/loop.h"
#include "platform/preferences.h"
#include "platform/scenes.h"
#include "platform/services.h"

namespace board {

using platform::Vec2;
using platform::Vec3;

namespace {

// Linear interpolation with the factor clamped to [0, 1], so a long frame
// lands on the target instead of overshooting it.
float lerp(float from, float to, double t) {
  const float k = static_cast<float>(std::clamp(t, 0.0, 1.0));
  return from + (to - from) * k;
}

Vec3 lerp(Vec3 from, Vec3 to, double t) {
  return {lerp(from.x, to.x, t), lerp(from.y, to.y, t), lerp(from.z, to.z, t)};
}

}  // namespace

CameraScale::CameraScale(platform::Services& services, BoardInputHooks hooks) : s_(services), hooks_(std::move(hooks)) {
  Start();
  frame_ = s_.loop->onFrame([this](double dt) { Update(dt); });
}

platform::Camera& CameraScale::camera() const { return s_.scenes->camera(); }

void CameraScale::Start() {
  auto& cam = camera();
  const Vec2 screen = cam.screenSize();
  const float w = std::max(screen.x, 1.0f);
  const float h = std::max(screen.y, 1.0f);
  screenWidth_ = w;
  shape_ = screen;
  maxSize = kBoardHalfWidth * h / w;  // the full view is 15 units wide
  currentSize = maxSize;
  cam.setOrthographicSize(maxSize);
  minSize = maxSize / 2;
  dCenter = kBoardHalfWidth / w * (h - w) / 2;
  // A quarter of the view's world height.
  const float bottom = cam.screenToWorld({0, 0, 0}).y;
  const float top = cam.screenToWorld({0, h, 0}).y;
  const float g = (top - bottom) / 4;
  startPos = nextPos = Vec3{0, kBoardTop - 2 * g, kCameraZ};
  cam.setPosition(startPos);
  xMax = g * w / h;
  xMin = -xMax;
  yMin = -g;
  yMinAtStart_ = yMin;
  yMax = kBoardTop - g;
}

void CameraScale::Reshape() {
  // The layout's lowering of yMin belongs to the screen, not to its shape.
  const float lowered = yMinAtStart_ - yMin;
  Start();
  yMin -= lowered;
  zoomed = false;
}

void CameraScale::Update(double dt) {
  auto& cam = camera();
  // A banner that comes or goes changes the screen under the board: the full
  // view must again be the board's width.
  if (cam.screenSize() != shape_) Reshape();
  cam.setOrthographicSize(lerp(cam.orthographicSize(), currentSize, dt * kSizeRate));
  if (hooks_.curtain()) {
    // A press under the curtain must not pan once it lifts.
    panning_ = false;
    return;
  }
  MobileInput();
  if (!pan()) return;
  UpdateCamPosition(dt);
}

bool CameraScale::pan() {
  const platform::Input& in = *s_.input;
  const Vec2 p = in.pointerPosition();
  const Vec3 pointer{p.x, p.y, 0};
  const bool overUi = hooks_.overUi(in);
  const bool dragging = hooks_.dragging();
  if (in.pointerDown()) {
    prevPos = currentPos = pointer;
    panning_ = !overUi && !dragging;
  }
  if (!in.pointerHeld()) return true;
  if (overUi || dragging) {
    // A press that picked up a letter never pans; one that merely crosses
    // the user interface goes on from where the pointer comes back.
    if (dragging) panning_ = false;
    prevPos = pointer;
    return false;
  }
  currentPos = pointer;
  const Vec3 delta{currentPos.x - prevPos.x, currentPos.y - prevPos.y, 0};
  prevPos = currentPos;
  if (panning_) {
    const float perPixel = kBoardHalfWidth / screenWidth_;
    nextPos = Vec3{nextPos.x - delta.x * perPixel, nextPos.y - delta.y * perPixel, kCameraZ};
  }
  return true;
}

void CameraScale::UpdateCamPosition(double dt) {
  if (zoomed) {
    nextPos.x = std::clamp(nextPos.x, xMin, std::max(xMin, xMax));
    nextPos.y = std::clamp(nextPos.y, yMin, std::max(yMin, yMax));
  } else {
    nextPos = startPos;
  }
  auto& cam = camera();
  cam.setPosition(lerp(cam.position(), nextPos, dt * kPositionRate));
}

void CameraScale::MobileInput() {
  const Swiper* swiper = Swiper::instance;
  if (!swiper) return;
  if (hooks_.blocked() || hooks_.overUi(*s_.input) || hooks_.dragging()) return;
  if (swiper->pinchIn) ResizeCam(maxSize, startPos);
  if (swiper->pinchOut) ResizeCam(minSize, worldUnder(s_.input->pointerPosition()));
  if (swiper->doubleTap) {
    ResizeCam(currentSize == minSize ? maxSize : minSize, worldUnder({swiper->lastTouchPos.x, swiper->lastTouchPos.y}));
  }
}

void CameraScale::ResizeCam(float size, Vec3 center) {
  if (s_.preferences->getInt("zoom", 1) == 0 || size == currentSize) return;
  currentSize = size;
  nextPos = Vec3{center.x, center.y - dCenter, kCameraZ};
  zoomed = size != maxSize;
}

void CameraScale::ZoomIn(Vec3 center) { ResizeCam(minSize, center); }

Vec3 CameraScale::worldUnder(Vec2 screen) const { return camera().screenToWorld({screen.x, screen.y, 0}); }

}  // namespace board
