#pragma once
// Between the rules engine and the move generator: the engine's board and
// rack as codes, a move as the rack tiles it lays, and the engine's own move
// check of a move, which every proposed move must pass.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ai/letter_codes.h"
#include "ai/move.h"
#include "ai/position.h"
#include "ai/word_graph.h"
#include "rules/board.h"
#include "rules/rack.h"

namespace ai {

// The board's tiles (the turn in progress must be cancelled first).
Position positionOf(const rules::Board& board, const LetterCodes& codes);
// The rack's tiles in hand; letters outside the set are not counted.
RackCounts rackOf(const rules::Rack& rack, const LetterCodes& codes);

struct RackPlacement {
  int32_t rackIndex = -1;
  int32_t cell = -1;
  std::string jokerLetter;  // the letter a joker stands for; empty otherwise
};

// The rack slot of each new tile; empty when the rack does not hold the tiles.
std::vector<RackPlacement> rackPlacements(const Move& move, const rules::Rack& rack, const LetterCodes& codes);
// The same for new tiles on any cells (a "fewWords" move).
std::vector<RackPlacement> rackPlacements(const std::vector<PlacedLetter>& tiles, const rules::Rack& rack,
                                          const LetterCodes& codes);

struct EngineVerdict {
  bool accepted = false;
  int32_t errorCode = 0;  // the move check's code
  int32_t score = 0;      // the move check's points
  std::vector<std::string> words;
  std::string problem;  // why it was refused, for the log
};

// Lays the move on a copy of the board and runs the engine's move check
// under gameRulesType; the words must be in the graph and the rack must hold
// the tiles.
EngineVerdict checkWithEngine(const rules::Board& board, const rules::Rack& rack, const Move& move,
                              std::string_view gameRulesType, const WordGraph& graph, const LetterCodes& codes);
EngineVerdict checkWithEngine(const rules::Board& board, const rules::Rack& rack, const std::vector<PlacedLetter>& tiles,
                              std::string_view gameRulesType, const WordGraph& graph, const LetterCodes& codes);

}  // namespace ai
