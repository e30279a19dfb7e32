#pragma once
// Improbable draw luck. The client draws its own refills from the bag it is
// sent, so the server cannot make a draw fair; it can only tell, afterwards,
// how unlikely a player's draws were had they been fair. Each recorded draw
// is scored against a fair draw of as many tiles from the bag as it stood
// (exact mean and variance of a draw without replacement); a player's sums
// give a z-score of the tiles' worth and a tail probability of the jokers.
// A flag only asks an operator to look: it never changes a game.
#include <string>
#include <vector>

#include "storage/luck_review_store.h"

namespace server::game::luck {

// Worth of a tile: its score; a joker (score 0) counts as 10, the most useful tile.
inline constexpr double kJokerWorth = 10;

struct Moments {
  double expected = 0;
  double variance = 0;
};

// Mean and variance of the summed worth of n tiles drawn without
// replacement from a bag whose tiles are worth bagWorths.
Moments drawMoments(const std::vector<double>& bagWorths, int n);

// The chance of at least `observed` jokers in fair draws, each independent
// given its bag: the exact sum of hypergeometric counts, or, when that would
// take more than maxExactWork steps (careers of thousands of games),
// Bennett's upper bound on it, which flags later but never sooner.
double jokerTail(const std::vector<storage::JokerChance>& chances, int observed, double maxExactWork = 2e7);

// A fair player's tiles' worth is right-skewed (a few tiles are worth 10), so
// its z-score has a heavier upper tail than the normal one, the more so over
// few draws, and he is judged again after every batch. Of 80,000 simulated
// fair careers (docs/server-operations.md) 5 reached z 5 and none these.
struct Thresholds {
  int minDraws = 60;        // below this nobody is flagged
  double worthZ = 6.0;      // flag at or above this z-score of the tiles' worth
  double jokerTail = 1e-7;  // flag at or below this chance of the jokers drawn
};

// The review figures of a player and whether they are strong enough to flag.
storage::LuckReview judge(const storage::LuckTotals& totals, const std::vector<storage::JokerChance>& jokers,
                          const Thresholds& thresholds, storage::UnixTime now);

// Scores one recorded draw against the bag of the turn before; not scorable
// when that bag cannot be rebuilt or does not hold the drawn letters.
storage::DrawScore scoreDraw(const storage::PendingDraw& draw);

}  // namespace server::game::luck
