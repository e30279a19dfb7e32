// Input edges per frame and press/hold/release on colliders.
#include <gtest/gtest.h>

#include <functional>

#include "platform/pointer_over_ui.h"
#include "platform/twin/counting_input.h"
#include "platform/twin/twin_platform.h"

namespace platform {
namespace {

using twin::addChild;
using twin::TwinPlatform;

// Input arrives between frames and is sampled inside them. The four samples are the press, the
// hold, the release and an idle frame; the back key has no release and still shows for one frame
// only.
TEST(Input, EdgesHoldForExactlyOneFrame) {
  TwinPlatform p;
  struct Seen {
    bool down, held, up, back;
  };
  std::vector<Seen> seen;
  // The subscription must stay in a variable, because the handler stops running when it ends.
  auto frame = p.loop.onFrame([&](double) {
    seen.push_back({p.input.pointerDown(), p.input.pointerHeld(), p.input.pointerUp(), p.input.backPressed()});
  });
  p.input.pointerPressed(Vec2{10, 10});
  p.input.backKeyPressed();
  p.loop.runFrames(2);
  p.input.pointerReleased(Vec2{10, 10});
  p.loop.runFrames(2);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[0].down && seen[0].held && !seen[0].up && seen[0].back);
  EXPECT_TRUE(!seen[1].down && seen[1].held && !seen[1].back);
  EXPECT_TRUE(seen[2].up && !seen[2].held);
  EXPECT_TRUE(!seen[3].up && !seen[3].down);
}

// Both events arrive before the first frame, yet a reader that looks once per frame must not miss
// the tap. The end is therefore held over to the second frame, with its own position, and the
// touch is gone in the third.
TEST(Input, ATouchThatStartsAndEndsBetweenFramesShowsBothPhases) {
  TwinPlatform p;
  std::vector<std::vector<Touch>> frames;
  auto frame = p.loop.onFrame([&](double) { frames.push_back(p.input.touches()); });
  p.input.touchChanged(0, Vec2{100, 100}, TouchPhase::Began);
  p.input.touchChanged(0, Vec2{104, 100}, TouchPhase::Ended);
  p.loop.runFrames(3);
  ASSERT_EQ(frames.size(), 3u);
  ASSERT_EQ(frames[0].size(), 1u);
  EXPECT_EQ(frames[0][0].phase, TouchPhase::Began);
  ASSERT_EQ(frames[1].size(), 1u);
  EXPECT_EQ(frames[1][0].phase, TouchPhase::Ended);
  EXPECT_EQ(frames[1][0].position, (Vec2{104, 100}));
  EXPECT_TRUE(frames[2].empty());
}

TEST(Input, TouchPhasesAndDeltasAcrossFrames) {
  TwinPlatform p;
  std::vector<Touch> last;
  auto frame = p.loop.onFrame([&](double) { last = p.input.touches(); });
  p.input.touchChanged(1, Vec2{0, 0}, TouchPhase::Began);
  p.loop.runFrames(1);
  // A second frame without any event turns the new touch from Began into Stationary.
  p.loop.runFrames(1);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].phase, TouchPhase::Stationary);
  // Two moves within one frame merge into one. The delta counts from the last frame's position, so
  // (0, 0) to (5, 4) gives (5, 4) and not the last event's (2, 0).
  p.input.touchChanged(1, Vec2{3, 4}, TouchPhase::Moved);
  p.input.touchChanged(1, Vec2{5, 4}, TouchPhase::Moved);
  p.loop.runFrames(1);
  EXPECT_EQ(last[0].phase, TouchPhase::Moved);
  EXPECT_EQ(last[0].deltaPosition, (Vec2{5, 4}));
}

// The pointer belongs to the finger that came down first, whatever its number: here it is 3, and
// finger 4 may come and go without giving a press, a release or a new position.
TEST(Input, TheFirstFingerDrivesThePointer) {
  TwinPlatform p;
  struct Seen {
    bool down, held, up;
    Vec2 at;
  };
  std::vector<Seen> seen;
  auto frame = p.loop.onFrame([&](double) {
    seen.push_back({p.input.pointerDown(), p.input.pointerHeld(), p.input.pointerUp(), p.input.pointerPosition()});
  });
  p.input.touchChanged(3, Vec2{10, 20}, TouchPhase::Began);
  p.loop.runFrames(1);
  p.input.touchChanged(4, Vec2{500, 500}, TouchPhase::Began);  // a second finger: no pointer change
  p.input.touchChanged(3, Vec2{30, 40}, TouchPhase::Moved);
  p.loop.runFrames(1);
  p.input.touchChanged(4, Vec2{500, 500}, TouchPhase::Ended);
  p.loop.runFrames(1);
  p.input.touchChanged(3, Vec2{35, 45}, TouchPhase::Ended);
  p.loop.runFrames(1);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[0].down && seen[0].held);
  EXPECT_EQ(seen[0].at, (Vec2{10, 20}));
  EXPECT_TRUE(!seen[1].down && seen[1].held);
  EXPECT_EQ(seen[1].at, (Vec2{30, 40}));
  EXPECT_TRUE(seen[2].held && !seen[2].up) << "the second finger's end is not the pointer's";
  EXPECT_TRUE(seen[3].up && !seen[3].held);
  EXPECT_EQ(seen[3].at, (Vec2{35, 45}));
}

