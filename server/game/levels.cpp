/*
 * Climbs from level 1 until the next level's start exceeds the points: 299 gives level 2, 300
 * gives 3.
 */
#include "game/levels.h"

namespace server::game {

std::int64_t levelStart(int level) {
  if (level <= 1) return 0;
  const std::int64_t n = level > kMaxLevel ? kMaxLevel : level;
  return 50 * n * (n - 1);
}

int levelFor(std::int64_t points) {
  int level = 1;
  while (level < kMaxLevel && levelStart(level + 1) <= points) ++level;
  return level;
}

}  // namespace server::game
