/*
 * Drives the board camera through a simulated platform and checks where it looks and how much it
 * shows: the full view for several screen shapes, the glide into the zoomed view, its bounds, and
 * what starts or stops zooming and panning. The fixture builds a recogniser and a camera on shared
 * hooks, the helpers feed touches or pointer moves frame by frame, and the tests compare size and
 * position with values worked out by hand. Movement is spread over frames, so a test settles
 * before it checks a final view.
 */
#include "board/camera_scale.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/twin/twin_platform.h"

namespace {

using board::CameraScale;
using board::Swiper;
using platform::TouchPhase;
using platform::Vec2;
using platform::Vec3;

// Wide enough to absorb the rounding of the expected values, which are written to four decimals.
constexpr float kNear = 1e-3f;

// The board camera and its recogniser on the twin, 30 frames a second, with
// the game screen's flags as plain fields.
class CameraScaleTest : public ::testing::Test {
 protected:
  // The declaration order matters: services come from the twin and the scope from services.
  // Destruction runs backwards, so the camera and recogniser go while all of these are still
  // alive.
  platform::twin::TwinPlatform p;
  platform::Services services = p.services();
  platform::ServicesScope scope{services};
  bool curtain = false;
  bool dragging = false;
  bool blocked = false;
  std::unique_ptr<Swiper> swiper;
  std::unique_ptr<CameraScale> cam;

  CameraScaleTest() { start({1080, 1920}); }

  // Called again by tests that need another shape. The old pair is dropped first and the size set
  // before the new pair is built, so the camera starts out with the new shape.
  void start(Vec2 screen) {
    cam.reset();
    swiper.reset();
    p.setScreenSize(screen);
    board::BoardInputHooks hooks;
    // The hooks read the fields when called, so a test can flip a flag halfway through without
    // rebuilding anything.
    hooks.curtainShown = [this] { return curtain; };
    hooks.letterDragging = [this] { return dragging; };
    hooks.gesturesBlocked = [this] { return blocked; };
    swiper = std::make_unique<Swiper>(services, hooks);
    cam = std::make_unique<CameraScale>(services, hooks);
  }

  platform::Camera& camera() { return p.scenes.camera(); }
  float size() { return camera().orthographicSize(); }
  Vec3 position() { return camera().position(); }
  void frames(int n) { p.loop.runFrames(n); }
  // Two seconds at 30 frames a second, enough for a glide to come within kNear of its target.
  void settle() { frames(60); }

