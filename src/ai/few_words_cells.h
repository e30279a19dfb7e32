#pragma once
// Sets of board cells as 225 bits, and whether new tiles touch the board:
// shared by the "fewWords" search and its exhaustive mode.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "ai/move.h"
#include "ai/position.h"
#include "rules/premium_layout.h"

namespace ai::few_words_cells {

using Cells = std::array<uint64_t, 4>;  // one bit per board cell

inline void setCell(Cells& c, int32_t cell) { c[static_cast<std::size_t>(cell) >> 6] |= uint64_t{1} << (cell & 63); }
inline bool hasCell(const Cells& c, int32_t cell) {
  return (c[static_cast<std::size_t>(cell) >> 6] >> (cell & 63)) & 1u;
}
inline bool meet(const Cells& a, const Cells& b) {
  return ((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2]) | (a[3] & b[3])) != 0;
}

// Any tile next to a board tile; on the empty board, one on the centre.
inline bool touchesBoard(const Position& p, bool empty, const PlacedLetter* begin, const PlacedLetter* end) {
  const std::span<const PlacedLetter> tiles(begin, end);
  if (empty) {
    return std::any_of(tiles.begin(), tiles.end(), [](const PlacedLetter& t) { return t.cell == rules::kCentreCell; });
  }
  for (const auto& t : tiles) {
    const int32_t r = t.cell / kSide, c = t.cell % kSide;
    if ((r > 0 && p.letter[static_cast<std::size_t>(t.cell - kSide)] != kNoLetter) ||
        (r + 1 < kSide && p.letter[static_cast<std::size_t>(t.cell + kSide)] != kNoLetter) ||
        (c > 0 && p.letter[static_cast<std::size_t>(t.cell - 1)] != kNoLetter) ||
        (c + 1 < kSide && p.letter[static_cast<std::size_t>(t.cell + 1)] != kNoLetter)) {
      return true;
    }
  }
  return false;
}

inline bool touchesBoard(const Position& p, const std::vector<PlacedLetter>& tiles) {
  return touchesBoard(p, p.empty(), tiles.data(), tiles.data() + tiles.size());
}

}  // namespace ai::few_words_cells
