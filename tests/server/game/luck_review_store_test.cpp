// The draw-luck review's storage on both databases: waiting draws with the
// bag's record, scoring each draw once, the sums, the joker chances, and
// review rows whose flag stays until an operator clears it.
#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class LuckReviewStoreTest : public StorageTest<B> {
 protected:
  // A running game whose turns 2 and 3 each recorded a draw: turn 2 by the
  // guest, turn 3 by the host.
  Game gameWithDraws(const std::string& tag) {
    Game g = this->runningGame(tag);
    for (int i = 0; i < 2; ++i) {
      TurnSave s = this->nextSave(g, "save" + std::to_string(i));
      s.drawsMade = {DrawRecord{s.player, i == 0 ? "A,*" : "Q", 40 - i, 0.5}};
      auto out = this->store->games().applyTurn(s, answerOf);
      EXPECT_EQ(out.status, SaveStatus::Applied);
      g = out.game;
    }
    return g;
  }
  LuckReviewStore& reviews() { return this->store->luckReview(); }
};
TYPED_TEST_SUITE(LuckReviewStoreTest, Backends, BackendNames);

TYPED_TEST(LuckReviewStoreTest, WaitingDrawsComeWithTheRecordBefore) {
  const Game g = this->gameWithDraws("");
  const auto pending = this->reviews().pendingDraws(10);
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].gameId, g.id);
  EXPECT_EQ(pending[0].turn, 2);
  EXPECT_EQ(pending[0].player, g.player2);
  EXPECT_EQ(pending[0].letters, "A,*");
  EXPECT_EQ(pending[0].language, "en");
  EXPECT_EQ(pending[0].recordBefore, "{\"turn\":1}");
  EXPECT_EQ(pending[1].turn, 3);
  EXPECT_EQ(pending[1].recordBefore, "{\"turn\":2}");
  EXPECT_EQ(this->reviews().pendingDraws(1).size(), 1u);
}

TYPED_TEST(LuckReviewStoreTest, EachDrawIsScoredOnceAndSummed) {
  const Game g = this->gameWithDraws("");
  const Game h = this->gameWithDraws("2");
  const std::vector<DrawScore> scores = {
      {g.id, 2, g.player2, true, 20, 8, 30, 1, 2},
      {g.id, 3, g.player1, true, 10, 4, 9, 0, 0},
      {h.id, 2, h.player2, false, 0, 0, 0, 0, 0},  // its bag could not be rebuilt
  };
  EXPECT_EQ(this->reviews().scoreDraws(scores), 3);
  // Another process scoring the same draws again changes nothing.
  std::vector<DrawScore> again = scores;
  again[0].worth = 99;
  EXPECT_EQ(this->reviews().scoreDraws(again), 0);
  const auto pending = this->reviews().pendingDraws(10);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].gameId, h.id);
  EXPECT_EQ(pending[0].turn, 3);

  const LuckTotals t = this->reviews().luckTotals(g.player2);
  EXPECT_EQ(t.draws, 1);
  EXPECT_EQ(t.letters, 2);
  EXPECT_DOUBLE_EQ(t.worth, 20);
  EXPECT_DOUBLE_EQ(t.expectedWorth, 8);
  EXPECT_DOUBLE_EQ(t.worthVariance, 30);
  EXPECT_EQ(t.jokers, 1);
  const auto chances = this->reviews().jokerChances(g.player2);
  ASSERT_EQ(chances.size(), 1u);
  EXPECT_EQ(chances[0].drawn, 2);
  EXPECT_EQ(chances[0].bagSize, 40);
  EXPECT_EQ(chances[0].bagJokers, 2);
  EXPECT_TRUE(this->reviews().jokerChances(g.player1).empty());   // no joker in that bag
  const LuckTotals none = this->reviews().luckTotals(h.player2);  // unscorable only
  EXPECT_EQ(none.draws, 0);
  EXPECT_DOUBLE_EQ(none.worth, 0);
}

TYPED_TEST(LuckReviewStoreTest, AFlagStaysUntilCleared) {
  const Id a = this->newPlayer("a"), b = this->newPlayer("b"), c = this->newPlayer("c");
  auto& r = this->reviews();
  r.storeReview({a, 80, 240, 1.5, 2, 2.5, 0.7, false, "", 0, kStart});
  r.storeReview({b, 90, 270, 7.5, 3, 2.0, 0.3, true, "worth", kStart, kStart});
  r.storeReview({c, 70, 210, 2.5, 9, 2.0, 1e-9, true, "jokers", kStart, kStart});
  // Later figures: b looks fair now, a crossed. b keeps his flag and its time.
  r.storeReview({b, 200, 600, 3.0, 5, 5.0, 0.5, false, "", 0, kStart + 60});
  r.storeReview({a, 150, 450, 6.5, 2, 2.5, 0.7, true, "worth", kStart + 60, kStart + 60});
  const auto b1 = r.review(b);
  ASSERT_TRUE(b1);
  EXPECT_TRUE(b1->flagged);
  EXPECT_EQ(b1->flagReason, "worth");
  EXPECT_EQ(b1->flaggedAt, kStart);
  EXPECT_EQ(b1->draws, 200);
  EXPECT_DOUBLE_EQ(b1->worthZ, 3.0);
  EXPECT_EQ(b1->updatedAt, kStart + 60);

  const auto flagged = r.reviews(true, 10);
  ASSERT_EQ(flagged.size(), 3u);
  EXPECT_EQ(flagged[0].player, a);  // highest z first
  EXPECT_EQ(flagged[1].player, b);
  EXPECT_EQ(flagged[2].player, c);
  EXPECT_DOUBLE_EQ(flagged[2].jokerTail, 1e-9);

  EXPECT_TRUE(r.clearFlag(b));
  EXPECT_FALSE(r.clearFlag(b));
  EXPECT_FALSE(r.review(b)->flagged);
  EXPECT_EQ(r.reviews(true, 10).size(), 2u);
  const auto all = r.reviews(false, 10);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all.back().player, b);  // unflagged after the flagged ones
  EXPECT_EQ(r.reviews(false, 1).size(), 1u);
  EXPECT_FALSE(r.review(this->newPlayer("d")).has_value());
}

}  // namespace
}  // namespace storage_test
