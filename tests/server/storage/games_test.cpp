/*
 * Follows a game through the games store on each backend. createGame stores the host's first turn
 * and leaves the game waiting, a join by random match or by invite code fills seat 2 and starts
 * it, and applyTurn with an end set finishes it. Refused joins and a taken invite code come back
 * as a status in the outcome, while an empty save key throws. The fixture's clock decides whether
 * a waiting game can still be joined and which of two games is the older.
 */
#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class GamesTest : public StorageTest<B> {};
TYPED_TEST_SUITE(GamesTest, Backends, BackendNames);

TYPED_TEST(GamesTest, TheFirstSaveCreatesAWaitingGame) {
  auto& s = *this->store;
  const Id host = this->newPlayer("host");
  const SaveOutcome out = s.games().createGame(this->firstSave(host), answerOf);
  ASSERT_EQ(out.status, SaveStatus::Applied);
  const Game& g = out.game;
  EXPECT_GT(g.id, 0);
  EXPECT_EQ(g.state, GameState::Waiting);
  EXPECT_EQ(g.currentTurn, 1);
  // It is seat 2's turn already, though nobody sits there yet.
  EXPECT_EQ(g.currentPlayer, 2);
  EXPECT_EQ(g.player1, host);
  EXPECT_EQ(g.player2, 0);
  EXPECT_EQ(g.score1, 10);
  EXPECT_EQ(g.lastTurnWords, "CAT");
  EXPECT_EQ(g.record, "{\"turn\":1}");
  EXPECT_EQ(g.created, kStart);
  EXPECT_EQ(g.deadline, kStart + kDay);
  // The answer is made by the callback from the stored game. It is kept with the save, which lets
  // a repeated save return the same one.
  EXPECT_EQ(out.answer, answerOf(g));
  const auto turns = s.games().turnsOf(g.id);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_EQ(turns[0].number, 1);
  EXPECT_EQ(turns[0].player, host);
  EXPECT_EQ(turns[0].seat, 1);
  EXPECT_EQ(turns[0].words, "CAT");
  EXPECT_EQ(s.games().turnRecord(g.id, 1), "{\"turn\":1}");
  // A turn that was not played gives an empty optional, not an empty record.
  EXPECT_FALSE(s.games().turnRecord(g.id, 2).has_value());
}

TYPED_TEST(GamesTest, ARepeatedFirstSaveCreatesNoSecondGame) {
  auto& s = *this->store;
  const Id host = this->newPlayer("host");
  const SaveOutcome first = s.games().createGame(this->firstSave(host, "k1"), answerOf);
  int calls = 0;
  // Counts its calls: a repeated save must return the stored answer without building a new one.
  const SaveOutcome again = s.games().createGame(this->firstSave(host, "k1"), [&](const Game& g) {
    ++calls;
    return answerOf(g);
  });
  EXPECT_EQ(again.status, SaveStatus::Repeated);
  EXPECT_EQ(again.game.id, first.game.id);
  EXPECT_EQ(again.answer, first.answer);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(s.games().openGamesOf(host), 1);
  // Other content is another game.
  EXPECT_EQ(s.games().createGame(this->firstSave(host, "k2"), answerOf).status, SaveStatus::Applied);
  EXPECT_EQ(s.games().openGamesOf(host), 2);
  // With an empty key a repeat could not be told from a new save, so this throws instead of
  // returning a status.
  EXPECT_THROW(s.games().createGame(this->firstSave(host, ""), answerOf), std::invalid_argument);
}

TYPED_TEST(GamesTest, InviteCodesAreUniqueOverAllGames) {
  auto& s = *this->store;
  const Id a = this->newPlayer("a");
  const Id b = this->newPlayer("b");
  NewGame g = this->firstSave(a);
  // A friend game needs both the flag and a code; the plain first save is open to random
  // opponents.
  g.hostFriend = true;
  g.inviteCode = 482913;
  ASSERT_EQ(s.games().createGame(g, answerOf).status, SaveStatus::Applied);
  NewGame clash = this->firstSave(b);
  clash.hostFriend = true;
  clash.inviteCode = 482913;
  const SaveOutcome out = s.games().createGame(clash, answerOf);
  EXPECT_EQ(out.status, SaveStatus::InviteCodeTaken);
  EXPECT_EQ(s.games().openGamesOf(b), 0);
  EXPECT_EQ(this->db->text("SELECT COUNT(*) FROM turns"), "1") << "a refused creation leaves no turn";
  // The key is the same as in the refused try, yet the result is Applied and not Repeated: the
  // refusal left no trace of the key either.
  clash.inviteCode = 482914;
  EXPECT_EQ(s.games().createGame(clash, answerOf).status, SaveStatus::Applied);
}