// The pressed object keeps the pointer until the release. The tile covers x 490 to 590 and the
// other object 890 to 990, so the release at 960 lies over the other one and must still go to the
// tile.
TEST(Input, PressHoldReleaseGoToTheColliderUnderThePointer) {
  TwinPlatform p;
  const Object tile = p.scenes.find("UITile");
  tile.setSizeDelta(Vec2{100, 100});
  tile.setColliderSize(Vec2{100, 100});
  const Object other = p.scenes.find("other");
  other.setAnchoredPosition(Vec2{400, 0});
  other.setColliderSize(Vec2{100, 100});
  std::vector<std::string> events;
  for (const auto& [o, label] : {std::pair{tile, "tile"}, std::pair{other, "other"}}) {
    // The listeners run after this loop pass has ended, so each keeps its own copy of the name,
    // while all of them append to the shared event list.
    const std::string name = label;
    o.addPointerListener(PointerPhase::Press, [&events, name] { events.push_back(name + " press"); });
    o.addPointerListener(PointerPhase::Hold, [&events, name] { events.push_back(name + " hold"); });
    o.addPointerListener(PointerPhase::Release, [&events, name] { events.push_back(name + " release"); });
  }
  p.input.pointerPressed(Vec2{540, 960});
  // Three frames give one press and two holds: the press frame sends no hold, and the release
  // frame sends only the release.
  p.loop.runFrames(3);
  p.input.pointerReleased(Vec2{960, 960});  // released elsewhere: still the pressed object
  p.loop.runFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"tile press", "tile hold", "tile hold", "tile release"}));
  events.clear();
  p.input.pointerPressed(Vec2{10, 10});
  p.input.pointerReleased(Vec2{10, 10});
  p.loop.runFrames(1);
  EXPECT_TRUE(events.empty()) << "nothing under the pointer";
}

TEST(Input, PointerOverUiFollowsRaycastTargets) {
  TwinPlatform p;
  const Object button = p.scenes.find("applyButton");
  button.setSizeDelta(Vec2{200, 100});
  p.input.pointerMoved(Vec2{540, 960});
  EXPECT_FALSE(p.input.pointerOverUi()) << "not a ray-cast target yet";
  button.setRaycastTarget(true);
  EXPECT_TRUE(p.input.pointerOverUi());
  // This finger is in the corner, away from the button, and the query answers for the finger's own
  // point. An unknown finger gives false, not an error.
  p.input.touchChanged(4, Vec2{0, 0}, TouchPhase::Began);
  EXPECT_FALSE(p.input.touchOverUi(4));
  EXPECT_FALSE(p.input.touchOverUi(5)) << "no such finger";
}

// A screen that asks every frame casts again only when the pointer or the
// first finger changed; the answer follows what is under them.
TEST(Input, PointerOverUiCastsOnlyWhenThePointerChanged) {
  TwinPlatform p;
  const Object button = p.scenes.find("applyButton");
  button.setSizeDelta(Vec2{200, 100});
  button.setRaycastTarget(true);
  // The steps drive the real input and only the handler asks through the counting wrapper, so the
  // count holds just the casts made by the object under test.
  twin::CountingInput counted(p.input);
  PointerOverUi overUi;
  std::vector<bool> answers;
  auto frame = p.loop.onFrame([&](double) { answers.push_back(overUi(counted)); });
  // The button is centred on the screen and covers x 440 to 640 and y 910 to 1010.
  const Vec2 onButton{540, 960};
  const Vec2 offButton{100, 100};
  // The steps build on each other, with a running total of casts, so their order matters. A press
  // costs two casts, one when its edge appears (3) and one when it is gone (4); a release does the
  // same (5, 6), and so does a finger's start (7, 8). Frames in which nothing changes add none.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool over;
    int casts;  // in all, after the frame
  } steps[] = {
      {"the first frame", [] {}, false, 1},
      {"a resting pointer", [] {}, false, 1},
      {"moved onto the button", [&] { p.input.pointerMoved(onButton); }, true, 2},
      {"resting on it", [] {}, true, 2},
      {"pressed there", [&] { p.input.pointerPressed(onButton); }, true, 3},
      {"held (the press edge is over)", [] {}, true, 4},
      {"held still", [] {}, true, 4},
      {"released", [&] { p.input.pointerReleased(onButton); }, true, 5},
      {"after the release", [] {}, true, 6},
      {"a finger off the button", [&] { p.input.touchChanged(1, offButton, TouchPhase::Began); }, false, 7},
      {"the finger resting", [] {}, false, 8},
      {"the finger still", [] {}, false, 8},
      {"the finger slid onto it", [&] { p.input.touchChanged(1, onButton, TouchPhase::Moved); }, true, 9},
  };
  for (const auto& step : steps) {
    step.act();
    // One frame per step, so the last answer belongs to this step.
    p.loop.runFrames(1);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back(), step.over) << step.what;
    EXPECT_EQ(counted.uiCasts(), step.casts) << step.what;
  }
}

}  // namespace
}  // namespace platform
