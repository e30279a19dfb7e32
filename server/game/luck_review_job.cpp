/*
 * Scores the waiting draws batch by batch, then judges again the players they belong to and stores
 * each verdict. A player whose draws span two batches is judged once per batch. The scheduled form
 * runs the same pass under a job claim named after the current minute.
 */
#include "game/luck_review_job.h"

#include <cstdio>
#include <set>

namespace server::game::luck {

namespace {

constexpr int kBatch = 500;
// Caps one call at 20 * 500 = 10000 draws; a longer backlog is left for a later call.
constexpr int kBatchesPerRun = 20;
constexpr int kRunSeconds = 60;
constexpr int kLeaseSeconds = 300;

// Names the player by id only: what an operator needs to look him up.
std::string flagLine(const storage::LuckReview& r) {
  char figures[160];
  std::snprintf(figures, sizeof figures,
                "worth z %.2f over %d draws (%d letters), jokers %d (expected %.2f, chance %.3g)", r.worthZ, r.draws,
                r.letters, r.jokers, r.expectedJokers, r.jokerTail);
  return "luck review: player " + std::to_string(r.player) + " flagged for " + r.flagReason + ": " + figures +
         "; see verdano-luck-review";
}

}  // namespace

int reviewPendingDraws(storage::Storage& db, storage::UnixTime now, const Thresholds& thresholds,
                       const verdano::transport::LogSink& log) {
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
    // Stored before the totals are read, so that the verdicts below count this batch too.
    scored += store.scoreDraws(scores);
    for (const auto player : players) {
      const auto review = judge(store.luckTotals(player), store.jokerChances(player), thresholds, now);
      // A flag stays until an operator clears it: only a new one is news.
      const bool wasFlagged = review.flagged && log && [&] {
        // Has to be read before storeReview below records the new verdict: afterwards an old flag
        // and a new one would look alike.
        const auto before = store.review(player);
        return before && before->flagged;
      }();
      store.storeReview(review);
      if (review.flagged && log && !wasFlagged) log(verdano::transport::LogLevel::Warning, flagLine(review));
    }
    if (static_cast<int>(pending.size()) < kBatch) break;
  }
  return scored;
}

void runDrawLuckReview(storage::Storage& db, storage::UnixTime now, const verdano::transport::LogSink& log) {
  // Times 120 to 179 all give run "2", so processes calling within one minute compete for the same
  // claim.
  const std::string run = std::to_string(now / kRunSeconds);
  if (db.jobs().jobFinished("luck-review", run) || !db.jobs().claimJob("luck-review", run, kLeaseSeconds)) return;
  reviewPendingDraws(db, now, {}, log);
  db.jobs().finishJob("luck-review", run);
}

}  // namespace server::game::luck
