/*
 * Ranks players from the stats table and keeps what comes of it. rankPeriod only computes an
 * order; storeRatings saves such rows in rating_positions, from which ratings, ratingPosition and
 * closePeriod read. closePeriod never looks at stats, so a period's final ranking must be stored
 * before it is closed. The period's name and its key together select one ranking, and the two
 * methods that write do so in a single transaction.
 */
#include "storage/rating_soci.h"

#include <soci/soci.h>

#include <algorithm>
#include <stdexcept>

#include "storage/soci_connection.h"

namespace server::storage::detail {

namespace {

using soci::into;
using soci::use;
using ll = long long;

}  // namespace

// A position is the number of rows already read plus one, so tied players still get different
// positions: rating points of 50, 50 and 40 give 1, 2 and 3. Sorting by player last makes the
// order of full ties repeatable.
std::vector<RatingRow> SociRatings::rankPeriod(Period period, const std::string& key, int limit) {
  const std::string name(periodName(period));
  // A negative limit counts as 0 and gives an empty ranking.
  const ll n = std::max(0, limit);
  return db_.guarded([&] {
    std::vector<RatingRow> out;
    ll player = 0, points = 0;
    soci::statement st = (db_.sql().prepare
                              << "SELECT player, rating_points FROM stats WHERE period = :n AND "
                                 "period_key = :k ORDER BY rating_points DESC, points DESC, player LIMIT :l",
                          use(name), use(key), use(n), into(player), into(points));
    st.execute(false);
    while (st.fetch()) out.push_back(RatingRow{int(out.size()) + 1, player, points});
    return out;
  });
}

void SociRatings::storeRatings(Period period, const std::string& key, const std::vector<RatingRow>& rows) {
  const std::string name(periodName(period));
  const ll now = db_.now();
  db_.guarded([&] {
    // Deletion, new rows and timestamp are committed together, so a reader does not find the
    // period half replaced. Deleting first also drops players who are no longer ranked. Empty rows
    // clear the period and still record the time.
    auto tx = db_.writeTransaction();
    db_.prepared().execute("DELETE FROM rating_positions WHERE period = :n AND period_key = :k", name, key);
    for (const RatingRow& r : rows) {
      const ll pos = r.position, player = r.player, points = r.points;
      db_.prepared().execute(
          "INSERT INTO rating_positions (period, period_key, position, player, points) "
          "VALUES (:n, :k, :pos, :p, :pts)",
          name, key, pos, player, points);
    }
    // One row for each period and key; a later run overwrites its time.
    db_.prepared().execute(
        "INSERT INTO rating_updates (period, period_key, computed_at) VALUES (:n, :k, :t) "
        "ON CONFLICT (period, period_key) DO UPDATE SET computed_at = excluded.computed_at",
        name, key, now);
    tx.commit();
    return 0;
  });
}

// Returns the positions as last stored; changes in stats show only after the next storeRatings.
std::vector<RatingRow> SociRatings::ratings(Period period, const std::string& key, int limit) {
  const std::string name(periodName(period));
  const ll n = std::max(0, limit);
  return db_.guarded([&] {
    std::vector<RatingRow> out;
    ll pos = 0, player = 0, points = 0;
    soci::statement st = (db_.sql().prepare
                              << "SELECT position, player, points FROM rating_positions WHERE period = :n "
                                 "AND period_key = :k ORDER BY position LIMIT :l",
                          use(name), use(key), use(n), into(pos), into(player), into(points));
    st.execute(false);
    while (st.fetch()) out.push_back(RatingRow{int(pos), player, points});
    return out;
  });
}

int SociRatings::ratingPosition(Id playerId, Period period, const std::string& key) {
  const std::string name(periodName(period));
  const ll pid = playerId;
  return db_.guarded([&] {
    const auto pos = db_.firstRow<ll>(
        "SELECT position FROM rating_positions WHERE period = :n AND period_key = :k AND "
        "player = :p",
        name, key, pid);
    return pos ? int(std::get<0>(*pos)) : 0;
  });
}

UnixTime SociRatings::ratingsComputedAt() {
  return db_.guarded([&] {
    ll t = 0;
    // MAX over an empty table is NULL, which COALESCE turns into 0. The result is the newest time
    // over all periods, not that of a particular one.
    db_.sql() << "SELECT COALESCE(MAX(computed_at), 0) FROM rating_updates", into(t);
    return UnixTime(t);
  });
}

void SociRatings::closePeriod(Period period, const std::string& key, int trophyPlaces) {
  // Thrown before the database is touched, so nothing is written for the all-time period.
  if (period == Period::All) throw std::invalid_argument("the all-time period never closes");
  const std::string name(periodName(period));
  const ll places = std::max(0, trophyPlaces);
  db_.guarded([&] {
    // Best positions and trophies are saved together or not at all. A best position is replaced
    // only by a smaller number: with 3 stored, a 5 or another 3 leaves it and its period_key
    // alone, while a 2 replaces both.
    auto tx = db_.writeTransaction();
    // The WHERE of each SELECT also keeps SQLite from reading ON CONFLICT as a join.
    db_.prepared().execute(
        "INSERT INTO best_positions (player, period, position, period_key) "
        "SELECT player, period, position, period_key FROM rating_positions "
        "WHERE period = :n AND period_key = :k "
        "ON CONFLICT (player, period) DO UPDATE SET position = excluded.position, "
        "period_key = excluded.period_key WHERE excluded.position < best_positions.position",
        name, key);
    // With places = 3, positions 1 to 3 get a trophy; with 0 nobody does. A trophy the player
    // already has for this period and key is left as it is.
    db_.prepared().execute(
        "INSERT INTO trophies (player, period, period_key, position) "
        "SELECT player, period, period_key, position FROM rating_positions "
        "WHERE period = :n AND period_key = :k AND position <= :l "
        "ON CONFLICT (period, period_key, player) DO NOTHING",
        name, key, places);
    tx.commit();
    return 0;
  });
}

int SociRatings::bestPosition(Id playerId, Period period) {
  const std::string name(periodName(period));
  const ll pid = playerId;
  return db_.guarded([&] {
    // There is at most one row per player and period, as closePeriod's upsert relies on that pair
    // being unique.
    const auto pos = db_.firstRow<ll>("SELECT position FROM best_positions WHERE player = :p AND period = :n", pid, name);
    return pos ? int(std::get<0>(*pos)) : 0;
  });
}

TrophyCounts SociRatings::trophies(Id playerId) {
  const ll pid = playerId;
  return db_.guarded([&] {
    TrophyCounts out;
    std::string period;
    ll n = 0;
    // Periods without trophies produce no group, so their counts keep the zeros of TrophyCounts.
    soci::statement st = (db_.sql().prepare
                              << "SELECT period, COUNT(*) FROM trophies WHERE player = :p GROUP BY period",
                          use(pid), into(period), into(n));
    st.execute(false);
    while (st.fetch()) {
      // These names must equal what periodName gives, since closePeriod copies the period column
      // from rows stored under that name. A name not listed here is ignored.
      if (period == "day") out.day = int(n);
      if (period == "week") out.week = int(n);
      if (period == "month") out.month = int(n);
      if (period == "year") out.year = int(n);
    }
    return out;
  });
}

}  // namespace server::storage::detail
