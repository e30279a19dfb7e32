// The sliding window of wrong invite codes, on a fresh SQLite file and bare
// clock values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "game/wrong_code_limit.h"

namespace {

namespace fs = std::filesystem;
namespace st = server::storage;
using server::game::WrongCodeLimiter;

constexpr st::UnixTime T = 1772618400;

class WrongCodeLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "verdano-codes-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    st::Options options;
    options.target = (dir_ / "codes.db").string();
    options.clock = std::make_shared<st::ManualClock>(T);
    db_ = st::openStorage(options);
  }
  void TearDown() override {
    db_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The stored player behind a test's player number.
  st::Id player(int n) {
    auto& id = players_[n];
    if (id == 0) id = db_->players().createPlayer("player device " + std::to_string(n), "P" + std::to_string(n), 0).id;
    return id;
  }
  void recordWrong(WrongCodeLimiter& limit, int n, const std::string& device, st::UnixTime at) {
    EXPECT_FALSE(limit.begin(*db_, player(n), device, at).refusal) << n << " " << device << " " << at - T;
  }
  std::int64_t waitFor(WrongCodeLimiter& limit, int n, const std::string& device, st::UnixTime at) {
    return limit.waitFor(*db_, player(n), device, at);
  }

  fs::path dir_;
  std::unique_ptr<st::Storage> db_;
  std::map<int, st::Id> players_;
};

TEST_F(WrongCodeLimit, TheWindowSlides) {
  WrongCodeLimiter limit(10, 600);
  // One wrong code at T, nine more from T + 300 to T + 380.
  recordWrong(limit, 1, "phone", T);
  for (int i = 0; i < 9; ++i) recordWrong(limit, 1, "phone", T + 300 + 10 * i);
  struct Step {
    st::UnixTime at;
    std::int64_t wait;
  };
  const Step steps[] = {{T + 380, 220}, {T + 390, 210}, {T + 599, 1}, {T + 600, 0}};
  for (const auto& s : steps) EXPECT_EQ(waitFor(limit, 1, "phone", s.at), s.wait) << s.at - T;
  // The first left the window: one more wrong code fills it again until the second leaves.
  recordWrong(limit, 1, "phone", T + 600);
  EXPECT_EQ(waitFor(limit, 1, "phone", T + 600), 300);
  EXPECT_EQ(waitFor(limit, 1, "phone", T + 899), 1);
  EXPECT_EQ(waitFor(limit, 1, "phone", T + 900), 0);
  EXPECT_EQ(waitFor(limit, 1, "phone", T + 1200), 0);
}

TEST_F(WrongCodeLimit, NineAreFreeTheTenthWaits) {
  WrongCodeLimiter limit(10, 600);
  for (int i = 0; i < 9; ++i) recordWrong(limit, 1, "phone", T);
  EXPECT_EQ(waitFor(limit, 1, "phone", T), 0);
  recordWrong(limit, 1, "phone", T);
  EXPECT_EQ(waitFor(limit, 1, "phone", T), 600);
  const auto refused = limit.begin(*db_, player(1), "phone", T + 100);
  ASSERT_TRUE(refused.refusal.has_value());
  EXPECT_EQ((*refused.refusal)["retryAfter"], 500);
  EXPECT_EQ((*refused.refusal)["reason"], server::game::kTooManyWrongCodes);
  EXPECT_EQ(refused.recorded, 0);
  // Refused codes count for nothing: the wait is still the first code's.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(limit.begin(*db_, player(1), "phone", T + 200 + i).refusal);
  EXPECT_EQ(waitFor(limit, 1, "phone", T + 600), 0);
}

TEST_F(WrongCodeLimit, CountsPerPlayerAndPerDevice) {
  WrongCodeLimiter limit(3, 600);
  // Player 1 on three devices; device "shared" under three players.
  for (const char* device : {"a", "b", "c"}) recordWrong(limit, 1, device, T);
  for (int n : {7, 8, 9}) recordWrong(limit, n, "shared", T);
  struct Case {
    int player;
    const char* device;
    bool waits;
  };
  const Case cases[] = {
      {1, "d", true},       // the player, on a new device
      {2, "shared", true},  // a new player on the device
      {7, "e", false},      // one wrong code of his own
      {2, "e", false},      // neither
      {1, "", true},        // no device: still the player
  };
  for (const auto& c : cases)
    EXPECT_EQ(waitFor(limit, c.player, c.device, T) > 0, c.waits) << c.player << " " << c.device;
}

TEST_F(WrongCodeLimit, AForgivenCodeDoesNotCount) {
  WrongCodeLimiter limit(2, 600);
  recordWrong(limit, 1, "phone", T);
  const auto right = limit.begin(*db_, player(1), "phone", T + 1);
  ASSERT_FALSE(right.refusal);
  EXPECT_EQ(waitFor(limit, 1, "phone", T + 1), 599);  // counted while its code is checked
  limit.forgive(*db_, right);
  EXPECT_EQ(waitFor(limit, 1, "phone", T + 1), 0);
  EXPECT_EQ(waitFor(limit, 1, "other phone", T + 1), 0);
}

TEST_F(WrongCodeLimit, OldCodesArePrunedOncePerHour) {
  WrongCodeLimiter limit(10, 600);
  for (int i = 0; i < 5; ++i) recordWrong(limit, 1, "phone", T + i);
  // The first wrong code of the next hour deletes those that left the window.
  recordWrong(limit, 2, "tablet", T + 6650);
  EXPECT_EQ(db_->wrongCodes().prune(T + 6000), 0);
  // The hour after: pruned by the first code again, by this process...
  recordWrong(limit, 3, "laptop", T + 7200);
  // ...so another process (limiter) in the same hour leaves the code of T + 6650 alone.
  WrongCodeLimiter other(10, 600);
  recordWrong(other, 4, "watch", T + 7300);
  EXPECT_TRUE(db_->jobs().jobFinished("prune-wrong-codes", std::to_string((T + 7200) / 3600)));
  EXPECT_EQ(db_->wrongCodes().prune(T + 7301), 3);
}

TEST(WrongCodeLimitSettings, RefusesANonPositiveLimitOrWindow) {
  EXPECT_THROW(WrongCodeLimiter(0, 600), std::invalid_argument);
  EXPECT_THROW(WrongCodeLimiter(10, 0), std::invalid_argument);
}

}  // namespace
