// Statistics, levels, ratings, best positions and trophies after real games.
#include "rules/game_engine.h"
#include "rules/random_source.h"
#include "service_fixture.h"

namespace game_test {
namespace {

namespace st = server::storage;

class StatsRatings : public ServiceTest {};

// Plays one game to its last record and follows the result through the statistics, the day's
// rating and the close of the day. The host asks every time, whichever of the two won.
TEST_F(StatsRatings, FinishedGameShowsInStatsRatingsAndTrophies) {
  const auto played = playGame("oneLine", 5);
  allowWords(played.words);
  const auto host = newPlayer("host", "Ann");
  const auto guest = newPlayer("guest", "Bob");
  // Record 0 is the starting position, so size() - 1 is the index of the final turn.
  playUpTo(played, played.game.records.size() - 1, "host", "guest");
  const auto& last = played.game.records.back();
  const int s1 = last.scores->get(0), s2 = last.scores->get(1);
  // A tie would leave no winner for the checks below, so the seed must give a game with unequal
  // scores.
  ASSERT_NE(s1, s2);
  const auto winner = s1 > s2 ? host : guest;

  const Json stats = send("host", {{"action", "getPlayerStats"}, {"playerId", std::to_string(winner)}});
  EXPECT_EQ(stats["wins"], 1);
  EXPECT_EQ(stats["losts"], 0);
  EXPECT_EQ(stats["day_wins"], 1);
  EXPECT_EQ(stats["year_wins"], 1);
  EXPECT_GT(stats["rating_points"].get<std::int64_t>(), 0);
  // This is the winner's only game, so the week's rating points equal the total.
  EXPECT_EQ(stats["rating_points"], stats["week_rating_points"]);
  const auto points = stats["points"].get<std::int64_t>();
  // The points lie within the current level: at or above its threshold and below that of the next.
  EXPECT_LE(stats["level_points"].get<std::int64_t>(), points);
  EXPECT_GT(stats["points_to_next"].get<std::int64_t>(), points);
  EXPECT_FALSE(stats["bestWord"].get<std::string>().empty());
  EXPECT_EQ(stats["best_word_language"], "en");
  EXPECT_EQ(stats["ratings_day_current"], 0);  // not computed yet

  // Places are computed by the scheduled jobs and not when a game ends, which is why the place was
  // still 0 above and is 1 after this run.
  service_->runScheduledJobs();
  const Json menu = send("host", {{"action", "loadInfo"}});
  // The table is an object keyed by place, "1" and "2", and not an array.
  const auto& day = menu["ratings"]["day_new"];
  ASSERT_EQ(day.size(), 2u) << menu["ratings"].dump();
  EXPECT_EQ(day["1"]["user_id"], winner);
  EXPECT_EQ(day["1"]["N"], 1);
  EXPECT_EQ(day["1"]["points"], stats["rating_points"]);
  EXPECT_EQ(menu["lastRatingsUpdate"], 0);
  // The host asked for the menu, so the row marked "me" is his, in first or second place depending
  // on who won.
  const auto& meRow = day["1"]["user_id"] == host ? day["1"] : day["2"];
  EXPECT_TRUE(meRow.contains("me"));
  EXPECT_EQ(send("host", {{"action", "getPlayerStats"}, {"playerId", std::to_string(winner)}})["ratings_day_current"], 1);

  // The day ends: best positions and a glass trophy; the next day starts empty.
  clock_->advance(24 * 3600);
  // The clock started at 10:00 UTC, so 24 hours later it is in the next day, and this run can
  // close the one before. The day's wins start again from 0 while the overall wins stay at 1.
  service_->runScheduledJobs();
  const Json next = send("host", {{"action", "getPlayerStats"}, {"playerId", std::to_string(winner)}});
  EXPECT_EQ(next["glass_cups"], 1);
  EXPECT_EQ(next["ratings_day_max"], 1);
  EXPECT_EQ(next["day_wins"], 0);
  EXPECT_EQ(next["wins"], 1);
  service_->runScheduledJobs();  // a second run changes nothing
  EXPECT_EQ(send("host", {{"action", "getPlayerStats"}, {"playerId", std::to_string(winner)}})["glass_cups"], 1);
  EXPECT_EQ(send("host", {{"action", "loadInfo"}})["lastRatingsUpdate"], 0);
}

// Covers an id that no player has and one that is not a number; both get a failed answer.
TEST_F(StatsRatings, UnknownPlayerStatsAreRefused) {
  newPlayer("d1", "Ann");
  EXPECT_TRUE(send("d1", {{"action", "getPlayerStats"}, {"playerId", "4242"}}).contains("failed"));
  EXPECT_TRUE(send("d1", {{"action", "getPlayerStats"}, {"playerId", "x"}}).contains("failed"));
}

class HeadToHead : public ServiceTest {
 protected:
  // The player in seat 2, to move after records[upTo], gives the game up.
  void seatTwoGivesUp(const PlayedGame& played, std::size_t upTo, server::storage::Id id, const std::string& device) {
    // A copy, because the seat is changed below and the caller's game must stay as it was played.
    auto before = played.game.records[upTo];
    rules::SeededRandom random(1);
    rules::GameEngine engine(rules::GameKind::Internet, "en", random);
    // The engine gives up on behalf of the seat it is told is its own, so the position is loaded
    // as seat 2 sees it.
    before.youArePlayer = 2;
    ASSERT_TRUE(engine.StartGame(before).problem.ok());
    const auto result = engine.GiveUp();
    ASSERT_TRUE(result.record);
    // The record of giving up is sent like any other turn, and the answer "end" shows that the
    // server closed the game with it.
    ASSERT_EQ(send(device, saveForm(*result.record, id))["game"], "end");
  }
  Json statsOf(const std::string& device, server::storage::Id player) {
    return send(device, {{"action", "getPlayerStats"}, {"playerId", std::to_string(player)}});
  }
};

// The same two games are read from both sides. Ann is host in one and guest in the other, so her
// points are score1 in the first and score2 in the second, and a list that always took the host's
// score as the caller's would fail.
TEST_F(HeadToHead, AnotherPlayersStatisticsListTheFinishedGamesBetweenTheTwoFromTheCallersSide) {
  const auto first = playGame("fewWords", 7);
  const auto second = playGame("fewWords", 8);
  const auto third = playGame("fewWords", 9);
  // All words are allowed before any player exists; each call rebuilds the service with the longer
  // list.
  for (const auto* g : {&first, &second, &third}) allowWords(g->words);
  const auto ann = newPlayer("ann", "Ann");
  const auto bob = newPlayer("bob", "Bob");
  newPlayer("carl", "Carl");
  // Ann hosts the first and Bob gives up; Bob hosts the second and Ann gives up.
  const auto won = playUpTo(first, 3, "ann", "bob");
  seatTwoGivesUp(first, 3, won, "bob");
  // An hour between the two endings gives them different times, so "newest first" has one right
  // order.
  clock_->advance(3600);
  const auto lost = playUpTo(second, 3, "bob", "ann");
  seatTwoGivesUp(second, 3, lost, "ann");
  // A game still running between them is not listed.
  playUpTo(third, 2, "bob", "ann");

  const auto wonGame = storage_->games().game(won), lostGame = storage_->games().game(lost);
  const Json annView = statsOf("ann", bob)["headToHead"];
  ASSERT_EQ(annView.size(), 2u) << annView.dump();
  EXPECT_EQ(annView[0]["game_id"], lost);  // newest first
  EXPECT_EQ(annView[0]["result"], "loss");
  EXPECT_EQ(annView[0]["myPoints"], lostGame->score2);
  EXPECT_EQ(annView[0]["opponentPoints"], lostGame->score1);
  EXPECT_EQ(annView[0]["ended_int"], lostGame->ended);
  EXPECT_EQ(annView[0]["endReason"], "#giveUp#");
  EXPECT_EQ(annView[1]["game_id"], won);
  EXPECT_EQ(annView[1]["result"], "win");
  EXPECT_EQ(annView[1]["myPoints"], wonGame->score1);
  EXPECT_EQ(annView[1]["opponentPoints"], wonGame->score2);

  // Bob's list has the same games in the same order with results and points swapped: Ann's loss at
  // index 0 is his win.
  const Json bobView = statsOf("bob", ann)["headToHead"];
  ASSERT_EQ(bobView.size(), 2u);
  EXPECT_EQ(bobView[0]["result"], "win");
  EXPECT_EQ(bobView[0]["myPoints"], annView[0]["opponentPoints"]);
  EXPECT_EQ(bobView[1]["result"], "loss");

  // The member is left out when a player asks about himself, but is an empty array for two players
  // without a finished game, so the two cases can be told apart.
  EXPECT_FALSE(statsOf("ann", ann).contains("headToHead")) << "one's own statistics";
  EXPECT_EQ(statsOf("carl", ann)["headToHead"], Json::array()) << "never met";
}

}  // namespace
}  // namespace game_test
