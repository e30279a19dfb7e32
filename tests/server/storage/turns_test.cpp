/*
 * Checks how a stored game moves from turn to turn: which saves are applied, which are answered as
 * repeats, and which are refused. Most tests start from runningGame, where turn 1 is stored and
 * seat 2 is to move, build the following save with nextSave and pass it to applyTurn, then read
 * the game, its turns and the statistics back. A save is known by its game, turn and content key
 * together. The manual clock drives timestamps and deadlines, so no test has to wait for real
 * time.
 */
#include <sqlite3.h>

#include <atomic>
#include <optional>
#include <thread>

#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class TurnsTest : public StorageTest<B> {};
// Runs each TYPED_TEST below once per back end. The base class depends on B, so the tests reach
// fixture members through this->.
TYPED_TEST_SUITE(TurnsTest, Backends, BackendNames);

TYPED_TEST(TurnsTest, ASaveAppliesTheNextTurn) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  // Moves the clock off kStart, so the turn's created time of kStart + 60 can only come from this
  // save.
  this->clock->advance(60);
  TurnSave save = this->nextSave(g, "t2");
  // Four entries between the commas, one of them empty: the summary below must count 3 letters.
  save.drawsMade = {DrawRecord{g.player2, "A,B,,C", 80, 0.5}};
  save.stats = {StatsDelta{g.player2, 0, 0, 0, 7, 0}};
  const SaveOutcome out = s.games().applyTurn(save, answerOf);
  ASSERT_EQ(out.status, SaveStatus::Applied);
  EXPECT_EQ(out.game.currentTurn, 2);
  EXPECT_EQ(out.game.currentPlayer, 1);
  EXPECT_EQ(out.game.score2, 7);
  EXPECT_EQ(out.game.lastTurnWords, "DOG");
  EXPECT_EQ(out.game.record, save.record);
  EXPECT_EQ(out.answer, answerOf(out.game));
  const Game polled = *s.games().gameSummary(g.id);
  EXPECT_EQ(polled.currentTurn, 2);
  // gameSummary leaves the record out; game() is the call that loads it.
  EXPECT_EQ(polled.record, "") << "a poll reads no record";
  EXPECT_FALSE(s.games().gameSummary(g.id + 100).has_value());
  const auto turns = s.games().turnsOf(g.id);
  ASSERT_EQ(turns.size(), 2u);
  // Index 0 is the turn stored by createGame, so this save is index 1.
  EXPECT_EQ(turns[1].player, g.player2);
  EXPECT_EQ(turns[1].seat, 2);
  EXPECT_EQ(turns[1].points, 7);
  EXPECT_EQ(turns[1].timeTaken, 60);
  EXPECT_EQ(turns[1].created, kStart + 60);
  EXPECT_EQ(s.statistics().stats(g.player2, Period::All, "all").points, 7);
  const LuckSummary luck = s.statistics().luckOf(g.player2);
  EXPECT_EQ(luck.draws, 1);
  EXPECT_EQ(luck.letters, 3);
  EXPECT_DOUBLE_EQ(luck.luck, 0.5);
}

// A client that missed the reply sends the same save again. It must get the first answer back, and
// points must stay 7, not become 14.
TYPED_TEST(TurnsTest, ARepeatedSaveGetsTheSameAnswerAndIsNotAppliedTwice) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  TurnSave save = this->nextSave(g, "t2");
  save.stats = {StatsDelta{g.player2, 0, 0, 0, 7, 0}};
  const SaveOutcome first = s.games().applyTurn(save, answerOf);
  ASSERT_EQ(first.status, SaveStatus::Applied);
  this->clock->advance(30);
  // This callback would give a different text, so an answer equal to the first one proves that the
  // stored answer is returned and not a newly built one.
  const SaveOutcome again = s.games().applyTurn(save, [](const Game&) { return std::string("rebuilt"); });
  EXPECT_EQ(again.status, SaveStatus::Repeated);
  EXPECT_EQ(again.answer, first.answer);
  EXPECT_EQ(again.game.currentTurn, 2);
  EXPECT_EQ(s.games().turnsOf(g.id).size(), 2u);
  EXPECT_EQ(s.statistics().stats(g.player2, Period::All, "all").points, 7);
  // Once the game moved on, the old save is still recognised as a repeat.
  const Game now = *s.games().game(g.id);
  // Turn 3 is now stored, yet the save of turn 2 must still come back as Repeated and not as
  // StaleTurn.
  ASSERT_EQ(s.games().applyTurn(this->nextSave(now, "t3"), answerOf).status, SaveStatus::Applied);
  EXPECT_EQ(s.games().applyTurn(save, answerOf).status, SaveStatus::Repeated);
}

