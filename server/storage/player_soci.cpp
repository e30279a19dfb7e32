/*
 * Stores players and finds them by device hash, identity or id. Single lookups go through
 * playerWhere, which adds a condition to one shared SELECT and runs it as a prepared statement.
 * Public methods enter db_.guarded first and use the connection only inside it, while argument
 * checks and hashing come before. Methods that read before they write, or write several rows, also
 * open a write transaction.
 */
#include "storage/player_soci.h"

#include <algorithm>
#include <stdexcept>

#include "storage/device_hash.h"
#include "storage/soci_connection.h"

namespace server::storage::detail {

namespace {

using soci::into;
using ll = long long;

// A player with his all-time points, the input of his level.
constexpr const char* kPlayerSelect =
    "SELECT p.id, COALESCE(p.identity, ''), p.name, p.avatar, p.created, p.last_seen, "
    "p.time_played, COALESCE(s.points, 0) FROM players p LEFT JOIN stats s ON s.player = p.id "
    "AND s.period = 'all' AND s.period_key = 'all' WHERE ";

// The buffers are bound in the column order of kPlayerSelect, so both must change together. That
// SELECT replaces a missing identity or missing points, because SOCI throws on a NULL without an
// indicator.
struct PlayerRow {
  ll id = 0, avatar = 0, created = 0, lastSeen = 0, timePlayed = 0, points = 0;
  std::string identity, name;

  void bind(soci::statement& st) {
    st.exchange(into(id));
    st.exchange(into(identity));
    st.exchange(into(name));
    st.exchange(into(avatar));
    st.exchange(into(created));
    st.exchange(into(lastSeen));
    st.exchange(into(timePlayed));
    st.exchange(into(points));
  }

