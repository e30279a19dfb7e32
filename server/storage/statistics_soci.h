#pragma once
// The statistics on the storage's SOCI connection, and how a save adds to
// them inside its own transaction.
#include <vector>

#include "storage/statistics_store.h"

namespace server::storage::detail {

class SociConnection;

class SociStatistics final : public StatisticsStore {
 public:
  explicit SociStatistics(SociConnection& db) : db_(db) {}

  PeriodStats stats(Id player, Period period, const std::string& key) override;
  TurnSummary turnSummary(Id player) override;
  LuckSummary luckOf(Id player) override;
  std::vector<LuckSummary> luckiestPlayers(int minDraws, int limit) override;

 private:
  SociConnection& db_;
};

// Adds the deltas to the rows of all five periods holding now. For a caller
// inside a write transaction, under the connection's lock (a save).
void addStats(SociConnection& db, std::vector<StatsDelta> deltas, UnixTime now);

}  // namespace server::storage::detail
