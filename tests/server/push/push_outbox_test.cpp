// The push outbox on both databases: a notice queued once per event and only
// for a registered identifier, claimed by one of two connections, retried
// after its wait, expired by age or attempts; reminders for running games.
#include "storage_fixture.h"

namespace storage_test {
namespace {

// The retry wait handed to claimDue. It ignores its argument, so the wait is the same after each
// attempt: a notice claimed at kStart stays hidden at kStart + 9 and is due again at kStart + 10.
int tenSeconds(int) { return 10; }

template <typename B>
class PushOutboxTest : public StorageTest<B> {
 protected:
  PushOutboxStore& outbox() { return this->store->pushOutbox(); }
  // Kind, game and text are fixed, so two drafts for one player count as the same event exactly
  // when ref is equal. Expiry is a day away unless a test needs it nearer.
  NoticeDraft draft(Id player, long long ref, UnixTime expires = kStart + kDay) {
    return NoticeDraft{player, "turn", 7, ref, "{\"kind\":\"turn\"}", kStart, expires};
  }
};
TYPED_TEST_SUITE(PushOutboxTest, Backends, BackendNames);

TYPED_TEST(PushOutboxTest, QueuedOncePerEventAndOnlyForARegisteredIdentifier) {
  const Id a = this->newPlayer("a"), b = this->newPlayer("b");
  this->outbox().setPushId(a, "push-aaaa", kStart);
  EXPECT_TRUE(this->outbox().enqueue(this->draft(a, 3)));
  EXPECT_FALSE(this->outbox().enqueue(this->draft(a, 3))) << "the same event again";
  EXPECT_TRUE(this->outbox().enqueue(this->draft(a, 4)));
  EXPECT_FALSE(this->outbox().enqueue(this->draft(b, 3))) << "no identifier";
  EXPECT_EQ(this->outbox().queuedCount(), 2);

  // The identifier moves with the device: b now has it, a has none.
  this->outbox().setPushId(b, "push-aaaa", kStart);
  EXPECT_EQ(this->outbox().pushId(a), "");
  EXPECT_EQ(this->outbox().pushId(b), "push-aaaa");
  // Storing an empty identifier takes the registration away.
  this->outbox().setPushId(b, "", kStart);
  EXPECT_EQ(this->outbox().pushId(b), "");
}

TYPED_TEST(PushOutboxTest, TwoConnectionsClaimEachNoticeOnceAndAFailedOneComesBackAfterItsWait) {
  const Id a = this->newPlayer("a");
  this->outbox().setPushId(a, "push-aaaa", kStart);
  for (int ref = 1; ref <= 4; ++ref) this->outbox().enqueue(this->draft(a, ref));
  auto other = this->open();
  // Claiming counts as an attempt and starts the wait, so the second connection, which asks for
  // ten, gets only the two notices left of four.
  const auto first = this->outbox().claimDue(kStart, 2, &tenSeconds);
  const auto second = other->pushOutbox().claimDue(kStart, 10, &tenSeconds);
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0].pushId, "push-aaaa");
  EXPECT_EQ(first[0].attempts, 1);
  EXPECT_TRUE(this->outbox().claimDue(kStart + 9, 10, &tenSeconds).empty()) << "all claimed";

  // Only an acknowledged notice leaves the queue. The other pair keeps its place and is claimed
  // again with attempts at 2.
  for (const auto& n : first) this->outbox().markSent(n.id, kStart + 1);
  // The second connection's notices were never acknowledged: due again after the wait.
  const auto again = this->outbox().claimDue(kStart + 10, 10, &tenSeconds);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0].id, second[0].id);
  EXPECT_EQ(again[0].attempts, 2);
  EXPECT_EQ(this->outbox().queuedCount(), 2);
  const auto all = this->outbox().noticesOf(a);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].state, "sent");
  EXPECT_EQ(all[0].sentAt, kStart + 1);
}

TYPED_TEST(PushOutboxTest, ExpiredByAgeOrByAttempts) {
  const Id a = this->newPlayer("a");
  this->outbox().setPushId(a, "push-aaaa", kStart);
  this->outbox().enqueue(this->draft(a, 1, kStart + 100));
  this->outbox().enqueue(this->draft(a, 2, kStart + 10 * kDay));
  // The first argument is the time, the second the attempts allowed. Expiry includes its own
  // second: the notice expiring at kStart + 100 survives at 99 and goes at 100.
  EXPECT_EQ(this->outbox().expire(kStart + 99, 2), 0);
  EXPECT_EQ(this->outbox().expire(kStart + 100, 2), 1);
  // The remaining notice has days left, so only attempts can end it. Claims at 100 and 110 use up
  // both, and the second wait runs until 120, which is when expire may drop it.
  EXPECT_TRUE(this->outbox().claimDue(kStart + 100, 10, &tenSeconds).size() == 1);
  EXPECT_TRUE(this->outbox().claimDue(kStart + 110, 10, &tenSeconds).size() == 1);
  EXPECT_EQ(this->outbox().expire(kStart + 119, 2), 0) << "the last attempt's wait is not over";
  EXPECT_EQ(this->outbox().expire(kStart + 120, 2), 1);
  EXPECT_EQ(this->outbox().queuedCount(), 0);
  EXPECT_TRUE(this->outbox().claimDue(kStart + 200, 10, &tenSeconds).empty());
}

TYPED_TEST(PushOutboxTest, TurnsDueListRunningGamesInTheWindowUntilTheirReminderIsQueued) {
  const Game g = this->runningGame("");
  this->outbox().setPushId(g.playerAt(g.currentPlayer), "push-mover", kStart);
  // The window ends an hour before the deadline here, so the game is not listed yet.
  const UnixTime before = g.deadline - 3 * 3600;
  EXPECT_TRUE(this->outbox().turnsDue(before, before + 2 * 3600, "reminder", 10).empty());
  // Now the window ends exactly on the deadline, which still counts as inside.
  const UnixTime at = g.deadline - 2 * 3600;
  const auto due = this->outbox().turnsDue(at, at + 2 * 3600, "reminder", 10);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].gameId, g.id);
  EXPECT_EQ(due[0].mover, g.playerAt(g.currentPlayer));
  EXPECT_EQ(due[0].opponent, g.playerAt(3 - g.currentPlayer));
  EXPECT_EQ(due[0].turn, g.currentTurn);
  // Kind, game and turn match what turnsDue is asked for, and that is how the queued reminder
  // takes the game off the list. Queuing works only because the mover's identifier was registered
  // above.
  NoticeDraft d{due[0].mover, "reminder", g.id, due[0].turn, "{}", at, g.deadline};
  EXPECT_TRUE(this->outbox().enqueue(d));
  EXPECT_TRUE(this->outbox().turnsDue(at, at + 2 * 3600, "reminder", 10).empty());
}

}  // namespace
}  // namespace storage_test
