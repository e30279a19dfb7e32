#include "game/wrong_code_limit.h"

#include <algorithm>
#include <stdexcept>

namespace server::game {

namespace {

constexpr const char* kPruneJob = "prune-wrong-codes";
constexpr int kPruneSeconds = 3600;
constexpr int kPruneLeaseSeconds = 300;

}  // namespace

verdano::transport::Json wrongCodeRefusal(std::int64_t wait) {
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

WrongCodeLimiter::WrongCodeLimiter(int limit, int windowSeconds) : limit_(limit), window_(windowSeconds) {
  if (limit < 1 || windowSeconds < 1) throw std::invalid_argument("wrong-code limit and window must be positive");
}

// Free again once all but limit - 1 of the attempts have left the window.
std::int64_t WrongCodeLimiter::waitAfter(storage::UnixTime limitReachedAt, storage::UnixTime now) const {
  if (limitReachedAt == 0) return 0;
  return std::max<std::int64_t>(0, limitReachedAt + window_ - now);
}

std::int64_t WrongCodeLimiter::waitFor(storage::Storage& db, storage::Id player, const std::string& device,
                                       storage::UnixTime now) const {
  return waitAfter(db.wrongCodes().limitReachedAt(player, device, limit_, now - window_), now);
}

WrongCodeLimiter::Attempt WrongCodeLimiter::begin(storage::Storage& db, storage::Id player, const std::string& device,
                                                  storage::UnixTime now) {
  const auto check = db.wrongCodes().recordUnlessLimited(player, device, limit_, now - window_, now);
  Attempt out;
  if (check.attempt == 0) {
    out.refusal = wrongCodeRefusal(waitAfter(check.limitReachedAt, now));
    return out;
  }
  out.recorded = check.attempt;
  pruneHourly(db, now);
  return out;
}

void WrongCodeLimiter::forgive(storage::Storage& db, const Attempt& attempt) {
  if (attempt.recorded != 0) db.wrongCodes().forget(attempt.recorded);
}

// Codes older than the window count for nothing: once an hour one process
// (a job claim) deletes them.
void WrongCodeLimiter::pruneHourly(storage::Storage& db, storage::UnixTime now) {
  const std::int64_t hour = now / kPruneSeconds;
  if (prunedHour_.load() == hour) return;
  const std::string run = std::to_string(hour);
  try {
    if (!db.jobs().jobFinished(kPruneJob, run) && db.jobs().claimJob(kPruneJob, run, kPruneLeaseSeconds)) {
      db.wrongCodes().prune(now - window_);
      db.jobs().finishJob(kPruneJob, run);
    }
    prunedHour_.store(hour);
  } catch (const storage::StorageError&) {
    // The guess was counted; the claim lapses and a later code prunes.
  }
}

}  // namespace server::game
