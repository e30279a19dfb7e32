/*
 * Keeps a queue of event times per address and decides from it whether one more event fits in the
 * window. take() and giveBack() share the map under one mutex. New times join at the back, so the
 * front is the oldest while callers pass times that don't go backwards.
 */
#include "game/address_limits.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace server::game {

namespace {
constexpr std::size_t kMaxAddresses = 100000;
}

AddressLimiter::AddressLimiter(int limit, int windowSeconds) : limit_(limit), window_(windowSeconds) {
  if (limit < 0 || windowSeconds < 1) throw std::invalid_argument("address limit must be >= 0, window >= 1 s");
}

std::int64_t AddressLimiter::take(const std::string& address, storage::UnixTime now) {
  if (limit_ == 0 || address.empty()) return 0;
  std::lock_guard lock(mutex_);
  // Must run before the reference below is taken, since erasing or clearing would invalidate it. A
  // known address adds no entry and needs no sweep.
  if (events_.size() >= kMaxAddresses && !events_.count(address)) forgetIdle(now);
  auto& times = events_[address];
  while (!times.empty() && times.front() <= now - window_) times.pop_front();
  // Limit 3, window 60, events at 100, 110 and 120: a call at 130 gets 100 + 60 - 130 = 30.
  if (static_cast<int>(times.size()) >= limit_) return std::max<std::int64_t>(1, times.front() + window_ - now);
  times.push_back(now);
  return 0;
}

void AddressLimiter::giveBack(const std::string& address, storage::UnixTime at) {
  if (limit_ == 0 || address.empty()) return;
  std::lock_guard lock(mutex_);
  const auto it = events_.find(address);
  if (it == events_.end()) return;
  auto& times = it->second;
  // Searches from the newest; erase needs a forward iterator, and next(found).base() points at the
  // same element.
  const auto found = std::find(times.rbegin(), times.rend(), at);
  if (found != times.rend()) times.erase(std::next(found).base());
}

// Drops the addresses whose events have all left the window; if every one
// is still busy (a flood of addresses), starts afresh rather than grow.
void AddressLimiter::forgetIdle(storage::UnixTime now) {
  for (auto it = events_.begin(); it != events_.end();) {
    if (it->second.empty() || it->second.back() <= now - window_) it = events_.erase(it);
    else ++it;
  }
  if (events_.size() >= kMaxAddresses) events_.clear();
}

}  // namespace server::game