  // Press and release fall in separate frames, so each phase is there for a frame of its own.
  void tap(Vec2 at) {
    p.input.touchChanged(0, at, TouchPhase::Began);
    frames(1);
    p.input.touchChanged(0, at, TouchPhase::Ended);
    frames(1);
  }
  void doubleTap(Vec2 at) {
    tap(at);
    tap(at);
  }
  // Mouse drag, `step` pixels a frame for `count` frames.
  void drag(Vec2 from, Vec2 step, int count) {
    p.input.pointerPressed(from);
    frames(1);
    for (int i = 1; i <= count; ++i) {
      p.input.pointerMoved({from.x + step.x * i, from.y + step.y * i});
      frames(1);
    }
    // Released exactly where the last move ended, so the release adds no movement of its own.
    p.input.pointerReleased({from.x + step.x * count, from.y + step.y * count});
    frames(1);
  }
  // Finger 0 stays, finger 1 moves sideways by `step` each frame.
  void pinch(Vec2 still, float step) {
    // The fingers start 300 pixels apart; a step of 30 spreads them to 390, a step of -30 closes
    // them to 210.
    p.input.touchChanged(0, still, TouchPhase::Began);
    p.input.touchChanged(1, {still.x + 300, still.y}, TouchPhase::Began);
    frames(1);
    for (int i = 1; i <= 3; ++i) {
      p.input.touchChanged(1, {still.x + 300 + step * i, still.y}, TouchPhase::Moved);
      frames(1);
    }
    p.input.touchChanged(0, still, TouchPhase::Ended);
    p.input.touchChanged(1, {still.x + 300 + step * 3, still.y}, TouchPhase::Ended);
    frames(2);
  }
  void expectFullView() {
    EXPECT_FALSE(cam->zoomed);
    EXPECT_NEAR(size(), cam->maxSize, kNear);
    EXPECT_NEAR(position().x, cam->startPos.x, kNear);
    EXPECT_NEAR(position().y, cam->startPos.y, kNear);
  }
  void expectAt(Vec2 xy) {
    EXPECT_NEAR(position().x, xy.x, kNear);
    EXPECT_NEAR(position().y, xy.y, kNear);
    EXPECT_EQ(position().z, -10);
  }
};

// With the board 15 units wide, maxSize is 7.5 * height / width and minSize half of it. For 1080 x
// 1920: 13.3333 and 6.6667, startY = 7.5 - 13.3333 = -5.8333, dCenter is half that distance, yMin
// = -6.6667 and yMax = 7.5 - 6.6667 = 0.8333.
struct ScreenCase {
  const char* name;
  Vec2 screen;
  // Worked by hand from the screen's shape.
  float maxSize, minSize, dCenter, startY, yMin, yMax;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ScreenShapeTest : public CameraScaleTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenShapeTest, FullViewShowsTheBoardWidthWithItsTopAtTheScreenTop) {
  const ScreenCase& c = GetParam();
  start(c.screen);
  EXPECT_NEAR(cam->maxSize, c.maxSize, kNear);
  EXPECT_NEAR(cam->minSize, c.minSize, kNear);
  EXPECT_NEAR(cam->currentSize, c.maxSize, kNear);
  EXPECT_NEAR(cam->dCenter, c.dCenter, kNear);
  EXPECT_NEAR(cam->startPos.y, c.startY, kNear);
  EXPECT_EQ(cam->startPos.x, 0);
  EXPECT_EQ(cam->startPos.z, -10);
  EXPECT_NEAR(cam->xMax, 3.75f, kNear);
  EXPECT_NEAR(cam->xMin, -3.75f, kNear);
  EXPECT_NEAR(cam->yMin, c.yMin, kNear);
  EXPECT_NEAR(cam->yMax, c.yMax, kNear);
  EXPECT_FALSE(cam->zoomed);
  // What the camera shows: x from -7.5 to 7.5, top edge at 7.5.
  EXPECT_NEAR(size(), c.maxSize, kNear);
  // Screen y counts upwards from the bottom, so the top edge is at the full height.
  const Vec3 topLeft = camera().screenToWorld({0, c.screen.y, 0});
  const Vec3 topRight = camera().screenToWorld({c.screen.x, c.screen.y, 0});
  EXPECT_NEAR(topLeft.x, -7.5f, kNear);
  EXPECT_NEAR(topRight.x, 7.5f, kNear);
  EXPECT_NEAR(topLeft.y, 7.5f, kNear);
}

INSTANTIATE_TEST_SUITE_P(
    Phones, ScreenShapeTest,
    ::testing::Values(ScreenCase{"r16_9", {1080, 1920}, 13.3333f, 6.6667f, 2.9167f, -5.8333f, -6.6667f, 0.8333f},
                      ScreenCase{"r19_5_9", {1080, 2340}, 16.25f, 8.125f, 4.375f, -8.75f, -8.125f, -0.625f},
                      ScreenCase{"r20_9", {1080, 2400}, 16.6667f, 8.3333f, 4.5833f, -9.1667f, -8.3333f, -0.8333f}),
    [](const auto& info) { return std::string(info.param.name); });

// The menu's banner leaves the screen as the game opens: the view under the
// board grows, and the full view must still be the board's width.
TEST_F(CameraScaleTest, ScreenThatChangesShapeGetsTheFullViewOfItsNewShape) {
  // This shape has maxSize 12.5 and yMin -6.25, so values left over from it would fail the checks
  // below.
  start({1080, 1800});
  cam->yMin -= 0.5f;  // as the game screen's layout lowers it
  cam->ZoomIn({2, 3, 0});
  frames(2);
  // Changes the screen under the living camera instead of calling start, which would build a new
  // one and prove nothing about the change.
  p.scenes.setScreenSize({1080, 1920});
  frames(1);
  EXPECT_NEAR(cam->maxSize, 13.3333f, kNear);
  EXPECT_NEAR(cam->minSize, 6.6667f, kNear);
  // The layout's 0.5 has to survive the recalculation, carried over onto the new shape's own
  // bound.
  EXPECT_NEAR(cam->yMin, -6.6667f - 0.5f, kNear);
  expectFullView();
  const Vec3 topLeft = camera().screenToWorld({0, 1920, 0});
  const Vec3 topRight = camera().screenToWorld({1080, 1920, 0});
  EXPECT_NEAR(topLeft.x, -7.5f, kNear);
  EXPECT_NEAR(topRight.x, 7.5f, kNear);
  EXPECT_NEAR(topLeft.y, 7.5f, kNear);
  // And it zooms as on any screen of that shape.
  cam->ZoomIn({0, 0, 0});
  settle();
  EXPECT_NEAR(size(), 6.6667f, kNear);
}

TEST_F(CameraScaleTest, ZoomInGlidesToTheCentreWithTheSmoothingFactorsAndSettles) {
  cam->ZoomIn({0, 0, 0});
  EXPECT_TRUE(cam->zoomed);
  EXPECT_EQ(cam->currentSize, cam->minSize);
  // The camera aims dCenter below the requested point, so a zoom on the board's centre ends at y =
  // -2.9167.
  const float targetY = -cam->dCenter;
  frames(1);
  // One frame of 1/30 s: size by 20/30 of the way, position by 17.2/30.
  EXPECT_NEAR(size(), cam->maxSize + (cam->minSize - cam->maxSize) * 20 / 30, kNear);
  // On this screen the first frame brings the size from 13.3333 to 8.8889 and y from -5.8333 to
  // about -4.1611.
  EXPECT_NEAR(position().y, cam->startPos.y + (targetY - cam->startPos.y) * 17.2f / 30, kNear);
  settle();
  EXPECT_NEAR(size(), cam->minSize, kNear);
  expectAt({0, targetY});
}

TEST_F(CameraScaleTest, LongFrameLandsOnTheTargetWithoutOvershoot) {
  cam->ZoomIn({0, 0, 0});
  // A quarter second makes the factors 20 * 0.25 = 5 and 17.2 * 0.25 = 4.3; unless held to 1 they
  // would throw the view far past its target.
  p.loop.runFrame(0.25);
  EXPECT_NEAR(size(), cam->minSize, kNear);
  expectAt({0, -cam->dCenter});
}

struct ClampCase {
  const char* name;
  Vec3 center;
  float lowerYMinBy;  // as the screen's layout does for a safe area
  Vec2 expected;
};
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class ClampTest : public CameraScaleTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampTest, ZoomedViewStaysWithinTheBounds) {
  const ClampCase& c = GetParam();
  cam->yMin -= c.lowerYMinBy;
  // dCenter is taken off before the bounds apply: "inside" gives 2 - 2.9167 = -0.9167 and stays,
  // while "bottom_left" gives -9.9167 and stops at yMin.
  cam->ZoomIn(c.center);
  settle();
  expectAt(c.expected);
}

