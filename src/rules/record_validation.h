#pragma once
// Checks a record from outside (save file, server, client) before the engine
// uses it, so a broken or hostile record gives a reason instead of a crash.
#include <cstdint>
#include <string>

#include "rules/alphabet.h"
#include "rules/progress_data.h"

namespace rules {

enum class RecordProblem {
  None,
  NoBoard,
  PlayersCountOutOfRange,
  CurrentPlayerOutOfRange,
  YouArePlayerOutOfRange,
  CellOutOfRange,
  NotOneLetter,
  UnknownLetter,
  MissingFeed,
  MissingScores,
  PlayerKeyOutOfRange,
  RackTooLong,
  NumberOutOfRange,
  LettersNotConserved,
  BadJokerCell,
};

struct RecordCheck {
  RecordProblem problem = RecordProblem::None;
  std::string detail;
  bool ok() const { return problem == RecordProblem::None; }
};

inline constexpr int32_t kMaxScore = 1'000'000;
inline constexpr int32_t kMaxCounter = 10'000;

// Whether a record with a board can be restored: counts in range, every cell,
// letter and player key valid, scores for every player, racks of at most seven.
RecordCheck validateRecord(const ProgressData& record, const Alphabet& alphabet, bool internet);

// Board, racks and feed hold exactly the letter set; letters on the board
// beyond their quantity are the jokers that left the racks and the feed.
// Listed joker cells must be such jokers: in range, listed once, holding a
// letter, and no more of one letter than the board holds beyond its quantity
// (a list may name fewer: a game restored from a record without the list
// does not know its earlier jokers).
RecordCheck checkConservation(const ProgressData& record, const Alphabet& alphabet);

const char* describe(RecordProblem problem);

}  // namespace rules
