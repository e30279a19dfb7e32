/*
 * Follows results from saved turns into the figures read from them: statistics per period, turn
 * summaries, the luck of draws, rankings, stored ratings and trophies. Statistics arrive as deltas
 * inside a save and are booked under each period that holds the storage clock's time. Ratings take
 * two further steps: storeRatings keeps a ranked list for one period, and closePeriod then turns
 * that list into best positions and trophies. Times come from kStart and a clock moved by hand, so
 * the period keys are fixed.
 */
#include <algorithm>

#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class StatsTest : public StorageTest<B> {
 protected:
  // Ends a fresh game between two new players with these deltas.
  void playGame(const std::string& tag, std::vector<StatsDelta> (*deltas)(const Game&)) {
    const Game g = this->runningGame(tag);
    TurnSave end = this->nextSave(g, "end" + tag);
    end.end = GameEnd{2, false, false, "#gameOver#"};
    end.stats = deltas(g);
    // On failure ASSERT leaves only this helper, and last then still holds the previous game.
    ASSERT_EQ(this->store->games().applyTurn(end, answerOf).status, SaveStatus::Applied);
    last = g;
  }
  // The game most recently ended by playGame; the tests take from it the ids of the players made
  // inside.
  Game last;
};
TYPED_TEST_SUITE(StatsTest, Backends, BackendNames);

TYPED_TEST(StatsTest, ResultsCountInEveryPeriodHoldingTheSave) {
  auto& s = *this->store;
  this->playGame("1", [](const Game& g) {
    return std::vector<StatsDelta>{{g.player2, 1, 0, 0, 30, 40}, {g.player1, 0, 1, 0, 10, 0}};
  });
  const Id winner = this->last.player2;
  for (Period p : kAllPeriods) {
    EXPECT_EQ(s.statistics().stats(winner, p, periodKey(p, kStart)), (PeriodStats{1, 0, 0, 30, 40})) << periodName(p);
  }
  // The next day: a new day, the same week (Wednesday to Thursday).
  this->clock->advance(kDay);
  this->playGame("2", [](const Game& x) { return std::vector<StatsDelta>{{x.player2, 0, 0, 1, 5, 5}}; });
  const Id other = this->last.player2;
  EXPECT_EQ(s.statistics().stats(other, Period::Day, periodKey(Period::Day, kStart + kDay)),
            (PeriodStats{0, 0, 1, 5, 5}));
  EXPECT_EQ(s.statistics().stats(other, Period::Day, periodKey(Period::Day, kStart)), PeriodStats{});
  // The first game stays out of the new day, but the week that holds both days still has it.
  EXPECT_EQ(s.statistics().stats(winner, Period::Day, periodKey(Period::Day, kStart + kDay)), PeriodStats{});
  EXPECT_EQ(s.statistics().stats(winner, Period::Week, periodKey(Period::Week, kStart + kDay)),
            (PeriodStats{1, 0, 0, 30, 40}));
}

TYPED_TEST(StatsTest, TurnSummaryAveragesTimeAndFindsTheBestTurn) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  Game now = g;
  struct Step {
    const char* words;
    int points;
    int seconds;
  };
  // Seat 2 moves first here; the host's turn 1 took 30 seconds.
  const Step steps[] = {{"DOG", 7, 60}, {"ZEBRA", 21, 90}, {"#skip#", 0, 10}, {"QUIZ", 40, 300}};
  int i = 0;
  for (const Step& st : steps) {
    TurnSave t = this->nextSave(now, "t" + std::to_string(i++));
    t.words = st.words;
    t.points = st.points;
    t.timeTaken = st.seconds;
    ASSERT_EQ(s.games().applyTurn(t, answerOf).status, SaveStatus::Applied);
    now = *s.games().game(g.id);
  }
  const TurnSummary guest = s.statistics().turnSummary(g.player2);  // DOG and #skip#
  EXPECT_EQ(guest.turns, 2);
  // (60 + 10) / 2 = 35: a skipped turn counts in the average, though it scores nothing.
  EXPECT_DOUBLE_EQ(guest.averageTurnSeconds, 35.0);
  EXPECT_EQ(guest.bestWords, "DOG");
  EXPECT_EQ(guest.bestPoints, 7);
  const TurnSummary host = s.statistics().turnSummary(g.player1);  // CAT, ZEBRA, QUIZ
  EXPECT_EQ(host.turns, 3);
  // (30 + 90 + 300) / 3 = 140, the host's first turn included.
  EXPECT_DOUBLE_EQ(host.averageTurnSeconds, 140.0);
  EXPECT_EQ(host.bestWords, "QUIZ");
  EXPECT_EQ(host.bestPoints, 40);
  EXPECT_EQ(host.bestLanguage, "en");
  const TurnSummary nobody = s.statistics().turnSummary(this->newPlayer("idle"));
  EXPECT_EQ(nobody.turns, 0);
  EXPECT_EQ(nobody.bestWords, "");
}

