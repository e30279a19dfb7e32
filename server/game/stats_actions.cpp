// Statistics of a player and the ratings shown in the menu.
#include <cmath>
#include <set>

#include "game/game_service.h"
#include "game/levels.h"

namespace server::game {

namespace {

// The games between the caller and another player that his statistics list.
constexpr int kHeadToHeadGames = 10;

// The kinds that come to an end, so updateRatings can close them and store best positions.
// Period::All is left out: its totals go into the unprefixed fields of getPlayerStats.
const std::vector<storage::Period> kClosedKinds = {storage::Period::Day, storage::Period::Week, storage::Period::Month,
                                                   storage::Period::Year};

// The last finished games of `me` against `other`, newest first, from me's side.
Json headToHead(storage::Storage& db, storage::Id me, storage::Id other) {
  Json games = Json::array();
  for (const auto& g : db.games().finishedGamesBetween(me, other, kHeadToHeadGames)) {
    // Scores are stored by seat, not by player. For a caller in seat 2 of a game that ended 180 to
    // 240, myPoints is 240 and opponentPoints 180.
    const int seat = g.seatOf(me);
    Json row = Json::object();
    row["game_id"] = g.id;
    row["ended_int"] = g.ended;
    row["language"] = g.language;
    row["gameRulesType"] = g.rulesType;
    row["endReason"] = g.endReason;
    row["myPoints"] = seat == 1 ? g.score1 : g.score2;
    row["opponentPoints"] = seat == 1 ? g.score2 : g.score1;
    // The draw flag is tested first; after that, a winnerSeat other than the caller's own reads as
    // a loss.
    row["result"] = g.draw ? "draw" : g.winnerSeat == seat ? "win" : "loss";
    games.push_back(std::move(row));
  }
  return games;
}

}  // namespace

// The player asked about may be the caller or someone else. A missing id and an id without a
// player get the same refusal.
Json GameService::getPlayerStats(const Form& form, Caller& caller) {
  const auto id = form.integer("playerId");
  const auto player = id ? db().players().player(*id) : std::nullopt;
  if (!player) return failed("getPlayerStats", reason::kBadRequest, "no such player");
  // One reading of the clock serves all the period keys below, so an answer built across midnight
  // does not mix two days.
  const auto t = now();
  Json a = Json::object();
  a["action"] = "getPlayerStats";
  a["playerId"] = player->id;
  a["nickname"] = player->name;
  a["avatar_id"] = player->avatar;
  const int level = levelFor(player->points);
  a["points"] = player->points;
  a["level"] = level;
  // Both bounds are point totals: points_to_next is the total at which the next level starts, not
  // the number of points still missing.
  a["level_points"] = levelStart(level);
  a["points_to_next"] = levelStart(level + 1);
  const auto cups = db().ratings().trophies(player->id);
  a["glass_cups"] = cups.day;
  a["bronze_cups"] = cups.week;
  a["silver_cups"] = cups.month;
  a["gold_cups"] = cups.year;
  const auto all = db().statistics().stats(player->id, storage::Period::All, "all");
  a["wins"] = all.wins;
  a["losts"] = all.losses;
  a["draws"] = all.draws;
  a["rating_points"] = all.ratingPoints;
  const auto turns = db().statistics().turnSummary(player->id);
  // Seconds become whole minutes, rounded to the nearest: an average of 100 seconds gives 2, one
  // of 29 gives 0.
  a["avgTurnTime"] = static_cast<std::int64_t>(std::lround(turns.averageTurnSeconds / 60.0));
  a["bestWord"] = turns.bestWords.empty()
                      ? std::string()
                      : turns.bestWords + " <color=green>" + std::to_string(turns.bestPoints) + "</color>";
  a["best_word_language"] = turns.bestLanguage;
  for (const auto p : storage::kAllPeriods) {
    const std::string name(storage::periodName(p));
    a["ratings_" + name + "_current"] = db().ratings().ratingPosition(player->id, p, storage::periodKey(p, t));
  }
  for (const auto p : kClosedKinds) {
    const std::string name(storage::periodName(p));
    // The _max field looks back over periods of this kind, while the counts after it cover just
    // the period running at t.
    a["ratings_" + name + "_max"] = db().ratings().bestPosition(player->id, p);
    const auto s = db().statistics().stats(player->id, p, storage::periodKey(p, t));
    a[name + "_wins"] = s.wins;
    a[name + "_losts"] = s.losses;
    a[name + "_draws"] = s.draws;
    a[name + "_points"] = s.points;
    a[name + "_rating_points"] = s.ratingPoints;
  }
  // The key is absent when there is no signed-in player or when players look at themselves.
  if (caller.player && caller.player->id != player->id)
    a["headToHead"] = headToHead(db(), caller.player->id, player->id);
  return a;
}

// Each period becomes an object with the keys "1", "2" and so on in display order. A caller ranked
// below the listed rows is appended after a separator row.
Json GameService::ratingsObject(storage::Id me) {
  const auto t = now();
  Json out = Json::object();
  for (const auto p : storage::kAllPeriods) {
    const std::string key = storage::periodKey(p, t);
    auto rows = db().ratings().ratings(p, key, settings_.ratingRows);
    bool meListed = false;
    for (const auto& r : rows) meListed = meListed || r.player == me;
    // A position of 0 means the caller is not ranked in this period, so there is no row to append.
    const bool gap = !meListed && db().ratings().ratingPosition(me, p, key) > 0;
    // Collecting the ids first fetches the players in one call instead of one per row. The caller
    // is put in from the start because the row appended below needs a name too.
    std::set<storage::Id> ids{me};
    for (const auto& r : rows) ids.insert(r.player);
    std::map<storage::Id, storage::Player> people;
    for (auto& pl : db().players().players({ids.begin(), ids.end()})) people[pl.id] = pl;
    if (gap) {
      // Reads the ranking down to the caller's position just to pick out one row, so the cost
      // grows with that position.
      const auto mine = db().ratings().ratings(p, key, db().ratings().ratingPosition(me, p, key));
      for (const auto& r : mine) {
        if (r.player == me) rows.push_back(r);
      }
    }
    Json period = Json::object();
    int n = 0;
    for (const auto& r : rows) {
      // The separator takes a number of its own. With 100 rows listed and the caller at position
      // 250, "101" is the separator with N 0 and "102" is the caller's row with N 250.
      if (gap && r.player == me) period[std::to_string(++n)] = Json{{"N", 0}};
      // For an id that players() did not return, operator[] inserts a default Player, so the row
      // is still written.
      const auto& who = people[r.player];
      Json row = Json::object();
      row["N"] = r.position;
      row["avatar_id"] = who.avatar;
      row["level"] = levelFor(who.points);
      row["user_id"] = r.player;
      row["name"] = who.name;
      row["points"] = r.points;
      if (r.player == me) row["me"] = 1;
      period[std::to_string(++n)] = std::move(row);
    }
    out[std::string(storage::periodName(p)) + "_new"] = std::move(period);
  }
  return out;
}

}  // namespace server::game
