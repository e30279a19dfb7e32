// The sliding window of wrong invite codes, on bare clock values.
#include <gtest/gtest.h>

#include "game/wrong_code_limit.h"

namespace {

using server::game::WrongCodeLimiter;

constexpr server::storage::UnixTime T = 1772618400;

TEST(WrongCodeLimit, TheWindowSlides) {
  WrongCodeLimiter limit(10, 600);
  // One wrong code at T, nine more from T + 300 to T + 380.
  limit.recordWrong(1, "phone", T);
  for (int i = 0; i < 9; ++i) limit.recordWrong(1, "phone", T + 300 + 10 * i);
  struct Step {
    server::storage::UnixTime at;
    std::int64_t wait;
  };
  const Step steps[] = {{T + 380, 220}, {T + 390, 210}, {T + 599, 1}, {T + 600, 0}};
  for (const auto& s : steps) EXPECT_EQ(limit.waitFor(1, "phone", s.at), s.wait) << s.at - T;
  // The first left the window: one more wrong code fills it again until the second leaves.
  limit.recordWrong(1, "phone", T + 600);
  EXPECT_EQ(limit.waitFor(1, "phone", T + 600), 300);
  EXPECT_EQ(limit.waitFor(1, "phone", T + 899), 1);
  EXPECT_EQ(limit.waitFor(1, "phone", T + 900), 0);
  EXPECT_EQ(limit.waitFor(1, "phone", T + 1200), 0);
}

TEST(WrongCodeLimit, NineAreFreeTheTenthWaits) {
  WrongCodeLimiter limit(10, 600);
  for (int i = 0; i < 9; ++i) limit.recordWrong(1, "phone", T);
  EXPECT_EQ(limit.waitFor(1, "phone", T), 0);
  EXPECT_FALSE(limit.refusal(1, "phone", T).has_value());
  limit.recordWrong(1, "phone", T);
  EXPECT_EQ(limit.waitFor(1, "phone", T), 600);
  const auto refusal = limit.refusal(1, "phone", T + 100);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ((*refusal)["retryAfter"], 500);
}

TEST(WrongCodeLimit, CountsPerPlayerAndPerDevice) {
  WrongCodeLimiter limit(3, 600);
  // Player 1 on three devices; device "shared" under three players.
  for (const char* device : {"a", "b", "c"}) limit.recordWrong(1, device, T);
  for (int player : {7, 8, 9}) limit.recordWrong(player, "shared", T);
  struct Case {
    server::storage::Id player;
    const char* device;
    bool waits;
  };
  const Case cases[] = {
      {1, "d", true},        // the player, on a new device
      {2, "shared", true},   // a new player on the device
      {7, "e", false},       // one wrong code of his own
      {2, "e", false},       // neither
      {1, "", true},         // no device: still the player
  };
  for (const auto& c : cases) EXPECT_EQ(limit.waitFor(c.player, c.device, T) > 0, c.waits) << c.player << " " << c.device;
}

}  // namespace
