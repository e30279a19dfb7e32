/*
 * Counts a move's new tiles and lists them with their cells, both from the placed bits, so board
 * tiles within the word are left out.
 */
#include "ai/move.h"

#include <bit>

namespace ai {

int32_t Move::tilesPlaced() const { return std::popcount(placed); }

std::vector<PlacedLetter> newTiles(const Move& move) {
  std::vector<PlacedLetter> out;
  for (int32_t i = 0; i < move.length; ++i) {
    if (!(move.placed & (1u << i))) continue;
    out.push_back({move.cellAt(i), move.word[static_cast<std::size_t>(i)], (move.jokers & (1u << i)) != 0});
  }
  return out;
}

}  // namespace ai
