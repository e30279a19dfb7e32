#pragma once
// A player's hands on a device's game screen: the move finder picks a move
// for the rack, the tiles are dragged from the rack to their cells through
// the twin's pointer input, a joker gets its letter from the joker dialog,
// and the apply button and the confirmation are pressed.
#include <string>

#include "support/move_finder.h"
#include "world.h"

namespace online_test {

// What was laid: the cells and the words, empty when no move was found.
struct PlayedMove {
  std::vector<int32_t> cells;
  std::vector<std::string> words;
  int32_t score = 0;
};

// Lays the finder's move for the device's own rack and presses apply; the
// confirmation dialog is open when it returns true. Failures are test
// failures (with ADD_FAILURE) and give an empty move.
PlayedMove layFoundMove(World& world, Device& device, const test_support::MoveFinder& finder);

// Presses "yes" in the confirmation dialog and waits until the save is answered.
bool confirmAndWaitForSave(World& world, Device& device);

}  // namespace online_test