// A save that lost a race or names a missing game gets a status. One that contradicts itself or
// the game throws std::invalid_argument instead.
TYPED_TEST(TurnsTest, SavesThatDoNotFollowTheStoredTurnAreRefused) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  ASSERT_EQ(s.games().applyTurn(this->nextSave(g, "t2"), answerOf).status, SaveStatus::Applied);
  const Game after = *s.games().game(g.id);

  // Built from g, which still stands at turn 1, so it claims turn 2 again under a new key.
  TurnSave otherContent = this->nextSave(g, "t2-other");  // turn 2 again, other content
  TurnSave skipsAhead = this->nextSave(after, "t4");
  // Turn 2 is stored, so only turn 3 could follow.
  skipsAhead.turn = 4;
  TurnSave unknownGame = this->nextSave(after, "x");
  unknownGame.gameId = g.id + 100;
  struct Case {
    const char* what;
    TurnSave save;
    SaveStatus expected;
  };
  const Case cases[] = {
      {"other content for an applied turn", otherContent, SaveStatus::StaleTurn},
      {"a turn ahead of the stored one", skipsAhead, SaveStatus::StaleTurn},
      {"a game that does not exist", unknownGame, SaveStatus::NotFound},
  };
  for (const Case& c : cases) {
    // The answer callback must not run for a refused save, since there is no new game state to
    // describe.
    bool built = false;
    const SaveOutcome out = s.games().applyTurn(c.save, [&](const Game& x) {
      built = true;
      return answerOf(x);
    });
    EXPECT_EQ(out.status, c.expected) << c.what;
    EXPECT_FALSE(built) << c.what;
  }
  EXPECT_EQ(s.games().game(g.id)->currentTurn, 2);
  EXPECT_EQ(s.games().game(g.id)->record, after.record);
  EXPECT_EQ(s.games().turnsOf(g.id).size(), 2u);

  TurnSave wrongSeat = this->nextSave(after, "t3");
  wrongSeat.player = g.player2;  // seat 1 is to move
  EXPECT_THROW(s.games().applyTurn(wrongSeat, answerOf), std::invalid_argument);
  TurnSave first = this->nextSave(after, "t1");
  // Turn 1 belongs to createGame, so applyTurn does not accept it.
  first.turn = 1;
  EXPECT_THROW(s.games().applyTurn(first, answerOf), std::invalid_argument);
  TurnSave noKey = this->nextSave(after, "");
  EXPECT_THROW(s.games().applyTurn(noKey, answerOf), std::invalid_argument);
}

// Four writers, each with a storage of its own, save turn 2 of the same game at once. Their keys
// differ, so the losers count as stale and not as repeats.
TYPED_TEST(TurnsTest, OfTwoWritersForOneTurnExactlyOneWins) {
  const Game g = this->runningGame();
  constexpr int kWriters = 4;
  std::vector<std::unique_ptr<Storage>> stores;
  for (int i = 0; i < kWriters; ++i) stores.push_back(this->open());
  std::atomic<int> ready{0};
  // Sized beforehand, so each thread writes its own element and needs no lock.
  std::vector<SaveStatus> results(kWriters);
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      TurnSave save = this->nextSave(g, "writer" + std::to_string(i));
      save.stats = {StatsDelta{g.player2, 0, 0, 0, 7, 0}, StatsDelta{g.player1, 0, 0, 0, 1, 0}};
      // Holds the writers back until all four have built their saves, so that the calls to
      // applyTurn overlap.
      ++ready;
      while (ready < kWriters) std::this_thread::yield();
      results[i] = stores[i]->games().applyTurn(save, answerOf).status;
    });
  }
  for (auto& t : writers) t.join();
  int applied = 0;
  for (SaveStatus r : results) {
    if (r == SaveStatus::Applied) ++applied;
    else EXPECT_EQ(r, SaveStatus::StaleTurn);
  }
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(this->store->games().game(g.id)->currentTurn, 2);
  EXPECT_EQ(this->store->games().turnsOf(g.id).size(), 2u);
  // Seven points, not 28: the losers' statistics must not be stored either.
  EXPECT_EQ(this->store->statistics().stats(g.player2, Period::All, "all").points, 7);
}

