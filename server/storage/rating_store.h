#pragma once
// Ratings, computed on a schedule from the statistics, and what the end of a
// period leaves: best positions and trophies.
#include <string>
#include <vector>

#include "storage/records.h"

namespace server::storage {

class RatingStore {
 public:
  virtual ~RatingStore() = default;
  // Players ordered by rating points of the period (ties: more points, then
  // the earlier player), positions from 1.
  virtual std::vector<RatingRow> rankPeriod(Period period, const std::string& key, int limit) = 0;
  // Replaces the stored positions of one period.
  virtual void storeRatings(Period period, const std::string& key, const std::vector<RatingRow>& rows) = 0;
  virtual std::vector<RatingRow> ratings(Period period, const std::string& key, int limit) = 0;
  virtual int ratingPosition(Id player, Period period, const std::string& key) = 0;  // 0: none
  // When storeRatings last ran, 0 when never.
  virtual UnixTime ratingsComputedAt() = 0;
  // At the end of a period: keeps each ranked player's best position and
  // awards trophies to the first trophyPlaces. Running it twice changes nothing.
  virtual void closePeriod(Period period, const std::string& key, int trophyPlaces) = 0;
  virtual int bestPosition(Id player, Period period) = 0;  // 0: none
  virtual TrophyCounts trophies(Id player) = 0;
};

}  // namespace server::storage
