/*
 * Tells whether the board is bare and how many tiles a rack holds.
 */
#include "ai/position.h"

#include <algorithm>
#include <numeric>

namespace ai {

bool Position::empty() const {
  return std::all_of(letter.begin(), letter.end(), [](Code c) { return c == kNoLetter; });
}

// Starting from jokers makes the sum an int32_t, so the uint8_t counts don't wrap.
int32_t RackCounts::tiles() const { return std::accumulate(count.begin(), count.end(), jokers); }

}  // namespace ai