TYPED_TEST(TurnsTest, TheLastTurnEndsTheGameWithItsResult) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  this->clock->advance(500);
  TurnSave last = this->nextSave(g, "end");
  // Seat 2 wins; the two flags are draw and cancelled.
  last.end = GameEnd{2, false, false, "#gameOver#"};
  // Both players start with no statistics, so the totals read back below equal these deltas
  // without the player id.
  last.stats = {StatsDelta{g.player1, 0, 1, 0, 0, 0}, StatsDelta{g.player2, 1, 0, 0, 7, 12}};
  const SaveOutcome out = s.games().applyTurn(last, answerOf);
  ASSERT_EQ(out.status, SaveStatus::Applied);
  EXPECT_EQ(out.game.state, GameState::Finished);
  EXPECT_EQ(out.game.winnerSeat, 2);
  EXPECT_FALSE(out.game.draw);
  EXPECT_EQ(out.game.ended, kStart + 500);
  EXPECT_EQ(out.game.endReason, "#gameOver#");
  EXPECT_FALSE(out.game.historyRead1);
  EXPECT_EQ(s.statistics().stats(g.player2, Period::All, "all"), (PeriodStats{1, 0, 0, 7, 12}));
  EXPECT_EQ(s.statistics().stats(g.player1, Period::All, "all"), (PeriodStats{0, 1, 0, 0, 0}));
  EXPECT_EQ(s.games().openGamesOf(g.player1), 0);
  // Nothing more can be played.
  EXPECT_EQ(s.games().applyTurn(this->nextSave(out.game, "after"), answerOf).status, SaveStatus::Closed);
}

// Nobody joins this game. The host's lapsed invitation ends as cancelled, and the statistics sent
// along with it are dropped.
TYPED_TEST(TurnsTest, ACancelledGameCountsNoStatistics) {
  auto& s = *this->store;
  const Id host = this->newPlayer("host");
  const Game g = s.games().createGame(this->firstSave(host), answerOf).game;
  // The deadline is kStart + kDay, so this is the first second past it.
  this->clock->advance(kDay + 1);
  ASSERT_EQ(s.games().gamesPastDeadline(10).size(), 1u);
  TurnSave lapse = this->nextSave(g, "lapse");
  // Seat 2 is to move but empty, so nextSave has no player to name; the closing save is made in
  // the host's name.
  lapse.seat = 1;
  lapse.player = host;
  lapse.words = "#timeout#";
  lapse.end = GameEnd{0, false, true, "#timeout#"};
  // A win and 10 points that would show up below if a cancelled game were counted.
  lapse.stats = {StatsDelta{host, 1, 0, 0, 10, 10}};
  const SaveOutcome out = s.games().applyTurn(lapse, answerOf);
  ASSERT_EQ(out.status, SaveStatus::Applied);
  EXPECT_EQ(out.game.state, GameState::Cancelled);
  EXPECT_EQ(s.statistics().stats(host, Period::All, "all"), PeriodStats{});
  EXPECT_TRUE(s.games().gamesPastDeadline(10).empty());
  EXPECT_TRUE(s.games().gamesOfPlayer(host, 10).empty()) << "cancelled games are not listed";
}

TYPED_TEST(TurnsTest, GamesPastTheirDeadlineFollowTheClock) {
  auto& s = *this->store;
  const Game a = this->runningGame("a");
  this->clock->advance(100);
  const Game b = this->runningGame("b");
  TurnSave later = this->nextSave(b, "b2");
  // Both games start with the deadline kStart + kDay. This save moves that of b back by a day and
  // 100 seconds, so one second past the first deadline only a is due.
  later.deadline = kStart + 100 + 2 * kDay;
  s.games().applyTurn(later, answerOf);

  struct Case {
    UnixTime now;
    std::vector<Id> due;
  };
  const Case cases[] = {
      {kStart + kDay - 1, {}},
      {kStart + kDay, {}},  // a deadline is the last second still allowed
      {kStart + kDay + 1, {a.id}},
      {kStart + 100 + 2 * kDay + 1, {a.id, b.id}},
  };
  for (const Case& c : cases) {
    this->clock->set(c.now);
    std::vector<Id> due;
    for (const Game& g : s.games().gamesPastDeadline(10)) due.push_back(g.id);
    // The order is compared too: a, whose deadline passed first, comes first. A failure prints the
    // seconds since kStart.
    EXPECT_EQ(due, c.due) << c.now - kStart;
  }
  // The clock still stands at the last case, where two games are due, so the limit is what cuts
  // the list to one.
  EXPECT_EQ(s.games().gamesPastDeadline(1).size(), 1u);
}

