/*
 * Feeds scripted touches and mouse events to the gesture recogniser on a simulated platform and
 * compares the names it logs with an expected list. The fixture's helpers queue an event and then
 * run one frame, so time in these tests is counted in frames, 30 to the second. Parameterised
 * suites cover single strokes, pairs of taps and pinches. The other tests mostly cover state that
 * must carry over, or be cleared, from one frame or touch to the next.
 */
#include "board/swiper.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/twin/twin_platform.h"

namespace {

using board::Swiper;
using platform::TouchPhase;
using platform::Vec2;
using Names = std::vector<std::string>;

enum class Device { Finger, Mouse };

// A recogniser on the twin at 30 frames a second; every recognised gesture
// lands in the log, so a test reads what was recognised and in which order.
class SwiperTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the recogniser goes first, then the scope, the
  // services and the platform they came from. Keep the recogniser declared after them.
  platform::twin::TwinPlatform p;
  platform::Services services = p.services();
  platform::ServicesScope scope{services};
  bool dragging = false;
  std::unique_ptr<Swiper> swiper;

  SwiperTest() {
    board::BoardInputHooks hooks;
    // The hook reads the flag when it is called, so a test can change it in the middle of a touch.
    hooks.letterDragging = [this] { return dragging; };
    swiper = std::make_unique<Swiper>(services, hooks);
    // The gesture lists are read from the log, so they stay empty unless this is on.
    swiper->log = true;
  }

  void frame() { p.loop.runFrames(1); }
  void frames(int n) { p.loop.runFrames(n); }
  Names gestures() const { return p.log.lines(); }

  void press(Device d, Vec2 at) {
    // The finger keeps id 0 through press, move and release, which ties the events into one touch.
    // Running a frame after each event lets the recogniser see that phase before the next one is
    // queued.
    d == Device::Finger ? p.input.touchChanged(0, at, TouchPhase::Began) : p.input.pointerPressed(at);
    frame();
  }
  void move(Device d, Vec2 to) {
    d == Device::Finger ? p.input.touchChanged(0, to, TouchPhase::Moved) : p.input.pointerMoved(to);
    frame();
  }
  void release(Device d, Vec2 at) {
    d == Device::Finger ? p.input.touchChanged(0, at, TouchPhase::Ended) : p.input.pointerReleased(at);
    frame();
  }
  // Press, move there in `steps` frames, hold for `holdFrames`, release.
  void stroke(Device d, Vec2 from, Vec2 to, int steps, int holdFrames = 0) {
    press(d, from);
    for (int i = 1; i <= steps; ++i) {
      // Each position is worked out from the start point, not added to the last one, so the final
      // step lands on the target: x from 500 to 700 in 3 steps gives about 567, 633 and 700.
      move(d, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    frames(holdFrames);
    release(d, to);
  }
  // With zero steps the move loop is skipped, which leaves a press frame and a release frame: a
  // tap lasts 2 frames, about 0.07 s.
  void tap(Device d, Vec2 at) { stroke(d, at, at, 0); }
};

struct StrokeCase {
  const char* name;
  Vec2 from, to;
  int steps;       // frames of movement
  int holdFrames;  // frames held still before the release
  Names expected;
};
// GoogleTest finds this by the argument's type and uses it to print the parameter, so a failure
// shows the case name and not a dump of bytes.
void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }

class StrokeTest : public SwiperTest, public ::testing::WithParamInterface<std::tuple<StrokeCase, Device>> {};

TEST_P(StrokeTest, OneFingerStrokeIsRecognisedByDirectionDistanceAndTime) {
  const auto& [c, device] = GetParam();
  stroke(device, c.from, c.to, c.steps, c.holdFrames);
  // One frame beyond the release, so a late or repeated gesture would also show up in the log.
  frame();
  EXPECT_EQ(gestures(), c.expected);
  EXPECT_EQ(swiper->lastTouchPos.x, c.to.x);
  EXPECT_EQ(swiper->lastTouchPos.y, c.to.y);
}

// The y axis points up: the "up" case goes from 900 to 1200. Three steps take 0.1 s, while the
// slow drag's 20 steps take about 0.67 s. The long press lasts over a second but strays less than
// 6 px.
const StrokeCase kStrokes[] = {
    {"right", {500, 900}, {700, 930}, 3, 0, {"swipeRight"}},
    {"left", {500, 900}, {300, 880}, 3, 0, {"swipeLeft"}},
    // Strays over 100 px vertically, so it can only be vertical.
    {"up", {500, 900}, {530, 1200}, 3, 0, {"swipeUp"}},
    {"down", {500, 900}, {480, 600}, 3, 0, {"swipeDown"}},
    {"tap", {500, 900}, {500, 900}, 0, 0, {"oneTouch"}},
    {"long press is still a tap", {500, 900}, {505, 903}, 2, 30, {"oneTouch"}},
    // Strays too far both ways: neither a swipe nor, having moved, a tap.
    {"diagonal", {500, 900}, {800, 1200}, 3, 0, {}},
    // Too slow for a swipe; a drag, not a tap.
    {"slow drag", {500, 900}, {800, 900}, 20, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Strokes, StrokeTest,
                         ::testing::Combine(::testing::ValuesIn(kStrokes),
                                            ::testing::Values(Device::Finger, Device::Mouse)),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param).name;
                           // GoogleTest allows only letters, digits and underscores here, so "slow
                           // drag" with a finger becomes slow_drag_finger. The device suffix keeps
                           // the names of the two runs apart.
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name + (std::get<1>(info.param) == Device::Finger ? "_finger" : "_mouse");
                         });

