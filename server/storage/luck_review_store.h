#pragma once
// What the review of draw luck keeps: the moments of every recorded draw
// against a fair draw from the bag as it stood (filled in by the scheduled
// review, not by the save), and one review row per player for operators.
#include <optional>
#include <string>
#include <vector>

#include "storage/records.h"

namespace server::storage {

// A recorded draw that has not been scored yet, with what scoring needs: the
// game's language and the record of the turn before, whose bag it came from.
struct PendingDraw {
  Id gameId = 0;
  int turn = 0;
  Id player = 0;
  std::string letters;  // comma-separated, as recorded
  std::string language;
  std::string recordBefore;  // empty when that turn is missing
};

// One draw against a fair draw of as many tiles from the same bag.
struct DrawScore {
  Id gameId = 0;
  int turn = 0;
  Id player = 0;
  bool scorable = true;  // false: the bag could not be rebuilt; left out of every sum
  double worth = 0;      // what the drawn tiles are worth
  double expectedWorth = 0;
  double worthVariance = 0;
  int jokers = 0;     // jokers drawn
  int bagJokers = 0;  // jokers in the bag before the draw
};

// Sums over a player's scored draws.
struct LuckTotals {
  Id player = 0;
  int draws = 0;
  int letters = 0;
  double worth = 0;
  double expectedWorth = 0;
  double worthVariance = 0;
  int jokers = 0;
};

// A scored draw from a bag that held jokers: what the joker tail needs.
struct JokerChance {
  int drawn = 0;
  int bagSize = 0;
  int bagJokers = 0;
};

struct LuckReview {
  Id player = 0;
  int draws = 0;
  int letters = 0;
  double worthZ = 0;  // standard deviations above a fair draw's worth
  int jokers = 0;
  double expectedJokers = 0;
  double jokerTail = 1;  // chance of at least this many jokers from fair draws
  bool flagged = false;
  std::string flagReason;  // "worth", "jokers" or "worth,jokers"
  UnixTime flaggedAt = 0;  // when first flagged
  UnixTime updatedAt = 0;
};

class LuckReviewStore {
 public:
  virtual ~LuckReviewStore() = default;
  // Draws waiting to be scored, oldest game and turn first.
  virtual std::vector<PendingDraw> pendingDraws(int limit) = 0;
  // Stores the scores in one transaction; a draw scored before is left as
  // it was. Returns how many draws it scored.
  virtual int scoreDraws(const std::vector<DrawScore>& scores) = 0;
  virtual LuckTotals luckTotals(Id player) = 0;
  virtual std::vector<JokerChance> jokerChances(Id player) = 0;
  // Inserts or replaces the player's figures. A flag once raised stays, with
  // its reason and first time: only an operator's review clears it.
  virtual void storeReview(const LuckReview& review) = 0;
  virtual std::optional<LuckReview> review(Id player) = 0;
  // Flagged players first, then by worthZ, highest first.
  virtual std::vector<LuckReview> reviews(bool flaggedOnly, int limit) = 0;
  // An operator's decision after review; returns whether the player had a flag.
  virtual bool clearFlag(Id player) = 0;
};

}  // namespace server::storage
