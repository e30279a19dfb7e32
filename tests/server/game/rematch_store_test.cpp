// The rematch offers' storage on both databases: one offer per finished
// game whoever asks first, its game tied by the offerer alone, the
// addressee's invitations while that game waits, answers, and an expired
// offer made afresh.
#include "storage_fixture.h"

namespace storage_test {
namespace {

// Each test below runs once per backend in Backends. The base class depends on B, so inherited
// members are reached through this->; without it the names would not be found when the template is
// parsed.
template <typename B>
class RematchStoreTest : public StorageTest<B> {
 protected:
  RematchStore& rematches() { return this->store->rematches(); }
  // The offerer's new friend game, waiting for its second player.
  Id hostedGame(Id host, const std::string& key) {
    // The invite code comes from the key's length: "rematch" has 7 characters, giving 123450007.
    // Keys of equal length give equal codes, so a test that hosts several games needs keys of
    // different lengths.
    NewGame g = this->firstSave(host, key);
    g.hostFriend = true;
    g.inviteCode = 123450000 + static_cast<std::int64_t>(key.size());
    const auto out = this->store->games().createGame(g, answerOf);
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in a
    // function returning Id.
    EXPECT_EQ(out.status, SaveStatus::Applied);
    return out.game.id;
  }
};
TYPED_TEST_SUITE(RematchStoreTest, Backends, BackendNames);

// One offer carried through its whole life; each step relies on the state the previous ones left,
// so the order matters.
TYPED_TEST(RematchStoreTest, TheFirstOfferStandsItsGameIsListedAndADeclineIsKept) {
  const Game finished = this->runningGame();
  const Id ann = finished.player1, bob = finished.player2;
  const auto day = kStart + kDay;
  const auto made = this->rematches().offer(finished.id, ann, bob, "en", "fewWords", kStart, day);
  EXPECT_EQ(made.status, OfferStatus::Made);
  EXPECT_EQ(this->rematches().offer(finished.id, ann, bob, "en", "fewWords", kStart, day).status, OfferStatus::Repeated);
  // The opponent asking second gets the standing offer back, still with Ann as offerer, instead of
  // one of his own.
  const auto crossed = this->rematches().offer(finished.id, bob, ann, "en", "fewWords", kStart, day);
  EXPECT_EQ(crossed.status, OfferStatus::Theirs);
  EXPECT_EQ(crossed.offer.offerer, ann);

  const Id game = this->hostedGame(ann, "rematch");
  EXPECT_TRUE(this->rematches().invitationsFor(bob, kStart, 5).empty()) << "no game tied yet";
  EXPECT_FALSE(this->rematches().attachGame(finished.id, bob, game, "en", "fewWords", day)) << "not his offer";
  EXPECT_FALSE(this->rematches().attachGame(finished.id, ann, game, "ru", "fewWords", day)) << "another language";
  // Tying the game also moves the offer's expiry, from day to day + 60, as the listing below
  // shows.
  EXPECT_TRUE(this->rematches().attachGame(finished.id, ann, game, "en", "fewWords", day + 60));
  EXPECT_TRUE(this->rematches().attachGame(finished.id, ann, game, "en", "fewWords", day + 60)) << "a repeated save";
  const auto listed = this->rematches().invitationsFor(bob, kStart, 5);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].offer.gameId, game);
  EXPECT_EQ(listed[0].offer.expires, day + 60);
  EXPECT_EQ(listed[0].offererName, "name host");
  EXPECT_EQ(listed[0].offererAvatar, 3);
  EXPECT_TRUE(this->rematches().invitationsFor(ann, kStart, 5).empty());

  EXPECT_FALSE(this->rematches().answer(finished.id, ann, RematchState::Declined, kStart + 5)) << "not the addressee";
  const auto declined = this->rematches().answer(finished.id, bob, RematchState::Declined, kStart + 5);
  ASSERT_TRUE(declined);
  EXPECT_EQ(declined->answered, kStart + 5);
  // A repeated decline succeeds but keeps the first answer's time: had it become kStart + 9, the
  // query after kStart + 5 below would still list it.
  EXPECT_TRUE(this->rematches().answer(finished.id, bob, RematchState::Declined, kStart + 9)) << "again: the same";
  EXPECT_FALSE(this->rematches().answer(finished.id, bob, RematchState::Accepted, kStart + 9));
  EXPECT_TRUE(this->rematches().invitationsFor(bob, kStart + 10, 5).empty());
  const auto told = this->rematches().declinedOffersOf(ann, 0, 5);
  ASSERT_EQ(told.size(), 1u);
  // In this list offererName carries the addressee's name, since the offerer is the one reading
  // it.
  EXPECT_EQ(told[0].offererName, "name guest") << "the name of who declined";
  // The time bound is exclusive: an answer at exactly kStart + 5 does not count as later than
  // kStart + 5.
  EXPECT_TRUE(this->rematches().declinedOffersOf(ann, kStart + 5, 5).empty());
  EXPECT_EQ(this->rematches().offer(finished.id, bob, ann, "en", "fewWords", kStart + 20, day).status,
            OfferStatus::Declined);
}

TYPED_TEST(RematchStoreTest, AnExpiredOfferIsMadeAfreshByWhoeverAsksAndAJoinedGameIsNoLongerListed) {
  const Game finished = this->runningGame();
  const Id ann = finished.player1, bob = finished.player2;
  ASSERT_EQ(this->rematches().offer(finished.id, ann, bob, "en", "fewWords", kStart, kStart + 100).status,
            OfferStatus::Made);
  // The expiry second itself is already too late: an offer that expires at kStart + 100 cannot be
  // accepted at kStart + 100.
  EXPECT_FALSE(this->rematches().answer(finished.id, bob, RematchState::Accepted, kStart + 100)) << "expired";
  const auto again = this->rematches().offer(finished.id, bob, ann, "en", "oneLine", kStart + 100, kStart + 200);
  EXPECT_EQ(again.status, OfferStatus::Made);
  EXPECT_EQ(again.offer.offerer, bob);
  EXPECT_EQ(again.offer.rulesType, "oneLine");
  // Zero means no game is tied to the fresh offer yet.
  EXPECT_EQ(again.offer.gameId, 0);

  // Bob's game, joined by someone else with its code before Ann came.
  NewGame g = this->firstSave(bob, "bobs");
  g.rulesType = "oneLine";
  g.hostFriend = true;
  g.inviteCode = 987650000;
  const Id game = this->store->games().createGame(g, answerOf).game.id;
  ASSERT_TRUE(this->rematches().attachGame(finished.id, bob, game, "en", "oneLine", kStart + 300));
  // Checked before the join with the same arguments as after it, so the empty list at the end
  // comes from the taken seat and not from expiry.
  ASSERT_EQ(this->rematches().invitationsFor(ann, kStart + 100, 5).size(), 1u);
  const Id eve = this->newPlayer("eve");
  ASSERT_EQ(this->store->games().joinByInviteCode(eve, 987650000, "en", kStart + kDay, 0).status, JoinStatus::Joined);
  EXPECT_TRUE(this->rematches().invitationsFor(ann, kStart + 100, 5).empty());
}

}  // namespace
}  // namespace storage_test
