#pragma once
// What the saves add up: a player's results per period, his turns, and the
// luck of his draws. Written by the saves (GameStore), in their transaction.
#include <string>
#include <vector>

#include "storage/records.h"

namespace server::storage {

class StatisticsStore {
 public:
  virtual ~StatisticsStore() = default;
  virtual PeriodStats stats(Id player, Period period, const std::string& key) = 0;
  virtual TurnSummary turnSummary(Id player) = 0;
  virtual LuckSummary luckOf(Id player) = 0;
  // For review: players with at least minDraws draws, luckiest first.
  virtual std::vector<LuckSummary> luckiestPlayers(int minDraws, int limit) = 0;
};

}  // namespace server::storage
