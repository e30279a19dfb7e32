/*
 * Declares the RatingStore that reaches the database through a borrowed SociConnection; it caches
 * nothing, so each call reads or writes the tables anew.
 */
#pragma once
// Ratings, best positions and trophies on the storage's SOCI connection.
#include "storage/rating_store.h"

namespace server::storage::detail {

class SociConnection;

class SociRatings final : public RatingStore {
 public:
  explicit SociRatings(SociConnection& db) : db_(db) {}

  std::vector<RatingRow> rankPeriod(Period period, const std::string& key, int limit) override;
  void storeRatings(Period period, const std::string& key, const std::vector<RatingRow>& rows) override;
  std::vector<RatingRow> ratings(Period period, const std::string& key, int limit) override;
  int ratingPosition(Id player, Period period, const std::string& key) override;
  UnixTime ratingsComputedAt() override;
  // Works from the positions storeRatings saved last, and throws std::invalid_argument for
  // Period::All.
  void closePeriod(Period period, const std::string& key, int trophyPlaces) override;
  int bestPosition(Id player, Period period) override;
  TrophyCounts trophies(Id player) override;

 private:
  // Not owned: the connection must live longer than this object.
  SociConnection& db_;
};

}  // namespace server::storage::detail