TEST_F(SwiperTest, OutputsHoldForOneFrameAndSwipingShowsWhileMoving) {
  press(Device::Finger, {500, 900});
  move(Device::Finger, {505, 900});
  EXPECT_FALSE(swiper->swiping) << "within the tap's 10 px";
  move(Device::Finger, {530, 900});
  EXPECT_TRUE(swiper->swiping);
  // No event is queued for this frame: the finger is still down but at rest, and that is enough to
  // clear the flag.
  frame();
  EXPECT_FALSE(swiper->swiping);
  release(Device::Finger, {560, 900});
  EXPECT_TRUE(swiper->swipeRight);
  frame();
  EXPECT_FALSE(swiper->swipeRight);
}

TEST_F(SwiperTest, ClickWithinOneFrameIsSeenAsPressThenRelease) {
  p.input.pointerPressed({400, 400});
  p.input.pointerReleased({400, 400});
  // Both events were queued before any frame ran, so the press takes one frame and the release the
  // next.
  frames(2);
  EXPECT_EQ(gestures(), (Names{"oneTouch"}));
}

// What happens between the two taps on the board.
enum class Between { Wait, PressAButton, HoverOverAButton };

struct SecondTapCase {
  const char* name;
  Between between;
  int framesBetween;  // after the first tap's release frame
  Names expected;
};
void PrintTo(const SecondTapCase& c, std::ostream* os) { *os << c.name; }

class SecondTapTest : public SwiperTest, public ::testing::WithParamInterface<SecondTapCase> {};