// 1080 x 1920: x within +-3.75, y within [-6.6667, 0.8333], dCenter 2.9167.
INSTANTIATE_TEST_SUITE_P(Corners, ClampTest,
                         ::testing::Values(ClampCase{"top_right", {7, 7, 0}, 0, {3.75f, 0.8333f}},
                                           ClampCase{"bottom_left", {-7, -7, 0}, 0, {-3.75f, -6.6667f}},
                                           ClampCase{"lowered_bound", {-7, -7, 0}, 0.5f, {-3.75f, -7.1667f}},
                                           ClampCase{"inside", {1, 2, 0}, 0, {1, -0.9167f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraScaleTest, LayingATileWhileZoomedKeepsTheView) {
  cam->ZoomIn({1, 2, 0});
  settle();
  const Vec3 before = position();
  // Were this second call obeyed, the view would move to the bottom left bound, (-3.75, -6.6667).
  cam->ZoomIn({-5, -5, 0});
  settle();
  expectAt({before.x, before.y});
  EXPECT_NEAR(size(), cam->minSize, kNear);
}

TEST_F(CameraScaleTest, DoubleTapZoomsAroundTheTappedPointThenBackOut) {
  // At full view 1920 / (2 * 13.333) = 72 pixels a unit; (540, 1500) is world (0, 1.6667).
  doubleTap({540, 1500});
  EXPECT_TRUE(cam->zoomed);
  settle();
  EXPECT_NEAR(size(), cam->minSize, kNear);
  expectAt({0, 1.6667f - cam->dCenter});
  // Tapped somewhere else on purpose: zooming out returns to the start position whatever the
  // point.
  doubleTap({900, 300});
  settle();
  expectFullView();
}

TEST_F(CameraScaleTest, PinchOutZoomsAtTheFingerAndPinchInReturns) {
  pinch({180, 1500}, 30);  // world x (180 - 540) / 72 = -5
  EXPECT_TRUE(cam->zoomed);
  settle();
  EXPECT_NEAR(size(), cam->minSize, kNear);
  // x = -5 is held at -3.75. The midpoint between the fingers would lie within the bounds and give
  // another x, so this also shows that the still finger sets the centre.
  expectAt({-3.75f, 1.6667f - cam->dCenter});
  pinch({180, 1500}, -30);
  settle();
  expectFullView();
}

TEST_F(CameraScaleTest, PanningMovesTheZoomedBoardWithTheFingerAndStopsAtTheBound) {
  cam->ZoomIn({0, 0, 0});
  settle();
  // Zoomed, 7.5 units over 1080 pixels: 108 pixels are 0.75 units.
  drag({540, 600}, {-108, 0}, 3);
  settle();
  expectAt({2.25f, -cam->dCenter});
  // Six more steps ask for 2.25 + 4.5 = 6.75, well past xMax. Dragging left moves the camera
  // right, so the board follows the finger.
  drag({540, 600}, {-108, 0}, 6);
  settle();
  expectAt({3.75f, -cam->dCenter});
}

TEST_F(CameraScaleTest, PanningInTheFullViewDoesNothing) {
  drag({540, 600}, {-108, 50}, 5);
  settle();
  expectFullView();
}

TEST_F(CameraScaleTest, DragThatStartsOnAButtonOrMovesALetterDoesNotPan) {
  const platform::Object button = p.scenes.find("applyButton");  // at the screen's centre
  // The button needs a size and a raycast target for the press at (540, 960) to land on it.
  button.setSizeDelta({200, 100});
  button.setRaycastTarget(true);
  cam->ZoomIn({0, 0, 0});
  settle();
  const Vec3 before = position();
  drag({540, 960}, {-60, -60}, 5);
  settle();
  expectAt({before.x, before.y});
  // This press is clear of the button, so only the letter flag can hold the view still.
  p.input.pointerPressed({540, 400});
  frames(1);
  dragging = true;  // the press picked up a letter
  for (int i = 1; i <= 5; ++i) {
    p.input.pointerMoved({540.f - 60 * i, 400});
    frames(1);
  }
  // The flag drops while the pointer is still down. The move from 240 to 200 must not start a pan:
  // a press that carried a letter stays excluded until its release.
  dragging = false;
  p.input.pointerMoved({200, 400});
  frames(3);
  p.input.pointerReleased({200, 400});
  settle();
  expectAt({before.x, before.y});
}

TEST_F(CameraScaleTest, UnderTheCurtainNoGestureOrPanButAZoomUnderWaySettlesItsSize) {
  cam->ZoomIn({0, 0, 0});
  frames(1);
  // Taken one frame into the glide, so the position is still short of its target and a freeze can
  // be told from an arrival.
  const Vec3 during = position();
  curtain = true;
  settle();
  EXPECT_NEAR(size(), cam->minSize, kNear) << "the size still converges";
  expectAt({during.x, during.y});
  drag({540, 600}, {-108, 0}, 3);
  doubleTap({540, 1500});
  pinch({180, 1500}, -30);
  settle();
  expectAt({during.x, during.y});
  EXPECT_TRUE(cam->zoomed);
  curtain = false;
  settle();
  // The interrupted glide resumes to its first target, which also shows that the gestures made
  // under the curtain left nothing behind.
  expectAt({0, -cam->dCenter});
}

TEST_F(CameraScaleTest, OpenPanelsBlockGesturesButNotPanning) {
  blocked = true;
  doubleTap({540, 1500});
  pinch({180, 1500}, 30);
  settle();
  expectFullView();
  cam->ZoomIn({0, 0, 0});  // a laid tile still zooms
  settle();
  drag({540, 600}, {-108, 0}, 3);
  settle();
  expectAt({2.25f, -cam->dCenter});
}

TEST_F(CameraScaleTest, ZoomSwitchedOffKeepsTheFullView) {
  p.preferences.setInt("zoom", 0);
  cam->ZoomIn({0, 0, 0});
  settle();
  expectFullView();
  doubleTap({540, 1500});
  settle();
  expectFullView();
  pinch({180, 1500}, 30);
  settle();
  expectFullView();
  // The same camera obeys the restored setting at once, so the preference is not fixed at
  // construction.
  p.preferences.setInt("zoom", 1);
  doubleTap({540, 1500});
  EXPECT_TRUE(cam->zoomed);
}

TEST_F(CameraScaleTest, WithoutARecogniserOnlyLaidTilesZoom) {
  // Removes the source of gestures but keeps the camera, which has to go on running frames without
  // it; ZoomIn is called directly and still works.
  swiper.reset();
  doubleTap({540, 1500});
  settle();
  expectFullView();
  cam->ZoomIn({0, 0, 0});
  EXPECT_TRUE(cam->zoomed);
}

}  // namespace