// markHistoryRead returns how many games it newly marked, so a second call for the same player
// gives 0. Each seat has its own flag.
TYPED_TEST(TurnsTest, HistoryIsMarkedReadPerPlayer) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  EXPECT_EQ(s.games().markHistoryRead(g.player1), 0) << "running games have no history yet";
  TurnSave end = this->nextSave(g, "end");
  end.words = "#giveUp#";
  end.end = GameEnd{1, false, false, "#giveUp#"};
  s.games().applyTurn(end, answerOf);
  EXPECT_EQ(s.games().markHistoryRead(g.player1), 1);
  EXPECT_EQ(s.games().markHistoryRead(g.player1), 0);
  const Game after = *s.games().game(g.id);
  EXPECT_TRUE(after.historyRead1);
  EXPECT_FALSE(after.historyRead2);
  EXPECT_EQ(s.games().markHistoryRead(g.player2), 1);
  EXPECT_TRUE(s.games().game(g.id)->historyRead2);
}

// repeatedSaveAnswer finds an answer only when game, turn and key all match one stored save; each
// case after the first changes one of the three.
TYPED_TEST(TurnsTest, TheRepeatCheckReadsTheStoredAnswerOfThatTurnsSave) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  const SaveOutcome second = s.games().applyTurn(this->nextSave(g, "t2"), answerOf);
  ASSERT_EQ(second.status, SaveStatus::Applied);
  struct Case {
    const char* what;
    Id game;
    int turn;
    std::string key;
    std::optional<std::string> answer;
  };
  const Case cases[] = {
      {"the same save", g.id, 2, "t2", second.answer},
      {"other content for that turn", g.id, 2, "t2 changed", std::nullopt},
      {"a turn not made yet", g.id, 3, "t2", std::nullopt},
      {"another game", g.id + 100, 2, "t2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(s.games().repeatedSaveAnswer(c.game, c.turn, c.key), c.answer) << c.what;
  // It agrees with what applyTurn answers to the same save again, and
  // changes nothing.
  const SaveOutcome again = s.games().applyTurn(this->nextSave(g, "t2"), answerOf);
  ASSERT_EQ(again.status, SaveStatus::Repeated);
  EXPECT_EQ(s.games().repeatedSaveAnswer(g.id, 2, "t2"), again.answer);
  EXPECT_EQ(s.games().turnsOf(g.id).size(), 2u);
  EXPECT_THROW(s.games().repeatedSaveAnswer(g.id, 2, ""), std::invalid_argument);
}

// SQLite has one writer at a time: the repeat check must not wait for it.
class TurnsOnSqlite : public StorageTest<OnSqlite> {};

TEST_F(TurnsOnSqlite, TheRepeatCheckPassesAWriterHoldingTheLock) {
  const Game g = runningGame();
  const SaveOutcome second = store->games().applyTurn(nextSave(g, "t2"), answerOf);
  ASSERT_EQ(second.status, SaveStatus::Applied);
  Options o;
  o.target = db->target();
  o.clock = clock;
  // The lock below is held until the end of the test, so a call that needs it fails after 50 ms
  // instead of holding up the run.
  o.timeoutMs = 50;
  const auto impatient = openStorage(o);

  sqlite3* writer = nullptr;
  // Taken after impatient is open, so opening the storage does not have to wait for the lock.
  ASSERT_EQ(sqlite3_open(db->target().c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // A plain read gets past the lock and still finds the stored answer.
  EXPECT_EQ(impatient->games().repeatedSaveAnswer(g.id, 2, "t2"), second.answer);
  // A check inside a write transaction, as applyTurn makes, queues behind the writer.
  EXPECT_THROW(impatient->games().applyTurn(nextSave(g, "t2"), answerOf), StorageError);
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
}

}  // namespace
}  // namespace storage_test
