#pragma once
// A limit on guessing invite codes: a player, and a device, that sent too
// many wrong codes within a sliding window get no answer about any code,
// right or wrong, until the oldest of those leaves the window. The wrong
// codes are kept in the database: every server process sharing it counts
// the same ones, and a restart forgets none.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "storage/storage.h"
#include "transport/packet.h"

namespace server::game {

inline constexpr const char* kTooManyWrongCodes = "tooManyWrongCodes";

// The "joinFriendsGame" answer while guesses must wait `wait` seconds.
verdano::transport::Json wrongCodeRefusal(std::int64_t wait);

class WrongCodeLimiter {
 public:
  // Throws std::invalid_argument unless limit and window are at least 1.
  explicit WrongCodeLimiter(int limit = 10, int windowSeconds = 600);

  // Seconds until the player on this device may try a code again; 0: now.
  std::int64_t waitFor(storage::Storage& db, storage::Id player, const std::string& device, storage::UnixTime now) const;

  // A code about to be checked. While the caller must wait it is refused
  // and counts for nothing. Otherwise it counts as a wrong code at once, so
  // that guesses sent together, to any process, cannot pass the limit
  // together; forgive() takes it back when the code was right.
  struct Attempt {
    std::optional<verdano::transport::Json> refusal;  // the "joinFriendsGame" answer while waiting
    storage::Id recorded = 0;
  };
  Attempt begin(storage::Storage& db, storage::Id player, const std::string& device, storage::UnixTime now);
  void forgive(storage::Storage& db, const Attempt& attempt);

 private:
  std::int64_t waitAfter(storage::UnixTime limitReachedAt, storage::UnixTime now) const;
  void pruneHourly(storage::Storage& db, storage::UnixTime now);

  int limit_;
  int window_;
  std::atomic<std::int64_t> prunedHour_{-1};  // the last hour this process saw pruned
};

}  // namespace server::game
