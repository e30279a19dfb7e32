#pragma once
// The tiles one player has not seen: the letter set less the tiles applied
// on the board and less his own rack. They lie in the bag or on the other
// racks; which is where is not told, since the player cannot know it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/progress_data.h"

namespace rules {

struct UnseenLetter {
  std::string letter;  // "*" for the jokers
  int32_t score = 0;
  int32_t count = 0;  // still unseen, 0 when every tile of it is in sight
};

struct UnseenTiles {
  std::vector<UnseenLetter> letters;  // the letter set's order, jokers included
  int32_t total = 0;
};

// For player (1-based, as currentPlayer) of record, whose letter set is
// language's. The record lists a tile laid in the turn in progress on its
// player's rack, not on the board, so a move not yet confirmed changes nothing.
// A joker on the board counts as a joker: its cell is in jokerCells, or, in a
// record without the list, the board and the rack hold more of its letter
// than the set has.
UnseenTiles unseenTiles(const ProgressData& record, std::string_view language, int32_t player);

}  // namespace rules
