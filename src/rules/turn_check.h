#pragma once
// The server's check of a turn: given the stored record (the state before the
// turn) and the record a client sends after it, is the difference exactly one
// legal turn by the right player? The check replays the turn with the engine
// on the stored record and compares the outcome field by field. The mover's
// rack is a set of tiles: he may have shuffled it, so any order of it is
// accepted and kept; what it gains must have come out of the bag.
#include <cstdint>
#include <string>
#include <vector>

#include "rules/game_engine.h"
#include "rules/progress_data.h"

namespace rules {

enum class TurnKind { Apply, Skip, Swap, GiveUp, GameOver };

enum class TurnCheckReason {
  Ok,
  BadStoredRecord,      // the stored record itself cannot be restored
  BadRecord,            // the sent record is malformed (cells, letters, counts)
  LettersNotConserved,  // board, racks and bag do not hold the letter set
  GameAlreadyOver,
  WrongPlayer,       // the sender is not the player whose turn it is
  SettingsChanged,   // players count or rule variant differ
  BoardChanged,      // a tile of an earlier turn moved, changed or vanished
  UnexpectedTiles,   // new tiles on the board in a turn without words
  NoTilesLaid,       // words claimed but no new tile
  IllegalPlacement,  // the move check fails (placementError says how)
  TilesNotFromRack,  // the new letters are not on the mover's rack
  RackMismatch,      // a rack does not follow from the stored one
  BagMismatch,       // drawn or returned letters do not match the bag
  WrongScores,       // another player's score changed
  WrongPoints,       // the mover's points are not the engine's
  WrongWords,        // word keys or words differ
  WrongMarker,       // the turn marker does not fit the turn
  WrongCounters,     // skipCount or noWordsTurnsCount
  WrongNextPlayer,
  WrongCompletion,  // justCompletedPlay
  WrongJokers,      // the listed joker cells are not the jokers on the board
  GameEnded,        // the turn ends a one-device game, So no record follows
};

struct TurnContext {
  GameKind kind = GameKind::Internet;
  int32_t player = 0;           // 1-based: who sent the record
  std::string language = "en";  // the game's letter set
  // The variant when the stored record names none.
  std::string gameRulesType = "fewWords";
};

struct TurnVerdict {
  TurnCheckReason reason = TurnCheckReason::Ok;
  std::string text;
  int32_t placementError = 0;
  TurnKind kind = TurnKind::Apply;
  std::vector<std::string> words;  // to be checked in the word list
  std::vector<std::string> wordKeys;
  int32_t points = 0;
  std::vector<std::string> drawnLetters;
  bool completesPlay = false;
  bool gameOver = false;
  // The cells that hold jokers after the turn, ascending: those the stored
  // record lists and those of this move. What to store, whatever the sent
  // record lists (or whether it lists any).
  std::vector<int32_t> jokerCells;
  bool ok() const { return reason == TurnCheckReason::Ok; }
};

TurnVerdict checkTurn(const ProgressData& before, const ProgressData& after, const TurnContext& context);

// The first record of an Internet game comes with no stored record before
// it: the client dealt the racks. The check builds one history that leads to
// the record (an empty board, the laid letters on the mover's rack, jokers
// where a letter exceeds its quantity) and checks the turn against it, so the
// placement, points, conservation, counters and next player are checked;
// whether the deal itself was random cannot be.
TurnVerdict checkOpeningTurn(const ProgressData& after, const TurnContext& context);

const char* describe(TurnCheckReason reason);
// A short stable name for logs and answers, such as "rackMismatch".
const char* reasonCode(TurnCheckReason reason);

}  // namespace rules
