#pragma once
// The scheduled review of draw luck: scores the draws the saves recorded
// against the bags they came from and judges again each player whose draws
// it scored (draw_luck.h has the figures). Each player it newly flags gets
// one warning line in the log, naming him by player id only.
#include "game/draw_luck.h"
#include "storage/storage.h"
#include "transport/log_sink.h"

namespace server::game::luck {

// Scores every waiting draw, in batches. Returns how many draws it scored.
int reviewPendingDraws(storage::Storage& db, storage::UnixTime now, const Thresholds& thresholds = {},
                       const verdano::transport::LogSink& log = {});

// The scheduled form: at most one run a minute across all processes sharing
// the database (a job claim).
void runDrawLuckReview(storage::Storage& db, storage::UnixTime now, const verdano::transport::LogSink& log = {});

}  // namespace server::game::luck