  Player toPlayer() const { return Player{id, identity, name, int(avatar), created, lastSeen, timePlayed, points}; }
};

void checkAvatar(int avatar) {
  if (avatar < 0 || avatar > kMaxAvatar) {
    throw std::invalid_argument("avatar index out of range 0.." + std::to_string(kMaxAvatar));
  }
}

}  // namespace

// Must run inside db_.guarded, as it takes no lock itself. The condition should be a constant with
// placeholders: each different text stays in the statement cache. If several rows matched, the
// last would win.
template <typename... Args>
std::optional<Player> SociPlayers::playerWhere(const std::string& where, const Args&... args) {
  std::optional<Player> out;
  db_.prepared().query<PlayerRow>(
      kPlayerSelect + where, [&](const PlayerRow& row) { out = row.toPlayer(); }, args...);
  return out;
}

Player SociPlayers::createPlayer(const std::string& deviceId, const std::string& name, int avatar) {
  // Bad arguments are refused before the connection is used.
  checkAvatar(avatar);
  if (deviceId.empty()) throw std::invalid_argument("empty device identifier");
  const std::string hash = hashDeviceId(deviceId);
  return db_.guarded([&] {
    auto tx = db_.writeTransaction();
    // A known device gets its player back unchanged; the name and avatar passed in are ignored.
    if (auto existing = playerWhere("p.device_hash = :h", hash)) {
      tx.commit();
      return *existing;
    }
    const ll now = db_.now();
    const ll av = avatar;
    // If a row with this hash already exists at this point, the insert does nothing instead of
    // failing. The read that follows finds the player by hash either way and also supplies the new
    // id.
    db_.prepared().execute(
        "INSERT INTO players (device_hash, name, avatar, created, last_seen) "
        "VALUES (:h, :n, :a, :c, :s) ON CONFLICT DO NOTHING",
        hash, name, av, now, now);
    auto created = playerWhere("p.device_hash = :h", hash);
    tx.commit();
    if (!created) throw StorageError("player row vanished");
    return *created;
  });
}

std::optional<Player> SociPlayers::playerByDevice(const std::string& deviceId) {
  const std::string hash = hashDeviceId(deviceId);
  return db_.guarded([&] { return playerWhere("p.device_hash = :h", hash); });
}

std::optional<Player> SociPlayers::playerByIdentity(const std::string& identity) {
  // Players without an identity are read back with an empty one, so an empty string must not be
  // taken for a key.
  if (identity.empty()) return std::nullopt;
  return db_.guarded([&] { return playerWhere("p.identity = :i", identity); });
}

std::optional<Player> SociPlayers::player(Id id) {
  // The cache ties a statement text to its argument types and throws std::logic_error on a
  // mismatch. linkIdentity uses this same condition, so both pass a long long.
  const ll pid = id;
  return db_.guarded([&] { return playerWhere("p.id = :i", pid); });
}

std::vector<Player> SociPlayers::players(const std::vector<Id>& ids) {
  // An empty list would produce "IN ()", which PostgreSQL rejects.
  if (ids.empty()) return {};
  // Ids are numbers: written into the statement, they cannot inject anything.
  std::string list;
  // Ids 3 and 7 become "3,7". Repeated ids still give one player, and unknown ids give none.
  for (Id id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
  return db_.guarded([&] {
    PlayerRow row;
    std::vector<Player> out;
    // The text changes with the list, so it runs once and stays out of the prepared statements,
    // where each new list would add an entry.
    oneTimeQuery(
        db_.sql(), kPlayerSelect + ("p.id IN (" + list + ") ORDER BY p.id"), row, [](soci::statement&) {},
        [&] { out.push_back(row.toPlayer()); });
    return out;
  });
}

LinkStatus SociPlayers::linkIdentity(Id playerId, const std::string& identity) {
  if (identity.empty()) throw std::invalid_argument("empty identity");
  const ll pid = playerId;
  return db_.guarded([&] {
    auto tx = db_.writeTransaction();
    // Both early returns come before any write, so they leave without a commit. Linking the same
    // identity to its present holder again passes the second check and succeeds.
    if (!playerWhere("p.id = :i", pid)) return LinkStatus::NoPlayer;
    if (auto holder = playerWhere("p.identity = :i", identity); holder && holder->id != pid) {
      return LinkStatus::TakenByOther;
    }
    db_.prepared().execute("UPDATE players SET identity = :i WHERE id = :p", identity, pid);
    tx.commit();
    return LinkStatus::Linked;
  });
}

bool SociPlayers::setPlayerName(Id playerId, const std::string& name) {
  const ll pid = playerId;
  // False means that no player has this id. Setting the name it already has still counts as one
  // changed row.
  return db_.guarded([&] { return db_.prepared().execute("UPDATE players SET name = :n WHERE id = :p", name, pid) == 1; });
}

bool SociPlayers::setPlayerAvatar(Id playerId, int avatar) {
  checkAvatar(avatar);
  const ll pid = playerId, av = avatar;
  return db_.guarded([&] { return db_.prepared().execute("UPDATE players SET avatar = :a WHERE id = :p", av, pid) == 1; });
}

bool SociPlayers::touchPlayer(Id playerId, std::int64_t secondsPlayed) {
  // Negative seconds count as 0, so the time played never shrinks here, while last_seen is still
  // updated.
  const ll pid = playerId, add = std::max<ll>(0, secondsPlayed), now = db_.now();
  return db_.guarded([&] {
    return db_.prepared().execute("UPDATE players SET last_seen = :n, time_played = time_played + :t WHERE id = :p",
                                  now, add, pid) == 1;
  });
}

int SociPlayers::touchPlayers(const std::vector<Id>& ids) {
  if (ids.empty()) return 0;
  const ll now = db_.now();
  return db_.guarded([&] {
    auto tx = db_.writeTransaction();
    ll changed = 0;
    // All players get the same time, read once before the loop. An unknown id changes no row and
    // adds 0.
    for (const Id id : ids) {
      const ll pid = id;
      changed += db_.prepared().execute("UPDATE players SET last_seen = :n WHERE id = :p", now, pid);
    }
    tx.commit();
    return int(changed);
  });
}

}  // namespace server::storage::detail
