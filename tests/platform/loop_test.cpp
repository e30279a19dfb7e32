// The stepped loop: frame order, fixed steps, delayed calls by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/twin/manual_loop.h"

namespace platform {
namespace {

using twin::ManualLoop;

// The handlers are registered in reverse, so the order seen comes from the loop's phases and not
// from registration. A frame of 1/30 s holds two fixed steps of 1/60 s, and a call with no delay
// still fires in the same frame.
TEST(Loop, OneFrameRunsFixedStepsThenFramesThenCallsThenFrameEnd) {
  ManualLoop loop;
  std::vector<std::string> order;
  int owner = 0;
  auto end = loop.onFrameEnd([&] { order.push_back("end"); });
  auto frame = loop.onFrame([&](double) { order.push_back("frame"); });
  auto fixed = loop.onFixedStep([&](double) { order.push_back("fixed"); });
  loop.invoke(&owner, "call", 0, [&] { order.push_back("call"); });
  loop.runFrame(1.0 / 30);
  EXPECT_EQ(order, (std::vector<std::string>{"fixed", "fixed", "frame", "call", "end"}));
}

TEST(Loop, FixedStepsKeepPaceWithFrameTime) {
  ManualLoop loop;
  int steps = 0;
  double stepSum = 0;
  auto fixed = loop.onFixedStep([&](double dt) {
    ++steps;
    stepSum += dt;
  });
  // At the default rate one second is 30 frames, each with two fixed steps.
  loop.advance(1.0);
  EXPECT_EQ(steps, 60);
  EXPECT_NEAR(stepSum, 1.0, 1e-9);
  EXPECT_EQ(loop.frameCount(), 30);
  EXPECT_NEAR(loop.time(), 1.0, 1e-9);
}

// A call fires in the first frame whose end reaches its delay. 0.1 s is met by the third frame, so
// two pass without it; 0.35 s is 10.5 frames, so ten pass and the eleventh fires.
TEST(Loop, DelayedCallsFireInTheFrameTheirTimeComes) {
  struct Case {
    double delay;
    int framesBefore;  // frames of 1/30 s that pass without the call
  } cases[] = {{0.1, 2}, {0.35, 10}, {0.5, 14}, {1.0, 29}, {0, 0}};
  for (const auto& c : cases) {
    ManualLoop loop;
    int owner = 0;
    int calls = 0;
    loop.invoke(&owner, "x", c.delay, [&] { ++calls; });
    loop.runFrames(c.framesBefore);
    EXPECT_EQ(calls, 0) << c.delay;
    loop.runFrames(1);
    EXPECT_EQ(calls, 1) << c.delay;
    loop.runFrames(40);
    EXPECT_EQ(calls, 1) << c.delay << " fires once";
  }
}

TEST(Loop, CancelByNameTouchesOnlyThatOwnersCallsOfThatName) {
  ManualLoop loop;
  // Only the addresses matter: they identify the two owners, and the values are not used.
  int a = 0, b = 0;
  std::vector<std::string> fired;
  loop.invoke(&a, "unPause", 0.1, [&] { fired.push_back("a.unPause"); });
  loop.invoke(&a, "other", 0.1, [&] { fired.push_back("a.other"); });
  loop.invoke(&b, "unPause", 0.1, [&] { fired.push_back("b.unPause"); });
  EXPECT_TRUE(loop.isInvoking(&a, "unPause"));
  loop.cancelInvoke(&a, "unPause");
  EXPECT_FALSE(loop.isInvoking(&a, "unPause"));
  EXPECT_TRUE(loop.isInvoking(&b, "unPause"));
  loop.advance(0.2);
  EXPECT_EQ(fired, (std::vector<std::string>{"a.other", "b.unPause"}));
}

TEST(Loop, RepeatingCallsRunEveryIntervalUntilCancelled) {
  ManualLoop loop;
  int owner = 0;
  std::vector<double> times;
  // First after 1 s, then every 5 s: 1, 6 and 11 fall within the 11.5 s. The tolerance of 0.04
  // allows for one frame of 1/30 s.
  loop.invokeRepeating(&owner, "poll", 1, 5, [&] { times.push_back(loop.time()); });
  loop.advance(11.5);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], 1, 0.04);
  EXPECT_NEAR(times[1], 6, 0.04);
  EXPECT_NEAR(times[2], 11, 0.04);
  loop.cancelInvokes(&owner);
  loop.advance(10);
  EXPECT_EQ(times.size(), 3u);
}