TYPED_TEST(GamesTest, ARandomOpponentJoinsOnlyAMatchingGame) {
  auto& s = *this->store;
  const Id host = this->newPlayer("host");
  NewGame friendGame = this->firstSave(host, "friend");
  friendGame.hostFriend = true;
  friendGame.inviteCode = 77;
  ASSERT_EQ(s.games().createGame(friendGame, answerOf).status, SaveStatus::Applied);
  const Game open = s.games().createGame(this->firstSave(host, "open"), answerOf).game;

  const Id guest = this->newPlayer("guest");
  struct Case {
    Id player;
    std::string language, rules;
  };
  // Each case breaks one condition only: the host may not join his own game, then the language
  // differs, then the rules.
  for (const Case& c : {Case{host, "en", "fewWords"}, Case{guest, "ua", "fewWords"}, Case{guest, "en", "oneLine"}}) {
    EXPECT_EQ(s.games().joinRandomGame(c.player, c.language, c.rules, kStart + kDay, 0).status, JoinStatus::NoneWaiting)
        << c.player << " " << c.language << " " << c.rules;
  }
  this->clock->advance(10);
  const JoinOutcome outcome = s.games().joinRandomGame(guest, "en", "fewWords", kStart + 10 + kDay, 0);
  ASSERT_EQ(outcome.status, JoinStatus::Joined);
  const Game& joined = outcome.game;
  // The friend game was created first, so getting the other one shows that random matching passes
  // over games with a code.
  EXPECT_EQ(joined.id, open.id);
  EXPECT_EQ(joined.player2, guest);
  EXPECT_EQ(joined.state, GameState::Running);
  // The deadline is the one the joiner passed in, ten seconds later than the one the waiting game
  // had.
  EXPECT_EQ(joined.deadline, kStart + 10 + kDay);
  EXPECT_EQ(joined.seatOf(guest), 2);
  // Taken: nobody else gets it, the friend game stays for its code.
  EXPECT_EQ(s.games().joinRandomGame(this->newPlayer("late"), "en", "fewWords", kStart, 0).status,
            JoinStatus::NoneWaiting);
}

TYPED_TEST(GamesTest, AGameWhoseWaitLapsedIsNotJoined) {
  auto& s = *this->store;
  const Id host = this->newPlayer("host");
  s.games().createGame(this->firstSave(host, "random"), answerOf);  // waits until kStart + kDay
  NewGame hosted = this->firstSave(host, "friend");
  hosted.hostFriend = true;
  hosted.inviteCode = 4242;
  s.games().createGame(hosted, answerOf);
  // One second after the wait has ended.
  this->clock->set(kStart + kDay + 1);
  const Id guest = this->newPlayer("guest");
  EXPECT_EQ(s.games().joinRandomGame(guest, "en", "fewWords", kStart + 2 * kDay, 0).status, JoinStatus::NoneWaiting);
  // A lapsed game answers like an unknown code, so the guest is not told that it ever existed.
  EXPECT_EQ(s.games().joinByInviteCode(guest, 4242, "en", kStart + 2 * kDay, 0).status, JoinStatus::WrongCode);
  // The clock goes back to the deadline itself. Both games can still be joined, so the refused
  // tries have not closed them.
  this->clock->set(kStart + kDay);  // the last second of the wait still counts
  EXPECT_EQ(s.games().joinRandomGame(guest, "en", "fewWords", kStart + 2 * kDay, 0).status, JoinStatus::Joined);
  EXPECT_EQ(s.games().joinByInviteCode(guest, 4242, "en", kStart + 2 * kDay, 0).status, JoinStatus::Joined);
}

