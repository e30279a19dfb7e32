// Turn polls read through statements kept prepared on each connection: a
// poll must still see every turn another connection (another server
// process) commits, at once, and a reused statement must not keep an old
// snapshot or old values.
#include <map>
#include <vector>

#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class PollsTest : public StorageTest<B> {};
TYPED_TEST_SUITE(PollsTest, Backends, BackendNames);

TYPED_TEST(PollsTest, APollSeesEachTurnAnotherConnectionSavesAtOnce) {
  const Game g = this->runningGame();
  auto poller = this->open();  // the polling process's own connection
  Game current = g;
  for (int turn = 2; turn <= 6; ++turn) {
    // Polling before the save matters: the statement has by now run on this connection, so the
    // poll after the save would show an old turn if the statement still held its snapshot.
    const auto before = poller->games().turnState(g.id);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->currentTurn, turn - 1);
    const SaveOutcome out = this->store->games().applyTurn(this->nextSave(current, "t" + std::to_string(turn)), answerOf);
    ASSERT_EQ(out.status, SaveStatus::Applied);
    // The next save is built from the game this one returned, so each pass plays the following
    // turn.
    current = out.game;
    const auto after = poller->games().turnState(g.id);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->currentTurn, turn) << "the poll missed a committed turn";
    EXPECT_EQ(after->currentPlayer, current.currentPlayer);
  }
}

TYPED_TEST(PollsTest, OneStatementServesEveryGameWithItsOwnValues) {
  const Game a = this->runningGame("a");
  const Game b = this->runningGame("b");
  // b moves on to turn 2 so that the two games differ in turn as well as in players.
  ASSERT_EQ(this->store->games().applyTurn(this->nextSave(b, "b2"), answerOf).status, SaveStatus::Applied);
  struct Case {
    Id game;
    Id player1, player2;
    int turn;
  };
  // a, b, then a again: the last pass would fail if values bound or read for b stayed in the
  // statement.
  for (const Case& c :
       {Case{a.id, a.player1, a.player2, 1}, Case{b.id, b.player1, b.player2, 2}, Case{a.id, a.player1, a.player2, 1}}) {
    const auto state = this->store->games().turnState(c.game);
    ASSERT_TRUE(state.has_value()) << c.game;
    EXPECT_EQ(state->player1, c.player1);
    EXPECT_EQ(state->player2, c.player2);
    EXPECT_EQ(state->currentTurn, c.turn);
  }
  // An unknown id gives no state, even after the statement has returned rows for other games.
  EXPECT_FALSE(this->store->games().turnState(b.id + 1000).has_value());
}

TYPED_TEST(PollsTest, AWaitingGameHasNoSecondPlayer) {
  const Id host = this->newPlayer("lonely");
  const SaveOutcome out = this->store->games().createGame(this->firstSave(host), answerOf);
  ASSERT_EQ(out.status, SaveStatus::Applied);
  const auto state = this->store->games().turnState(out.game.id);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->player1, host);
  // 0 marks the free seat; real player ids are greater than 0.
  EXPECT_EQ(state->player2, 0);
}

// Many polls in one query: each game's own row, unknown ids left out,
// repeated ids harmless, whatever the order.
TYPED_TEST(PollsTest, ABatchAnswersKnownGamesAndLeavesOutUnknownOnes) {
  const Game a = this->runningGame("a");
  const Game b = this->runningGame("b");
  // a stays at turn 1 and b goes to turn 2, so a row handed to the wrong game shows up in the
  // checks below.
  ASSERT_EQ(this->store->games().applyTurn(this->nextSave(b, "b2"), answerOf).status, SaveStatus::Applied);
  const Id unknown = b.id + 1000;
  struct Case {
    const char* name;
    std::vector<Id> ids;
    std::vector<Id> found;
  };
  // found holds the ids expected back, once each: of the five in the mixed case only a and b
  // exist. An empty request gives an empty answer, not an error.
  const std::vector<Case> cases = {
      {"mixed", {unknown, a.id, 0, b.id, -5}, {a.id, b.id}},
      {"repeats", {b.id, a.id, b.id}, {a.id, b.id}},
      {"one", {a.id}, {a.id}},
      {"only unknown", {unknown, unknown + 1}, {}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<Id, TurnState> got;
    // Collected by id, because the order of the answers is left open.
    for (const auto& [id, state] : this->store->games().turnStates(c.ids)) got[id] = state;
    ASSERT_EQ(got.size(), c.found.size());
    for (const Id id : c.found) {
      // Checked before got[id] is used, as operator[] would insert a default state for a missing
      // id.
      ASSERT_TRUE(got.count(id)) << id;
      const Game& g = id == a.id ? a : b;
      EXPECT_EQ(got[id].player1, g.player1);
      EXPECT_EQ(got[id].player2, g.player2);
      EXPECT_EQ(got[id].currentTurn, id == a.id ? 1 : 2);
      // After a's turn 1 seat 2 is to move; after b's turn 2 it is seat 1 again.
      EXPECT_EQ(got[id].currentPlayer, id == a.id ? 2 : 1);
    }
  }
}

}  // namespace
}  // namespace storage_test
