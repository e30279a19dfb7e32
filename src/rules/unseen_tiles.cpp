/*
 * Sets the tiles in sight, on the board and on one player's rack, against the language's letter
 * set and returns what is left of each letter. The counts lie in a vector parallel to the set, so
 * one index serves both, and a letter the set lacks is passed over. The board and the rack must
 * both be counted before a surplus is turned into jokers, and the subtraction comes last.
 */
#include "rules/unseen_tiles.h"

#include <algorithm>

#include "rules/letter_sets.h"
#include "rules/premium_layout.h"
#include "rules/rack.h"

namespace rules {

UnseenTiles unseenTiles(const ProgressData& record, std::string_view language, int32_t player) {
  const auto set = letterSetFor(language);
  std::vector<int32_t> seen(set.size(), 0);
  const auto indexOf = [&](std::string_view letter) -> std::ptrdiff_t {
    const auto it = std::find_if(set.begin(), set.end(), [&](const LetterRow& row) { return row.letter == letter; });
    return it == set.end() ? -1 : it - set.begin();
  };
  const std::ptrdiff_t joker = indexOf(kJoker);
  const auto see = [&](std::string_view letter) {
    if (const auto i = indexOf(letter); i >= 0) ++seen[static_cast<std::size_t>(i)];
  };
  if (record.boardData) {
    std::vector<bool> jokerCell(kCellCount, false);
    for (const int32_t cell : record.jokerCells.value_or(std::vector<int32_t>{})) {
      if (cell >= 0 && cell < kCellCount) jokerCell[static_cast<std::size_t>(cell)] = true;
    }
    for (const auto& [cell, letter] : *record.boardData) {
      if (letter.empty() || letter == " ") continue;
      const bool isJoker = cell >= 0 && cell < kCellCount && jokerCell[static_cast<std::size_t>(cell)];
      see(isJoker ? kJoker : std::string_view(letter));
    }
  }
  if (record.tilesOnHands) {
    // The racks are keyed from 0, the player from 1.
    if (const auto* rack = record.tilesOnHands->find(player - 1)) {
      for (const auto& letter : *rack) see(letter);
    }
  }
  // More of a letter in sight than the set holds: the rest are jokers whose
  // cells the record does not list.
  for (std::size_t i = 0; i < set.size(); ++i) {
    // With a quantity of 1 and 2 seen, one moves to the jokers and the letter stays at 1, so none
    // of it is unseen. The joker's own row is passed over, since its surplus has nowhere to go.
    if (static_cast<std::ptrdiff_t>(i) == joker || seen[i] <= set[i].qty) continue;
    if (joker >= 0) seen[static_cast<std::size_t>(joker)] += seen[i] - set[i].qty;
    seen[i] = set[i].qty;
  }
  UnseenTiles out;
  out.letters.reserve(set.size());
  for (std::size_t i = 0; i < set.size(); ++i) {
    const int32_t count = std::max(0, set[i].qty - seen[i]);
    out.letters.push_back(UnseenLetter{std::string(set[i].letter), set[i].score, count});
    out.total += count;
  }
  return out;
}

}  // namespace rules
