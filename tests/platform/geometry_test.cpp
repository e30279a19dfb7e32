// The rect-transform model and the orthographic camera.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/rect_transform.h"

namespace platform {
namespace {

void expectRect(const Rect& got, const Rect& want, const char* label) {
  EXPECT_FLOAT_EQ(got.x, want.x) << label;
  EXPECT_FLOAT_EQ(got.y, want.y) << label;
  EXPECT_FLOAT_EQ(got.width, want.width) << label;
  EXPECT_FLOAT_EQ(got.height, want.height) << label;
}

// Each case gives the lower anchor, upper anchor, pivot, position and size delta. The size is the
// anchor span plus the delta, and the pivot places it: the centred box starts at 540 - 50 = 490,
// and a delta of -20 on the full span leaves 1060 from x 10. y grows upwards, so the top strip
// hangs from 1920 and starts at 1720.
TEST(RectTransform, LaysOutInsideItsParent) {
  const Rect parent{0, 0, 1080, 1920};
  struct Case {
    const char* label;
    RectTransform rt;
    Rect want;
  } cases[] = {
      {"centred box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {490, 935, 100, 50}},
      {"stretched full", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 1080, 1920}},
      {"stretched, inset 10", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, {10, 10, 1060, 1900}},
      {"below the screen", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -1920}, {0, 0}}, {0, -1920, 1080, 1920}},
      {"bottom-left pivot", {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 10}}, {30, 40, 10, 10}},
      {"top strip", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}}, {0, 1720, 1080, 200}},
  };
  for (const auto& c : cases) expectRect(c.rt.layout(parent), c.want, c.label);
}

// Moving one edge while holding the opposite one changes both position and size, and the split
// depends on the pivot, hence the three pivots. Offsets count from the anchors: the right anchor
// is at 1080, so an upper x offset of -3 puts that edge at 1077.
TEST(RectTransform, OffsetsMoveEdgesAndKeepTheOtherEdge) {
  const Rect parent{0, 0, 1080, 1920};
  for (Vec2 pivot : {Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{1, 0.25f}}) {
    RectTransform rt{{0, 0}, {1, 0.3f}, pivot, {5, 7}, {-40, 60}};
    const Rect before = rt.layout(parent);
    rt.setOffsetMin(Vec2{rt.offsetMin().x, 16});
    const Rect after = rt.layout(parent);
    EXPECT_FLOAT_EQ(after.y, 16) << pivot.x;
    EXPECT_FLOAT_EQ(after.y + after.height, before.y + before.height) << "top edge kept";
    EXPECT_FLOAT_EQ(after.x, before.x);
    rt.setOffsetMax(Vec2{-3, rt.offsetMax().y});
    const Rect right = rt.layout(parent);
    EXPECT_FLOAT_EQ(right.x + right.width, 1077);
    EXPECT_FLOAT_EQ(right.x, after.x) << "left edge kept";
  }
}

TEST(RectTransform, SetSizeAndPlacePivot) {
  const Rect parent{100, 200, 400, 300};
  // Stretched across the parent's 400 but not in height: a width of 50 needs a size delta of -350,
  // while a height of 60 is the delta itself.
  RectTransform rt{{0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  rt.setSize(Vec2{50, 60}, parent);
  EXPECT_FLOAT_EQ(rt.layout(parent).width, 50);
  EXPECT_FLOAT_EQ(rt.layout(parent).height, 60);
  // The target is in the same space as the parent rect, whose corner is at (100, 200), and is not
  // relative to that corner.
  rt.placePivotAt(Vec2{130, 260}, parent);
  const Vec2 p = rt.pivotPoint(parent);
  EXPECT_FLOAT_EQ(p.x, 130);
  EXPECT_FLOAT_EQ(p.y, 260);
}

TEST(Camera, BoardViewIsFifteenUnitsWideWithItsTopAtSevenAndAHalf) {
  // The game screen's start: size 7.5 H / W, position (0, 7.5 - size, -10).
  Camera camera;
  camera.setScreenSize(Vec2{1080, 1920});
  // The orthographic size is half the view height, here 13.33. Half the width is then 13.33 * 1080
  // / 1920 = 7.5, and a centre at 7.5 - 13.33 puts the top edge at 7.5.
  const float size = 7.5f * 1920 / 1080;
  camera.setOrthographicSize(size);
  camera.setPosition(Vec3{0, 7.5f - size, -10});
  // The z of a screen point is its distance from the camera: -10 + 10 lands on the board plane at
  // 0.
  const Vec3 topLeft = camera.screenToWorld(Vec3{0, 1920, 10});
  const Vec3 topRight = camera.screenToWorld(Vec3{1080, 1920, 10});
  EXPECT_NEAR(topLeft.x, -7.5f, 1e-4);
  EXPECT_NEAR(topRight.x, 7.5f, 1e-4);
  EXPECT_NEAR(topLeft.y, 7.5f, 1e-4);
  EXPECT_NEAR(topLeft.z, 0, 1e-6);
}

TEST(Camera, ScreenAndWorldConversionsAreInverse) {
  Camera camera;
  camera.setScreenSize(Vec2{450, 800});
  camera.setOrthographicSize(3.3f);
  camera.setPosition(Vec3{1.5f, -2, -10});
  for (Vec3 screen : {Vec3{0, 0, 0}, Vec3{225, 400, 10}, Vec3{449, 17, 3}}) {
    const Vec3 back = camera.worldToScreen(camera.screenToWorld(screen));
    EXPECT_NEAR(back.x, screen.x, 1e-3);
    EXPECT_NEAR(back.y, screen.y, 1e-3);
    EXPECT_NEAR(back.z, screen.z, 1e-5);
  }
  // The comma operator runs the setter first, then the size is read back.
  EXPECT_FALSE((camera.setOrthographicSize(0), camera.orthographicSize() == 0)) << "a zero size is refused";
}

}  // namespace
}  // namespace platform
