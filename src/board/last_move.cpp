/*
 * Works out which cells the last turn laid, from whatever a game record offers. Everything rests
 * on filledCells, the sorted list of occupied cells, which the word search turns into a yes/no map
 * so it can walk runs of tiles. A review answers directly from its last turn; an online record is
 * compared with the board shown before, then with the server's cells, and last with its word keys.
 * No state is kept here: the caller passes the earlier board in.
 */
#include "board/last_move.h"

#include <algorithm>
#include <array>

#include "board/turn_review.h"
#include "rules/board.h"

namespace board {
namespace {

constexpr int32_t kSide = rules::kBoardSide;
constexpr int32_t kCells = rules::kCellCount;

using Filled = std::array<bool, kCells>;

Filled filledMap(const rules::ProgressData& record) {
  // The braces set each cell to false; without them the array would start with indeterminate
  // values.
  Filled f{};
  for (int32_t cell : filledCells(record)) f[static_cast<std::size_t>(cell)] = true;
  return f;
}

// Row and column are tested separately: with the cell number alone, a step right from the end of
// one row would land on the start of the next and join two runs.
bool filledAt(const Filled& f, int32_t row, int32_t column) {
  return row >= 0 && row < kSide && column >= 0 && column < kSide && f[static_cast<std::size_t>(row * kSide + column)];
}

// The run of tiles through a cell along one direction: its first cell and length.
std::pair<int32_t, int32_t> runThrough(const Filled& f, int32_t cell, bool horizontal) {
  const int32_t dr = horizontal ? 0 : 1;
  const int32_t dc = horizontal ? 1 : 0;
  int32_t row = cell / kSide;
  int32_t column = cell % kSide;
  // Back up to the first tile, then count forward from it. With cells 3, 4 and 5 filled in row 0,
  // cell 5 read horizontally gives {3, 3}. Callers pass a filled cell, so the length is at least
  // 1.
  while (filledAt(f, row - dr, column - dc)) {
    row -= dr;
    column -= dc;
  }
  const int32_t first = row * kSide + column;
  int32_t length = 0;
  while (filledAt(f, row, column)) {
    ++length;
    row += dr;
    column += dc;
  }
  return {first, length};
}

}  // namespace

std::vector<int32_t> filledCells(const rules::ProgressData& record) {
  std::vector<int32_t> cells;
  if (!record.boardData) return cells;
  for (const auto& [cell, letter] : *record.boardData) {
    if (!letter.empty() && cell >= 0 && cell < kCells) cells.push_back(cell);
  }
  // The order matters: lastMoveOnline feeds this list to includes, set_difference and
  // binary_search, which need sorted input.
  std::sort(cells.begin(), cells.end());
  return cells;
}

std::optional<std::vector<int32_t>> lastMoveFromReview(const rules::ProgressData& record) {
  if (!record.review) return std::nullopt;
  std::vector<int32_t> cells;
  if (record.review->empty()) return cells;
  const auto last = decodeTurnReview(record.review->back());
  // A last turn that cannot be decoded or was not a move gives an empty list, not nullopt, which
  // is kept for a record without a review.
  if (!last || last->kind != TurnKind::Move) return cells;
  const Filled f = filledMap(record);
  for (const auto& tile : last->played.tiles) {
    // A review that does not fit the board is not believed.
    if (tile.cell < 0 || tile.cell >= kCells || !f[static_cast<std::size_t>(tile.cell)]) return std::vector<int32_t>{};
    cells.push_back(tile.cell);
  }
  std::sort(cells.begin(), cells.end());
  return cells;
}

std::vector<int32_t> lastMoveFromWords(const rules::ProgressData& record) {
  std::vector<int32_t> cells;
  if (!record.newTurnLetterIds || record.newTurnLetterIds->empty()) return cells;
  const Filled f = filledMap(record);
  const auto& keys = *record.newTurnLetterIds;
  auto isWord = [&](int32_t first, bool horizontal) {
    return std::find(keys.begin(), keys.end(), rules::wordKey(first, horizontal)) != keys.end();
  };
  // First pass: mark the cells of each word whose key fits the board. The second pass drops the
  // marked cells that an unlisted word crosses. If the word on 10, 11 and 12 is listed but a
  // column word through 11 is not, the result is 10 and 12.
  std::array<bool, kCells> inWords{};
  for (const auto& key : keys) {
    const auto parsed = rules::parseWordKey(key);
    if (!parsed || parsed->first < 0 || parsed->first >= kCells || !f[static_cast<std::size_t>(parsed->first)])
      continue;
    const auto [first, length] = runThrough(f, parsed->first, parsed->second);
    // A key that is not where a word starts does not fit this board.
    if (first != parsed->first || length < 2) continue;
    const int32_t step = parsed->second ? 1 : kSide;
    for (int32_t k = 0; k < length; ++k) inWords[static_cast<std::size_t>(first + k * step)] = true;
  }
  for (int32_t cell = 0; cell < kCells; ++cell) {
    if (!inWords[static_cast<std::size_t>(cell)]) continue;
    bool laidBefore = false;
    for (bool horizontal : {true, false}) {
      const auto [first, length] = runThrough(f, cell, horizontal);
      // A run of one tile is no word, so it says nothing about when the tile was laid.
      if (length >= 2 && !isWord(first, horizontal)) laidBefore = true;
    }
    if (!laidBefore) cells.push_back(cell);
  }
  return cells;
}

std::vector<int32_t> lastMoveOnline(const rules::ProgressData& record, const std::optional<ShownBoard>& shown) {
  const auto filled = filledCells(record);
  if (shown) {
    if (shown->turn == record.currentTurn && shown->filled == filled) return shown->lastMove;
    const bool grew = std::includes(filled.begin(), filled.end(), shown->filled.begin(), shown->filled.end());
    // Only a step of exactly one turn counts, since a longer gap would mix the tiles of several
    // turns. Shown {3, 4} at turn 7 and {3, 4, 5, 6} at turn 8 give {5, 6}; an unchanged board
    // gives an empty list.
    if (shown->turn + 1 == record.currentTurn && grew) {
      std::vector<int32_t> added;
      std::set_difference(filled.begin(), filled.end(), shown->filled.begin(), shown->filled.end(),
                          std::back_inserter(added));
      return added;
    }
  }
  // A list that is present but empty is still an answer and does not fall through to the word
  // keys.
  if (record.lastTurnCells) {
    // The server's own list; a cell that holds no tile here does not fit this board.
    std::vector<int32_t> cells;
    for (int32_t cell : *record.lastTurnCells) {
      if (std::binary_search(filled.begin(), filled.end(), cell)) cells.push_back(cell);
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
  }
  return lastMoveFromWords(record);
}

}  // namespace board
