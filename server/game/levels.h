#pragma once
// Levels depend only on a player's all-time points. Level n begins at
// 50 * n * (n - 1) points: 0, 100, 300, 600, 1000, ... so each level needs
// 100 points more than the one before.
#include <cstdint>

namespace server::game {

inline constexpr int kMaxLevel = 1000;

int levelFor(std::int64_t points);
// Points at which a level begins (level 1: 0).
std::int64_t levelStart(int level);

}  // namespace server::game
