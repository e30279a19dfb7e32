// Group commit: several requests' writes in one transaction, each in a
// savepoint of its own, durable together at the commit.
#include <stdexcept>

#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class GroupCommitTest : public StorageTest<B> {};
TYPED_TEST_SUITE(GroupCommitTest, Backends, BackendNames);

constexpr ChatLimits kNoLimits{0, 0, 0};

TYPED_TEST(GroupCommitTest, AFailedRequestTakesOnlyItsOwnWritesBack) {
  auto& s = *this->store;
  const Game a = this->runningGame("a");
  const Game b = this->runningGame("b");
  const Game c = this->runningGame("c");
  SaveOutcome savedA;
  SaveOutcome savedC;
  auto other = this->open();  // opened before: opening writes (the schema check)
  s.beginGroup();
  s.groupItem([&] { savedA = s.games().applyTurn(this->nextSave(a, "a2"), answerOf); });
  // Fails after its writes (as a handler that throws after the save): they go.
  EXPECT_THROW(s.groupItem([&] {
    ASSERT_EQ(s.games().applyTurn(this->nextSave(b, "b2"), answerOf).status, SaveStatus::Applied);
    s.chat().addChatMessage(b.id, 1, "lost", kNoLimits);
    throw std::runtime_error("the handler failed");
  }),
               std::runtime_error);
  // A save refused inside the storage takes nothing with it either.
  TurnSave wrongSeat = this->nextSave(c, "c2");
  wrongSeat.seat = 3 - wrongSeat.seat;
  EXPECT_THROW(s.groupItem([&] { s.games().applyTurn(wrongSeat, answerOf); }), std::invalid_argument);
  s.groupItem([&] {
    savedC = s.games().applyTurn(this->nextSave(c, "c2"), answerOf);
    s.chat().addChatMessage(a.id, 2, "kept", kNoLimits);
  });
  // Nothing is visible to another connection before the commit.
  EXPECT_EQ(other->games().game(a.id)->currentTurn, 1);
  s.commitGroup();

  ASSERT_EQ(savedA.status, SaveStatus::Applied);
  ASSERT_EQ(savedC.status, SaveStatus::Applied);
  const Game storedA = *other->games().game(a.id);
  EXPECT_EQ(storedA.currentTurn, 2);
  EXPECT_EQ(storedA.record, savedA.game.record) << "the outcome's game is the stored row";
  EXPECT_EQ(storedA.currentPlayer, savedA.game.currentPlayer);
  EXPECT_EQ(storedA.deadline, savedA.game.deadline);
  EXPECT_EQ(other->games().game(b.id)->currentTurn, 1);
  EXPECT_EQ(other->games().turnsOf(b.id).size(), 1u);
  EXPECT_TRUE(other->chat().chatMessages(b.id, 0, 0, 10).empty());
  EXPECT_EQ(other->games().game(c.id)->currentTurn, 2);
  const auto chat = other->chat().chatMessages(a.id, 0, 0, 10);
  ASSERT_EQ(chat.size(), 1u);
  EXPECT_EQ(chat[0].text, "kept");
  // The connection is back to one transaction per call.
  EXPECT_EQ(s.games().applyTurn(this->nextSave(storedA, "a3"), answerOf).status, SaveStatus::Applied);
  EXPECT_EQ(other->games().game(a.id)->currentTurn, 3);
}

TYPED_TEST(GroupCommitTest, AnAbandonedGroupKeepsNothing) {
  auto& s = *this->store;
  const Game a = this->runningGame();
  auto other = this->open();
  s.beginGroup();
  s.groupItem([&] { s.games().applyTurn(this->nextSave(a, "a2"), answerOf); });
  s.abandonGroup();
  EXPECT_EQ(other->games().game(a.id)->currentTurn, 1);
  EXPECT_THROW(s.commitGroup(), std::logic_error) << "no group left to commit";
}

}  // namespace
}  // namespace storage_test
