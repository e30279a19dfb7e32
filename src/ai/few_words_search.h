#pragma once
// The best "fewWords" move: new tiles on several lines, each word they make
// in the list, all of them joined to the board.
//
// A move falls apart into groups: two new tiles are in one group when a word
// of the move holds both. Groups do not touch each other's words, so the
// move's points are the sum of its groups' (and the bonus for emptying the
// rack). The search takes as groups every one-line placement and every
// two-line one (an across and a down placement sharing one new tile), and
// (unless switched off) every comb (a line with two crossing lines through
// two of its new tiles) and every ladder (four lines round a rectangle of
// new corners), those whose cheap bound can win.
// Then it looks for the best set of groups that neither touch nor share
// rack tiles: an upper bound per subset of the rack (the best group on
// exactly that subset, plus the best split of what is left) orders the
// search best first, and it stops when no bound can beat the best found.
//
// Without combs and ladders, groups of three or more lines (a 2 × 2 block,
// a U) are not searched; with them, other groups of four lines or more (a
// path of four lines, a line with three crossing ones), which need five
// tiles or more. The exhaustive mode, for small racks, tries every set of
// cells and every letter on them, so it finds every shape.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ai/letter_codes.h"
#include "ai/move.h"
#include "ai/position.h"
#include "ai/word_graph.h"

namespace ai {

struct FewWordsMove {
  std::vector<PlacedLetter> tiles;  // by ascending cell
  int32_t score = 0;                // as the rules engine counts it, bonus included
  // Which leave the move keeps, as the rack minus these tiles.
  RackCounts used() const;
};

struct FewWordsStats {
  std::size_t groups = 0;     // groups kept for the search (one-line, two-line, combs, ladders)
  std::size_t expanded = 0;   // groups tried in the search after the bound let them in
  std::size_t evaluated = 0;  // exhaustive mode: placements scored
};

// The value of a move beyond its points (the equity's leave); none: points only.
class MoveValue {
 public:
  virtual ~MoveValue() = default;
  // What keeping rack − used is worth.
  virtual double leaveValue(const RackCounts& kept) const = 0;
};

class FewWordsSearch {
 public:
  FewWordsSearch(const WordGraph& graph, const LetterCodes& codes);

  // The best move by points (none: no legal placement).
  std::optional<FewWordsMove> best(const Position& position, const RackCounts& rack, FewWordsStats* stats = nullptr);
  // The best by points plus value->leaveValue of the tiles kept (the
  // emptied rack is worth its bonus instead).
  std::optional<FewWordsMove> best(const Position& position, const RackCounts& rack, const MoveValue* value,
                                   FewWordsStats* stats = nullptr);

  // Combs and ladders (groups of three and four lines) in the search (on
  // by default); off, the search takes a fraction of the time (bench/ai) and
  // misses the moves that need them.
  void setThreeLineGroups(bool on) { threeLines_ = on; }

  // Every legal placement of up to maxTiles tiles, by brute force; the best
  // by points. For small racks: the cost grows as cells^maxTiles.
  std::optional<FewWordsMove> exhaustiveBest(const Position& position, const RackCounts& rack, int32_t maxTiles,
                                             FewWordsStats* stats = nullptr) const;

  // The points of laying tiles under the "fewWords" rules, or none when the
  // move is not legal (a cell taken, not joined to the board, a word not in
  // the list). rackTiles: tiles in hand, for the bonus.
  std::optional<int32_t> score(const Position& position, const std::vector<PlacedLetter>& tiles, int32_t rackTiles) const;

 private:
  const WordGraph& graph_;
  const LetterCodes& codes_;
  bool threeLines_ = true;
};

}  // namespace ai
