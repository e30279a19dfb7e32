#pragma once
// The move check of the turn in progress and the apply button's decision.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board.h"

namespace rules {

inline constexpr int32_t kRackBonus = 15;

enum MoveError : int32_t {
  MoveOk = 0,
  NotConnected = 1,
  FirstWordNotOnCentre = 2,
  NotOneLine = 3,
  GapInLine = 4,
  NoConnectionWithOldWords = 5,
  NotEnoughLetters = 6,
  NothingPlaced = 7,
  WordNotFound = 8,
  LastChance = 10,
};

struct MoveCheck {
  int32_t errorCode = MoveOk;
  std::vector<int32_t> newLetterIds;
  // Set when the check reached the words: only then do the fields below
  // replace the ones of the last successful check.
  bool wordsRead = false;
  std::vector<std::string> newWords;
  std::vector<std::string> newTurnLettersIds;
  int32_t currentScore = 0;
  std::string lastTurnWords;
  // Where the screen shows the score preview: a cell, or none.
  std::optional<int32_t> previewAnchor;
  std::vector<int32_t> boardTilesMatters;
};

// tilesInHand: the current rack's tiles that are neither finished nor laid;
// the bonus goes to a move that leaves none. lastBoardSlot: the cell laid last.
MoveCheck PreApply(Board& board, std::string_view gameRulesType, int32_t tilesInHand,
                   std::optional<int32_t> lastBoardSlot);

enum class WordCheckSource { None, Local, Server };

struct ApplyDecision {
  int32_t errorCode = MoveOk;
  bool showError = false;         // show the alert of errorCode (8: with unknownWords)
  bool openConfirmation = false;  // open the dialog for "ApplyTurn"
  bool waitForServer = false;     // show loading and send serverWords to the server
  WordCheckSource source = WordCheckSource::None;
  std::vector<std::string> newWords;  // distinct, first occurrence kept
  std::string serverWords;            // newWords joined with ","
  std::string unknownWords;           // "\r\n" then each unknown word and a blank
};

struct ApplyContext {
  bool dictChecking = true;
  bool internet = false;
  bool dictionaryPresent = true;
  bool wordListLoaded = true;
  std::function<bool(const std::string&)> hasWord;
};

ApplyDecision ShowApplyConfirmDialog(int32_t errorCode, const std::vector<std::string>& newWords,
                                     const ApplyContext& context);

// The localisation key of an error alert; empty for codes without a text.
std::string_view errorAlertKey(int32_t code);

}  // namespace rules
