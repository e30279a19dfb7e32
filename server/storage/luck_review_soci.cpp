/*
 * Keeps the scores of recorded draws and one review row per player. A draw waits with scored = 0
 * until pendingDraws hands it out and scoreDraws gives it state 1 (scored) or 2 (not scorable).
 * luckTotals and jokerChances read state 1 only, and their figures have the shape that a
 * LuckReview needs for storeReview. Every public method runs its SQL inside locked(), so that it
 * shares the connection's mutex and error callback.
 */
#include "storage/luck_review_soci.h"

#include <soci/soci.h>

#include <algorithm>

#include "storage/guarded_call.h"
#include "storage/soci_connection.h"
#include "storage/transaction.h"

namespace server::storage::detail {

namespace {

using soci::into;
using soci::use;
using ll = long long;

// Columns are matched to buffers by position, so this order must stay the same as in
// ReviewRow::bind. A column added here needs a buffer there.
constexpr const char* kReviewColumns =
    "player, draws, letters, worth_z, jokers, expected_jokers, joker_tail, flagged, flag_reason, "
    "flagged_at, updated_at";

// The statement writes each fetched row into these same fields, so toReview must copy them out
// before the next fetch overwrites them.
struct ReviewRow {
  ll player = 0, draws = 0, letters = 0, jokers = 0, flagged = 0, flaggedAt = 0, updatedAt = 0;
  double worthZ = 0, expectedJokers = 0, jokerTail = 1;
  std::string reason;

