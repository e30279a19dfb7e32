/*
 * Keeps one rematch offer per finished game and follows it from pending to accepted or declined.
 * offer creates or renews the row, attachGame ties a game to it, and answer records the
 * addressee's reply; an offer shows in invitationsFor only once it has a waiting game. Changes are
 * guarded by conditions in the SQL, and offer and answer then read the row back to tell the caller
 * what is really stored. All database work runs inside locked.
 */
#include "storage/rematch_soci.h"

#include <soci/soci.h>

#include "storage/guarded_call.h"
#include "storage/prepared_statements.h"
#include "storage/soci_connection.h"
#include "storage/transaction.h"

namespace server::storage::detail {

namespace {

using ll = long long;
using OfferColumns = Columns<ll, ll, ll, ll, std::string, std::string, ll, std::string, ll, ll, ll>;
using InvitationColumns = Columns<ll, ll, ll, ll, std::string, std::string, ll, std::string, ll, ll, ll, std::string, ll>;

// The order must match OfferColumns and the tuple indexes in toOffer. Queries using this list have
// to name rematch_offers as r.
constexpr const char* kOfferColumns =
    "r.id, r.finished_game, r.offerer, r.addressee, r.language, r.rules_type, r.game_id, r.state, r.created, "
    "r.expires, r.answered";

// Any text other than "accepted" and "declined" reads as pending.
RematchState stateOf(const std::string& s) {
  return s == "accepted" ? RematchState::Accepted : s == "declined" ? RematchState::Declined : RematchState::Pending;
}

const char* stateName(RematchState s) {
  switch (s) {
    case RematchState::Accepted: return "accepted";
    case RematchState::Declined: return "declined";
    default: return "pending";
  }
}

// A template because it serves both row types: InvitationColumns begins with the same eleven
// columns and adds a name and an avatar.
template <typename Row>
RematchOffer toOffer(const Row& row) {
  const auto& v = row.values;
  RematchOffer o;
  o.id = std::get<0>(v);
  o.finishedGame = std::get<1>(v);
  o.offerer = std::get<2>(v);
  o.addressee = std::get<3>(v);
  o.language = std::get<4>(v);
  o.rulesType = std::get<5>(v);
  o.gameId = std::get<6>(v);
  o.state = stateOf(std::get<7>(v));
  o.created = std::get<8>(v);
  o.expires = std::get<9>(v);
  o.answered = std::get<10>(v);
  return o;
}

RematchInvitation toInvitation(const InvitationColumns& row) {
  return RematchInvitation{toOffer(row), std::get<11>(row.values), int(std::get<12>(row.values))};
}

}  // namespace

SociRematches::SociRematches(SociConnection& db)
    : sql_(db.sql()), mutex_(db.mutex()), prepared_(db.prepared()), backend_(db.backend()), afterError_(db.afterError()) {}

// The mutex is not recursive, so code running in f uses read, never offerOf or another public
// method.
template <typename F>
auto SociRematches::locked(F&& f) -> decltype(f()) {
  return guardedCall(mutex_, afterError_, std::forward<F>(f));
}

// Takes no lock, so call it from inside locked. finished_game is unique, so at most one row
// arrives and out stays empty when there is none.
std::optional<RematchOffer> SociRematches::read(Id finishedGame) {
  const ll fid = finishedGame;
  std::optional<RematchOffer> out;
  prepared_.query<OfferColumns>(
      std::string("SELECT ") + kOfferColumns + " FROM rematch_offers r WHERE r.finished_game = :f",
      [&](const OfferColumns& row) { out = toOffer(row); }, fid);
  return out;
}

// Suppose player 1 makes an offer at 100 that expires at 200. Asking again at 150, player 1 gets
// Repeated, while player 2 gets Theirs and can answer it. Once the offer has expired, either of
// them overwrites it and gets Made.
OfferOutcome SociRematches::offer(Id finishedGame, Id offerer, Id addressee, const std::string& language,
                                  const std::string& rulesType, UnixTime now, UnixTime expires) {
  const ll fid = finishedGame, from = offerer, to = addressee, at = now, until = expires;
  return locked([&] {
    WriteTransaction tx(sql_, backend_);
    OfferOutcome out;
    const auto before = read(finishedGame);
    // Stays 0 when a live offer exists or when another process wins the insert, which later tells
    // Repeated from Made.
    long long wrote = 0;
    if (!before) {
      // Two offers at once: the unique finished game lets one in.
      wrote = prepared_.execute(
          "INSERT INTO rematch_offers (finished_game, offerer, addressee, language, rules_type, created, expires) "
          "VALUES (:f, :o, :a, :l, :r, :t, :e) ON CONFLICT (finished_game) DO NOTHING",
          fid, from, to, language, rulesType, at, until);
    } else if (before->expiredAt(now)) {
      // An offer nobody answered in time is made afresh, by whoever asks now.
      wrote = prepared_.execute(
          "UPDATE rematch_offers SET offerer = :o, addressee = :a, language = :l, rules_type = :r, game_id = 0, "
          "state = 'pending', created = :t, expires = :e, answered = 0 WHERE finished_game = :f",
          from, to, language, rulesType, at, until, fid);
    }
    // Read again because the stored row may be another caller's; the outcome describes that row
    // and not the arguments.
    const auto after = read(finishedGame);
    // Leaves before the commit, so the transaction is not completed.
    if (!after) throw StorageError("the rematch offer was not stored");
    out.offer = *after;
    // An answer counts before the question of who offered, so both players see Accepted or
    // Declined.
    if (after->state == RematchState::Accepted) {
      out.status = OfferStatus::Accepted;
    } else if (after->state == RematchState::Declined) {
      out.status = OfferStatus::Declined;
    } else if (after->offerer != offerer) {
      out.status = OfferStatus::Theirs;
    } else {
      out.status = wrote > 0 ? OfferStatus::Made : OfferStatus::Repeated;
    }
    tx.commit();
    return out;
  });
}

std::optional<RematchOffer> SociRematches::offerOf(Id finishedGame) {
  return locked([&] { return read(finishedGame); });
}

// Succeeds only while the offer is pending and still has the same offerer, language and rules, so
// a game made for an offer that was since renewed by the other player is not attached. Repeating
// the call with the same game succeeds again; a different game is refused once one is attached.
// The expiry is replaced along with the game.
bool SociRematches::attachGame(Id finishedGame, Id offerer, Id game, const std::string& language,
                               const std::string& rulesType, UnixTime expires) {
  const ll fid = finishedGame, from = offerer, gid = game, until = expires;
  return locked([&] {
    return prepared_.execute(
               "UPDATE rematch_offers SET game_id = :g, expires = :e WHERE finished_game = :f AND offerer = :o "
               "AND state = 'pending' AND language = :l AND rules_type = :r AND (game_id = 0 OR game_id = :g2)",
               gid, until, fid, from, language, rulesType, gid) > 0;
  });
}

std::optional<RematchOffer> SociRematches::answer(Id finishedGame, Id addressee, RematchState to, UnixTime now) {
  const ll fid = finishedGame, who = addressee, at = now;
  const std::string state = stateName(to);
  return locked([&]() -> std::optional<RematchOffer> {
    WriteTransaction tx(sql_, backend_);
    // Changes nothing if the offer was answered before, has expired or is addressed to someone
    // else.
    prepared_.execute(
        "UPDATE rematch_offers SET state = :s, answered = :t WHERE finished_game = :f AND addressee = :a "
        "AND state = 'pending' AND expires > :t2",
        state, at, fid, who, at);
    auto out = read(finishedGame);
    tx.commit();
    // Judged by the stored state, not by the update, so a repeated answer succeeds. After
    // accepting at 150, accepting again at 160 returns the offer with answered still 150, while
    // declining at 160 returns nothing.
    if (!out || out->addressee != addressee || out->state != to) return std::nullopt;
    return out;
  });
}

std::vector<RematchInvitation> SociRematches::invitationsFor(Id addressee, UnixTime now, int limit) {
  // Negative limits become 0, as in declinedOffersOf.
  const ll who = addressee, at = now, n = limit < 0 ? 0 : limit;
  return locked([&] {
    std::vector<RematchInvitation> out;
    // Only offers whose game still waits with its seat free: another player
    // may have joined it with its code, or it lapsed.
    prepared_.query<InvitationColumns>(
        std::string("SELECT ") + kOfferColumns +
            ", p.name, p.avatar FROM rematch_offers r JOIN games g ON g.id = r.game_id "
            "JOIN players p ON p.id = r.offerer "
            "WHERE r.addressee = :a AND r.state = 'pending' AND r.expires > :t AND g.state = 'waiting' "
            "AND g.player2 IS NULL ORDER BY r.created DESC, r.id DESC LIMIT :n",
        [&](const InvitationColumns& row) { out.push_back(toInvitation(row)); }, who, at, n);
    return out;
  });
}

// Here the joined name and avatar are the addressee's, the player who declined; in invitationsFor
// they are the offerer's.
std::vector<RematchInvitation> SociRematches::declinedOffersOf(Id offerer, UnixTime since, int limit) {
  const ll who = offerer, after = since, n = limit < 0 ? 0 : limit;
  return locked([&] {
    std::vector<RematchInvitation> out;
    // The comparison with since is strict: for since = 500, an answer given at 500 is left out and
    // one at 501 is returned. A caller can thus pass the newest answered time it has seen. The id
    // settles the order of answers given at the same time.
    prepared_.query<InvitationColumns>(
        std::string("SELECT ") + kOfferColumns +
            ", p.name, p.avatar FROM rematch_offers r JOIN players p ON p.id = r.addressee "
            "WHERE r.offerer = :o AND r.state = 'declined' AND r.answered > :s "
            "ORDER BY r.answered DESC, r.id DESC LIMIT :n",
        [&](const InvitationColumns& row) { out.push_back(toInvitation(row)); }, who, after, n);
    return out;
  });
}

}  // namespace server::storage::detail
