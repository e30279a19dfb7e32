#pragma once
// Every one-line placement of a rack, each with its exact score, from the
// anchors of the board (Appel and Jacobson's method over our word graph):
// cross-checks first say which letters each free cell accepts and what the
// word across it already scores; then, per anchor, words are grown from each
// possible start through the anchor while the graph has a path for them.
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "ai/move.h"
#include "ai/position.h"
#include "ai/word_graph.h"

namespace ai {

class MoveSink {
 public:
  virtual ~MoveSink() = default;
  virtual void add(const Move& move) = 0;
  // Placements scoring this or less (bonus included) are not given: a sink
  // keeping the best few raises it as it fills, and the generator then
  // builds no Move for a placement the sink would drop.
  int32_t floor = INT32_MIN;
};

class OneLineGenerator {
 public:
  OneLineGenerator(const WordGraph& graph, const LetterCodes& codes);

  // Calls sink.add once per distinct placement (cells, letters, which tiles
  // are jokers). A placement of one tile is given once, across when it makes
  // a word across.
  void generate(const Position& position, const RackCounts& rack, MoveSink& sink);

  // For the two-line moves of "fewWords": the placements along one line that
  // lay a new tile on cell `through` and at least one more, with the word
  // across `through` neither checked nor scored (in the two-line move it is
  // the other line's word). The move need not touch the board: its other
  // line may. position and rack stay those of the last prepare.
  // through2, a later cell of the same line: the placements lay it too, its
  // word across left alike (the spine of a three-line group).
  void prepare(const Position& position, const RackCounts& rack);
  void generateThrough(int32_t through, bool down, MoveSink& sink, int32_t through2 = -1);
  // At least the points (the bonus for emptying the rack aside) of every
  // placement generateThrough(through, down, sink, through2) gives with
  // `tiles` new tiles, from the premiums, the cross-checks and the rack's
  // best tile values alone, without growing a word; kNoBound when the
  // cross-checks or the board leave no such placement. Cheap enough to
  // decide which three-line groups are worth generating.
  static constexpr int32_t kNoBound = -1;
  int32_t boundThrough(int32_t through, bool down, int32_t through2, int32_t tiles) const;
  // The cells such a placement may take, one shape per way its word can
  // run: the points it makes are at most `fixed` plus, for each cell, the
  // weight times the value of the tile laid there. Groups of several lines
  // add the weights of a shared cell before giving the rack's best values
  // to the best weights (rackValues()).
  struct Shape {
    int32_t fixed = 0;
    int32_t cells = 0;
    std::array<int32_t, kSide> cell{};
    std::array<int32_t, kSide> weight{};
  };
  void shapesThrough(int32_t through, bool down, int32_t through2, int32_t tiles, std::vector<Shape>& out) const;
  const std::array<int32_t, kSide>& rackValues() const { return rackValues_; }

 private:
  struct Line {
    std::array<Code, kSide> letter{};
    std::array<int32_t, kSide> tileScore{};
    std::array<uint64_t, kSide> allowed{};
    std::array<int32_t, kSide> crossScore{};  // -1: no word across the line here
    std::array<int32_t, kSide> letterFactor{};
    std::array<int32_t, kSide> wordFactor{};
    std::array<bool, kSide> anchor{};
    std::array<bool, kSide> sideNeighbour{};      // the cell touches a tile along the other direction
    std::array<int32_t, kSide + 1> freeBefore{};  // free cells before position i
  };

  void crossChecks(const Position& position);
  void generateLine(int32_t first, bool down);
  void leftPart(Node node, int32_t length, int32_t limit);
  void extend(int32_t pos, Node node, int32_t mainSum, int32_t mainMult, int32_t crossSum);
  void record(int32_t end, int32_t score);
  // Whether a rack tile can go on free line position pos after node: false
  // spares a call of extend that would find nothing.
  bool canLay(int32_t pos, Node node) const {
    const auto up = static_cast<std::size_t>(pos);
    const uint64_t avail = rack_.jokers > 0 ? ~uint64_t{0} : rackLetters_;
    return placedCount_ < rackTiles_ && (graph_.lettersOf(node) & line_.allowed[up] & avail) != 0;
  }
  // The same for any line position: a tile on the board there is always followed.
  bool canGo(int32_t pos, Node node) const {
    return line_.letter[static_cast<std::size_t>(pos)] != kNoLetter || canLay(pos, node);
  }
  // Free cells from line position pos to throughLast_.
  int32_t freeFrom(int32_t pos) const {
    return line_.freeBefore[static_cast<std::size_t>(throughLast_ + 1)] - line_.freeBefore[static_cast<std::size_t>(pos)];
  }

  const WordGraph& graph_;
  const LetterCodes& codes_;
  std::array<int32_t, kMaxCodes> letterScore_{};
  // Per cell and direction of the line (0 across, 1 down).
  std::array<std::array<uint64_t, 2>, kCells> allowed_{};
  std::array<std::array<int32_t, 2>, kCells> crossScore_{};
  std::array<bool, kCells> anchor_{};

  // The search in progress.
  const Position* position_ = nullptr;
  MoveSink* sink_ = nullptr;
  RackCounts rack_{};
  int32_t rackTiles_ = 0;
  uint64_t rackLetters_ = 0;                 // letters with a tile left on the rack
  std::array<int32_t, kSide> rackValues_{};  // the rack's tile values, highest first (a joker 0)
  Line line_{};
  int32_t lineFirst_ = 0;
  bool down_ = false;
  int32_t anchorPos_ = 0;
  int32_t startPos_ = 0;
  int32_t placedCount_ = 0;
  int32_t throughPos_ = -1;   // the line position generateThrough must cover
  int32_t throughPos2_ = -1;  // and a second one, after it
  int32_t throughLast_ = -1;  // the later of the two: a word through them reaches it
  Move move_{};
  std::array<Code, kSide> left_{};  // the left part being grown
  std::array<bool, kSide> leftJoker_{};
  mutable std::vector<Shape> shapes_;  // boundThrough's
};

}  // namespace ai
