#pragma once
// The 15 x 15 board: cells, neighbours, connection tests, word reading and
// word scores. Tiles are identified by the cell they stand on.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/premium_layout.h"

namespace rules {

struct BoardTile {
  std::string letter;  // for a joker, the letter chosen for it
  int32_t score = 0;   // 0 for a joker
  bool completed = false;
  int32_t rackIndex = -1;  // the rack slot it came from; -1 for a restored tile
  bool joker = false;
};

struct BoardSlot {
  int32_t index = 0;
  bool free = true;
  bool completed = false;
  float letterFactor = 1;
  float wordFactor = 1;
  std::optional<BoardTile> tile;
};

// Colours the screen gives board tiles; the engine only says which tile gets which.
inline constexpr std::string_view kAppliedTileColour = "#FBFF00FF";
inline constexpr std::string_view kLastWordTileColour = "#63FAFFFF";
inline constexpr std::string_view kNewTileColour = "#FFC300FF";

struct TileHighlight {
  std::vector<int32_t> applied;    // cells whose tile shows the applied colour
  std::vector<int32_t> lastWords;  // cells whose tile shows the last-turn colour
};

enum class Side { Top, Right, Bottom, Left };

class Board {
 public:
  // Cells carry the classic premium layout.
  Board();

  // pos is "top", "right", "bottom" or "left".
  BoardSlot* GetАdjacentSlot(int32_t tileId, std::string_view pos);
  const BoardSlot* GetАdjacentSlot(int32_t tileId, std::string_view pos) const;
  // The same without naming the side in text (the move check's inner loops).
  const BoardSlot* neighbour(int32_t tileId, Side side) const;
  BoardSlot* slot(int32_t index);
  const BoardSlot* slot(int32_t index) const;

  bool CheckIfNewTileConnected(int32_t tileId) const;
  bool CheckIfNewTileConnectsOld(int32_t tileId) const;
  // Flood fill over occupied cells from tileId, stopping once 112 is reached.
  void CheckAllNeighbours(int32_t tileId, std::vector<int32_t>& checkedIds) const;
  bool CheckIfThereIsPathToCenter(int32_t tileId, std::vector<int32_t>& checkedIds) const;
  // The cells joined to the centre through occupied cells (none when the
  // centre is free): a tile has a path to the centre exactly when its cell is
  // marked, so one fill answers for every tile of a move.
  std::array<bool, kCellCount> cellsJoinedToCentre() const;

  // Read right or down from firstId while cells are occupied; every tile read
  // goes to the end of boardTilesMatters.
  std::string VerticalWord(int32_t firstId);
  std::string HorizontalWord(int32_t firstId);
  int32_t GetVerticalScore(int32_t firstId) const;
  int32_t GetHorizontalScore(int32_t firstId) const;

  TileHighlight unMarkAll() const;
  TileHighlight markNewWords(const std::vector<std::string>& wordKeys);

  // Puts a tile on a free cell; false when the cell is outside or taken.
  bool place(int32_t cell, BoardTile tile);
  // Takes the tile of the turn in progress off a cell.
  std::optional<BoardTile> lift(int32_t cell);
  void clear();

  std::array<BoardSlot, kCellCount> BoardSlots;
  std::vector<int32_t> boardTilesMatters;

 private:
  std::string readWord(int32_t firstId, int32_t step);
  int32_t scoreWord(int32_t firstId, int32_t step) const;
};

// A word key such as "112h": the first cell and the reading direction.
std::string wordKey(int32_t firstCell, bool horizontal);
// Splits a key into its cell and whether it reads to the right; none when the
// number part is not a decimal integer.
std::optional<std::pair<int32_t, bool>> parseWordKey(std::string_view key);

}  // namespace rules
