/*
 * Finds placements by walking the word graph along each row and column. prepare stores the
 * position and rack and runs crossChecks; generateLine copies one line into line_ and starts from
 * each anchor, either in extend or through leftPart; extend lays tiles onwards and record hands
 * finished words to the sink. The recursion shares rack_, rackLetters_, placedCount_ and move_, so
 * each step must undo its changes before the next letter is tried. generateThrough needs an
 * earlier prepare, whose position must still exist, as only its address is kept.
 */
#include "ai/one_line_generator.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "rules/move_check.h"

namespace ai {
namespace {

// Letter sets are 64-bit masks with bit c for code c; codes below kMaxCodes (40) keep the shift in
// range.
constexpr uint64_t bitOf(Code c) { return uint64_t{1} << c; }

}  // namespace

// Both arguments are held by reference and must outlive the generator.
OneLineGenerator::OneLineGenerator(const WordGraph& graph, const LetterCodes& codes) : graph_(graph), codes_(codes) {
  for (int c = 1; c <= codes.count(); ++c)
    letterScore_[static_cast<std::size_t>(c)] = codes.score(static_cast<Code>(c));
}

void OneLineGenerator::crossChecks(const Position& p) {
  const bool empty = p.empty();
  const uint64_t all = ~uint64_t{0};
  for (int32_t cell = 0; cell < kCells; ++cell) {
    const auto ci = static_cast<std::size_t>(cell);
    anchor_[ci] = false;
    // Occupied cells keep whatever allowed_ and crossScore_ held before; the search tests for a
    // board letter before it uses either.
    if (p.letter[ci] != kNoLetter) continue;
    const int32_t r = cell / kSide;
    const int32_t c = cell % kSide;
    auto occupied = [&](int32_t rr, int32_t cc) {
      return rr >= 0 && rr < kSide && cc >= 0 && cc < kSide &&
             p.letter[static_cast<std::size_t>(rr * kSide + cc)] != kNoLetter;
    };
    // On an empty board the centre is the sole anchor, which forces the first word over it.
    anchor_[ci] = empty ? cell == rules::kCentreCell
                        : occupied(r - 1, c) || occupied(r + 1, c) || occupied(r, c - 1) || occupied(r, c + 1);
    for (int dir = 0; dir < 2; ++dir) {
      // A line across is checked against the word down through the cell, and the reverse.
      const int32_t dr = dir == 0 ? 1 : 0;
      const int32_t dc = dir == 0 ? 0 : 1;
      auto& allowed = allowed_[ci][static_cast<std::size_t>(dir)];
      auto& score = crossScore_[ci][static_cast<std::size_t>(dir)];
      // No tile on either side means no word across. The score is -1 rather than 0, because a real
      // cross word may be made of tiles that sum to 0.
      if (!occupied(r - dr, c - dc) && !occupied(r + dr, c + dc)) {
        allowed = all;
        score = -1;
        continue;
      }
      // Step back to the first letter of the cross word, since the graph can be followed only from
      // a word's start.
      int32_t br = r, bc = c;
      while (occupied(br - dr, bc - dc)) br -= dr, bc -= dc;
      score = 0;
      Node node = graph_.root();
      bool alive = true;
      for (int32_t rr = br, cc = bc; rr != r || cc != c; rr += dr, cc += dc) {
        const auto k = static_cast<std::size_t>(rr * kSide + cc);
        score += p.tileScore[k];
        // Once the prefix has no path the loop goes on just to finish the score; allowed then
        // stays 0 and no letter fits here.
        if (!alive) continue;
        const uint32_t e = graph_.find(node, p.letter[k]);
        node = WordGraph::childOf(e);
        alive = e != 0 && node != kNoNode;
      }
      int32_t er = r + dr, ec = c + dc;
      int32_t suffixCells = 0;
      for (int32_t rr = er, cc = ec; occupied(rr, cc); rr += dr, cc += dc) {
        score += p.tileScore[static_cast<std::size_t>(rr * kSide + cc)];
        ++suffixCells;
      }
      allowed = 0;
      if (!alive) continue;
      // Try every letter that can follow the prefix. With C before the cell and T after it, the
      // edge for A is accepted if T follows it and ends a word, so A's bit is set.
      for (uint32_t i = node;; ++i) {
        const uint32_t e = graph_.edge(i);
        bool ok;
        if (suffixCells == 0) {
          ok = WordGraph::endsWord(e);
        } else {
          Node n = WordGraph::childOf(e);
          uint32_t last = 0;
          int32_t rr = er, cc = ec;
          for (int32_t s = 0; s < suffixCells; ++s, rr += dr, cc += dc) {
            last = graph_.find(n, p.letter[static_cast<std::size_t>(rr * kSide + cc)]);
            if (last == 0) break;
            n = WordGraph::childOf(last);
          }
          // last is 0 when a letter after the cell had no edge, so a suffix followed only in part
          // does not count.
          ok = last != 0 && WordGraph::endsWord(last);
        }
        if (ok) allowed |= bitOf(WordGraph::letterOf(e));
        if (WordGraph::lastEdge(e)) break;
      }
    }
  }
}

void OneLineGenerator::generate(const Position& position, const RackCounts& rack, MoveSink& sink) {
  prepare(position, rack);
  if (rackTiles_ == 0) return;
  sink_ = &sink;
  // Turns the through rules off for record and generateLine; throughLast_ is already -1 here,
  // which also disables the pruning in extend.
  throughPos_ = -1;
  for (int32_t i = 0; i < kSide; ++i) generateLine(i * kSide, false);
  for (int32_t i = 0; i < kSide; ++i) generateLine(i, true);
}

void OneLineGenerator::generateThrough(int32_t through, bool down, MoveSink& sink, int32_t through2) {
  if (rackTiles_ < 2) return;
  const auto dir = static_cast<std::size_t>(down ? 1 : 0);
  const int32_t cells[2] = {through, through2};
  const int32_t n = through2 >= 0 ? 2 : 1;
  for (int32_t i = 0; i < n; ++i) {
    // A cell that already holds a tile cannot take a new one, so there is nothing to give.
    if (position_->letter[static_cast<std::size_t>(cells[i])] != kNoLetter) return;
  }
  // The tables belong to the prepared position and serve later calls, so the entries changed below
  // are saved and put back.
  uint64_t savedAllowed[2]{};
  int32_t savedCross[2]{};
  bool savedAnchor[2]{};
  for (int32_t i = 0; i < n; ++i) {
    const auto ci = static_cast<std::size_t>(cells[i]);
    savedAllowed[i] = allowed_[ci][dir];
    savedCross[i] = crossScore_[ci][dir];
    savedAnchor[i] = anchor_[ci];
    allowed_[ci][dir] = ~uint64_t{0};
    crossScore_[ci][dir] = -1;
    // generateLine grows words only from anchors; marking the cell lets a line that touches no
    // tile be searched too.
    anchor_[ci] = true;
  }
  sink_ = &sink;
  throughPos_ = down ? through / kSide : through % kSide;
  throughPos2_ = through2 < 0 ? -1 : (down ? through2 / kSide : through2 % kSide);
  throughLast_ = std::max(throughPos_, throughPos2_);
  generateLine(down ? through % kSide : through - through % kSide, down);
  throughPos_ = throughPos2_ = throughLast_ = -1;
  // Restored in reverse, so that if both cells were the same the values saved first would be the
  // ones that remain.
  for (int32_t i = n - 1; i >= 0; --i) {
    const auto ci = static_cast<std::size_t>(cells[i]);
    allowed_[ci][dir] = savedAllowed[i];
    crossScore_[ci][dir] = savedCross[i];
    anchor_[ci] = savedAnchor[i];
  }
}

void OneLineGenerator::prepare(const Position& position, const RackCounts& rack) {
  position_ = &position;
  // A copy, because the search takes tiles off it and puts them back.
  rack_ = rack;
  rackTiles_ = rack.tiles();
  rackLetters_ = 0;
  for (int c = 1; c < kMaxCodes; ++c) {
    if (rack.count[static_cast<std::size_t>(c)] > 0) rackLetters_ |= bitOf(static_cast<Code>(c));
  }
  // Jokers are not entered, so they show up as the zeros at the end: tiles worth 1, 8 and 1 plus a
  // joker give 8, 1, 1, 0.
  rackValues_.fill(0);
  std::size_t n = 0;
  for (int c = 1; c < kMaxCodes; ++c) {
    for (int i = 0; i < rack.count[static_cast<std::size_t>(c)] && n < rackValues_.size(); ++i)
      rackValues_[n++] = letterScore_[static_cast<std::size_t>(c)];
  }
  std::sort(rackValues_.begin(), rackValues_.end(), std::greater<>());
  crossChecks(position);
}

// first is the line's lowest cell: a multiple of kSide for a row, a column number for a column.
void OneLineGenerator::generateLine(int32_t first, bool down) {
  const int32_t step = down ? kSide : 1;
  const auto dir = static_cast<std::size_t>(down ? 1 : 0);
  const Position& p = *position_;
  bool anyAnchor = false;
  for (int32_t i = 0; i < kSide; ++i) {
    const auto cell = static_cast<std::size_t>(first + i * step);
    const auto ui = static_cast<std::size_t>(i);
    line_.letter[ui] = p.letter[cell];
    line_.tileScore[ui] = p.tileScore[cell];
    line_.allowed[ui] = allowed_[cell][dir];
    line_.crossScore[ui] = crossScore_[cell][dir];
    const auto premium = rules::premiumOf(static_cast<int>(cell));
    line_.letterFactor[ui] = premium.letterFactor;
    line_.wordFactor[ui] = premium.wordFactor;
    line_.anchor[ui] = anchor_[cell];
    line_.sideNeighbour[ui] = line_.crossScore[ui] >= 0;
    // A running count: free, tile, free gives 0, 1, 1, 2. The difference of two entries is the
    // number of free cells between them, which is how freeFrom works.
    line_.freeBefore[ui + 1] = line_.freeBefore[ui] + (p.letter[cell] == kNoLetter ? 1 : 0);
    anyAnchor = anyAnchor || anchor_[cell];
  }
  if (!anyAnchor) return;
  lineFirst_ = first;
  down_ = down;
  // Through a cell, the word's first anchor is that cell or one before it.
  const int32_t lastAnchor = throughPos_ >= 0 ? throughPos_ : kSide - 1;
  // Each word is grown from the first anchor it lays a tile on, so no word comes up twice from two
  // anchors.
  for (int32_t a = 0; a <= lastAnchor; ++a) {
    if (!line_.anchor[static_cast<std::size_t>(a)]) continue;
    anchorPos_ = a;
    if (a > 0 && line_.letter[static_cast<std::size_t>(a - 1)] != kNoLetter) {
      // The tiles before the anchor are the fixed start of every word here.
      int32_t s = a - 1;
      while (s > 0 && line_.letter[static_cast<std::size_t>(s - 1)] != kNoLetter) --s;
      // Words with new tiles before this run of board tiles come from an earlier anchor, the free
      // cell just before the run.
      startPos_ = s;
      placedCount_ = 0;
      extend(s, graph_.root(), 0, 1, 0);
      continue;
    }
    // Free cells before the anchor that touch nothing: the word may start on any of them.
    int32_t limit = 0;
    // Stopping at the previous anchor leaves the words that cover it to that anchor's own turn.
    while (a - limit - 1 >= 0 && !line_.anchor[static_cast<std::size_t>(a - limit - 1)] &&
           line_.letter[static_cast<std::size_t>(a - limit - 1)] == kNoLetter) {
      ++limit;
    }
    // One tile must remain for the anchor itself.
    if (limit > rackTiles_ - 1) limit = rackTiles_ - 1;
    // Through a cell, the tiles before the anchor leave enough for the free cells up to it.
    if (throughLast_ >= a) limit = std::min(limit, rackTiles_ - freeFrom(a));
    // Negative when the rack cannot even fill the free cells from the anchor to throughLast_.
    if (limit < 0) continue;
    placedCount_ = 0;
    leftPart(graph_.root(), 0, limit);
  }
}

// Appel and Jacobson's left part: the letters before the anchor, grown once
// for every length; each is then laid on the cells just before the anchor.
void OneLineGenerator::leftPart(Node node, int32_t length, int32_t limit) {
  const int32_t a = anchorPos_;
  // Most left parts take no letter on the anchor: they cost no laying out.
  if (canLay(a, node)) {
    // The start depends on the length: two letters before an anchor at 7 begin at 5.
    startPos_ = a - length;
    int32_t sum = 0;
    int32_t mult = 1;
    move_.placed = 0;
    move_.jokers = 0;
    // These cells are not anchors, so they touch no tile and need neither a cross-check nor a
    // cross score.
    for (int32_t i = 0; i < length; ++i) {
      const auto pos = static_cast<std::size_t>(startPos_ + i);
      const Code letter = left_[static_cast<std::size_t>(i)];
      move_.word[pos] = letter;
      move_.placed |= static_cast<uint16_t>(1u << pos);
      // A joker scores nothing itself, yet the word factor of its cell still counts below.
      if (leftJoker_[static_cast<std::size_t>(i)]) {
        move_.jokers |= static_cast<uint16_t>(1u << pos);
      } else {
        sum += letterScore_[letter] * line_.letterFactor[pos];
      }
      mult *= line_.wordFactor[pos];
    }
    extend(a, node, sum, mult, 0);
    // extend leaves the left part's bits set. The fixed-start case in generateLine does not clear
    // them, so it relies on finding them at 0.
    move_.placed = 0;
    move_.jokers = 0;
  }
  if (length == limit) return;
  const uint64_t avail = rack_.jokers > 0 ? ~uint64_t{0} : rackLetters_;
  // m &= m - 1 drops the lowest set bit, so each letter is visited once. With a joker in hand
  // every letter the graph offers is open.
  for (uint64_t m = graph_.lettersOf(node) & avail; m != 0; m &= m - 1) {
    const Code letter = static_cast<Code>(std::countr_zero(m));
    const Node child = WordGraph::childOf(graph_.edgeFor(node, letter));
    if (child == kNoNode) continue;  // a left part must go on to the anchor
    const auto li = static_cast<std::size_t>(letter);
    // The same letter is tried as a real tile and as a joker, as these are different placements
    // with different scores.
    for (int joker = 0; joker < 2; ++joker) {
      if (joker == 0 ? rack_.count[li] == 0 : rack_.jokers == 0) continue;
      if (joker) {
        --rack_.jokers;
      } else if (--rack_.count[li] == 0) {
        // The bit goes with the last copy and returns below when the count rises from 0, keeping
        // rackLetters_ in step with rack_.
        rackLetters_ &= ~bitOf(letter);
      }
      left_[static_cast<std::size_t>(length)] = letter;
      leftJoker_[static_cast<std::size_t>(length)] = joker != 0;
      ++placedCount_;
      leftPart(child, length + 1, limit);
      --placedCount_;
      if (joker) {
        ++rack_.jokers;
      } else if (rack_.count[li]++ == 0) {
        rackLetters_ |= bitOf(letter);
      }
    }
  }
}

// mainSum holds the word's letters before any word factor and mainMult the product of those
// factors; they are multiplied only when a word is recorded. crossSum is already final, as each
// cross word has its own factor.
void OneLineGenerator::extend(int32_t pos, Node node, int32_t mainSum, int32_t mainMult, int32_t crossSum) {
  // A word through a cell must lay a tile on every free cell up to it.
  if (pos <= throughLast_ && placedCount_ + freeFrom(pos) > rackTiles_) return;
  const auto up = static_cast<std::size_t>(pos);
  // A word may stop only before a free cell or the edge; a board tile next in line would belong to
  // it.
  const bool endsHere = pos + 1 == kSide || line_.letter[up + 1] == kNoLetter;
  const Code onBoard = line_.letter[up];
  if (onBoard != kNoLetter) {
    const uint32_t e = graph_.find(node, onBoard);
    if (e == 0) return;
    move_.word[up] = onBoard;
    mainSum += line_.tileScore[up];
    // The word must reach the anchor and hold a new tile, or it would be one already on the board.
    // Board tiles add their score but no premium.
    if (endsHere && WordGraph::endsWord(e) && pos >= anchorPos_ && placedCount_ > 0) {
      record(pos, mainSum * mainMult + crossSum);
    }
    const Node child = WordGraph::childOf(e);
    if (pos + 1 < kSide && child != kNoNode) extend(pos + 1, child, mainSum, mainMult, crossSum);
    return;
  }
  // A free cell needs both a tile to lay and a path to follow.
  if (placedCount_ == rackTiles_ || node == kNoNode) return;
  const uint64_t allowed = line_.allowed[up];
  const int32_t lf = line_.letterFactor[up];
  const int32_t wf = line_.wordFactor[up];
  const int32_t cross = line_.crossScore[up];
  const uint16_t bit = static_cast<uint16_t>(1u << pos);
  const uint64_t avail = rack_.jokers > 0 ? ~uint64_t{0} : rackLetters_;
  for (uint64_t m = graph_.lettersOf(node) & allowed & avail; m != 0; m &= m - 1) {
    const Code letter = static_cast<Code>(std::countr_zero(m));
    const uint32_t e = graph_.edgeFor(node, letter);
    {
      const auto li = static_cast<std::size_t>(letter);
      for (int joker = 0; joker < 2; ++joker) {
        if (joker == 0 ? rack_.count[li] == 0 : rack_.jokers == 0) continue;
        const int32_t value = joker ? 0 : letterScore_[li] * lf;
        if (joker) {
          --rack_.jokers;
          move_.jokers |= bit;
        } else if (--rack_.count[li] == 0) {
          rackLetters_ &= ~bitOf(letter);
        }
        move_.placed |= bit;
        move_.word[up] = letter;
        ++placedCount_;
        const int32_t sum = mainSum + value;
        const int32_t mult = mainMult * wf;
        // The new tile counts in both words. A letter worth 4 on a cell with letter factor 1 and
        // word factor 2, beside a cross word scoring 3, adds (3 + 4) * 2 = 14 here.
        const int32_t crossAll = cross >= 0 ? crossSum + (cross + value) * wf : crossSum;
        if (endsHere && WordGraph::endsWord(e) && pos >= anchorPos_) record(pos, sum * mult + crossAll);
        const Node child = WordGraph::childOf(e);
        // canGo spares the call when nothing could be laid on the next cell.
        if (pos + 1 < kSide && child != kNoNode && canGo(pos + 1, child)) extend(pos + 1, child, sum, mult, crossAll);
        // Undo everything done for this tile, so the next choice sees the rack and move_ as they
        // were.
        --placedCount_;
        move_.placed &= static_cast<uint16_t>(~bit);
        if (joker) {
          ++rack_.jokers;
          move_.jokers &= static_cast<uint16_t>(~bit);
        } else if (rack_.count[li]++ == 0) {
          rackLetters_ |= bitOf(letter);
        }
      }
    }
  }
}

void OneLineGenerator::record(int32_t end, int32_t score) {
  // A lone new tile with a word across is the across pass's placement.
  if (throughPos_ >= 0) {
    // The word must run over the through cell and lay a new tile there, with at least one more
    // elsewhere.
    if (placedCount_ < 2 || throughPos_ < startPos_ || throughPos_ > end || !((move_.placed >> throughPos_) & 1u))
      return;
    if (throughPos2_ >= 0 && (throughPos2_ > end || !((move_.placed >> throughPos2_) & 1u))) return;
  } else if (down_ && placedCount_ == 1) {
    // Finds the one new tile; if it has a neighbour to the side, the across pass deals with it.
    for (int32_t i = startPos_; i <= end; ++i) {
      if ((move_.placed >> i) & 1u) {
        if (line_.sideNeighbour[static_cast<std::size_t>(i)]) return;
      }
    }
  }
  // The bonus goes to any placement that empties the rack, however few tiles it held.
  const int32_t total = score + (placedCount_ == rackTiles_ ? rules::kRackBonus : 0);
  if (total <= sink_->floor) return;
  Move m;
  const int32_t step = down_ ? kSide : 1;
  m.start = lineFirst_ + startPos_ * step;
  m.down = down_;
  m.length = end - startPos_ + 1;
  for (int32_t i = 0; i < m.length; ++i)
    m.word[static_cast<std::size_t>(i)] = move_.word[static_cast<std::size_t>(startPos_ + i)];
  // move_ is indexed by line position, a Move by letter. For start 5 and length 3 the mask is 7 <<
  // 5, and the shift brings bits 5 to 7 down to 0 to 2.
  const uint16_t span = static_cast<uint16_t>(((1u << m.length) - 1u) << startPos_);
  m.placed = static_cast<uint16_t>((move_.placed & span) >> startPos_);
  m.jokers = static_cast<uint16_t>((move_.jokers & span) >> startPos_);
  m.score = total;
  sink_->add(m);
}

}  // namespace ai
