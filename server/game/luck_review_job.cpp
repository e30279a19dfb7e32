#include "game/luck_review_job.h"

#include <set>

namespace server::game::luck {

namespace {

constexpr int kBatch = 500;
constexpr int kBatchesPerRun = 20;
constexpr int kRunSeconds = 60;
constexpr int kLeaseSeconds = 300;

}  // namespace

int reviewPendingDraws(storage::Storage& db, storage::UnixTime now, const Thresholds& thresholds) {
  auto& store = db.luckReview();
  int scored = 0;
  for (int batch = 0; batch < kBatchesPerRun; ++batch) {
    const auto pending = store.pendingDraws(kBatch);
    if (pending.empty()) break;
    std::vector<storage::DrawScore> scores;
    std::set<storage::Id> players;
    for (const auto& d : pending) {
      scores.push_back(scoreDraw(d));
      players.insert(d.player);
    }
    scored += store.scoreDraws(scores);
    for (const auto player : players) {
      store.storeReview(judge(store.luckTotals(player), store.jokerChances(player), thresholds, now));
    }
    if (static_cast<int>(pending.size()) < kBatch) break;
  }
  return scored;
}

void runDrawLuckReview(storage::Storage& db, storage::UnixTime now) {
  const std::string run = std::to_string(now / kRunSeconds);
  if (db.jobFinished("luck-review", run) || !db.claimJob("luck-review", run, kLeaseSeconds)) return;
  reviewPendingDraws(db, now);
  db.finishJob("luck-review", run);
}

}  // namespace server::game::luck
