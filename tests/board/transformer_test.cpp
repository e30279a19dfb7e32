/*
 * Drives the tweening component through moves, scalings and rotations and checks where the object
 * stands after a known number of steps. Most tests call FixedStep by hand with 1/60 s, so a
 * duration turns into a step count: 0.25 s is 15 steps. Looking up the transformer for the same
 * object gives the same one each time, which lets a test start a tween through its own reference
 * and advance it through the helper. One test leaves the stepping to the platform's loop instead.
 */
#include "board/transformer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/twin/twin_platform.h"

namespace {

using platform::Vec2;
using platform::Vec3;

class TransformerTest : public ::testing::Test {
 protected:
  platform::twin::TwinPlatform p;
  // The initialiser calls makeObject, which uses the platform, so the platform has to be declared
  // above this member.
  platform::Object object = p.scenes.root().node() ? makeObject() : platform::Object();

  platform::Object makeObject() {
    auto root = platform::twin::TwinNode::of(p.scenes.root());
    return root->addChild("tweened", true)->handle();
  }
  // Steps the fixed-step clock by whole steps.
  void steps(int n) {
    auto& t = board::Transformer::of(object, p.loop);
    for (int i = 0; i < n; ++i) t.FixedStep(1.0 / 60.0);
  }
};

TEST_F(TransformerTest, MoveUiReachesItsTargetOnTheLastStepAndStops) {
  object.setAnchoredPosition({0, 0});
  auto& t = board::Transformer::of(object, p.loop);
  t.MoveUI({100, -50}, 0.25f);
  steps(14);
  EXPECT_TRUE(t.needMoveUI);
  EXPECT_LT(object.anchoredPosition().x, 100.f);
  steps(1);  // 15 steps of 1/60 s are 0.25 s
  EXPECT_FALSE(t.needMoveUI);
  EXPECT_EQ(object.anchoredPosition(), (Vec2{100, -50}));
  steps(5);
  EXPECT_EQ(object.anchoredPosition(), (Vec2{100, -50}));
}

TEST_F(TransformerTest, MoveUiEasesOut) {
  object.setAnchoredPosition({0, 0});
  auto& t = board::Transformer::of(object, p.loop);
  t.MoveUI({100, 0}, 0.5f);
  steps(15);  // half the time
  // The easing is a sine over a quarter period: at half the time the object has covered sin(45°),
  // about 70.7 of the 100 px, where a linear move would be at 50.
  EXPECT_NEAR(object.anchoredPosition().x, 100 * std::sin(0.5 * 3.14159265358979 / 2), 1e-3);
}

struct ImpulseCase {
  const char* name;
  int count;
  int stepsToEnd;  // there and back count times, 0.25 s each way
};

class ImpulseTest : public TransformerTest, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(ImpulseTest, MoveUiImpulseGoesThereAndBackCountTimesAndEndsAtItsStart) {
  const auto c = GetParam();
  object.setAnchoredPosition({10, 20});
  auto& t = board::Transformer::of(object, p.loop);
  t.MoveUIImpulse({0, 0}, 0.25f, c.count);
  steps(15);
  EXPECT_EQ(object.anchoredPosition(), (Vec2{0, 0}));
  // With the 15 steps above, this stops one step short of the end: for one round trip 15 + 14 = 29
  // of 30 steps.
  steps(c.stepsToEnd - 16);
  EXPECT_TRUE(t.needMoveUI);
  steps(1);
  EXPECT_FALSE(t.needMoveUI);
  EXPECT_EQ(t.m_currentCount, c.count);
  EXPECT_EQ(object.anchoredPosition(), (Vec2{10, 20}));
}

INSTANTIATE_TEST_SUITE_P(Counts, ImpulseTest,
                         ::testing::Values(ImpulseCase{"once", 1, 30}, ImpulseCase{"twice", 2, 60},
                                           ImpulseCase{"thrice", 3, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformerTest, ScaleImpulseIsLinearAndReturnsToTheStartScale) {
  object.setLocalScale({1, 1, 1});
  auto& t = board::Transformer::of(object, p.loop);
  t.ScaleImpulse({0.6f, 0.6f, 1}, 0.15f, 1);
  steps(3);  // a third of the way: linear, no easing
  // 0.15 s is 9 steps, so after 3 the scale is about 0.867. The sine easing of the moves would
  // already have brought it to 0.8.
  EXPECT_NEAR(object.localScale().x, 1 - 0.4 * (3.0 / 9.0), 1e-4);
  steps(6);
  EXPECT_NEAR(object.localScale().x, 0.6f, 1e-6);
  // The target is reached but the way back is still to come, another 9 steps.
  EXPECT_TRUE(t.needScale);
  steps(9);
  EXPECT_FALSE(t.needScale);
  EXPECT_EQ(object.localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TransformerTest, PingPongNeverStops) {
  object.setLocalScale({1, 1, 1});
  auto& t = board::Transformer::of(object, p.loop);
  t.Scale({2, 2, 1}, 0.1f, true);
  // 600 steps are 10 s, a hundred times the 0.1 s duration.
  steps(600);
  EXPECT_TRUE(t.needScale);
}

TEST_F(TransformerTest, ANewMoveStartsFromWhereTheObjectIs) {
  object.setAnchoredPosition({0, 0});
  auto& t = board::Transformer::of(object, p.loop);
  t.MoveUI({100, 0}, 0.5f);
  steps(15);
  const Vec2 midway = object.anchoredPosition();
  t.MoveUI({0, 100}, 0.5f);
  // The start point is taken when the move is called, so the object turns off from x of about 70.7
  // and does not jump back to 0.
  EXPECT_EQ(t.fromRectPos, midway);
  steps(1);
  EXPECT_LT(object.anchoredPosition().x, midway.x);
  EXPECT_GT(object.anchoredPosition().y, 0.f);
  steps(29);
  EXPECT_EQ(object.anchoredPosition(), (Vec2{0, 100}));
}

TEST_F(TransformerTest, AHiddenObjectWaitsAndResumesWhenShown) {
  object.setAnchoredPosition({0, 0});
  auto& t = board::Transformer::of(object, p.loop);
  t.MoveUI({60, 0}, 0.25f);
  object.setActive(false);
  // Twice the move's duration passes, but the tween's clock stands still while the object is
  // hidden. The full 15 steps are therefore needed after it is shown.
  steps(30);
  EXPECT_EQ(object.anchoredPosition(), (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(t.p_currentLerpTime, 0.f);
  object.setActive(true);
  steps(15);
  EXPECT_EQ(object.anchoredPosition(), (Vec2{60, 0}));
}

TEST_F(TransformerTest, RotateAddsToAPendingTargetAndEndsThere) {
  auto& t = board::Transformer::of(object, p.loop);
  t.Rotate({0, 0, 30}, 0.25f);
  steps(5);
  // The first turn is a third done. The new 30 degrees are added to its target, not to the current
  // angle, so none of the first turn is lost: 30 + 30 = 60.
  t.Rotate({0, 0, 30}, 0.25f);
  EXPECT_NEAR(t.toRot.z, 60.f, 1e-4);
  steps(15);
  EXPECT_FALSE(t.needRotate);
  EXPECT_NEAR(object.eulerAngles().z, 60.f, 1e-3);
}

TEST_F(TransformerTest, WorldMoveRunsOnTheLoopsFixedStep) {
  object.setPosition({0, 0, 0});
  auto& t = board::Transformer::of(object, p.loop);
  t.Move({1, 2, 0}, 0.5f, false);
  // No manual steps here: one second on the loop has to carry the 0.5 s move to its end.
  p.loop.advance(1.0);
  EXPECT_FALSE(t.needMove);
  EXPECT_EQ(object.position(), (Vec3{1, 2, 0}));
}

TEST(Quaternion, EulerRoundTripOnZ) {
  // Angles come back in the range from 0 up: 270 must return as 270, not as -90.
  for (float z : {0.f, 45.f, 90.f, 179.f, 270.f}) {
    const auto back = board::Quaternion::fromEuler({0, 0, z}).toEuler();
    EXPECT_NEAR(back.z, z, 1e-3) << z;
  }
}

}  // namespace
