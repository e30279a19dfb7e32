// The cheap bound of a line's placements through one or two cells: the
// three-line groups of "fewWords" are too many to generate every one.
#include <algorithm>
#include <functional>

#include "ai/one_line_generator.h"
#include "rules/premium_layout.h"

namespace ai {

void OneLineGenerator::shapesThrough(int32_t through, bool down, int32_t through2, int32_t tiles,
                                     std::vector<Shape>& out) const {
  out.clear();
  const Position& p = *position_;
  if (tiles < 2 || tiles > rackTiles_ || tiles > kSide) return;
  const int32_t step = down ? kSide : 1;
  const auto dir = static_cast<std::size_t>(down ? 1 : 0);
  const int32_t first = down ? through % kSide : through - through % kSide;
  const int32_t pa = down ? through / kSide : through % kSide;
  const int32_t pb = through2 < 0 ? pa : (down ? through2 / kSide : through2 % kSide);
  auto cellAt = [&](int32_t i) { return first + i * step; };
  auto isFree = [&](int32_t i) { return p.letter[static_cast<std::size_t>(cellAt(i))] == kNoLetter; };
  int32_t inside = 0;
  for (int32_t i = pa; i <= pb; ++i) inside += isFree(i) ? 1 : 0;
  if (tiles < inside) return;
  const uint64_t avail = rack_.jokers > 0 ? ~uint64_t{0} : rackLetters_;
  // The word's new cells are fixed once we know how many lie before pa:
  // the free cells in between, those before and after, and every tile
  // joined to them along the line.
  for (int32_t before = 0; before <= tiles - inside; ++before) {
    int32_t lo = pa, hi = pb;
    for (int32_t taken = 0; taken < before && lo >= 0;) {
      if (--lo >= 0 && isFree(lo)) ++taken;
    }
    if (lo < 0) break;  // more cells before pa only run further off the board
    while (lo > 0 && !isFree(lo - 1)) --lo;
    for (int32_t taken = 0; taken < tiles - inside - before && hi < kSide;) {
      if (++hi < kSide && isFree(hi)) ++taken;
    }
    if (hi >= kSide) continue;
    while (hi + 1 < kSide && !isFree(hi + 1)) ++hi;
    int32_t mult = 1, onBoard = 0;
    for (int32_t i = lo; i <= hi; ++i) {
      if (isFree(i)) {
        mult *= rules::premiumOf(cellAt(i)).wordFactor;
      } else {
        onBoard += p.tileScore[static_cast<std::size_t>(cellAt(i))];
      }
    }
    Shape shape;
    shape.fixed = mult * onBoard;
    bool possible = true;
    for (int32_t i = lo; i <= hi && possible; ++i) {
      if (!isFree(i)) continue;
      const int32_t cell = cellAt(i);
      const auto premium = rules::premiumOf(cell);
      // The words across the two cells are the other lines'.
      const bool relaxed = i == pa || i == pb;
      const int32_t cross = relaxed ? -1 : crossScore_[static_cast<std::size_t>(cell)][dir];
      possible = relaxed || (allowed_[static_cast<std::size_t>(cell)][dir] & avail) != 0;
      const auto n = static_cast<std::size_t>(shape.cells++);
      shape.cell[n] = cell;
      shape.weight[n] = premium.letterFactor * (mult + (cross >= 0 ? premium.wordFactor : 0));
      if (cross >= 0) shape.fixed += cross * premium.wordFactor;
    }
    if (possible) out.push_back(shape);
  }
}

int32_t OneLineGenerator::boundThrough(int32_t through, bool down, int32_t through2, int32_t tiles) const {
  shapesThrough(through, down, through2, tiles, shapes_);
  int32_t best = kNoBound;
  for (auto& s : shapes_) {
    std::sort(s.weight.begin(), s.weight.begin() + s.cells, std::greater<>());
    int32_t value = s.fixed;
    for (int32_t i = 0; i < s.cells; ++i)
      value += s.weight[static_cast<std::size_t>(i)] * rackValues_[static_cast<std::size_t>(i)];
    best = std::max(best, value);
  }
  return best;
}

}  // namespace ai
