/*
 * Keeps the board as one array of cells numbered row by row and answers questions about it:
 * neighbours, connections, words and their scores. Neighbour lookups do the edge arithmetic, and
 * both flood fills go through them, so a fill cannot wrap from one row into the next. Reading a
 * word also records its cells in boardTilesMatters, which markNewWords then uses to choose
 * highlights, whereas scoring a word changes nothing. Tiles enter and leave through place, lift
 * and clear, which keep the free flag and the tile of a cell in step.
 */
#include "rules/board.h"

#include <algorithm>
#include <charconv>

namespace rules {
namespace {

constexpr std::array<Side, 4> kDirections{Side::Top, Side::Right, Side::Bottom, Side::Left};

// Tells whether a walk that has just moved to next has left its line. Going right, 14 steps to 15,
// a multiple of 15, so the word stops there instead of running on into the next row; going down,
// 224 is the last cell allowed.
bool stepEnds(int32_t next, int32_t step) {
  if (step == 1) return next % kBoardSide == 0;  // the row has ended
  return next > kCellCount - 1;
}

}  // namespace

Board::Board() {
  for (int32_t i = 0; i < kCellCount; ++i) {
    auto& s = BoardSlots[static_cast<std::size_t>(i)];
    s.index = i;
    const auto p = premiumOf(i);
    s.letterFactor = static_cast<float>(p.letterFactor);
    s.wordFactor = static_cast<float>(p.wordFactor);
  }
}

BoardSlot* Board::slot(int32_t index) {
  if (index < 0 || index >= kCellCount) return nullptr;
  return &BoardSlots[static_cast<std::size_t>(index)];
}

const BoardSlot* Board::slot(int32_t index) const {
  if (index < 0 || index >= kCellCount) return nullptr;
  return &BoardSlots[static_cast<std::size_t>(index)];
}

// Returns null at an edge as well as for a cell outside the board. Top has none for 0 to 14, and
// Bottom has none from 210 on: 209 + 16 is 225, not above the cell count, so 209 still gets 224.
// Right and Left use the remainder by 15 to avoid wrapping between rows.
const BoardSlot* Board::neighbour(int32_t t, Side side) const {
  if (t < 0 || t >= kCellCount) return nullptr;
  switch (side) {
    case Side::Top: return t - 14 < 1 ? nullptr : slot(t - 15);
    case Side::Right: return (t + 1) % kBoardSide == 0 ? nullptr : slot(t + 1);
    case Side::Bottom: return t + 16 > kCellCount ? nullptr : slot(t + 15);
    case Side::Left: return t % kBoardSide == 0 ? nullptr : slot(t - 1);
  }
  return nullptr;
}

const BoardSlot* Board::GetАdjacentSlot(int32_t t, std::string_view pos) const {
  if (pos == "top") return neighbour(t, Side::Top);
  if (pos == "right") return neighbour(t, Side::Right);
  if (pos == "bottom") return neighbour(t, Side::Bottom);
  if (pos == "left") return neighbour(t, Side::Left);
  return nullptr;
}

BoardSlot* Board::GetАdjacentSlot(int32_t t, std::string_view pos) {
  // Casting const away is allowed because this overload runs only on a board that is not const.
  return const_cast<BoardSlot*>(static_cast<const Board&>(*this).GetАdjacentSlot(t, pos));
}

bool Board::CheckIfNewTileConnected(int32_t t) const {
  for (auto d : kDirections) {
    const auto* n = neighbour(t, d);
    if (n && !n->free) return true;
  }
  return false;
}

// Unlike CheckIfNewTileConnected, this counts only neighbours fixed by an earlier turn, not other
// tiles of the turn in progress.
bool Board::CheckIfNewTileConnectsOld(int32_t t) const {
  for (auto d : kDirections) {
    const auto* n = neighbour(t, d);
    if (n && n->completed) return true;
  }
  return false;
}

// Cells already in checkedIds count as visited, so a fresh question needs an empty list. The start
// cell is added without testing whether it is occupied.
void Board::CheckAllNeighbours(int32_t start, std::vector<int32_t>& checkedIds) const {
  // The recursion of the flood fill, on an explicit stack: each frame is the
  // loop over one left-going run, resumed after its pending recursive calls.
  std::array<bool, kCellCount> inList{};
  for (int32_t id : checkedIds) {
    if (id >= 0 && id < kCellCount) inList[static_cast<std::size_t>(id)] = true;
  }
  auto seen = [&](int32_t id) {
    return id >= 0 && id < kCellCount ? inList[static_cast<std::size_t>(id)]
                                      : std::find(checkedIds.begin(), checkedIds.end(), id) != checkedIds.end();
  };
  struct Frame {
    int32_t t;
    int next;  // 0..2: the next of top/right/bottom to try; 3: go left
  };
  std::vector<Frame> stack;
  stack.push_back({start, -1});
  while (!stack.empty()) {
    auto& f = stack.back();
    if (f.next < 0) {
      // Once the centre is listed, each pending frame ends here, so the list is then not the whole
      // connected group.
      if (seen(f.t) || seen(kCentreCell)) {
        stack.pop_back();
        continue;
      }
      checkedIds.push_back(f.t);
      if (f.t >= 0 && f.t < kCellCount) inList[static_cast<std::size_t>(f.t)] = true;
      f.next = 0;
    }
    if (f.next < 3) {
      const auto* n = neighbour(f.t, kDirections[static_cast<std::size_t>(f.next)]);
      // The counter must move before the push: push_back may reallocate the stack and leave f
      // dangling.
      ++f.next;
      if (n && !n->free) stack.push_back({n->index, -1});
      continue;
    }
    const auto* left = neighbour(f.t, Side::Left);
    if (!left || left->free) {
      stack.pop_back();
      continue;
    }
    // Going left reuses the frame instead of pushing one; -1 makes the new cell pass the visited
    // test first.
    f.t = left->index;
    f.next = -1;
  }
}

// A list that already holds the centre gives true whatever tileId is.
bool Board::CheckIfThereIsPathToCenter(int32_t tileId, std::vector<int32_t>& checkedIds) const {
  CheckAllNeighbours(tileId, checkedIds);
  return std::find(checkedIds.begin(), checkedIds.end(), kCentreCell) != checkedIds.end();
}

std::array<bool, kCellCount> Board::cellsJoinedToCentre() const {
  std::array<bool, kCellCount> joined{};
  if (BoardSlots[static_cast<std::size_t>(kCentreCell)].free) return joined;
  std::array<int32_t, kCellCount> todo{};
  std::size_t count = 0;
  todo[count++] = kCentreCell;
  joined[static_cast<std::size_t>(kCentreCell)] = true;
  while (count > 0) {
    const int32_t t = todo[--count];
    for (auto d : kDirections) {
      const auto* n = neighbour(t, d);
      if (!n || n->free || joined[static_cast<std::size_t>(n->index)]) continue;
      joined[static_cast<std::size_t>(n->index)] = true;
      todo[count++] = n->index;
    }
  }
  return joined;
}

// Starts exactly at f and does not look back for an earlier letter, so f has to be the first cell
// of the word.
std::string Board::readWord(int32_t f, int32_t step) {
  std::string word;
  if (f < 0 || f >= kCellCount) return word;
  for (int32_t i = f;;) {
    const auto* s = slot(i);
    if (!s || s->free || !s->tile) break;
    word += s->tile->letter;
    // A cell read before moves to the end rather than appearing twice, as happens where two words
    // cross.
    boardTilesMatters.erase(std::remove(boardTilesMatters.begin(), boardTilesMatters.end(), i), boardTilesMatters.end());
    boardTilesMatters.push_back(i);
    i += step;
    if (stepEnds(i, step)) break;
  }
  return word;
}

// Premiums count only under tiles not yet completed. New tiles worth 3 on a double letter and 1 on
// a double word give (3 * 2 + 1) * 2 = 14; several word premiums multiply together.
int32_t Board::scoreWord(int32_t f, int32_t step) const {
  int32_t sum = 0;
  int32_t multiplier = 1;
  if (f < 0 || f >= kCellCount) return 0;
  for (int32_t i = f;;) {
    const auto* s = slot(i);
    if (!s || s->free || !s->tile) break;
    int32_t v = s->tile->score;
    if (!s->completed) {
      v *= static_cast<int32_t>(s->letterFactor);
      const auto wf = static_cast<int32_t>(s->wordFactor);
      if (wf >= 2) multiplier *= wf;
    }
    sum += v;
    i += step;
    if (stepEnds(i, step)) break;
  }
  return sum * multiplier;
}

std::string Board::VerticalWord(int32_t firstId) { return readWord(firstId, kBoardSide); }
std::string Board::HorizontalWord(int32_t firstId) { return readWord(firstId, 1); }
int32_t Board::GetVerticalScore(int32_t firstId) const { return scoreWord(firstId, kBoardSide); }
int32_t Board::GetHorizontalScore(int32_t firstId) const { return scoreWord(firstId, 1); }

TileHighlight Board::unMarkAll() const {
  TileHighlight h;
  for (const auto& s : BoardSlots) {
    if (!s.free && s.tile) h.applied.push_back(s.index);
  }
  return h;
}

// Splits the occupied cells in two: those in the given words go to lastWords, once each, and the
// rest stay in applied. Keys that do not parse are skipped. Afterwards boardTilesMatters holds the
// cells of the last key read.
TileHighlight Board::markNewWords(const std::vector<std::string>& wordKeys) {
  TileHighlight h = unMarkAll();
  std::array<bool, kCellCount> inWords{};  // readWord reads cells of the board only
  for (const auto& key : wordKeys) {
    const auto parsed = parseWordKey(key);
    if (!parsed) continue;
    boardTilesMatters.clear();
    if (parsed->second) {
      HorizontalWord(parsed->first);
    } else {
      VerticalWord(parsed->first);
    }
    for (int32_t cell : boardTilesMatters) {
      if (!inWords[static_cast<std::size_t>(cell)]) h.lastWords.push_back(cell);
      inWords[static_cast<std::size_t>(cell)] = true;
    }
  }
  std::erase_if(h.applied, [&](int32_t c) { return inWords[static_cast<std::size_t>(c)]; });
  return h;
}

bool Board::place(int32_t cell, BoardTile tile) {
  auto* s = slot(cell);
  if (!s || !s->free) return false;
  s->free = false;
  // The flag is copied before the tile is moved away on the next line.
  s->completed = tile.completed;
  s->tile = std::move(tile);
  return true;
}

// Refuses completed tiles, so only a tile of the turn in progress can come back.
std::optional<BoardTile> Board::lift(int32_t cell) {
  auto* s = slot(cell);
  if (!s || s->free || s->completed || !s->tile) return std::nullopt;
  auto t = std::move(s->tile);
  // A moved-from optional still counts as holding a value, so it has to be emptied explicitly.
  s->tile.reset();
  s->free = true;
  return t;
}

void Board::clear() {
  // The index and premium factors belong to the cell and survive clearing.
  for (auto& s : BoardSlots) {
    s.free = true;
    s.completed = false;
    s.tile.reset();
  }
  boardTilesMatters.clear();
}

std::string wordKey(int32_t firstCell, bool horizontal) { return std::to_string(firstCell) + (horizontal ? "h" : "v"); }

std::optional<std::pair<int32_t, bool>> parseWordKey(std::string_view key) {
  if (key.size() < 2) return std::nullopt;
  const auto number = key.substr(0, key.size() - 1);
  int32_t cell = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), cell);
  if (ec != std::errc{} || ptr != number.data() + number.size()) return std::nullopt;
  // Any last character other than 'h' means downwards. The cell is not range checked here;
  // readWord and scoreWord treat one outside the board as an empty word.
  return std::make_pair(cell, key.back() == 'h');
}

}  // namespace rules
