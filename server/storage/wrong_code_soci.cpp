/*
 * Counts and stores wrong codes by player and by device hash, and tells when a limit was reached.
 * Public calls run their SQL inside locked(), which hands the connection's mutex and error hook to
 * guardedCall. Both limit checks go through reachedAt; recordUnlessLimited puts it and the insert
 * in one write transaction, so that no other check can come between counting and recording.
 */
#include "storage/wrong_code_soci.h"

#include <soci/soci.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "storage/advisory_locks.h"
#include "storage/device_hash.h"
#include "storage/guarded_call.h"
#include "storage/prepared_statements.h"
#include "storage/soci_connection.h"
#include "storage/transaction.h"

namespace server::storage::detail {

namespace {

using ll = long long;

// An empty identifier stays empty instead of being hashed, which is how the code below knows that
// there is no device to count or lock.
std::string hashOf(const std::string& deviceId) { return deviceId.empty() ? std::string() : hashDeviceId(deviceId); }

}  // namespace

SociWrongCodes::SociWrongCodes(SociConnection& db)
    : sql_(db.sql()), mutex_(db.mutex()), prepared_(db.prepared()), backend_(db.backend()), afterError_(db.afterError()) {}

template <typename F>
auto SociWrongCodes::locked(F&& f) -> decltype(f()) {
  return guardedCall(mutex_, afterError_, std::forward<F>(f));
}

// Must run inside locked() and takes no lock itself, as the mutex is not recursive. OFFSET limit -
// 1 picks the limit-th latest row: with limit 3 and codes at 100, 110, 120 and 130, all after
// since, the offset is 2 and the result 110. With fewer rows the callback leaves at 0.
UnixTime SociWrongCodes::reachedAt(Id player, const std::string& deviceHash, int limit, UnixTime since) {
  if (limit < 1) throw std::invalid_argument("the wrong-code limit must be at least 1");
  const ll pid = player, after = since, skip = limit - 1;
  ll at = 0, latest = 0;
  prepared_.query<Columns<ll>>(
      "SELECT created FROM wrong_codes WHERE player = :p AND created > :s "
      "ORDER BY created DESC LIMIT 1 OFFSET :o",
      [&](const Columns<ll>& row) { at = std::get<0>(row.values); }, pid, after, skip);
  latest = at;
  // Without this test, attempts stored without a device would count as those of one shared device.
  if (!deviceHash.empty()) {
    at = 0;
    prepared_.query<Columns<ll>>(
        "SELECT created FROM wrong_codes WHERE device_hash = :d AND created > :s "
        "ORDER BY created DESC LIMIT 1 OFFSET :o",
        [&](const Columns<ll>& row) { at = std::get<0>(row.values); }, deviceHash, after, skip);
    latest = std::max(latest, at);
  }
  return latest;
}

UnixTime SociWrongCodes::limitReachedAt(Id player, const std::string& deviceId, int limit, UnixTime since) {
  const std::string hash = hashOf(deviceId);
  return locked([&] { return reachedAt(player, hash, limit, since); });
}

WrongCodeCheck SociWrongCodes::recordUnlessLimited(Id player, const std::string& deviceId, int limit, UnixTime since,
                                                   UnixTime now) {
  const std::string hash = hashOf(deviceId);
  return locked([&] {
    // SQLite: BEGIN IMMEDIATE already admits one writer at a time.
    WriteTransaction tx(sql_, backend_);
    if (backend_ == Backend::Postgresql) {
      // Always the player's lock before the device's: no two checks wait on each other in a cycle.
      const int playerClass = kPlayerLockClass, deviceClass = kDeviceLockClass;
      const int playerKey = lockKey(static_cast<std::uint64_t>(player));
      prepared_.execute("SELECT pg_advisory_xact_lock(:c, :k)", playerClass, playerKey);
      if (!hash.empty()) {
        // The first eight hex digits give a 32-bit number; devices that end up with the same key
        // merely wait for one another.
        const int deviceKey = lockKey(std::stoull(hash.substr(0, 8), nullptr, 16));
        prepared_.execute("SELECT pg_advisory_xact_lock(:c, :k)", deviceClass, deviceKey);
      }
    }
    WrongCodeCheck out;
    // Counted after the locks are held: two checks at limit - 1 could otherwise both pass and both
    // insert.
    out.limitReachedAt = reachedAt(player, hash, limit, since);
    if (out.limitReachedAt == 0) {
      const ll pid = player, at = now;
      prepared_.query<Columns<ll>>(
          "INSERT INTO wrong_codes (player, device_hash, created) VALUES (:p, :d, :t) RETURNING id",
          [&](const Columns<ll>& row) { out.attempt = std::get<0>(row.values); }, pid, hash, at);
      // The throw leaves tx uncommitted, so its destructor rolls back.
      if (out.attempt == 0) throw StorageError("wrong code row not returned");
    }
    // Also reached when nothing was inserted; ending the transaction frees the advisory locks.
    tx.commit();
    return out;
  });
}

void SociWrongCodes::forget(Id attempt) {
  const ll id = attempt;
  locked([&] { return prepared_.execute("DELETE FROM wrong_codes WHERE id = :i", id); });
}

long long SociWrongCodes::prune(UnixTime before) {
  const ll t = before;
  return locked([&] { return prepared_.execute("DELETE FROM wrong_codes WHERE created < :t", t); });
}

}  // namespace server::storage::detail
