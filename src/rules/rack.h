#pragma once
// A player's rack: seven tiles in rack order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rules {

inline constexpr int kRackSize = 7;
inline constexpr std::string_view kJoker = "*";

struct RackTile {
  std::string letter;             // "*" for a joker, even while it lies on the board
  bool finished = false;          // the feed was empty when it should have been filled
  std::optional<int32_t> laidOn;  // the cell it lies on in the turn in progress
  bool needSwap = false;
  bool shown() const { return !finished && !laidOn; }
};

struct Rack {
  std::vector<RackTile> tiles = std::vector<RackTile>(kRackSize);

  // Tiles that are neither finished nor laid on the board.
  int32_t tilesInHand() const;
  int32_t laidCount() const;
  bool allFinished() const;
  // The letters a save lists: rack order, finished and blank tiles left out.
  std::vector<std::string> savedLetters() const;
};

}  // namespace rules