TYPED_TEST(StatsTest, LuckyDrawsAreListedForReview) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  Game now = g;
  // Seat 2 draws well three times, seat 1 averagely twice.
  const double luck[] = {2.0, 0.1, 1.5, -0.1, 3.0};
  for (int i = 0; i < 5; ++i) {
    TurnSave t = this->nextSave(now, "t" + std::to_string(i));
    // Turns alternate from seat 2, so it gets luck[0], luck[2] and luck[4], and seat 1 the two
    // others.
    t.drawsMade = {DrawRecord{t.player, "A,B", 50, luck[i]}};
    ASSERT_EQ(s.games().applyTurn(t, answerOf).status, SaveStatus::Applied);
    now = *s.games().game(g.id);
  }
  // The arguments are the least number of draws and the longest list: both players have two draws
  // or more, but only one has three.
  const auto listed = s.statistics().luckiestPlayers(2, 10);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].player, g.player2);
  EXPECT_EQ(listed[0].draws, 3);
  EXPECT_EQ(listed[0].letters, 6);
  // 2.0 + 1.5 + 3.0 = 6.5; seat 1's 0.1 and -0.1 cancel out to 0.
  EXPECT_DOUBLE_EQ(listed[0].luck, 6.5);
  EXPECT_EQ(listed[1].player, g.player1);
  EXPECT_DOUBLE_EQ(listed[1].luck, 0.0);
  EXPECT_EQ(s.statistics().luckiestPlayers(3, 10).size(), 1u);
  EXPECT_EQ(s.statistics().luckiestPlayers(2, 1).size(), 1u);
  EXPECT_EQ(s.statistics().luckOf(g.player2).draws, 3);
}

TYPED_TEST(StatsTest, RankingOrdersByRatingPointsThenPointsThenAge) {
  auto& s = *this->store;
  const Id a = this->newPlayer("a");
  const Id b = this->newPlayer("b");
  const Id c = this->newPlayer("c");
  const Id d = this->newPlayer("d");
  // Statistics arrive with saves; a game per player pair carries them.
  const Game g = this->runningGame("x");
  TurnSave end = this->nextSave(g, "end");
  end.end = GameEnd{0, true, false, "#gameOver#"};
  // The last two figures of a delta are points and rating points. A delta is booked by the player
  // id it carries, not by a seat in the game.
  end.stats = {{a, 0, 0, 1, 10, 50}, {b, 0, 0, 1, 20, 50}, {c, 0, 0, 1, 20, 50}, {d, 0, 0, 1, 99, 70}};
  ASSERT_EQ(s.games().applyTurn(end, answerOf).status, SaveStatus::Applied);
  const std::string day = periodKey(Period::Day, kStart);
  // d leads with 70 rating points. The others have 50 each, where 20 points put b and c ahead of a
  // with 10, and b comes before c as it was created first.
  const std::vector<RatingRow> expected = {{1, d, 70}, {2, b, 50}, {3, c, 50}, {4, a, 50}};
  EXPECT_EQ(s.ratings().rankPeriod(Period::Day, day, 10), expected);
  EXPECT_EQ(s.ratings().rankPeriod(Period::Day, day, 2).size(), 2u);
  EXPECT_TRUE(s.ratings().rankPeriod(Period::Day, periodKey(Period::Day, kStart + kDay), 10).empty());
}

