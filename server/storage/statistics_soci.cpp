/*
 * Answers questions about a player's results, turns and draws, and adds a save's results to the
 * period totals. The reads take the connection's lock themselves through guarded(). addStats does
 * not: it runs inside the caller's transaction with the lock already held, so its changes commit
 * or roll back with the save.
 */
#include "storage/statistics_soci.h"

#include <soci/soci.h>

#include <algorithm>

#include "storage/soci_connection.h"

namespace server::storage::detail {

namespace {

using soci::into;
using soci::use;
using ll = long long;

}  // namespace

PeriodStats SociStatistics::stats(Id playerId, Period period, const std::string& key) {
  const ll pid = playerId;
  const std::string name(periodName(period));
  return db_.guarded([&] {
    const auto row = db_.firstRow<ll, ll, ll, ll, ll>(
        "SELECT wins, losses, draws, points, rating_points FROM stats WHERE player = :p AND "
        "period = :n AND period_key = :k",
        pid, name, key);
    // A player without a row for this period gets a default PeriodStats, not an error.
    if (!row) return PeriodStats{};
    const auto& [w, l, d, p, r] = *row;
    return PeriodStats{int(w), int(l), int(d), p, r};
  });
}

TurnSummary SociStatistics::turnSummary(Id playerId) {
  const ll pid = playerId;
  return db_.guarded([&] {
    TurnSummary out;
    ll turns = 0;
    double avg = 0;
    // A timeout is the server's record of a turn nobody took.
    db_.sql() << "SELECT COUNT(*), COALESCE(AVG(time_taken), 0) FROM turns WHERE player = :p AND "
                 "words <> '#timeout#'",
        use(pid), into(turns), into(avg);
    out.turns = int(turns);
    out.averageTurnSeconds = avg;
    // The best turn excludes all words starting with '#' and empty ones, while the count above
    // leaves out just the timeouts. Another '#' entry therefore counts as a turn but cannot be the
    // best. On equal points the earlier turn wins, then the lower game id.
    ll points = 0;
    std::string words, language;
    db_.sql() << "SELECT t.words, t.points, g.language FROM turns t JOIN games g ON g.id = t.game_id "
                 "WHERE t.player = :p AND t.words NOT LIKE '#%' AND t.words <> '' "
                 "ORDER BY t.points DESC, t.created, t.game_id LIMIT 1",
        use(pid), into(words), into(points), into(language);
    // Without a matching row the best-turn fields keep their defaults.
    if (db_.sql().got_data()) {
      out.bestWords = words;
      out.bestPoints = int(points);
      out.bestLanguage = language;
    }
    return out;
  });
}

LuckSummary SociStatistics::luckOf(Id playerId) {
  const ll pid = playerId;
  return db_.guarded([&] {
    ll draws = 0, letters = 0;
    double luck = 0;
    // SUM over no rows is NULL, which SOCI refuses to fetch without an indicator; COALESCE turns
    // it into 0.
    db_.sql() << "SELECT COUNT(*), COALESCE(SUM(letter_count), 0), COALESCE(SUM(luck), 0) FROM draws "
                 "WHERE player = :p",
        use(pid), into(draws), into(letters), into(luck);
    return LuckSummary{pid, int(draws), int(letters), luck};
  });
}

std::vector<LuckSummary> SociStatistics::luckiestPlayers(int minDraws, int limit) {
  // A limit of -3 becomes 0: SQLite would take a negative LIMIT as no limit, and PostgreSQL
  // rejects it.
  const ll m = std::max(1, minDraws), n = std::max(0, limit);
  return db_.guarded([&] {
    std::vector<LuckSummary> out;
    ll player = 0, draws = 0, letters = 0;
    double luck = 0;
    soci::statement st = (db_.sql().prepare << "SELECT player, COUNT(*), SUM(letter_count), SUM(luck) FROM draws "
                                               "GROUP BY player HAVING COUNT(*) >= :m ORDER BY SUM(luck) DESC, player "
                                               "LIMIT :n",
                          use(m), use(n), into(player), into(draws), into(letters), into(luck));
    st.execute(false);
    while (st.fetch()) out.push_back(LuckSummary{player, int(draws), int(letters), luck});
    return out;
  });
}

// One upsert per player for all five periods (one statement each was a
// third of what a save's statistics cost). Players go in id order so that
// two concurrent saves lock the same rows in the same order (no deadlock).
void addStats(SociConnection& db, std::vector<StatsDelta> deltas, UnixTime now) {
  static_assert(kAllPeriods.size() == 5, "the statement below names every period");
  // column1 and column2 are the names both databases give the columns of VALUES. The casts give
  // PostgreSQL the parameters' types, which it cannot infer in a select list. "WHERE true" is for
  // SQLite's parser, which would otherwise read ON as a join condition.
  static const std::string insert =
      "INSERT INTO stats (player, period, period_key, wins, losses, draws, points, rating_points) "
      "SELECT CAST(:p AS BIGINT), v.column1, v.column2, CAST(:w AS BIGINT), CAST(:l AS BIGINT), "
      "CAST(:d AS BIGINT), CAST(:pt AS BIGINT), CAST(:r AS BIGINT) "
      "FROM (VALUES ('day', :k1), ('week', :k2), ('month', :k3), ('year', :k4), ('all', 'all')) AS v "
      "WHERE true ON CONFLICT (player, period, period_key) DO UPDATE SET ";
  // excluded is the row that failed to insert: 10 stored points and a delta of 25 give 35.
  static const std::string text = insert +
                                  "wins = stats.wins + excluded.wins, losses = stats.losses + excluded.losses, "
                                  "draws = stats.draws + excluded.draws, points = stats.points + excluded.points, "
                                  "rating_points = stats.rating_points + excluded.rating_points";
  // Most turns add points only: leaving the other columns alone spares the
  // ranking index (period, key, rating points) its rewrite.
  static const std::string pointsOnly = insert + "points = stats.points + excluded.points";
  // The list is the function's own copy, so the caller's order is untouched. Two deltas for one
  // player are applied one after the other and add up.
  std::sort(deltas.begin(), deltas.end(), [](const StatsDelta& a, const StatsDelta& b) { return a.player < b.player; });
  if (deltas.empty()) return;
  // All keys come from the same now, so a save near midnight cannot split its deltas between two
  // days.
  const std::string day = periodKey(Period::Day, now), week = periodKey(Period::Week, now),
                    month = periodKey(Period::Month, now), year = periodKey(Period::Year, now);
  for (const StatsDelta& d : deltas) {
    const ll player = d.player, w = d.wins, l = d.losses, dr = d.draws, p = d.points, r = d.ratingPoints;
    // A delta of 12 points and nothing else takes the short update. If the row is new, the shared
    // insert part still writes the other columns, as zeros.
    const bool onlyPoints = w == 0 && l == 0 && dr == 0 && r == 0;
    // The values stand in the order in which the placeholders appear in the text, with the four
    // period keys last.
    db.prepared().execute(onlyPoints ? pointsOnly : text, player, w, l, dr, p, r, day, week, month, year);
  }
}

}  // namespace server::storage::detail
