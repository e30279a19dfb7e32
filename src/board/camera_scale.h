#pragma once
// The board camera: the full view shows the board, 15 world units wide with
// its top edge at world y 7.5, at the top of the screen; the zoomed view has
// twice the magnification and pans within bounds. Size and position glide
// towards their targets each frame. Gestures come from Swiper::instance.
//
// Wiring on the game screen (the game controller fills the hooks):
//   GameController gc(services);               // its frame step runs first
//   Swiper swiper(services, hooks);
//   CameraScale camera(services, hooks);       // sets the bounds now
//   gc.zoomIn = [&](Vec3 c) { camera.ZoomIn(c); };
//   gc.lowerCameraYMin = [&](float by) { camera.yMin -= by; };
//   gc.Start();                                // its layout lowers yMin
// with hooks.curtainShown = the curtain is active, uiTouched and
// letterDragging = the controller's flags, gesturesBlocked = swap mode, the
// word-not-found or error alert or the confirmation dialog shown, or the
// dictionary panel, the game menu or the history panel open.
#include "board/swiper.h"
#include "platform/subscription.h"
#include "platform/types.h"

namespace platform {
class Camera;
struct Services;
}  // namespace platform

namespace board {

class CameraScale {
 public:
  // Takes the scene's camera to the full view for the current screen shape
  // and listens to the loop while it lives.
  CameraScale(platform::Services& services, BoardInputHooks hooks = {});
  CameraScale(const CameraScale&) = delete;
  CameraScale& operator=(const CameraScale&) = delete;

  // Zooms in around a world point (a laid tile's cell); stays put when zoomed.
  void ZoomIn(platform::Vec3 center);
  // The one entry that changes the zoom; nothing when "zoom" is 0.
  void ResizeCam(float size, platform::Vec3 center);
  // Bounds, then one smoothing step of the position.
  void UpdateCamPosition(double dt);
  // Zoom by the recogniser's gestures.
  void MobileInput();
  // One frame, with the frame time in seconds.
  void Update(double dt);

  // Orthographic half-heights in world units: zoomed, full, being approached.
  float minSize = 0;
  float maxSize = 0;
  float currentSize = 0;
  platform::Vec3 startPos{};  // the camera position of the full view
  platform::Vec3 prevPos{};   // pointer positions for panning, screen pixels
  platform::Vec3 currentPos{};
  platform::Vec3 nextPos{};  // the position being approached; z is always -10
  // Bounds of nextPos while zoomed; the screen's layout may lower yMin.
  float xMin = 0;
  float xMax = 0;
  float yMin = 0;
  float yMax = 0;
  bool zoomed = false;
  // Puts a zoom centre in the middle of the board area, not of the screen.
  float dCenter = 0;

  static constexpr float kBoardHalfWidth = 7.5f;
  static constexpr float kBoardTop = 7.5f;
  static constexpr float kCameraZ = -10;
  static constexpr float kSizeRate = 20;  // per second of frame time
  static constexpr float kPositionRate = 17.2f;

 private:
  void Start();
  // Start again for a new screen shape, back in the full view.
  void Reshape();
  platform::Camera& camera() const;
  platform::Vec3 worldUnder(platform::Vec2 screen) const;
  // Panning by the held pointer; false when this frame must stop here.
  bool pan();

  platform::Services& s_;
  BoardInputHooks hooks_;
  float screenWidth_ = 1;
  platform::Vec2 shape_{};
  float yMinAtStart_ = 0;
  // The press being held may pan the board: it began on the board, and no
  // letter was dragged by it.
  bool panning_ = false;
  platform::Subscription frame_;
};

}  // namespace board