TEST(Loop, ACallMayCancelItselfOrScheduleMoreWithoutSpinning) {
  ManualLoop loop;
  int owner = 0;
  int repeats = 0;
  // Zero delay and zero interval mean once per frame, not an endless loop inside one. The callback
  // cancels its own entry while it is running.
  loop.invokeRepeating(&owner, "r", 0, 0, [&] {
    if (++repeats == 3) loop.cancelInvoke(&owner, "r");
  });
  int chained = 0;
  // The function passes itself on by reference, so it has to outlive the frames run below.
  std::function<void()> again = [&] {
    ++chained;
    loop.invoke(&owner, "again", 0, again);  // a zero delay waits for the next frame
  };
  loop.invoke(&owner, "again", 0, again);
  loop.runFrames(5);
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(chained, 5);
}

TEST(Loop, InvokerCancelsItsCallsWhenItDies) {
  ManualLoop loop;
  int calls = 0;
  {
    // The inner scope ends with both calls pending. The zero-delay poll would fire in the very
    // next frame if it were left behind, and the empty pending count shows that the entries are
    // removed, not just silenced.
    Invoker invoker(loop);
    invoker.invoke("unPause", 0.1, [&] { ++calls; });
    invoker.invokeRepeating("poll", 0, 1, [&] { ++calls; });
    EXPECT_TRUE(invoker.isInvoking("unPause"));
  }
  loop.advance(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(loop.pendingCalls(), 0u);
}

TEST(Loop, HandlersStopWhenTheirSubscriptionEndsEvenDuringAFrame) {
  ManualLoop loop;
  int first = 0, second = 0;
  // Declared before the first handler so that handler can capture it, but filled afterwards, which
  // makes it the later one in the pass. The second frame resets it again, when it is already
  // empty.
  Subscription b;
  auto a = loop.onFrame([&](double) {
    ++first;
    b.reset();  // removing a later handler in the same pass: it does not run
  });
  b = loop.onFrame([&](double) { ++second; });
  loop.runFrames(2);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  a.reset();
  loop.runFrames(1);
  EXPECT_EQ(first, 2);
}

TEST(Loop, ASubscriptionMayOutliveItsLoop) {
  Subscription kept;
  {
    ManualLoop loop;
    kept = loop.onFrame([](double) {});
  }
  // The subscription tests true until it is reset, even though its loop has gone.
  EXPECT_TRUE(kept);
  kept.reset();  // the loop is gone: nothing to remove, and no dangling access
  EXPECT_FALSE(kept);
}

TEST(Loop, BadFrameTimesCountAsZero) {
  ManualLoop loop;
  // Starts at -1 so that a skipped handler would show: a bad frame still runs, with a step of 0,
  // and the clock stays put.
  double seen = -1;
  auto s = loop.onFrame([&](double dt) { seen = dt; });
  for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    loop.runFrame(bad);
    EXPECT_EQ(seen, 0) << bad;
  }
  EXPECT_EQ(loop.time(), 0);
}

TEST(Loop, ClockAndFrameRateSettings) {
  ManualLoop loop;
  loop.setUnixTimeAtStart(1000);
  loop.advance(2.5);
  // Whole seconds only: 1002.5 reads as 1002.
  EXPECT_EQ(loop.unixTime(), 1002);
  loop.setTargetFrameRate(0);
  EXPECT_EQ(loop.targetFrameRate(), kDefaultFrameRate);
  loop.setTargetFrameRate(60);
  loop.advance(1);
  // 2.5 s at the default 30 frames per second make 75, and the last second at 60 adds 60.
  EXPECT_EQ(loop.frameCount(), 75 + 60);
}

}  // namespace
}  // namespace platform
