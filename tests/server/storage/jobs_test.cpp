/*
 * Exercises the claims by which several server processes share out job runs over one database. A
 * claim names a job and a run and holds for a lease in seconds; it can be taken over once the
 * lease has passed, while finishing the run closes it for good. Each extra open() stands for
 * another process, and the fixture's clock is moved by hand, so no test sleeps.
 */
#include <atomic>
#include <thread>

#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class JobsTest : public StorageTest<B> {};
TYPED_TEST_SUITE(JobsTest, Backends, BackendNames);

TYPED_TEST(JobsTest, AScheduledRunIsClaimedByOneProcess) {
  auto other = this->open();
  EXPECT_TRUE(this->store->jobs().claimJob("ratings", "2026-03-04", 300));
  EXPECT_FALSE(other->jobs().claimJob("ratings", "2026-03-04", 300));
  EXPECT_FALSE(this->store->jobs().claimJob("ratings", "2026-03-04", 300));
  // Another run or another job is free.
  EXPECT_TRUE(other->jobs().claimJob("ratings", "2026-03-05", 300));
  EXPECT_TRUE(other->jobs().claimJob("trophies", "2026-03-04", 300));
}

TYPED_TEST(JobsTest, AnAbandonedClaimIsTakenOverAfterItsLease) {
  auto other = this->open();
  ASSERT_TRUE(this->store->jobs().claimJob("ratings", "r1", 300));
  this->clock->advance(300);
  // The lease includes its last second: at 300 the claim still holds, at 301 it is free.
  EXPECT_FALSE(other->jobs().claimJob("ratings", "r1", 300));
  this->clock->advance(1);
  EXPECT_TRUE(other->jobs().claimJob("ratings", "r1", 300)) << "the first claimer died without finishing";
  EXPECT_FALSE(this->store->jobs().claimJob("ratings", "r1", 300));
}

TYPED_TEST(JobsTest, AFinishedRunNeverRunsAgain) {
  ASSERT_TRUE(this->store->jobs().claimJob("ratings", "r1", 60));
  EXPECT_FALSE(this->store->jobs().jobFinished("ratings", "r1"));
  this->store->jobs().finishJob("ratings", "r1");
  EXPECT_TRUE(this->store->jobs().jobFinished("ratings", "r1"));
  // Far past the 60 s lease, when an unfinished claim would be free again.
  this->clock->advance(kDay);
  EXPECT_FALSE(this->open()->jobs().claimJob("ratings", "r1", 60));
  EXPECT_FALSE(this->store->jobs().jobFinished("ratings", "never-claimed"));
}

TYPED_TEST(JobsTest, ConcurrentClaimsFromManyConnectionsYieldOneWinner) {
  constexpr int kProcesses = 6;
  std::vector<std::unique_ptr<Storage>> stores;
  for (int i = 0; i < kProcesses; ++i) stores.push_back(this->open());
  std::atomic<int> ready{0};
  std::atomic<int> winners{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kProcesses; ++i) {
    threads.emplace_back([&, i] {
      // A starting gate: no thread claims until all six are counted in, so the claims really
      // overlap.
      ++ready;
      while (ready < kProcesses) std::this_thread::yield();
      if (stores[i]->jobs().claimJob("close-day", "2026-03-04", 300)) ++winners;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(winners, 1);
}

}  // namespace
}  // namespace storage_test
