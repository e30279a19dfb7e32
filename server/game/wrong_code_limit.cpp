#include "game/wrong_code_limit.h"

#include <algorithm>

#include "storage/device_hash.h"

namespace server::game {

namespace {

constexpr std::size_t kMaxKeys = 100000;

std::string playerKey(storage::Id player) { return "p" + std::to_string(player); }
// Hashed: a device identifier is as long as the client makes it.
std::string deviceKey(const std::string& device) { return "d" + storage::hashDeviceId(device); }

}  // namespace

std::int64_t WrongCodeLimiter::waitOf(const std::string& key, storage::UnixTime now) {
  const auto it = wrong_.find(key);
  if (it == wrong_.end()) return 0;
  auto& times = it->second;
  const auto live = std::find_if(times.begin(), times.end(), [&](auto t) { return t > now - window_; });
  times.erase(times.begin(), live);
  if (static_cast<int>(times.size()) < limit_) return 0;
  // Free again once all but limit - 1 of the attempts have left the window.
  return times[times.size() - static_cast<std::size_t>(limit_)] + window_ - now;
}

std::int64_t WrongCodeLimiter::waitFor(storage::Id player, const std::string& device, storage::UnixTime now) {
  std::lock_guard lock(mutex_);
  std::int64_t wait = waitOf(playerKey(player), now);
  if (!device.empty()) wait = std::max(wait, waitOf(deviceKey(device), now));
  return wait;
}

void WrongCodeLimiter::recordWrong(storage::Id player, const std::string& device, storage::UnixTime now) {
  std::lock_guard lock(mutex_);
  if (wrong_.size() >= kMaxKeys) prune(now);
  for (const auto& key : {playerKey(player), device.empty() ? std::string() : deviceKey(device)}) {
    if (key.empty()) continue;
    auto& times = wrong_[key];
    times.push_back(now);
    // Only the latest `limit` attempts decide the wait.
    if (static_cast<int>(times.size()) > limit_) times.erase(times.begin(), times.end() - limit_);
  }
}

std::optional<verdano::transport::Json> WrongCodeLimiter::refusal(storage::Id player, const std::string& device,
                                                                  storage::UnixTime now) {
  const auto wait = waitFor(player, device, now);
  if (wait <= 0) return std::nullopt;
  // "wrongCode" makes the client show its wrong-code line instead of
  // reloading the menu; "result" and "reason" tell the log and other clients why.
  auto a = verdano::transport::Json::object();
  a["action"] = "joinFriendsGame";
  a["wrongCode"] = true;
  a["result"] = "failed";
  a["reason"] = kTooManyWrongCodes;
  a["detail"] = "too many wrong codes: try again in " + std::to_string(wait) + " seconds";
  a["retryAfter"] = wait;
  return a;
}

void WrongCodeLimiter::prune(storage::UnixTime now) {
  for (auto it = wrong_.begin(); it != wrong_.end();) {
    if (it->second.empty() || it->second.back() <= now - window_) {
      it = wrong_.erase(it);
    } else {
      ++it;
    }
  }
  // Still full of live entries: a flood of fresh keys; start over rather than grow.
  if (wrong_.size() >= kMaxKeys) wrong_.clear();
}

}  // namespace server::game
