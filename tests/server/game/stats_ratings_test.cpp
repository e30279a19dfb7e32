// Statistics, levels, ratings, best positions and trophies after real games.
#include "service_fixture.h"

namespace game_test {
namespace {

namespace st = server::storage;

class StatsRatings : public ServiceTest {};

TEST_F(StatsRatings, FinishedGameShowsInStatsRatingsAndTrophies) {
  const auto played = playGame("oneLine", 5);
  allowWords(played.words);
  const auto host = newPlayer("host", "Ann");
  const auto guest = newPlayer("guest", "Bob");
  playUpTo(played, played.game.records.size() - 1, "host", "guest");
  const auto& last = played.game.records.back();
  const int s1 = last.scores->get(0), s2 = last.scores->get(1);
  ASSERT_NE(s1, s2);
  const auto winner = s1 > s2 ? host : guest;

  const Json stats = send("host", {{"action", "getPlayerStats"}, {"playerId", std::to_string(winner)}});
  EXPECT_EQ(stats["wins"], 1);
  EXPECT_EQ(stats["losts"], 0);
  EXPECT_EQ(stats["day_wins"], 1);
  EXPECT_EQ(stats["year_wins"], 1);
  EXPECT_GT(stats["rating_points"].get<std::int64_t>(), 0);
  EXPECT_EQ(stats["rating_points"], stats["week_rating_points"]);
  const auto points = stats["points"].get<std::int64_t>();
  EXPECT_LE(stats["level_points"].get<std::int64_t>(), points);
  EXPECT_GT(stats["points_to_next"].get<std::int64_t>(), points);
  EXPECT_FALSE(stats["bestWord"].get<std::string>().empty());
  EXPECT_EQ(stats["best_word_language"], "en");
  EXPECT_EQ(stats["ratings_day_current"], 0);  // not computed yet

  service_->runScheduledJobs();
  const Json menu = send("host", {{"action", "loadInfo"}});
  const auto& day = menu["ratings"]["day_new"];
  ASSERT_EQ(day.size(), 2u) << menu["ratings"].dump();
  EXPECT_EQ(day["1"]["user_id"], winner);
  EXPECT_EQ(day["1"]["N"], 1);
  EXPECT_EQ(day["1"]["points"], stats["rating_points"]);
  EXPECT_EQ(menu["lastRatingsUpdate"], 0);
  const auto& meRow = day["1"]["user_id"] == host ? day["1"] : day["2"];
  EXPECT_TRUE(meRow.contains("me"));
  EXPECT_EQ(send("host", {{"action", "getPlayerStats"}, {"playerId", std::to_string(winner)}})["ratings_day_current"], 1);

  // The day ends: best positions and a glass trophy; the next day starts empty.
  clock_->advance(24 * 3600);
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

TEST_F(StatsRatings, UnknownPlayerStatsAreRefused) {
  newPlayer("d1", "Ann");
  EXPECT_TRUE(send("d1", {{"action", "getPlayerStats"}, {"playerId", "4242"}}).contains("failed"));
  EXPECT_TRUE(send("d1", {{"action", "getPlayerStats"}, {"playerId", "x"}}).contains("failed"));
}

}  // namespace
}  // namespace game_test
