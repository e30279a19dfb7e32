#pragma once
// A one-line placement: the word it makes along its line, which of the
// word's cells take new tiles, which of those are jokers, and its score.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/letter_codes.h"
#include "ai/position.h"

namespace ai {

struct Move {
  int32_t start = 0;   // the word's first cell
  bool down = false;   // reads downwards; otherwise to the right
  int32_t length = 0;  // letters in the word along the line
  std::array<Code, kSide> word{};
  uint16_t placed = 0;  // bit i: the word's letter i is a new tile
  uint16_t jokers = 0;  // bit i: that new tile is a joker
  int32_t score = 0;    // as the rules engine counts it, bonus included

  int32_t cellAt(int32_t i) const { return start + i * (down ? kSide : 1); }
  int32_t tilesPlaced() const;
};

struct PlacedLetter {
  int32_t cell = 0;
  Code letter = kNoLetter;
  bool joker = false;
};

// The new tiles of a move, in word order.
std::vector<PlacedLetter> newTiles(const Move& move);

}  // namespace ai
