#pragma once
// What the move generator reads: the board as letter codes with the score of
// each tile standing there, and the rack as counts. Built from the rules
// engine's board and rack (rules_bridge.h) or from the bot's JSON.
#include <array>
#include <cstdint>

#include "ai/letter_codes.h"
#include "rules/premium_layout.h"

namespace ai {

inline constexpr int kSide = rules::kBoardSide;
inline constexpr int kCells = rules::kCellCount;
// A tile whose letter is outside the set: it blocks and matches no word.
inline constexpr Code kForeignLetter = 63;

struct Position {
  std::array<Code, kCells> letter{};        // kNoLetter on a free cell
  std::array<int32_t, kCells> tileScore{};  // what the tile there scores (0 for a joker)
  bool empty() const;
};

struct RackCounts {
  std::array<uint8_t, kMaxCodes> count{};  // tiles per letter code
  int32_t jokers = 0;
  int32_t tiles() const;  // letters plus jokers: the tiles in hand
};

}  // namespace ai
