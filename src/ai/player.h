#pragma once
// The computer's choice of a one-line move at three strengths, each the same
// for the same position, rack and seed. Strong plays the best score; medium
// a good move from the upper ranks; weak a modest word of a few tiles,
// common when it can. Every
// move it returns has passed the rules engine's move check.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/letter_codes.h"
#include "ai/move.h"
#include "ai/rules_bridge.h"
#include "ai/word_graph.h"
#include "rules/board.h"
#include "rules/rack.h"

namespace ai {

enum class Level { Weak, Medium, Strong };

std::optional<Level> levelFromName(std::string_view name);  // "weak", "medium", "strong"

// All one-line placements, best score first (ties in generation order).
std::vector<Move> allMoves(const WordGraph& graph, const LetterCodes& codes, const Position& position,
                           const RackCounts& rack);

// The count best placements, best first (ties in a fixed but unspecified order).
std::vector<Move> topMoves(const WordGraph& graph, const LetterCodes& codes, const Position& position,
                           const RackCounts& rack, std::size_t count);

struct Proposal {
  std::optional<Move> move;  // none: no legal placement (exchange or skip)
  std::vector<RackPlacement> tiles;
  std::vector<std::string> words;
  int32_t score = 0;
  // Candidates the engine's check refused on the way (a generator fault: logged by the caller).
  std::vector<std::string> refusals;
};

class Player {
 public:
  // common: the words the weak level prefers (none: any word).
  Player(const WordGraph& graph, const LetterCodes& codes, const WordGraph* common = nullptr)
      : graph_(graph), codes_(codes), common_(common) {}

  Proposal propose(const rules::Board& board, const rules::Rack& rack, Level level, uint64_t seed) const;
  // The order a level tries the moves in; the first the engine accepts is played.
  std::vector<Move> preference(std::vector<Move> moves, Level level, uint64_t seed) const;

 private:
  const WordGraph& graph_;
  const LetterCodes& codes_;
  const WordGraph* common_;
};

}  // namespace ai
