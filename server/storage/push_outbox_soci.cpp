/*
 * Keeps the push queue in two tables: push_targets holds a player's current identifier,
 * push_notices the notices and their state. enqueue copies the identifier into a 'queued' row,
 * claimDue hands due rows to a worker and postpones their next attempt, and markSent or expire
 * takes them out of the queue. Each UPDATE here requires the state 'queued', so a sent or expired
 * notice is not changed again. The public methods do their SQL inside locked.
 */
#include "storage/push_outbox_soci.h"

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

// SOCI fills the into() targets by position, so this order must stay the same as in
// NoticeRow::bind.
constexpr const char* kNoticeColumns =
    "id, player, push_id, kind, game_id, ref, payload, created, expires, attempts, sent_at, state";

// One row as SOCI fetches it. The bindings refer to these fields, so the object must stay in place
// and alive while its statement fetches.
struct NoticeRow {
  ll id = 0, player = 0, gameId = 0, ref = 0, created = 0, expires = 0, attempts = 0, sentAt = 0;
  std::string pushId, kind, payload, state;

  void bind(soci::statement& st) {
    st.exchange(into(id));
    st.exchange(into(player));
    st.exchange(into(pushId));
    st.exchange(into(kind));
    st.exchange(into(gameId));
    st.exchange(into(ref));
    st.exchange(into(payload));
    st.exchange(into(created));
    st.exchange(into(expires));
    st.exchange(into(attempts));
    st.exchange(into(sentAt));
    st.exchange(into(state));
  }
  PushNotice toNotice() const {
    return PushNotice{id, player, pushId, kind, gameId, ref, payload, created, expires, int(attempts), sentAt, state};
  }
};

// Appends tail to the SQL as it stands, so it must be fixed text with exactly one placeholder,
// which a fills. Takes no lock itself: call it from inside locked.
std::vector<PushNotice> selectNotices(soci::session& sql, const std::string& tail, ll a) {
  NoticeRow row;
  std::vector<PushNotice> out;
  soci::statement st(sql);
  row.bind(st);
  st.exchange(use(a));
  // A statement built by hand needs this order: the exchanges first, then alloc, prepare and
  // define_and_bind, and only then execute.
  st.alloc();
  st.prepare(std::string("SELECT ") + kNoticeColumns + " FROM push_notices " + tail);
  st.define_and_bind();
  st.execute(false);
  while (st.fetch()) out.push_back(row.toNotice());
  return out;
}

}  // namespace

SociPushOutbox::SociPushOutbox(SociConnection& db)
    : db_(db), sql_(db.sql()), mutex_(db.mutex()), backend_(db.backend()), afterError_(db.afterError()) {}

// Runs f under the connection's mutex and error hook and passes its result on. The mutex is a
// plain std::mutex, so f must not call another public method of this class.
template <typename F>
auto SociPushOutbox::locked(F&& f) -> decltype(f()) {
  return guardedCall(mutex_, afterError_, std::forward<F>(f));
}

void SociPushOutbox::setPushId(Id playerId, const std::string& pushId, UnixTime now) {
  const ll pid = playerId, at = now;
  locked([&] {
    // Taking the identifier from its old holder and giving it to the new one are committed
    // together.
    WriteTransaction tx(sql_, backend_);
    if (pushId.empty()) {
      sql_ << "DELETE FROM push_targets WHERE player = :p", use(pid);
    } else {
      // Frees the identifier first. If player 3 holds "x" and player 7 registers it, row 3 goes
      // and row 7 is inserted or overwritten. The player's own row is spared and left to the
      // upsert.
      sql_ << "DELETE FROM push_targets WHERE push_id = :i AND player <> :p", use(pushId), use(pid);
      sql_ << "INSERT INTO push_targets (player, push_id, updated_at) VALUES (:p, :i, :t) "
              "ON CONFLICT (player) DO UPDATE SET push_id = excluded.push_id, updated_at = excluded.updated_at",
          use(pid), use(pushId), use(at);
    }
    tx.commit();
  });
}

std::string SociPushOutbox::pushId(Id playerId) {
  const ll pid = playerId;
  return locked([&] {
    std::string id;
    soci::indicator ind = soci::i_ok;
    sql_ << "SELECT push_id FROM push_targets WHERE player = :p", use(pid), into(id, ind);
    // No row and a NULL identifier both come back as an empty string.
    return sql_.got_data() && ind == soci::i_ok ? id : std::string();
  });
}

bool SociPushOutbox::enqueue(const NoticeDraft& n) {
  const ll pid = n.player, game = n.gameId, ref = n.ref, created = n.created, expires = n.expires;
  return locked([&] {
    // One statement: the identifier is read and the notice written together,
    // and a notice queued before (by any process) is left as it is. Prepared
    // once: every applied turn queues one.
    static const std::string text =
        "INSERT INTO push_notices (player, push_id, kind, game_id, ref, payload, created, expires, "
        "attempts, next_attempt, sent_at, state) "
        "SELECT t.player, t.push_id, :k, :g, :r, :d, :c, :e, 0, :n, 0, 'queued' "
        "FROM push_targets t WHERE t.player = :p "
        "ON CONFLICT (kind, game_id, ref, player) DO NOTHING";
    // created is bound twice, the second time as next_attempt, so a new notice is due at once.
    // Without a push target the SELECT gives no row, and for a duplicate the conflict clause
    // writes none; both make the count 0 and the result false.
    return db_.prepared().execute(text, n.kind, game, ref, n.payload, created, expires, created, pid) == 1;
  });
}

