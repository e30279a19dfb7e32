#pragma once
// What the game screen showed of an Internet game: the record's turn, the
// cells holding a tile and those marked as the last move. Kept by the
// application while it runs, so a screen made again for the next turn (or
// the same one) can tell which tiles are new.
#include <cstdint>
#include <vector>

struct ShownBoard {
  int32_t turn = 0;
  std::vector<int32_t> filled;
  std::vector<int32_t> lastMove;
};
