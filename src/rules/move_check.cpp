/*
 * Checks the tiles laid this turn against the placement rules, collects the words they form with
 * their score, and decides what the apply button does next. PreApply runs its checks in a fixed
 * order and returns at the first one that fails, so wordsRead stays false and no word or score is
 * filled in. ShowApplyConfirmDialog then takes the error code and the words and picks an alert,
 * the confirmation dialog or a question to the server.
 */
#include "rules/move_check.h"

#include <algorithm>
#include <array>

namespace rules {
namespace {

// Row and column, both 1-based, as the one-line rule counts them.
int32_t rowOf(int32_t index) { return index / kBoardSide + 1; }
// The remainder is 0 in the last column: index 14 gives 15 % 15 = 0 and so column 15, while index
// 15 gives column 1.
int32_t columnOf(int32_t index) {
  const int32_t c = (index + 1) % kBoardSide;
  return c == 0 ? kBoardSide : c;
}

// Needs a non-empty, ascending ids. The second tile fixes the direction, and a later tile that
// leaves it is NotOneLine. A single tile fixes none and passes.
int32_t checkOneLine(const Board& board, const std::vector<int32_t>& ids) {
  const int32_t row0 = rowOf(ids.front());
  const int32_t col0 = columnOf(ids.front());
  bool inRow = false;
  bool inColumn = false;
  for (std::size_t i = 1; i < ids.size(); ++i) {
    if (!inColumn && rowOf(ids[i]) == row0) {
      inRow = true;
    } else if (!inRow && columnOf(ids[i]) == col0) {
      inColumn = true;
    } else {
      return NotOneLine;
    }
  }
  const int32_t step = inRow ? 1 : (inColumn ? kBoardSide : 0);
  if (step == 0) return MoveOk;
  // Tiles from earlier turns may fill the line, so only free cells count as gaps: new tiles on 110
  // and 113 need 111 and 112 occupied.
  for (int32_t k = ids.front(); k < ids.back(); k += step) {
    if (board.slot(k)->free) return GapInLine;
  }
  return MoveOk;
}

}  // namespace

MoveCheck PreApply(Board& board, std::string_view gameRulesType, int32_t tilesInHand,
                   std::optional<int32_t> lastBoardSlot) {
  MoveCheck r;
  board.boardTilesMatters.clear();
  bool anyCompleted = false;
  // The ascending scan leaves newLetterIds sorted, which checkOneLine relies on when it walks from
  // front to back.
  for (int32_t i = 0; i < kCellCount; ++i) {
    const auto& s = board.BoardSlots[static_cast<std::size_t>(i)];
    if (s.completed) anyCompleted = true;
    if (s.free || s.completed) continue;
    if (!board.CheckIfNewTileConnected(i)) {
      r.errorCode = NotConnected;
      return r;
    }
    r.newLetterIds.push_back(i);
  }
  if (r.newLetterIds.empty()) return r;
  const bool firstMove = !anyCompleted;
  if (firstMove && std::find(r.newLetterIds.begin(), r.newLetterIds.end(), kCentreCell) == r.newLetterIds.end()) {
    r.errorCode = FirstWordNotOnCentre;
    return r;
  }
  const auto joined = board.cellsJoinedToCentre();
  // Having a neighbour is not enough: two new tiles side by side touch each other and can still
  // form an island away from the centre.
  for (int32_t t : r.newLetterIds) {
    if (!joined[static_cast<std::size_t>(t)]) {
      r.errorCode = NotConnected;
      return r;
    }
  }
  if (gameRulesType == "oneLine") {
    r.errorCode = checkOneLine(board, r.newLetterIds);
    if (r.errorCode != MoveOk) return r;
  }
  const bool touchesOld = std::any_of(r.newLetterIds.begin(), r.newLetterIds.end(),
                                      [&](int32_t t) { return board.CheckIfNewTileConnectsOld(t); });
  if (!firstMove && !touchesOld) {
    r.errorCode = NoConnectionWithOldWords;
    return r;
  }

  r.wordsRead = true;
  std::optional<int32_t> anchor;
  // Records the word that starts at first, once per start cell and direction. Three new tiles in
  // one row all lead to the same first cell, so their shared word scores once. The horizontal call
  // comes second, so its anchor replaces the vertical one.
  auto take = [&](int32_t first, bool horizontal, int32_t t) {
    const std::string w = horizontal ? board.HorizontalWord(first) : board.VerticalWord(first);
    // Letters are UTF-8; a word is two or more tiles, not bytes.
    const bool isWord = std::count_if(w.begin(), w.end(),
                                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) >= 2;
    const std::string key = wordKey(first, horizontal);
    if (isWord && std::find(r.newTurnLettersIds.begin(), r.newTurnLettersIds.end(), key) == r.newTurnLettersIds.end()) {
      r.newWords.push_back(w);
      r.newTurnLettersIds.push_back(key);
      r.currentScore += horizontal ? board.GetHorizontalScore(first) : board.GetVerticalScore(first);
    }
    if (lastBoardSlot && t == *lastBoardSlot && isWord) anchor = board.boardTilesMatters.back();
  };
  for (int32_t t : r.newLetterIds) {
    int32_t v = t;
    while (v > 0) {
      const auto* up = board.neighbour(v, Side::Top);
      if (!up || up->free) break;
      v -= kBoardSide;
    }
    take(v, false, t);
    int32_t h = t;
    while (h > 0) {
      const auto* left = board.neighbour(h, Side::Left);
      if (!left || left->free) break;
      h -= 1;
    }
    take(h, true, t);
  }
  // Finished tiles are not in hand, so a rack down to two letters earns the bonus by laying both.
  if (tilesInHand == 0) r.currentScore += kRackBonus;
  for (std::size_t i = 0; i < r.newWords.size(); ++i) {
    if (i) r.lastTurnWords += ", ";
    r.lastTurnWords += r.newWords[i];
  }
  r.boardTilesMatters = board.boardTilesMatters;
  if (anchor) {
    r.previewAnchor = anchor;
  } else if (!board.boardTilesMatters.empty()) {
    r.previewAnchor = board.boardTilesMatters.back();
  }
  return r;
}

ApplyDecision ShowApplyConfirmDialog(int32_t errorCode, const std::vector<std::string>& newWords,
                                     const ApplyContext& context) {
  ApplyDecision d;
  d.errorCode = errorCode;
  if (d.errorCode == MoveOk && newWords.empty()) d.errorCode = NothingPlaced;
  if (d.errorCode >= 1 && d.errorCode != WordNotFound) {
    d.showError = true;
    return d;
  }
  for (const auto& w : newWords) {
    if (std::find(d.newWords.begin(), d.newWords.end(), w) == d.newWords.end()) d.newWords.push_back(w);
  }
  if (!context.dictChecking) {
    d.openConfirmation = true;
    return d;
  }
  // An internet game asks the server even when a local list is loaded. An empty hasWord also goes
  // there, since calling it below would throw.
  if (context.internet || !context.dictionaryPresent || !context.wordListLoaded || !context.hasWord) {
    d.source = WordCheckSource::Server;
    d.waitForServer = true;
    for (std::size_t i = 0; i < d.newWords.size(); ++i) {
      if (i) d.serverWords += ",";
      d.serverWords += d.newWords[i];
    }
    return d;
  }
  d.source = WordCheckSource::Local;
  d.unknownWords = "\r\n";
  // Goes through all the words instead of stopping at the first unknown one, so that the alert can
  // list each of them.
  for (const auto& w : d.newWords) {
    if (!context.hasWord(w)) {
      d.unknownWords += w + " ";
      d.errorCode = WordNotFound;
    }
  }
  if (d.errorCode != MoveOk) {
    d.showError = true;
  } else {
    d.openConfirmation = true;
  }
  return d;
}

// The code is the index, so the table must follow the order of MoveError. The empty entry at 9,
// which has no enumerator, keeps LastChance at 10.
std::string_view errorAlertKey(int32_t code) {
  static constexpr std::array<std::string_view, 11> kKeys{
      "",
      "game_error_letters_joined",
      "game_error_first_word_center",
      "game_error_one_line",
      "game_error_gaps",
      "game_error_connection_words",
      "game_error_no_more_letters",
      "game_error_place_letters",
      "game_error_word_not_found",
      "",
      "game_error_last_turn",
  };
  if (code < 0 || code >= static_cast<int32_t>(kKeys.size())) return "";
  return kKeys[static_cast<std::size_t>(code)];
}

}  // namespace rules
