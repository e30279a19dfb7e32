// Games from the first save to the end: matchmaking, invites, whole games in
// both variants, repeats of a save, deadlines.
#include "rules/game_engine.h"
#include "rules/random_source.h"
#include "service_fixture.h"

namespace game_test {
namespace {

namespace st = server::storage;

// These tests play both devices of a game against the service and check the JSON answers as well
// as what storage holds. playGame first plays a game with the rules engine alone; its records are
// then sent as saves, where records[n] is the state after turn n. A save with game id 0 creates
// the game, and later saves carry the id from that answer. Time moves only when a test advances
// the clock, so deadlines and time stamps can be compared exactly.
class GameLife : public ServiceTest {};

struct WholeGameCase {
  const char* rulesType;
  std::uint64_t seed;
};

// Each parameter is one whole game: the rules type selects the variant and the seed fixes how it
// is played.
class WholeGames : public ServiceTest, public ::testing::WithParamInterface<WholeGameCase> {};

TEST_P(WholeGames, EveryTurnIsAcceptedAndTheServerDecidesTheEnd) {
  const auto played = playGame(GetParam().rulesType, GetParam().seed);
  ASSERT_TRUE(played.game.ended);
  allowWords(played.words);
  const auto hostId = newPlayer("host", "Ann");
  const auto guestId = newPlayer("guest", "Bob");
  // records[0] is the position before any turn, so the last index is also the number of turns. The
  // checks on currentTurn and on the length of the timeline rest on this.
  const auto last = played.game.records.size() - 1;
  const auto id = playUpTo(played, last, "host", "guest");
  ASSERT_GT(id, 0);

  const Json game = send("host", {{"action", "loadGame"}, {"gameId", std::to_string(id)}});
  ASSERT_FALSE(game.contains("failed")) << game.dump();
  const auto& final = played.game.records.back();
  const int s1 = final.scores->get(0), s2 = final.scores->get(1);
  EXPECT_EQ(game["player1_scores"], s1);
  EXPECT_EQ(game["player2_scores"], s2);
  // The winner is given here as a seat, with 3 for a draw: 310 to 290 gives 1, 290 to 310 gives 2,
  // 300 to 300 gives 3.
  EXPECT_EQ(game["winner"], s1 == s2 ? 3 : s1 > s2 ? 1 : 2);
  // The clock is not advanced in this test, so the end is stamped with the start time.
  EXPECT_EQ(game["ended"], kStart);
  EXPECT_EQ(game["currentTurn"], static_cast<int>(last));

  const Json timeline = send("guest", {{"action", "getTimeLine"}, {"gameId", std::to_string(id)}});
  EXPECT_EQ(timeline["logs"].size(), last);
  EXPECT_EQ(timeline["logs"][0]["side"], 1);

  const auto a = storage_->statistics().stats(hostId, st::Period::All, "all");
  const auto b = storage_->statistics().stats(guestId, st::Period::All, "all");
  // One finished game must raise exactly one of the three counters for each player. The cross
  // check below also holds for a draw, where both sides are 0.
  EXPECT_EQ(a.wins + a.losses + a.draws, 1);
  EXPECT_EQ(b.wins + b.losses + b.draws, 1);
  EXPECT_EQ(a.wins, b.losses);
  // Statistics weigh oneLine points by 1.6. For a final score of 200 the bounds are 320 above and
  // 309 below; for fewWords, with factor 1.0, they are 200 and 189.
  const auto factor = std::string(GetParam().rulesType) == "oneLine" ? 1.6 : 1.0;
  // Turn points are counted as they come, so the sum matches the final score
  // up to the dropped fractions of each turn.
  EXPECT_LE(a.points, static_cast<std::int64_t>(s1 * factor));
  EXPECT_GE(a.points, static_cast<std::int64_t>(s1 * (factor - 0.05)) - 1);

  // The finished game starts out unread in the guest's menu, and only the readAllHistoryItems
  // request turns history_read to 1; loading the menu does not.
  const Json menu = send("guest", {{"action", "loadInfo"}, {"ratingsLoaded", "true"}});
  ASSERT_EQ(menu["games"].size(), 1u);
  EXPECT_NE(menu["games"][0]["ended_int"], 0);
  EXPECT_EQ(menu["games"][0]["history_read"], 0);
  EXPECT_EQ(menu["games"][0]["lastTurnWords"], "#gameOver#");
  send("guest", {{"action", "readAllHistoryItems"}});
  const Json again = send("guest", {{"action", "loadInfo"}, {"ratingsLoaded", "true"}});
  EXPECT_EQ(again["games"][0]["history_read"], 1);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, WholeGames,
                         ::testing::Values(WholeGameCase{"fewWords", 3}, WholeGameCase{"oneLine", 5},
                                           WholeGameCase{"fewWords", 11}));

TEST_F(GameLife, FirstSaveCreatesTheGameAndNobodyElseCanMove) {
  const auto played = playGame("fewWords", 7);
  allowWords(played.words);
  newPlayer("host", "Ann");
  newPlayer("other", "Eve");
  // With nobody waiting, the answer is only a view to start from. The game gets its id from the
  // first save, not from this request.
  const Json wait = send("host", {{"action", "joinOrLoadGame"}, {"gameRulesType", "fewWords"}});
  EXPECT_EQ(wait["joined"], "no");
  EXPECT_EQ(wait["player1_name"], "Ann");
  const Json first = send("host", saveForm(played.game.records[1], 0));
  ASSERT_EQ(first["game"], "new") << first.dump();
  EXPECT_EQ(first["invite_code"], 0);
  EXPECT_EQ(first["currentTurn"], 1);
  // The clock has not moved since the save, so the full day for the turn is still left.
  EXPECT_EQ(first["timeout"], 24 * 3600);
  const auto id = first["game_id"].get<st::Id>();
  // Before anyone joins the host cannot play the second seat's turn.
  const Json early = send("host", saveForm(played.game.records[2], id));
  EXPECT_EQ(early["reason"], "notYourTurn");
  // A stranger can neither read nor play it.
  EXPECT_EQ(send("other", {{"action", "loadGame"}, {"gameId", std::to_string(id)}})["reason"], "notYourGame");
  EXPECT_EQ(send("other", saveForm(played.game.records[2], id))["reason"], "notYourGame");
  // The host is never matched with himself.
  const Json self = send("host", {{"action", "joinOrLoadGame"}, {"gameRulesType", "fewWords"}});
  EXPECT_EQ(self["joined"], "no");
  // Another variant or language does not match.
  EXPECT_EQ(send("other", {{"action", "joinOrLoadGame"}, {"gameRulesType", "oneLine"}})["joined"], "no");
  // Only the language differs from the request that succeeds below, so a refusal here can come
  // from nothing else.
  EXPECT_EQ(send("other", {{"action", "joinOrLoadGame"}, {"gameRulesType", "fewWords"}, {"language", "ua"}})["joined"],
            "no");
  const Json joined = send("other", {{"action", "joinOrLoadGame"}, {"gameRulesType", "fewWords"}});
  EXPECT_EQ(joined["joined"], "yes");
  EXPECT_EQ(joined["game_id"], id);
  EXPECT_EQ(joined["youArePlayer"], 2);
  EXPECT_EQ(joined["noOpponent"], 0);
  // The board is 15 by 15, sent as 225 cells.
  EXPECT_EQ(joined["board_tiles"].size(), 225u);
  EXPECT_EQ(joined["player1_name"], "Ann");
  EXPECT_EQ(joined["player2_name"], "Eve");
}

TEST_F(GameLife, RepeatedSaveGetsTheSameAnswerAndIsAppliedOnce) {
  const auto played = playGame("fewWords", 7);
  allowWords(played.words);
  newPlayer("host", "Ann");
  newPlayer("guest", "Bob");
  const Json first = send("host", saveForm(played.game.records[1], 0));
  // Both saves carry game id 0, so neither names an existing game. Equal answers, game_id
  // included, show that the second one did not create another game.
  const Json firstAgain = send("host", saveForm(played.game.records[1], 0));
  EXPECT_EQ(firstAgain, first);
  const auto id = first["game_id"].get<st::Id>();
  const auto poll = [&](const std::string& device) {
    return send(device, {{"action", "checkForChangedTurn"}, {"gameId", std::to_string(id)}});
  };
  EXPECT_EQ(poll("host")["currentTurn"], 1);
  EXPECT_EQ(poll("host")["seatTaken"], false);
  EXPECT_EQ(poll("guest")["reason"], "notYourGame");  // not seated yet
  send("guest", {{"action", "joinOrLoadGame"}, {"gameRulesType", "fewWords"}});
  EXPECT_EQ(poll("guest")["currentTurn"], 1);
  // The host hears of the join at his next poll, before any move of the guest.
  EXPECT_EQ(poll("host")["seatTaken"], true);
  EXPECT_EQ(poll("host")["currentTurn"], 1);
  const Json second = send("guest", saveForm(played.game.records[2], id));
  ASSERT_FALSE(second.contains("failed")) << second.dump();
  // The poll sees the save at once, however recently it asked.
  EXPECT_EQ(poll("host")["currentTurn"], 2);
  EXPECT_EQ(poll("host")["currentPlayer"], 1);
  // Moving the clock makes the comparison stricter: a time left that was worked out anew for the
  // repeat would be 60 seconds shorter and the answers would differ.
  clock_->advance(60);
  const Json repeat = send("guest", saveForm(played.game.records[2], id));
  EXPECT_EQ(repeat, second);
  // Two turns were saved in four requests, and neither repeat may add a row or move the turn
  // number.
  EXPECT_EQ(storage_->games().turnsOf(id).size(), 2u);
  EXPECT_EQ(storage_->games().game(id)->currentTurn, 2);
}

TEST_F(GameLife, InviteCodesJoinOnceOnlyTheirLanguage) {
  const auto played = playGame("oneLine", 9);
  allowWords(played.words);
  newPlayer("host", "Ann");
  newPlayer("friend", "Bob");
  newPlayer("late", "Cid");
  const Json wait = send("host",
                         {{"action", "joinOrLoadGame"}, {"gameRulesType", "oneLine"}, {"hostFriendsGame", "true"}});
  EXPECT_EQ(wait["host_friend_game"], "true");
  // The played records are const and shared, so the hosted flag is set on a copy. It is the text
  // "true", as in the request, not a bool.
  auto record = played.game.records[1];
  record.hostFriendsGame = "true";
  const Json first = send("host", saveForm(record, 0));
  const auto code = first["invite_code"].get<std::int64_t>();
  EXPECT_GE(code, 100000000);
  const auto hostPoll = [&] {
    return send("host", {{"action", "checkForChangedTurn"}, {"gameId", std::to_string(first["game_id"].get<st::Id>())}});
  };
  EXPECT_EQ(hostPoll()["seatTaken"], false);
  // A hosted game is never handed to a random opponent.
  EXPECT_EQ(send("late", {{"action", "joinOrLoadGame"}, {"gameRulesType", "oneLine"}})["joined"], "no");
  struct Attempt {
    const char* device;
    std::string code;
    const char* language;
    bool joins;
  };
  // The order matters. The failing rows for "friend" come before the one that joins, and "late"
  // tries the code only after it is used. "friend" makes four failed tries first, which stays
  // below the ten wrong codes after which even a right code is refused. The joining row also shows
  // that spaces around the code are ignored.
  const Attempt attempts[] = {
      {"friend", std::to_string(code + 1), "en", false},  // wrong code
      {"friend", "", "en", false},                        // empty
      {"friend", "abc", "en", false},                     // not a number
      {"host", std::to_string(code), "en", false},        // his own game
      {"friend", std::to_string(code), "ua", false},      // another language
      {"friend", " " + std::to_string(code) + " ", "en", true},
      {"late", std::to_string(code), "en", false},  // used already
  };
  for (const auto& a : attempts) {
    const Json r = send(a.device, {{"action", "joinFriendsGame"}, {"code", a.code}, {"language", a.language}});
    // The answer must have wrongCode exactly when the row is not meant to join, so a missing
    // refusal fails as well as a wrong one.
    EXPECT_EQ(r.contains("wrongCode"), !a.joins) << a.device << " " << a.code << " " << r.dump();
    if (a.joins) {
      EXPECT_EQ(r["youArePlayer"], 2);
    }
  }
  EXPECT_EQ(hostPoll()["seatTaken"], true);
  const Json menu = send("host", {{"action", "loadInfo"}, {"ratingsLoaded", "true"}});
  EXPECT_EQ(menu["games"][0]["inviteCode"], code);
  EXPECT_EQ(menu["games"][0]["opponentName"], "Bob");
}

TEST_F(GameLife, SessionLimitCountsRunningGames) {
  // Two games fill the limit, so the third is refused both when asking for an opponent and when
  // saving a first turn directly.
  settings_.maxSessions = 2;
  const PlayedGame games[] = {playGame("fewWords", 7), playGame("fewWords", 9), playGame("fewWords", 13)};
  for (const auto& g : games) allowWords(g.words);
  newPlayer("host", "Ann");
  const Json first = send("host", saveForm(games[0].game.records[1], 0));
  EXPECT_EQ(first["game"], "new");
  EXPECT_EQ(send("host", saveForm(games[1].game.records[1], 0))["game"], "new");
  EXPECT_EQ(send("host", {{"action", "joinOrLoadGame"}, {"gameRulesType", "fewWords"}})["reason"], "tooManySessions");
  EXPECT_EQ(send("host", saveForm(games[2].game.records[1], 0))["reason"], "tooManySessions");
  // A creating save again (its answer was lost), even with another turn
  // number or an extra field, gets its answer and creates nothing.
  Json again = saveForm(games[0].game.records[1], 0);
  again["currentTurn"] = "101";
  again["extra"] = "x";
  EXPECT_EQ(send("host", again), first);
  // Counts in storage, because an equal answer alone would not show that no third game was left
  // behind.
  EXPECT_EQ(storage_->games().openGamesOf(storage_->players().playerByDevice("host")->id), 2);
}

TEST_F(GameLife, TimeoutEndsForTheWaitingPlayerAndCancelsAnUnjoinedGame) {
  const auto played = playGame("fewWords", 7);
  allowWords(played.words);
  const auto hostId = newPlayer("host", "Ann");
  const auto guestId = newPlayer("guest", "Bob");
  newPlayer("lonely", "Cid");
  const auto running = playUpTo(played, 2, "host", "guest");  // host to move
  // This game starts at the same clock time as the running one, so a single advance puts both past
  // their deadline.
  const Json alone = send("lonely", saveForm(played.game.records[1], 0));
  const auto unjoined = alone["game_id"].get<st::Id>();

  // Stops one second before the day is over: the jobs run at 86399 seconds and must leave the game
  // open.
  clock_->advance(24 * 3600 - 1);
  service_->runScheduledJobs();
  EXPECT_TRUE(storage_->games().game(running)->isOpen());
  EXPECT_GT(send("host", {{"action", "loadGame"}, {"gameId", std::to_string(running)}})["timeout"], 0);

  // Two more seconds make 86401, one past the limit. The jobs are not run by hand this time, so
  // the request itself must have closed the overdue games by the checks below.
  EXPECT_EQ(send("guest", {{"action", "testAdvanceClock"}, {"seconds", "2"}})["now"], kStart + 24 * 3600 + 1);
  const auto g = storage_->games().game(running);
  EXPECT_EQ(g->state, st::GameState::Finished);
  // After two turns the host was to move, so the time ran out for seat 1 and seat 2 wins.
  EXPECT_EQ(g->winnerSeat, 2);
  EXPECT_EQ(g->endReason, "#timeout#");
  EXPECT_EQ(storage_->statistics().stats(guestId, st::Period::All, "all").wins, 1);
  EXPECT_EQ(storage_->statistics().stats(hostId, st::Period::All, "all").losses, 1);
  EXPECT_EQ(storage_->games().game(unjoined)->state, st::GameState::Cancelled);
  const auto lonely = storage_->players().playerByDevice("lonely");
  const auto ls = storage_->statistics().stats(lonely->id, st::Period::All, "all");
  // A cancelled game had no opponent, so it counts as neither a win, a loss nor a draw.
  EXPECT_EQ(ls.wins + ls.losses + ls.draws, 0);
  // The late player's save now finds the game over.
  EXPECT_EQ(send("host", saveForm(played.game.records[3], running))["reason"], "gameOver");
  const Json menu = send("host", {{"action", "loadInfo"}, {"ratingsLoaded", "true"}});
  EXPECT_EQ(menu["games"][0]["lastTurnWords"], "#timeout#");
  // The menu names the winner by player id, unlike the stored winnerSeat and the seat number in
  // the loadGame answer.
  EXPECT_EQ(menu["games"][0]["winner"], guestId);
}

TEST_F(GameLife, GiveUpLosesWithNoRatingPoints) {
  const auto played = playGame("fewWords", 7);
  allowWords(played.words);
  const auto hostId = newPlayer("host", "Ann");
  const auto guestId = newPlayer("guest", "Bob");
  const auto id = playUpTo(played, 3, "host", "guest");  // guest to move
  // The guest gives up: the engine's give-up record from the stored state.
  auto before = played.game.records[3];
  rules::SeededRandom random(1);
  rules::GameEngine engine(rules::GameKind::Internet, "en", random);
  // The engine plays for the seat named here. The guest is seat 2 and has to be the one giving up,
  // so this is set before StartGame.
  before.youArePlayer = 2;
  ASSERT_TRUE(engine.StartGame(before).problem.ok());
  const auto result = engine.GiveUp();
  ASSERT_TRUE(result.record);
  // Giving up has no action of its own here: the engine's record goes in as an ordinary save, and
  // the "end" answer shows that it closed the game.
  const Json a = send("guest", saveForm(*result.record, id));
  EXPECT_EQ(a["game"], "end") << a.dump();
  const auto g = storage_->games().game(id);
  EXPECT_EQ(g->winnerSeat, 1);
  EXPECT_EQ(g->endReason, "#giveUp#");
  EXPECT_EQ(storage_->statistics().stats(hostId, st::Period::All, "all").wins, 1);
  const auto lost = storage_->statistics().stats(guestId, st::Period::All, "all");
  EXPECT_EQ(lost.losses, 1);
  // The loss is counted, but the points of the turn the guest had already played bring no rating.
  EXPECT_EQ(lost.ratingPoints, 0);
}

}  // namespace
}  // namespace game_test