TEST_P(SecondTapTest, SecondTapIsDoubleOnlyWithinHalfASecondWithNothingBetween) {
  const SecondTapCase& c = GetParam();
  const platform::Object button = p.scenes.find("applyButton");  // at the screen's centre
  button.setSizeDelta({200, 100});
  button.setRaycastTarget(true);
  tap(Device::Mouse, {300, 300});
  // The releases on the board are then only 4 frames apart, about 0.13 s, so it is the press on
  // the button, not the time, that rules out a double tap.
  if (c.between == Between::PressAButton) tap(Device::Mouse, {540, 960});
  if (c.between == Between::HoverOverAButton) p.input.pointerMoved({540, 960});
  frames(c.framesBetween);
  // About 11 px from the first tap, so the two taps of a pair may lie further apart than the 10 px
  // a single tap may move.
  tap(Device::Mouse, {310, 305});
  EXPECT_EQ(gestures(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, SecondTapTest,
    ::testing::Values(SecondTapCase{"at_once", Between::Wait, 0, {"oneTouch", "doubleTap"}},
                      SecondTapCase{"after_0_3_s", Between::Wait, 8, {"oneTouch", "doubleTap"}},
                      SecondTapCase{"after_0_7_s", Between::Wait, 20, {"oneTouch", "oneTouch"}},
                      SecondTapCase{"button_pressed_between", Between::PressAButton, 0, {"oneTouch", "oneTouch"}},
                      // Hovering does not stop the clock.
                      SecondTapCase{"hovered_0_2_s", Between::HoverOverAButton, 6, {"oneTouch", "doubleTap"}},
                      SecondTapCase{"hovered_1_s", Between::HoverOverAButton, 30, {"oneTouch", "oneTouch"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwiperTest, ThirdQuickTapStartsANewPair) {
  // A double tap uses up both of its taps. If the second could also open a new pair, four taps
  // would log three double taps in a row.
  for (int i = 0; i < 4; ++i) tap(Device::Mouse, {300, 300});
  EXPECT_EQ(gestures(), (Names{"oneTouch", "doubleTap", "oneTouch", "doubleTap"}));
}

TEST_F(SwiperTest, TapAfterADragIsNoDoubleTap) {
  stroke(Device::Finger, {300, 300}, {600, 300}, 20);
  // This tap follows at once and at the point where the drag ended, so time and place alone would
  // pair them. The drag must not count as a first tap.
  tap(Device::Finger, {600, 300});
  EXPECT_EQ(gestures(), (Names{"oneTouch"}));
}

struct PinchCase {
  const char* name;
  float secondFingerStep;  // x movement of the second finger per frame, first finger still
  Names expected;
};
void PrintTo(const PinchCase& c, std::ostream* os) { *os << c.name; }

class PinchTest : public SwiperTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchTest, TwoFingersMovingApartOrTogetherPinch) {
  p.input.touchChanged(0, {300, 900}, TouchPhase::Began);
  p.input.touchChanged(1, {700, 900}, TouchPhase::Began);
  frame();
  float x = 700;
  // The fingers start 400 px apart. Steps of 20 make that 420, 440 and 460, and a pinch is logged
  // for each frame of movement, not once for the whole gesture. Steps of 4 log nothing, even
  // though they add up to 12 px.
  for (int i = 0; i < 3; ++i) {
    x += GetParam().secondFingerStep;
    p.input.touchChanged(1, {x, 900}, TouchPhase::Moved);
    frame();
  }
  EXPECT_EQ(gestures(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, PinchTest,
                         ::testing::Values(PinchCase{"apart", 20, {"pinchOut", "pinchOut", "pinchOut"}},
                                           PinchCase{"together", -20, {"pinchIn", "pinchIn", "pinchIn"}},
                                           PinchCase{"too_little", 4, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwiperTest, FingerLeftAfterAPinchIsNoGestureUntilAllAreUp) {
  p.input.touchChanged(0, {300, 900}, TouchPhase::Began);
  p.input.touchChanged(1, {700, 900}, TouchPhase::Began);
  frame();
  p.input.touchChanged(1, {700, 900}, TouchPhase::Ended);
  frame();
  p.input.touchChanged(0, {320, 900}, TouchPhase::Moved);
  frame();
  p.input.touchChanged(0, {320, 900}, TouchPhase::Ended);
  frame();
  EXPECT_TRUE(gestures().empty());
  frame();  // no touch at all: the two-finger mode ends
  tap(Device::Finger, {320, 900});
  EXPECT_EQ(gestures(), (Names{"oneTouch"}));
}

TEST_F(SwiperTest, TouchOverTheUserInterfaceIsNoGesture) {
  const platform::Object button = p.scenes.find("applyButton");  // at the screen's centre
  button.setSizeDelta({200, 100});
  button.setRaycastTarget(true);
  tap(Device::Finger, {540, 960});
  // Begins on the button and ends on the board.
  stroke(Device::Finger, {540, 960}, {540, 600}, 8, 20);
  EXPECT_TRUE(gestures().empty());
  // A fresh touch on the board works again, so the ignored ones must leave nothing behind.
  tap(Device::Finger, {540, 600});
  EXPECT_EQ(gestures(), (Names{"oneTouch"}));
}

TEST_F(SwiperTest, ReleaseOfADraggedLetterIsNoTap) {
  press(Device::Finger, {500, 500});
  dragging = true;
  // The hook reports a drag for 10 frames but is false again by the release frame. The recogniser
  // has to remember the drag until the finger lifts, or this motionless touch would pass for a
  // tap.
  frames(10);
  dragging = false;  // the letter lands as the finger lifts
  release(Device::Finger, {500, 500});
  EXPECT_TRUE(gestures().empty());
}

TEST_F(SwiperTest, SecondRecogniserStaysInert) {
  Swiper second(services);
  second.log = true;
  EXPECT_EQ(Swiper::instance, swiper.get());
  // Only the second recogniser has logging on now, so any line in the log would have to come from
  // it.
  swiper->log = false;
  tap(Device::Finger, {300, 300});
  EXPECT_TRUE(gestures().empty()) << "the second one heard nothing";
  // The second one is still alive here, yet it does not move up into the static pointer.
  swiper.reset();
  EXPECT_EQ(Swiper::instance, nullptr);
}

}  // namespace