TYPED_TEST(GamesTest, TheOldestWaitingGameIsJoinedFirst) {
  auto& s = *this->store;
  const Game older = s.games().createGame(this->firstSave(this->newPlayer("h1")), answerOf).game;
  this->clock->advance(5);
  const Game newer = s.games().createGame(this->firstSave(this->newPlayer("h2")), answerOf).game;
  // Nothing but age tells the two games apart: same language, same rules, created five seconds
  // apart.
  EXPECT_EQ(s.games().joinRandomGame(this->newPlayer("g1"), "en", "fewWords", kStart, 0).game.id, older.id);
  EXPECT_EQ(s.games().joinRandomGame(this->newPlayer("g2"), "en", "fewWords", kStart, 0).game.id, newer.id);
}

TYPED_TEST(GamesTest, AnInviteCodeJoinsOnceAndOnlyItsGame) {
  auto& s = *this->store;
  const Id host = this->newPlayer("host");
  NewGame g = this->firstSave(host);
  g.hostFriend = true;
  g.inviteCode = 555001;
  const Game hosted = s.games().createGame(g, answerOf).game;
  const Id friendId = this->newPlayer("friend");

  struct Case {
    const char* what;
    Id player;
    std::int64_t code;
    std::string language;
  };
  // All of these run before the proper join, which also shows that a wrong try does not use up the
  // code.
  const Case wrong[] = {
      {"unknown code", friendId, 555002, "en"},
      {"no code", friendId, 0, "en"},
      {"other language", friendId, 555001, "ru"},
      {"the host himself", host, 555001, "en"},
  };
  for (const Case& c : wrong) {
    EXPECT_EQ(s.games().joinByInviteCode(c.player, c.code, c.language, kStart, 0).status, JoinStatus::WrongCode)
        << c.what;
  }
  const JoinOutcome in = s.games().joinByInviteCode(friendId, 555001, "en", kStart + kDay, 0);
  ASSERT_EQ(in.status, JoinStatus::Joined);
  EXPECT_EQ(in.game.id, hosted.id);
  EXPECT_EQ(in.game.player2, friendId);
  EXPECT_EQ(in.game.state, GameState::Running);
  EXPECT_TRUE(in.game.inviteUsed);
  EXPECT_EQ(in.game.inviteCode, 555001) << "the code stays shown with the game";
  EXPECT_EQ(s.games().joinByInviteCode(this->newPlayer("third"), 555001, "en", kStart, 0).status, JoinStatus::WrongCode);
  // Even the friend who is already seated cannot use the code again.
  EXPECT_EQ(s.games().joinByInviteCode(friendId, 555001, "en", kStart, 0).status, JoinStatus::WrongCode);
}

TYPED_TEST(GamesTest, TwoJoinersRacingForOneCodeGetOneSeat) {
  const Id host = this->newPlayer("host");
  NewGame g = this->firstSave(host);
  g.hostFriend = true;
  g.inviteCode = 9001;
  this->store->games().createGame(g, answerOf);
  const Id a = this->newPlayer("a");
  const Id b = this->newPlayer("b");
  // The second join comes through another connection, so it can learn only from the database that
  // the seat is taken.
  auto other = this->open();
  const JoinStatus first = this->store->games().joinByInviteCode(a, 9001, "en", kStart, 0).status;
  const JoinStatus second = other->games().joinByInviteCode(b, 9001, "en", kStart, 0).status;
  // Adds up the successes: exactly one, whichever of the two it was.
  EXPECT_EQ(int(first == JoinStatus::Joined) + int(second == JoinStatus::Joined), 1);
}

TYPED_TEST(GamesTest, ThePlayersListHoldsOpenGamesAndRecentFinishedOnes) {
  auto& s = *this->store;
  const Game g1 = this->runningGame("1");
  const Id me = g1.player1;
  const Game g2 = s.games().createGame(this->firstSave(me, "second"), answerOf).game;
  // Finish g1 by a give-up of seat 2.
  TurnSave end = this->nextSave(g1, "giveup");
  end.words = "#giveUp#";
  end.end = GameEnd{1, false, false, "#giveUp#"};
  ASSERT_EQ(s.games().applyTurn(end, answerOf).status, SaveStatus::Applied);

  // Only the game still waiting counts as open.
  EXPECT_EQ(s.games().openGamesOf(me), 1);
  const auto all = s.games().gamesOfPlayer(me, 10);
  ASSERT_EQ(all.size(), 2u);
  // The open game stands before the finished one.
  EXPECT_EQ(all[0].id, g2.id);
  EXPECT_EQ(all[1].id, g1.id);
  EXPECT_EQ(all[1].state, GameState::Finished);
  EXPECT_EQ(all[0].record, "") << "lists leave the records out";
  EXPECT_EQ(s.games().game(g2.id)->record, "{\"turn\":1}");
  // The number limits finished games only, so with 0 the open game is still listed.
  EXPECT_EQ(s.games().gamesOfPlayer(me, 0).size(), 1u);
  EXPECT_EQ(s.games().gamesOfPlayer(g1.player2, 10).size(), 1u);
  EXPECT_TRUE(s.games().gamesOfPlayer(me + 100, 10).empty());
}

