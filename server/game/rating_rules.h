#pragma once
// Statistics and rating points of a game, as the help text explains them:
//   rating points = PP + (PP/5 * (WP/LP))
// PP: the player's points in the game, times 1.6 in a "oneLine" game;
// WP, LP: the winner's and the loser's points (also scaled). Only the winner
// earns the bonus PP/5 * (WP/LP); WP/LP counts at most 2, and as 2 when the
// loser has 0 points. The loser and both players of a draw earn PP. A player
// who gave up or let his time run out earns 0. Fractions are dropped.
#include <cstdint>
#include <string>
#include <string_view>

namespace server::game {

inline constexpr std::string_view kRatingsFormula = "PP+(PP/5*(WP/LP))";

// Points of a turn as the statistics count them (x1.6 for "oneLine").
std::int64_t statPoints(std::int64_t points, std::string_view rulesType);

enum class Outcome { Won, Lost, Draw, Forfeited };

std::int64_t ratingPoints(Outcome outcome, std::int64_t ownPoints, std::int64_t opponentPoints,
                          std::string_view rulesType);

}  // namespace server::game
