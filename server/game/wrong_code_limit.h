#pragma once
// A limit on guessing invite codes: a player, and a device, that sent too
// many wrong codes within a sliding window get no answer about any code,
// right or wrong, until the oldest of those leaves the window. Kept in this
// process's memory: with several processes each counts its own attempts.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "storage/storage.h"
#include "transport/packet.h"

namespace server::game {

inline constexpr const char* kTooManyWrongCodes = "tooManyWrongCodes";

class WrongCodeLimiter {
 public:
  explicit WrongCodeLimiter(int limit = 10, int windowSeconds = 600) : limit_(limit), window_(windowSeconds) {}

  // Seconds until the player on this device may try a code again; 0: now.
  std::int64_t waitFor(storage::Id player, const std::string& device, storage::UnixTime now);
  void recordWrong(storage::Id player, const std::string& device, storage::UnixTime now);

  // The "joinFriendsGame" answer while the caller must wait; nullopt when he may try.
  std::optional<verdano::transport::Json> refusal(storage::Id player, const std::string& device,
                                                  storage::UnixTime now);

 private:
  std::int64_t waitOf(const std::string& key, storage::UnixTime now);
  void prune(storage::UnixTime now);

  int limit_;
  int window_;
  std::mutex mutex_;
  // Per key the times of the latest wrong codes, oldest first (at most limit_).
  std::unordered_map<std::string, std::vector<storage::UnixTime>> wrong_;
};

}  // namespace server::game
