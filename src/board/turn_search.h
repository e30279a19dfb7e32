#pragma once
// The computer player's work for one turn of a one-device game, copied out
// of the game so that it runs on a worker thread: the strong move (the
// hint, the review's best move and the strong seat's move) with the whole
// turn's context, and the seat's own move when a weaker computer plays it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ai/leave_values.h"
#include "ai/letter_codes.h"
#include "ai/player.h"
#include "ai/word_graph.h"
#include "board/turn_review.h"
#include "rules/board.h"
#include "rules/progress_data.h"
#include "rules/rack.h"

namespace board {

struct TurnSearch {
  std::shared_ptr<const ai::WordGraph> words;
  std::shared_ptr<const ai::WordGraph> common;  // may be none
  std::shared_ptr<const ai::LetterCodes> codes;
  std::shared_ptr<const ai::LeaveValues> leaves;  // none: strong plays on points
  rules::Board board;
  rules::Rack rack;
  std::string gameRulesType = "oneLine";
  int32_t bagTiles = -1;
  // The bag empty in a game of two: the tiles this player has not seen,
  // which are then the other rack.
  std::optional<ai::RackCounts> unseen;
  // The seat's level when the computer plays a weaker one; none otherwise.
  std::optional<ai::Level> level;
  uint64_t seed = 0;
};

struct TurnSearchResult {
  ai::Proposal best;
  std::optional<ai::Proposal> levelMove;  // when TurnSearch::level was set
  std::string failure;                    // the search threw: why (both proposals empty)
};

TurnSearchResult runTurnSearch(const TurnSearch& search);

// Where a search's result belongs: the game (a new one on the same screen
// has another), the turn, and that turn's place in the review.
struct SearchTag {
  uint64_t game = 0;
  uint64_t turn = 0;
  std::size_t reviewIndex = 0;
  int32_t seat = 0;
};

// A proposal as the review keeps it.
ReviewMove reviewMoveOf(const ai::Proposal& proposal, const ai::LetterCodes& codes);

// The tiles player (1-based) has not seen in record (rules::unseenTiles:
// the bag and the other racks) as the computer's rack counts.
ai::RackCounts unseenCounts(const rules::ProgressData& record, const std::string& language, int32_t player,
                            const ai::LetterCodes& codes);

}  // namespace board