std::vector<TurnDue> SociPushOutbox::turnsDue(UnixTime from, UnixTime until, const std::string& kind, int limit) {
  const ll a = from, b = until, n = std::max(0, limit);
  return locked([&] {
    std::vector<TurnDue> out;
    ll id = 0, turn = 0, seat = 0, p1 = 0, p2 = 0, deadline = 0;
    std::string language;
    // The window is open at its start, so adjoining windows do not report a deadline twice: for
    // (100, 200] a deadline of 100 is left out and 200 is included. The subquery looks for a
    // notice to the mover alone; one sent to the opponent does not count.
    soci::statement st =
        (sql_.prepare << "SELECT g.id, g.current_turn, g.current_player, g.player1, g.player2, g.deadline, g.language "
                         "FROM games g WHERE g.state = 'running' AND g.player2 IS NOT NULL "
                         "AND g.deadline > :a AND g.deadline <= :b AND NOT EXISTS (SELECT 1 FROM push_notices x "
                         "WHERE x.kind = :k AND x.game_id = g.id AND x.ref = g.current_turn "
                         "AND x.player = CASE g.current_player WHEN 1 THEN g.player1 ELSE g.player2 END) "
                         "ORDER BY g.deadline LIMIT :n",
         use(a), use(b), use(kind), use(n), into(id), into(turn), into(seat), into(p1), into(p2), into(deadline),
         into(language));
    st.execute(false);
    while (st.fetch()) {
      const bool first = seat == 1;
      out.push_back(TurnDue{id, int(turn), first ? p1 : p2, first ? p2 : p1, language, deadline});
    }
    return out;
  });
}

std::vector<PushNotice> SociPushOutbox::claimDue(UnixTime now, int limit, int (*retryAfter)(int)) {
  const ll t = now, n = std::max(0, limit);
  return locked([&] {
    std::vector<PushNotice> claimed;
    // Candidates are collected and their statement is closed before the updates begin. Being
    // listed is no claim yet; only the UPDATE below decides.
    std::vector<std::pair<ll, ll>> candidates;
    {
      ll id = 0, attempts = 0;
      soci::statement st = (sql_.prepare << "SELECT id, attempts FROM push_notices WHERE state = 'queued' "
                                            "AND next_attempt <= :t AND expires > :u ORDER BY id LIMIT :n",
                            use(t), use(t), use(n), into(id), into(attempts));
      st.execute(false);
      while (st.fetch()) candidates.emplace_back(id, attempts);
    }
    for (const auto& [id, attempts] : candidates) {
      // With t = 1000, attempts = 2 and retryAfter(2) = 60, the row gets attempts 3 and
      // next_attempt 1060. The minimum of 1 keeps a claimed notice from being due again at the
      // same now.
      const ll next = t + std::max(1, retryAfter(int(attempts)));
      // The attempt count is the claim's lock: of two workers one changes the row.
      soci::statement st = (sql_.prepare << "UPDATE push_notices SET attempts = attempts + 1, next_attempt = :x "
                                            "WHERE id = :i AND attempts = :a AND state = 'queued'",
                            use(next), use(id), use(attempts));
      st.execute(true);
      // No row changed: another worker claimed the notice, or it left the queue since it was
      // listed. The result can therefore be shorter than limit although more notices are due.
      if (st.get_affected_rows() != 1) continue;
      // Read again after the update, so that the returned notice carries the raised attempt count.
      auto rows = selectNotices(sql_, "WHERE id = :i", id);
      if (!rows.empty()) claimed.push_back(std::move(rows.front()));
    }
    return claimed;
  });
}

void SociPushOutbox::markSent(Id notice, UnixTime at) {
  const ll id = notice, t = at;
  locked([&] {
    // The state test keeps an expired notice expired and the first sent_at when the call is
    // repeated.
    sql_ << "UPDATE push_notices SET state = 'sent', sent_at = :t WHERE id = :i AND state = 'queued'", use(t), use(id);
  });
}

long long SociPushOutbox::expire(UnixTime now, int maxAttempts) {
  const ll t = now, most = maxAttempts;
  return locked([&] {
    // Waiting for next_attempt gives the last attempt time to be marked as sent. With maxAttempts
    // 3, a third claim at 1000 and a wait of 60, the notice expires from 1060 on. claimDue does
    // not test the attempt count, so expire has to run before it to rule out a fourth claim.
    soci::statement st = (sql_.prepare << "UPDATE push_notices SET state = 'expired' WHERE state = 'queued' "
                                          "AND (expires <= :t OR (attempts >= :m AND next_attempt <= :u))",
                          use(t), use(most), use(t));
    st.execute(true);
    return static_cast<long long>(st.get_affected_rows());
  });
}

long long SociPushOutbox::queuedCount() {
  return locked([&] {
    ll n = 0;
    sql_ << "SELECT COUNT(*) FROM push_notices WHERE state = 'queued'", into(n);
    return static_cast<long long>(n);
  });
}

std::vector<PushNotice> SociPushOutbox::noticesOf(Id playerId) {
  const ll pid = playerId;
  return locked([&] { return selectNotices(sql_, "WHERE player = :p ORDER BY id", pid); });
}

}  // namespace server::storage::detail
