#pragma once
// Limits per network address, for what a client could otherwise repeat
// under ever new device identifiers: making players, guessing invite codes.
// A sliding window of the last `limit` events per address, kept in this
// process's memory (bounded): each server process counts its own clients.
// Behind a load balancer the address is the balancer's, so set the limits
// to 0 (off) there.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "storage/clock.h"

namespace server::game {

class AddressLimiter {
 public:
  // limit 0: no limit. Throws std::invalid_argument for a negative limit or
  // a window below 1 s.
  AddressLimiter(int limit, int windowSeconds);

  // Counts an event of this address at `now` unless `limit` of them lie
  // within the window. Returns 0 when counted, else the seconds until one
  // leaves the window. An empty address (no network peer) is never limited.
  std::int64_t take(const std::string& address, storage::UnixTime now);
  // Takes back the event take() counted at `at` (it proved harmless).
  void giveBack(const std::string& address, storage::UnixTime at);

  int windowSeconds() const { return window_; }

 private:
  void forgetIdle(storage::UnixTime now);

  int limit_;
  int window_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<storage::UnixTime>> events_;
};

}  // namespace server::game