TYPED_TEST(StatsTest, StoredRatingsReplaceThePreviousOnes) {
  auto& s = *this->store;
  const Id a = this->newPlayer("a");
  const Id b = this->newPlayer("b");
  const std::string week = periodKey(Period::Week, kStart);
  EXPECT_EQ(s.ratings().ratingsComputedAt(), 0);
  s.ratings().storeRatings(Period::Week, week, {{1, a, 10}, {2, b, 5}});
  this->clock->advance(600);
  // The new list takes the place of the old one as a whole, so a falls from 1 to 2.
  s.ratings().storeRatings(Period::Week, week, {{1, b, 20}, {2, a, 10}});
  EXPECT_EQ(s.ratings().ratings(Period::Week, week, 10), (std::vector<RatingRow>{{1, b, 20}, {2, a, 10}}));
  EXPECT_EQ(s.ratings().ratingPosition(a, Period::Week, week), 2);
  // Position 0 means not ranked: the key is a week's, so no day list matches it.
  EXPECT_EQ(s.ratings().ratingPosition(a, Period::Day, week), 0);
  EXPECT_EQ(s.ratings().ratingsComputedAt(), kStart + 600);
  // An empty list is valid and clears the period.
  s.ratings().storeRatings(Period::Week, week, {});
  EXPECT_TRUE(s.ratings().ratings(Period::Week, week, 10).empty());
}

TYPED_TEST(StatsTest, ClosingAPeriodKeepsBestPositionsAndAwardsTrophiesOnce) {
  auto& s = *this->store;
  std::vector<Id> players;
  std::vector<RatingRow> rows;
  for (int i = 0; i < 12; ++i) {
    players.push_back(this->newPlayer("p" + std::to_string(i)));
    rows.push_back({i + 1, players.back(), 100 - i});
  }
  const std::string day1 = periodKey(Period::Day, kStart);
  const std::string day2 = periodKey(Period::Day, kStart + kDay);
  s.ratings().storeRatings(Period::Day, day1, rows);
  s.ratings().closePeriod(Period::Day, day1, 10);
  s.ratings().closePeriod(Period::Day, day1, 10);  // a second run of the same job
  // Still one trophy each: closing again must not award a second. Ten places win, so players[9] in
  // place 10 gets one and players[10] in place 11 none.
  EXPECT_EQ(s.ratings().trophies(players[0]), (TrophyCounts{1, 0, 0, 0}));
  EXPECT_EQ(s.ratings().trophies(players[9]), (TrophyCounts{1, 0, 0, 0}));
  EXPECT_EQ(s.ratings().trophies(players[10]), TrophyCounts{});
  EXPECT_EQ(s.ratings().bestPosition(players[3], Period::Day), 4);
  // Best positions are kept for the whole list, beyond the ten places that win trophies.
  EXPECT_EQ(s.ratings().bestPosition(players[11], Period::Day), 12);
  EXPECT_EQ(s.ratings().bestPosition(players[3], Period::Week), 0);

  // Next day the order turns round: best positions keep the better one.
  std::reverse(players.begin(), players.end());
  // Index i now holds the player from old place 12 - i: players[0] was 12th, players[5] was 7th.
  for (int i = 0; i < 12; ++i) rows[i] = {i + 1, players[i], 100 - i};
  s.ratings().storeRatings(Period::Day, day2, rows);
  s.ratings().closePeriod(Period::Day, day2, 10);
  EXPECT_EQ(s.ratings().bestPosition(players[0], Period::Day), 1) << "was 12th, now first";
  EXPECT_EQ(s.ratings().bestPosition(players[11], Period::Day), 1) << "was first, now 12th";
  // 12th on day one and first on day two makes one trophy. players[5] came 7th and then 6th, so it
  // has two.
  EXPECT_EQ(s.ratings().trophies(players[0]), (TrophyCounts{1, 0, 0, 0}));
  EXPECT_EQ(s.ratings().trophies(players[5]), (TrophyCounts{2, 0, 0, 0}));

  const std::string month = periodKey(Period::Month, kStart);
  s.ratings().storeRatings(Period::Month, month, {{1, players[5], 9}});
  s.ratings().closePeriod(Period::Month, month, 10);
  // A month's trophy has a count of its own, the third, and leaves the two day trophies as they
  // are.
  EXPECT_EQ(s.ratings().trophies(players[5]), (TrophyCounts{2, 0, 1, 0}));
  // The all-time period never ends, so there is nothing to close.
  EXPECT_THROW(s.ratings().closePeriod(Period::All, "all", 10), std::invalid_argument);
}

}  // namespace
}  // namespace storage_test
