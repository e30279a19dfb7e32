/*
 * Scales a game's points by its rules type and adds the winner's capped bonus, all in whole
 * numbers.
 */
#include "game/rating_rules.h"

#include <algorithm>

namespace server::game {

std::int64_t statPoints(std::int64_t points, std::string_view rulesType) {
  if (points <= 0) return 0;
  // Multiplying first keeps the fraction to the end: 7 points give 56 / 5 = 11.
  return rulesType == "oneLine" ? points * 8 / 5 : points;
}

std::int64_t ratingPoints(Outcome outcome, std::int64_t ownPoints, std::int64_t opponentPoints,
                          std::string_view rulesType) {
  const std::int64_t pp = statPoints(ownPoints, rulesType);
  switch (outcome) {
    case Outcome::Forfeited: return 0;
    case Outcome::Lost:
    case Outcome::Draw: return pp;
    case Outcome::Won: break;
  }
  const std::int64_t wp = pp;
  const std::int64_t lp = statPoints(opponentPoints, rulesType);
  // PP/5 * min(WP/LP, 2), in whole numbers without losing the fraction early.
  const std::int64_t bonus = lp == 0 ? pp * 2 / 5 : pp * std::min(wp, 2 * lp) / (5 * lp);
  // 100 to 80 earns 100 * 100 / 400 = 25, so 125; 100 to 30 meets the cap, 100 * 60 / 150 = 40, so
  // 140.
  return pp + bonus;
}

}  // namespace server::game
