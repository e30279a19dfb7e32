/*
 * Answers whether a ProgressData is usable as a game, returning the first problem found together
 * with a text that names the place. validateRecord works from the numbers that later checks depend
 * on to the board, feed, racks and scores, and ends in checkConservation, which compares the tile
 * counts with the letter set. checkConservation can also be called by itself, so it tolerates
 * absent parts and passes over unknown letters. The record is only read, and a passing check is a
 * default RecordCheck.
 */
#include "rules/record_validation.h"

#include <algorithm>
#include <vector>

#include "rules/board.h"
#include "rules/rack.h"

namespace rules {
namespace {

// Feed and rack entries that are empty or a single space are skipped, so they are neither checked
// as letters nor counted as tiles.
bool blankEntry(const std::string& s) { return s.empty() || s == " "; }

RecordCheck fail(RecordProblem p, std::string detail) { return RecordCheck{p, std::move(detail)}; }

// A tile text must be exactly one letter of the set. where() names the
// place, built only for a refusal: a record has some 300 tile texts.
template <class Where>
RecordCheck checkLetter(const std::string& s, const Alphabet& alphabet, bool jokerAllowed, const Where& where) {
  // The set decides alone; code points are counted only after a refusal, to choose between the two
  // reasons.
  if (!alphabet.inSet(s)) {
    int codePoints = 0;
    // UTF-8 continuation bytes look like 10xxxxxx, so counting the other bytes counts code points:
    // the two bytes D0 96 give 1, "AB" gives 2 and an empty text gives 0.
    for (char c : s) codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    if (codePoints != 1) return fail(RecordProblem::NotOneLetter, where() + ": \"" + s + "\" is not one letter");
    return fail(RecordProblem::UnknownLetter, where() + ": \"" + s + "\" is not in the letter set");
  }
  // Board cells are checked with jokerAllowed false, because a joker laid there is recorded as the
  // letter it stands for. Feed and racks may hold the joker sign itself.
  if (!jokerAllowed && s == kJoker)
    return fail(RecordProblem::UnknownLetter, where() + ": a joker must show its letter");
  return {};
}

bool inRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

RecordCheck validateRecord(const ProgressData& r, const Alphabet& alphabet, bool internet) {
  if (!r.boardData) return fail(RecordProblem::NoBoard, "the record has no board");
  // This comes before the other ranges because playersCount is the upper bound for the current
  // player, the rack and score keys and the winner.
  if (!inRange(r.playersCount, 2, 4) || (internet && r.playersCount != 2)) {
    return fail(RecordProblem::PlayersCountOutOfRange, "playersCount " + std::to_string(r.playersCount));
  }
  // Player numbers start at 1 but the keys of racks and scores start at 0: in a game of two,
  // currentPlayer is 1 or 2 while the keys are 0 and 1.
  if (!inRange(r.currentPlayer, 1, r.playersCount)) {
    return fail(RecordProblem::CurrentPlayerOutOfRange, "currentPlayer " + std::to_string(r.currentPlayer));
  }
  // Checked for internet games alone; 0 is accepted besides the real player numbers.
  if (internet && !inRange(r.youArePlayer, 0, r.playersCount)) {
    return fail(RecordProblem::YouArePlayerOutOfRange, "youArePlayer " + std::to_string(r.youArePlayer));
  }
  for (const auto& [cell, text] : *r.boardData) {
    if (!inRange(cell, 0, kCellCount - 1)) return fail(RecordProblem::CellOutOfRange, "cell " + std::to_string(cell));
    // An empty text is a cell without a tile, so it is valid and has no letter to check.
    if (text.empty()) continue;
    if (auto c = checkLetter(text, alphabet, false, [cell = cell] { return "cell " + std::to_string(cell); }); !c.ok())
      return c;
  }
  if (!r.LettersFeed) return fail(RecordProblem::MissingFeed, "the record has no letters feed");
  for (const auto& e : *r.LettersFeed) {
    if (blankEntry(e)) continue;
    if (auto c = checkLetter(e, alphabet, true, [] { return std::string("feed"); }); !c.ok()) return c;
  }
  // Racks are optional, unlike the feed and the scores, and a player without a rack entry is
  // accepted too.
  if (r.tilesOnHands) {
    for (const auto& [k, rack] : *r.tilesOnHands) {
      if (!inRange(k, 0, r.playersCount - 1))
        return fail(RecordProblem::PlayerKeyOutOfRange, "rack of player " + std::to_string(k));
      // The size counts blank entries as well, so a rack padded with blanks beyond kRackSize is
      // refused.
      if (rack.size() > static_cast<std::size_t>(kRackSize)) {
        return fail(RecordProblem::RackTooLong,
                    "rack of player " + std::to_string(k) + " holds " + std::to_string(rack.size()));
      }
      for (const auto& e : rack) {
        if (blankEntry(e)) continue;
        if (auto c = checkLetter(e, alphabet, true, [k = k] { return "rack of player " + std::to_string(k); }); !c.ok())
          return c;
      }
    }
  }
  if (!r.scores) return fail(RecordProblem::MissingScores, "the record has no scores");
  for (const auto& [k, v] : *r.scores) {
    if (!inRange(k, 0, r.playersCount - 1))
      return fail(RecordProblem::PlayerKeyOutOfRange, "score of player " + std::to_string(k));
    if (!inRange(v, 0, kMaxScore)) return fail(RecordProblem::NumberOutOfRange, "score " + std::to_string(v));
  }
  // The loop above refuses keys that do not belong to a player; this one refuses gaps. Together
  // they leave a score for exactly the keys 0 to playersCount - 1.
  for (int32_t k = 0; k < r.playersCount; ++k) {
    if (!r.scores->contains(k)) return fail(RecordProblem::MissingScores, "no score for player " + std::to_string(k));
  }
  if (!inRange(r.skipCount, 0, kMaxCounter) || !inRange(r.noWordsTurnsCount, 0, kMaxCounter)) {
    return fail(RecordProblem::NumberOutOfRange,
                "counters " + std::to_string(r.skipCount) + "/" + std::to_string(r.noWordsTurnsCount));
  }
  if (!inRange(r.pointsToAdd, 0, kMaxScore))
    return fail(RecordProblem::NumberOutOfRange, "pointsToAdd " + std::to_string(r.pointsToAdd));
  // The server's 3 in a game of two is a draw or a cancelled game.
  const int32_t lastWinner = internet ? std::max(r.playersCount, 3) : r.playersCount;
  // 0 is accepted in both kinds of game. The upper end is 3 for an internet game of two, but 2 for
  // a local game of two and 4 for a local game of four.
  if (!inRange(r.winnerId, 0, lastWinner))
    return fail(RecordProblem::NumberOutOfRange, "winnerId " + std::to_string(r.winnerId));
  if (r.avatarsId) {
    for (const auto& [k, v] : *r.avatarsId) {
      // Avatar keys may go up to 3 whatever playersCount is, so a game of two may carry entries
      // for four.
      if (!inRange(k, 0, 3) || v < 0)
        return fail(RecordProblem::NumberOutOfRange, "avatar of player " + std::to_string(k));
    }
  }
  // Runs last, when each letter is known to be in the set; otherwise an unknown letter would be
  // skipped in the counts and show up as a less exact reason.
  return checkConservation(r, alphabet);
}

// Counts each letter on and off the board, then treats what exceeds the set's quantity as jokers
// in use. With two jokers in the set and one still in a rack, the board must show exactly one
// surplus letter.
RecordCheck checkConservation(const ProgressData& r, const Alphabet& alphabet) {
  const std::size_t kinds = alphabet.LettersList.size();
  std::vector<int32_t> onBoard(kinds, 0);
  std::vector<int32_t> offBoard(kinds, 0);  // racks and feed
  auto count = [&](std::vector<int32_t>& into, const std::string& letter) {
    // The counters run parallel to LettersList, so indexOf gives the slot. A negative index means
    // the letter is not in the set, and it is left out.
    const int32_t i = alphabet.indexOf(letter);
    if (i >= 0) ++into[static_cast<std::size_t>(i)];
  };
  if (r.boardData) {
    for (const auto& [cell, text] : *r.boardData) {
      if (!text.empty()) count(onBoard, text);
    }
  }
  if (r.LettersFeed) {
    for (const auto& e : *r.LettersFeed) {
      if (!blankEntry(e)) count(offBoard, e);
    }
  }
  if (r.tilesOnHands) {
    for (const auto& [k, rack] : *r.tilesOnHands) {
      for (const auto& e : rack) {
        if (!blankEntry(e)) count(offBoard, e);
      }
    }
  }
  int32_t jokersOnBoard = 0;
  int32_t jokersOff = 0;
  for (std::size_t i = 0; i < kinds; ++i) {
    const auto& l = alphabet.LettersList[i];
    // A surplus can be explained by jokers only on the board. Racks and feed hold jokers under
    // their own sign, so more of a letter there than the set has is an error by itself.
    if (offBoard[i] > l.qty) {
      return fail(RecordProblem::LettersNotConserved, "more \"" + l.letter + "\" off the board than the set holds");
    }
    // The joker row has no surplus of its own: laid jokers appear under other letters, so its
    // off-board count is kept for the final comparison.
    if (l.letter == kJoker) {
      jokersOff = offBoard[i];
      continue;
    }
    if (onBoard[i] + offBoard[i] < l.qty)
      return fail(RecordProblem::LettersNotConserved, "tiles \"" + l.letter + "\" are missing");
    // With a quantity of 5, 4 on the board and 2 off it, one of the board's tiles must be a joker.
    // The check above keeps this term from going negative and hiding a surplus elsewhere.
    jokersOnBoard += onBoard[i] + offBoard[i] - l.qty;
  }
  if (jokersOnBoard != alphabet.quantityOf(kJoker) - jokersOff) {
    return fail(RecordProblem::LettersNotConserved, "board, racks and feed do not hold the letter set");
  }
  // The list is optional, and the counts alone settle a record without one.
  if (!r.jokerCells) return {};
  std::vector<bool> listed(kCellCount, false);
  std::vector<int32_t> asJoker(kinds, 0);
  for (int32_t cell : *r.jokerCells) {
    const std::string where = "joker cell " + std::to_string(cell);
    if (!inRange(cell, 0, kCellCount - 1)) return fail(RecordProblem::BadJokerCell, where + " is outside the board");
    // The range check must come first, since the cell number is used as an index here.
    if (listed[static_cast<std::size_t>(cell)]) return fail(RecordProblem::BadJokerCell, where + " is listed twice");
    listed[static_cast<std::size_t>(cell)] = true;
    const std::string* text = r.boardData ? r.boardData->find(cell) : nullptr;
    if (!text || text->empty()) return fail(RecordProblem::BadJokerCell, where + " holds no tile");
    const int32_t i = alphabet.indexOf(*text);
    if (i < 0) return fail(RecordProblem::BadJokerCell, where + " holds no letter of the set");
    const auto k = static_cast<std::size_t>(i);
    // The increment happens before the comparison: with a surplus of 1, the first listed cell of a
    // letter passes as 1 > 1 is false, and the second is refused as 2 > 1.
    if (++asJoker[k] > onBoard[k] + offBoard[k] - alphabet.LettersList[k].qty) {
      return fail(RecordProblem::BadJokerCell, where + ": every \"" + *text + "\" of the set is a letter tile");
    }
  }
  return {};
}

const char* describe(RecordProblem p) {
  // Without a default case, compilers can warn when a new RecordProblem has no text; the return
  // after the switch serves values outside the enum.
  switch (p) {
    case RecordProblem::None: return "valid";
    case RecordProblem::NoBoard: return "no board";
    case RecordProblem::PlayersCountOutOfRange: return "players count out of range";
    case RecordProblem::CurrentPlayerOutOfRange: return "current player out of range";
    case RecordProblem::YouArePlayerOutOfRange: return "own player number out of range";
    case RecordProblem::CellOutOfRange: return "cell outside the board";
    case RecordProblem::NotOneLetter: return "tile text is not one letter";
    case RecordProblem::UnknownLetter: return "letter not in the set";
    case RecordProblem::MissingFeed: return "letters feed missing";
    case RecordProblem::MissingScores: return "scores missing";
    case RecordProblem::PlayerKeyOutOfRange: return "player key out of range";
    case RecordProblem::RackTooLong: return "rack holds more than seven tiles";
    case RecordProblem::NumberOutOfRange: return "number out of range";
    case RecordProblem::LettersNotConserved: return "letters not conserved";
    case RecordProblem::BadJokerCell: return "joker cell that holds no joker";
  }
  return "unknown";
}

}  // namespace rules