TYPED_TEST(GamesTest, TheGamesBetweenTwoPlayersAreTheirLatestFinishedOnesWhoeverHosted) {
  auto& s = *this->store;
  const Id ann = this->newPlayer("ann");
  const Id bob = this->newPlayer("bob");
  const Id carl = this->newPlayer("carl");
  // A finished game of host against guest, ended by a give-up of seat 2.
  auto finished = [&](Id host, Id guest, const std::string& key) {
    EXPECT_EQ(s.games().createGame(this->firstSave(host, key), answerOf).status, SaveStatus::Applied);
    const JoinOutcome joined = s.games().joinRandomGame(guest, "en", "fewWords", kStart + kDay, 0);
    EXPECT_EQ(joined.status, JoinStatus::Joined);
    TurnSave end = this->nextSave(joined.game, key + "-end");
    end.words = "#giveUp#";
    end.end = GameEnd{1, false, false, "#giveUp#"};
    EXPECT_EQ(s.games().applyTurn(end, answerOf).status, SaveStatus::Applied);
    // A minute between games gives each its own end time, without which "newest first" would not
    // be settled.
    this->clock->advance(60);
    return joined.game.id;
  };
  std::vector<Id> between;
  for (int k = 0; k < 11; ++k) {
    // Ann hosts the even games and Bob the odd ones, so a query that looked at one seat order only
    // would miss about half of them.
    between.push_back(k % 2 == 0 ? finished(ann, bob, "g" + std::to_string(k))
                                 : finished(bob, ann, "g" + std::to_string(k)));
  }
  finished(ann, carl, "carl");
  // One still running between them.
  ASSERT_EQ(s.games().createGame(this->firstSave(ann, "open"), answerOf).status, SaveStatus::Applied);
  // Newer than all the finished games, so it would take the first place in the list if running
  // games were let in.
  ASSERT_EQ(s.games().joinRandomGame(bob, "en", "fewWords", kStart + kDay, 0).status, JoinStatus::Joined);

  // Asked from both sides, the answer must be the same.
  for (const auto& [me, other] : {std::pair{ann, bob}, std::pair{bob, ann}}) {
    const auto games = s.games().finishedGamesBetween(me, other, 10);
    ASSERT_EQ(games.size(), 10u);
    for (std::size_t i = 0; i < games.size(); ++i) {
      // Of the games 0 to 10, place 0 holds game 10 and place 9 holds game 1. Game 0 is the one
      // beyond the limit of ten.
      EXPECT_EQ(games[i].id, between[10 - i]) << i;  // newest first, the oldest left out
      EXPECT_EQ(games[i].state, GameState::Finished);
      EXPECT_EQ(games[i].record, "");
    }
    EXPECT_GT(games[0].ended, games[9].ended);
  }
  // Seats as played: the newest was Ann's, the one before Bob's.
  EXPECT_EQ(s.games().finishedGamesBetween(bob, ann, 10)[0].player1, ann);
  // The seats are not turned round to suit whoever asks: Bob is player 1 only where he hosted.
  EXPECT_EQ(s.games().finishedGamesBetween(bob, ann, 10)[1].player1, bob);
  EXPECT_EQ(s.games().finishedGamesBetween(ann, carl, 10).size(), 1u);
  EXPECT_TRUE(s.games().finishedGamesBetween(bob, carl, 10).empty());
  // A limit of 0 gives an empty list here, unlike gamesOfPlayer, which still adds the open games.
  EXPECT_TRUE(s.games().finishedGamesBetween(ann, bob, 0).empty());
}

}  // namespace
}  // namespace storage_test
