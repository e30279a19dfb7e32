#pragma once
// The computer's choice of a move at three strengths, each the same for the
// same position, rack and seed. Strong plays the best equity (points and the
// tiles kept; the end played out when the bag is empty), over several lines
// in "fewWords"; medium a good one-line move from the upper ranks; weak a
// modest word of a few tiles, common when it can. Every move it returns has
// passed the rules engine's move check.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/few_words_search.h"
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
  // The one-line form of the move; none when there is no legal placement
  // (exchange or skip) or when a "fewWords" move lies on several lines (then
  // only `tiles` and `placed` have it: test `played()`).
  std::optional<Move> move;
  std::vector<PlacedLetter> placed;  // the new tiles by cell, in any variant
  std::vector<RackPlacement> tiles;
  std::vector<std::string> words;
  int32_t score = 0;
  // Candidates the engine's check refused on the way (a generator fault: logged by the caller).
  std::vector<std::string> refusals;
  bool played() const { return !tiles.empty(); }
};

// What a turn's choice may know beyond the board and the rack.
struct TurnContext {
  std::string gameRulesType = "oneLine";  // "fewWords": moves on several lines too
  // Strong's equity: points plus the value of the tiles kept (LeaveValues);
  // none: points only.
  const MoveValue* leaves = nullptr;
  int32_t bagTiles = -1;  // tiles left in the bag; -1: not known
  // With the bag empty in a game of two: the other player's rack, which is
  // then known exactly; strong plays the end out against it.
  std::optional<RackCounts> opponentRack;
  // "fewWords": combs and ladders searched too (FewWordsSearch::setThreeLineGroups).
  bool threeLineGroups = true;
};

// A "fewWords" move as a one-line Move when its tiles lie in one line.
std::optional<Move> oneLineForm(const FewWordsMove& move, const Position& position);

class Player {
 public:
  // common: the words the weak level prefers (none: any word).
  Player(const WordGraph& graph, const LetterCodes& codes, const WordGraph* common = nullptr)
      : graph_(graph), codes_(codes), common_(common) {}

  // One-line rules, points only (as TurnContext{}).
  Proposal propose(const rules::Board& board, const rules::Rack& rack, Level level, uint64_t seed) const;
  Proposal propose(const rules::Board& board, const rules::Rack& rack, Level level, uint64_t seed,
                   const TurnContext& context) const;
  // The order a level tries the moves in; the first the engine accepts is played.
  std::vector<Move> preference(std::vector<Move> moves, Level level, uint64_t seed) const;

 private:
  // Strong's candidates, best first: by equity while the bag has tiles, by
  // the end's play-out when it is empty and the other rack known.
  std::vector<FewWordsMove> strongOrder(const Position& position, const RackCounts& rack,
                                        const TurnContext& context) const;
  const WordGraph& graph_;
  const LetterCodes& codes_;
  const WordGraph* common_;
};

}  // namespace ai