  void bind(soci::statement& st) {
    st.exchange(into(player));
    st.exchange(into(draws));
    st.exchange(into(letters));
    st.exchange(into(worthZ));
    st.exchange(into(jokers));
    st.exchange(into(expectedJokers));
    st.exchange(into(jokerTail));
    st.exchange(into(flagged));
    st.exchange(into(reason));
    st.exchange(into(flaggedAt));
    st.exchange(into(updatedAt));
  }
  LuckReview toReview() const {
    // The values fill LuckReview by position, so reordering that struct's fields would mix up
    // figures here, often without a compile error.
    return LuckReview{player,    int(draws),   int(letters), worthZ,    int(jokers), expectedJokers,
                      jokerTail, flagged != 0, reason,       flaggedAt, updatedAt};
  }
};

// The tail must hold exactly two placeholders: a goes to the first and b to the second, whatever
// their names. Each caller passes a constant tail and sends its values through a and b.
std::vector<LuckReview> selectReviews(soci::session& sql, const std::string& tail, ll a, ll b) {
  ReviewRow row;
  std::vector<LuckReview> out;
  soci::statement st(sql);
  row.bind(st);
  st.exchange(use(a));
  st.exchange(use(b));
  st.alloc();
  st.prepare(std::string("SELECT ") + kReviewColumns + " FROM luck_reviews " + tail);
  st.define_and_bind();
  // False means no row is fetched yet. With true the first row would already be read here, and the
  // loop's first fetch would move past it.
  st.execute(false);
  while (st.fetch()) out.push_back(row.toReview());
  return out;
}

}  // namespace

// The session and the mutex are kept as references, so both must outlive this object.
SociLuckReview::SociLuckReview(SociConnection& db)
    : sql_(db.sql()), mutex_(db.mutex()), backend_(db.backend()), afterError_(db.afterError()) {}

// The mutex is a plain std::mutex and cannot be locked twice by one thread, so f must not call
// another public method of this class. The private helpers it uses take the session directly
// instead.
template <typename F>
auto SociLuckReview::locked(F&& f) -> decltype(f()) {
  return guardedCall(mutex_, afterError_, std::forward<F>(f));
}

std::vector<PendingDraw> SociLuckReview::pendingDraws(int limit) {
  // A negative limit becomes 0 and yields no rows. SQLite would read a negative LIMIT as no limit
  // at all, and PostgreSQL would reject it.
  const ll n = std::max(0, limit);
  return locked([&] {
    std::vector<PendingDraw> out;
    ll game = 0, turn = 0, player = 0;
    std::string letters, language, record;
    // A draw at turn 5 is joined to the record of turn 4. The LEFT JOIN keeps the draw when that
    // turn is missing, and COALESCE then gives an empty string, because SOCI throws when a NULL
    // arrives in a buffer without an indicator.
    soci::statement st =
        (sql_.prepare << "SELECT d.game_id, d.turn, d.player, d.letters, g.language, COALESCE(t.record, '') "
                         "FROM draws d JOIN games g ON g.id = d.game_id "
                         "LEFT JOIN turns t ON t.game_id = d.game_id AND t.number = d.turn - 1 "
                         "WHERE d.scored = 0 ORDER BY d.game_id, d.turn, d.player LIMIT :n",
         use(n), into(game), into(turn), into(player), into(letters), into(language), into(record));
    st.execute(false);
    while (st.fetch()) out.push_back(PendingDraw{game, int(turn), player, letters, language, record});
    return out;
  });
}

int SociLuckReview::scoreDraws(const std::vector<DrawScore>& scores) {
  return locked([&] {
    // One transaction spans the whole list, and the commit comes only after the last update.
    WriteTransaction tx(sql_, backend_);
    int scored = 0;
    for (const DrawScore& d : scores) {
      // Both states differ from 0, so a draw that cannot be scored also leaves the waiting list
      // instead of coming back on every run. The values are copied to named locals because use()
      // keeps references that must live until the statement has run.
      const ll state = d.scorable ? 1 : 2, jokers = d.jokers, bagJokers = d.bagJokers, game = d.gameId, turn = d.turn,
               player = d.player;
      const double worth = d.worth, expected = d.expectedWorth, variance = d.worthVariance;
      soci::statement st = (sql_.prepare << "UPDATE draws SET scored = :s, worth = :w, expected_worth = :e, "
                                            "worth_variance = :v, jokers = :j, bag_jokers = :b "
                                            "WHERE game_id = :g AND turn = :t AND player = :p AND scored = 0",
                            use(state), use(worth), use(expected), use(variance), use(jokers), use(bagJokers),
                            use(game), use(turn), use(player));
      st.execute(true);
      // The condition scored = 0 makes a repeated score change no row, so it adds 0 here. A draw
      // put in state 2 does count.
      scored += static_cast<int>(st.get_affected_rows());
    }
    tx.commit();
    return scored;
  });
}

LuckTotals SociLuckReview::luckTotals(Id playerId) {
  const ll pid = playerId;
  return locked([&] {
    ll draws = 0, letters = 0, jokers = 0;
    double worth = 0, expected = 0, variance = 0;
    // An aggregate without GROUP BY returns one row even for a player without draws. SUM is NULL
    // then, and COALESCE turns it into 0, so such a player gets all zeros.
    sql_ << "SELECT COUNT(*), COALESCE(SUM(letter_count), 0), COALESCE(SUM(worth), 0.0), "
            "COALESCE(SUM(expected_worth), 0.0), COALESCE(SUM(worth_variance), 0.0), "
            "COALESCE(SUM(jokers), 0) FROM draws WHERE player = :p AND scored = 1",
        use(pid), into(draws), into(letters), into(worth), into(expected), into(variance), into(jokers);
    return LuckTotals{pid, int(draws), int(letters), worth, expected, variance, int(jokers)};
  });
}

std::vector<JokerChance> SociLuckReview::jokerChances(Id playerId) {
  const ll pid = playerId;
  return locked([&] {
    std::vector<JokerChance> out;
    ll drawn = 0, bag = 0, jokers = 0;
    // Draws from a bag without jokers are left out, since they could not have produced one and do
    // not change the chance.
    soci::statement st = (sql_.prepare << "SELECT letter_count, bag_before, bag_jokers FROM draws "
                                          "WHERE player = :p AND scored = 1 AND bag_jokers > 0 "
                                          "ORDER BY game_id, turn",
                          use(pid), into(drawn), into(bag), into(jokers));
    st.execute(false);
    while (st.fetch()) out.push_back(JokerChance{int(drawn), int(bag), int(jokers)});
    return out;
  });
}

void SociLuckReview::storeReview(const LuckReview& r) {
  // An unflagged review is stored with time 0 and an empty reason, whatever the caller left in
  // those fields.
  const ll player = r.player, draws = r.draws, letters = r.letters, jokers = r.jokers, flagged = r.flagged ? 1 : 0,
           flaggedAt = r.flagged ? r.flaggedAt : 0, updatedAt = r.updatedAt;
  const double worthZ = r.worthZ, expectedJokers = r.expectedJokers, jokerTail = r.jokerTail;
  const std::string reason = r.flagged ? r.flagReason : "";
  locked([&] {
    // The CASE branches all see the row as it was before the update, so their order does not
    // matter. If the row is flagged for "worth" since time 100 and an unflagged review arrives,
    // the figures and updated_at change, while the flag, "worth" and 100 stay.
    sql_ << "INSERT INTO luck_reviews (player, draws, letters, worth_z, jokers, expected_jokers, "
            "joker_tail, flagged, flag_reason, flagged_at, updated_at) "
            "VALUES (:p, :d, :l, :z, :j, :ej, :jt, :f, :r, :fa, :u) "
            "ON CONFLICT (player) DO UPDATE SET draws = excluded.draws, letters = excluded.letters, "
            "worth_z = excluded.worth_z, jokers = excluded.jokers, "
            "expected_jokers = excluded.expected_jokers, joker_tail = excluded.joker_tail, "
            "updated_at = excluded.updated_at, "
            "flag_reason = CASE WHEN luck_reviews.flagged = 1 THEN luck_reviews.flag_reason "
            "ELSE excluded.flag_reason END, "
            "flagged_at = CASE WHEN luck_reviews.flagged = 1 THEN luck_reviews.flagged_at "
            "ELSE excluded.flagged_at END, "
            "flagged = CASE WHEN luck_reviews.flagged = 1 THEN 1 ELSE excluded.flagged END",
        use(player), use(draws), use(letters), use(worthZ), use(jokers), use(expectedJokers), use(jokerTail),
        use(flagged), use(reason), use(flaggedAt), use(updatedAt);
  });
}

std::optional<LuckReview> SociLuckReview::review(Id playerId) {
  return locked([&]() -> std::optional<LuckReview> {
    // The second condition compares the bound 0 with 0 and is true for every row. It is there only
    // to use up the second value that selectReviews binds.
    auto rows = selectReviews(sql_, "WHERE player = :p AND :unused = 0", playerId, 0);
    if (rows.empty()) return std::nullopt;
    return rows.front();
  });
}

std::vector<LuckReview> SociLuckReview::reviews(bool flaggedOnly, int limit) {
  return locked([&] {
    // The bound 1 keeps flagged rows only, while 0 lets both values of flagged through. The player
    // id breaks ties, so equal scores keep a steady order under the limit.
    return selectReviews(sql_, "WHERE flagged >= :f ORDER BY flagged DESC, worth_z DESC, player LIMIT :n",
                         flaggedOnly ? 1 : 0, std::max(0, limit));
  });
}

bool SociLuckReview::clearFlag(Id playerId) {
  const ll pid = playerId;
  return locked([&] {
    // Matching only flagged = 1 makes the result false for an unknown player and for one without a
    // flag. The figures stay, and a later storeReview can raise a new flag.
    soci::statement st = (sql_.prepare << "UPDATE luck_reviews SET flagged = 0, flag_reason = '', "
                                          "flagged_at = 0 WHERE player = :p AND flagged = 1",
                          use(pid));
    st.execute(true);
    return st.get_affected_rows() == 1;
  });
}

}  // namespace server::storage::detail
