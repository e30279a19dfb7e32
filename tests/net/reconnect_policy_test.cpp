/*
 * Checks the waits between connection attempts with a fixed random source and hand-fed times, so
 * no test sleeps. The policy learns of each try through attempted and of a connection through
 * succeeded; the tests then read nextAttemptAt or mayAttempt.
 */
#include "net/reconnect_policy.h"

#include <gtest/gtest.h>

namespace {

struct DelayCase {
  double random;    // what the random source gives
  int attempts;     // failed attempts before
  double expected;  // seconds until the next attempt
};

class Delays : public ::testing::TestWithParam<DelayCase> {};

TEST_P(Delays, GrowFromOneToFiveWithHalfSpread) {
  const auto c = GetParam();
  net::ReconnectPolicy policy(platform::SocketOptions{}, [&] { return c.random; });
  double now = 100;
  // Jumps to each allowed moment, so the earlier failures follow one another without extra
  // waiting.
  for (int i = 0; i < c.attempts; ++i) {
    policy.attempted(now);
    now = policy.nextAttemptAt();
  }
  policy.attempted(now);
  // With 0.5 the waits are 1, 2, 4, then 5 at the cap. After three failures 0.0 gives 5 * 0.5 =
  // 2.5, while 0.999999 stays at 5.
  EXPECT_NEAR(policy.nextAttemptAt() - now, c.expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Table, Delays,
                         ::testing::Values(DelayCase{0.5, 0, 1.0}, DelayCase{0.5, 1, 2.0}, DelayCase{0.5, 2, 4.0},
                                           DelayCase{0.5, 3, 5.0}, DelayCase{0.5, 50, 5.0}, DelayCase{0.0, 0, 0.5},
                                           DelayCase{0.0, 3, 2.5}, DelayCase{0.999999, 1, 3.0},
                                           DelayCase{0.999999, 3, 5.0},
                                           // A broken source outside [0, 1) is clamped.
                                           DelayCase{-7, 0, 0.5}, DelayCase{42, 0, 1.5}));

TEST(ReconnectPolicy, FirstAttemptAtOnceAndNoneBeforeTheDelay) {
  net::ReconnectPolicy policy(platform::SocketOptions{}, [] { return 0.5; });
  EXPECT_TRUE(policy.mayAttempt(0));
  policy.attempted(0);
  EXPECT_FALSE(policy.mayAttempt(0.999));
  EXPECT_TRUE(policy.mayAttempt(1.0));
}

TEST(ReconnectPolicy, SuccessStartsTheDelaysAgain) {
  net::ReconnectPolicy policy(platform::SocketOptions{}, [] { return 0.5; });
  // Five attempts reach the five-second cap, so 101 below proves a restart at one second.
  for (int i = 0; i < 5; ++i) policy.attempted(i * 10.0);
  policy.succeeded();
  policy.attempted(100);
  EXPECT_NEAR(policy.nextAttemptAt(), 101, 1e-9);
}

}  // namespace
