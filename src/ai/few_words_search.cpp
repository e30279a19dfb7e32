#include "ai/few_words_search.h"

#include "ai/few_words_cells.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>
#include <span>
#include <tuple>
#include <unordered_map>

#include "ai/one_line_generator.h"
#include "rules/move_check.h"
#include "rules/premium_layout.h"

namespace ai {
namespace {

using namespace few_words_cells;

constexpr int kMaxKinds = 8;
constexpr uint64_t kHigh = 0x8080808080808080ull;

// The rack's tiles as kinds (each letter held, and the joker), a subset of
// the rack as 8 bits of count per kind, and each subset's index in a
// mixed-radix count of all of them.
struct Kinds {
  std::array<int8_t, kMaxCodes> kindOf{};  // -1: not on the rack
  int8_t jokerKind = -1;
  int count = 0;
  std::array<uint8_t, kMaxKinds> held{};
  std::array<int32_t, kMaxKinds> stride{};
  int32_t subsets = 1;
  uint64_t full = 0;

  explicit Kinds(const RackCounts& rack) {
    kindOf.fill(-1);
    for (int c = 1; c < kMaxCodes; ++c) {
      const auto n = rack.count[static_cast<std::size_t>(c)];
      if (n == 0 || count == kMaxKinds) continue;
      kindOf[static_cast<std::size_t>(c)] = static_cast<int8_t>(count);
      held[static_cast<std::size_t>(count++)] = n;
    }
    if (rack.jokers > 0 && count < kMaxKinds) {
      jokerKind = static_cast<int8_t>(count);
      held[static_cast<std::size_t>(count++)] = static_cast<uint8_t>(rack.jokers);
    }
    for (int k = 0; k < count; ++k) {
      stride[static_cast<std::size_t>(k)] = subsets;
      subsets *= held[static_cast<std::size_t>(k)] + 1;
      full |= uint64_t{held[static_cast<std::size_t>(k)]} << (8 * k);
    }
  }
  // The kind of a new tile; -1 when the rack has none of it.
  int kindOfTile(const PlacedLetter& t) const { return t.joker ? jokerKind : kindOf[t.letter]; }
  static bool fits(uint64_t bag, uint64_t within) { return (((within | kHigh) - bag) & kHigh) == kHigh; }
  int32_t indexOf(uint64_t bag) const {
    int32_t i = 0;
    for (int k = 0; k < count; ++k)
      i += static_cast<int32_t>((bag >> (8 * k)) & 0xFF) * stride[static_cast<std::size_t>(k)];
    return i;
  }
  uint64_t bagOf(int32_t index) const {
    uint64_t bag = 0;
    for (int k = count - 1; k >= 0; --k) {
      const auto s = stride[static_cast<std::size_t>(k)];
      bag |= static_cast<uint64_t>(index / s) << (8 * k);
      index %= s;
    }
    return bag;
  }
};

struct Group {
  Cells cells{};
  Cells reach{};  // its cells and, along each line through them, the first free cell past the tiles
  uint64_t bag = 0;
  int32_t bagIndex = 0;
  int32_t score = 0;  // without the bonus for emptying the rack
  int32_t id = 0;
  std::vector<PlacedLetter> tiles;
};

class GroupSink final : public MoveSink {
 public:
  GroupSink(const Kinds& kinds, int32_t rackTiles, std::vector<Group>& out)
      : kinds_(kinds), rackTiles_(rackTiles), out_(out) {}
  void add(const Move& m) override {
    Group g;
    g.tiles = newTiles(m);
    for (const auto& t : g.tiles) {
      const int k = kinds_.kindOfTile(t);
      if (k < 0) return;  // not from this rack (cannot happen: the generator lays rack tiles)
      g.bag += uint64_t{1} << (8 * k);
      setCell(g.cells, t.cell);
    }
    g.score = m.score - (static_cast<int32_t>(g.tiles.size()) == rackTiles_ ? rules::kRackBonus : 0);
    out_.push_back(std::move(g));
  }

 private:
  const Kinds& kinds_;
  int32_t rackTiles_;
  std::vector<Group>& out_;
};

constexpr int32_t kSpineKey = 128;  // above every letter * 2 + joker

// A placement through the shared cell of a two-line group, kept without
// allocating: there are hundreds of thousands with a joker on the rack.
struct Part {
  std::array<PlacedLetter, kMaxKinds> tiles{};
  int32_t count = 0;
  uint64_t bag = 0;
  int32_t score = 0;  // without the bonus
  int32_t key = 0;    // its tile on the shared cell: letter * 2 + joker (a spine: key1 * 128 + key2)
  bool touches = false;
  Cells cells{};
};

// The free cells a new tile touches the board from (the centre on the empty board).
Cells cellsNextToTiles(const Position& p) {
  Cells out{};
  if (p.empty()) {
    setCell(out, rules::kCentreCell);
    return out;
  }
  for (int32_t cell = 0; cell < kCells; ++cell) {
    if (p.letter[static_cast<std::size_t>(cell)] != kNoLetter) continue;
    const PlacedLetter t{cell, kNoLetter, false};
    if (touchesBoard(p, false, &t, &t + 1)) setCell(out, cell);
  }
  return out;
}

// Placements through a cell in buckets of one key (the tile on the cell),
// one answer to "touches the board" and one subset of the rack: begin..end
// their range in a list of parts, best their best points.
struct Bucket {
  int32_t key, touches, bagIndex;
  uint64_t bag;
  std::size_t begin, end;
  int32_t best;
};

// The first pass needs only each bucket's best points, not its parts: a
// table by key, touching and subset, filled without keeping the placements.
class BucketBestSink final : public MoveSink {
 public:
  BucketBestSink(const Kinds& kinds, const Cells& nextTo, int32_t rackTiles)
      : kinds_(kinds),
        nextTo_(nextTo),
        rackTiles_(rackTiles),
        table_(static_cast<std::size_t>(kSpineKey) * 2 * static_cast<std::size_t>(kinds.subsets), kNone) {}
  int32_t shared = -1;
  void add(const Move& m) override {
    int32_t key = 0, index = 0, count = 0;
    bool touches = false;
    for (int32_t i = 0; i < m.length; ++i) {
      if (!((m.placed >> i) & 1u)) continue;
      const PlacedLetter t{m.cellAt(i), m.word[static_cast<std::size_t>(i)], ((m.jokers >> i) & 1u) != 0};
      const int k = kinds_.kindOfTile(t);
      if (k < 0 || count == kMaxKinds) return;
      index += kinds_.stride[static_cast<std::size_t>(k)];
      ++count;
      touches = touches || hasCell(nextTo_, t.cell);
      if (t.cell == shared) key = t.letter * 2 + (t.joker ? 1 : 0);
    }
    const int32_t score = m.score - (count == rackTiles_ ? rules::kRackBonus : 0);
    const auto slot = static_cast<std::size_t>((key * 2 + (touches ? 0 : 1)) * kinds_.subsets + index);
    if (table_[slot] == kNone) used_.push_back(static_cast<int32_t>(slot));
    table_[slot] = std::max(table_[slot], score);
  }
  // The buckets of the placements since the last call, by key, the
  // touching ones first, then subset (as `bucket` orders them); the table
  // is emptied.
  void take(std::vector<Bucket>& out) {
    std::sort(used_.begin(), used_.end());
    out.clear();
    for (const auto slot : used_) {
      const int32_t index = slot % kinds_.subsets, keyTouch = slot / kinds_.subsets;
      out.push_back({keyTouch / 2, keyTouch % 2 == 0 ? 1 : 0, index, kinds_.bagOf(index), 0, 0,
                     table_[static_cast<std::size_t>(slot)]});
      table_[static_cast<std::size_t>(slot)] = kNone;
    }
    used_.clear();
  }

 private:
  static constexpr int32_t kNone = std::numeric_limits<int32_t>::min() / 4;
  const Kinds& kinds_;
  const Cells& nextTo_;
  int32_t rackTiles_;
  std::vector<int32_t> table_;
  std::vector<int32_t> used_;
};

class PartSink final : public MoveSink {
 public:
  PartSink(const Kinds& kinds, const Position& position, int32_t rackTiles, std::vector<Part>& out)
      : kinds_(kinds), nextTo_(cellsNextToTiles(position)), rackTiles_(rackTiles), out_(out) {}
  int32_t shared = -1;
  int32_t shared2 = -1;  // a spine's second shared cell
  void add(const Move& m) override {
    Part part;
    int32_t key2 = 0;
    for (int32_t i = 0; i < m.length; ++i) {
      if (!((m.placed >> i) & 1u)) continue;
      const PlacedLetter t{m.cellAt(i), m.word[static_cast<std::size_t>(i)], ((m.jokers >> i) & 1u) != 0};
      const int k = kinds_.kindOfTile(t);
      if (k < 0 || part.count == kMaxKinds) return;
      part.bag += uint64_t{1} << (8 * k);
      part.tiles[static_cast<std::size_t>(part.count++)] = t;
      setCell(part.cells, t.cell);
      if (t.cell == shared) part.key = t.letter * 2 + (t.joker ? 1 : 0);
      if (t.cell == shared2) key2 = t.letter * 2 + (t.joker ? 1 : 0);
    }
    if (shared2 >= 0) part.key = part.key * kSpineKey + key2;
    part.score = m.score - (part.count == rackTiles_ ? rules::kRackBonus : 0);
    part.touches = meet(part.cells, nextTo_);
    out_.push_back(part);
  }

 private:
  const Kinds& kinds_;
  Cells nextTo_;
  int32_t rackTiles_;
  std::vector<Part>& out_;
};

// A ladder's four parts by the letters on their corners (left x1 x2, right
// y1 y2, top x1 y1, bottom x2 y2; a key is first * kSpineKey + second), to
// walk the quadruples whose corners agree best first and stop at a floor.
class LadderCorners {
 public:
  static constexpr int32_t kNone = std::numeric_limits<int32_t>::min() / 4;
  LadderCorners() : right_(static_cast<std::size_t>(kSpineKey) * kSpineKey, kNone) {}

  // byKey[i]: part i's best points per key.
  void build(const std::array<std::vector<std::pair<int32_t, int32_t>>, 4>& byKey) {
    left_.clear();
    for (const auto& [key, best] : byKey[0]) left_.emplace_back(best, key);
    std::sort(left_.begin(), left_.end(), std::greater<>());
    index(byKey[2], top_, topAt_, maxTop_);
    index(byKey[3], bottom_, bottomAt_, maxBottom_);
    for (const auto key : rightKeys_) right_[static_cast<std::size_t>(key)] = kNone;
    rightKeys_.clear();
    maxRight_ = kNone;
    for (const auto& [key, best] : byKey[1]) {
      right_[static_cast<std::size_t>(key)] = best;
      rightKeys_.push_back(key);
      maxRight_ = std::max(maxRight_, best);
    }
  }

  // take(left, right, top, bottom keys, sum) for every agreeing quadruple
  // whose best points sum above floor(), best left part first; floor may rise.
  template <class Floor, class Take>
  void forEach(Floor&& floor, Take&& take) const {
    if (left_.empty() || maxTop_ == kNone || maxBottom_ == kNone || maxRight_ == kNone) return;
    for (const auto& [lb, lk] : left_) {
      if (lb + maxTop_ + maxBottom_ + maxRight_ <= floor()) break;
      const int32_t kx1 = lk / kSpineKey, kx2 = lk % kSpineKey;
      const auto t0 = topAt_[static_cast<std::size_t>(kx1)], t1 = topAt_[static_cast<std::size_t>(kx1) + 1];
      const auto b0 = bottomAt_[static_cast<std::size_t>(kx2)], b1 = bottomAt_[static_cast<std::size_t>(kx2) + 1];
      if (t0 == t1 || b0 == b1) continue;
      const int32_t bestBottom = bottom_[b0].first;
      for (auto t = t0; t < t1; ++t) {
        const auto [tb, ky1] = top_[t];
        if (lb + tb + bestBottom + maxRight_ <= floor()) break;
        for (auto b = b0; b < b1; ++b) {
          const auto [bb, ky2] = bottom_[b];
          if (lb + tb + bb + maxRight_ <= floor()) break;
          const int32_t rk = ky1 * kSpineKey + ky2;
          const int32_t rb = right_[static_cast<std::size_t>(rk)];
          if (rb == kNone || lb + tb + bb + rb <= floor()) continue;
          take(lk, rk, kx1 * kSpineKey + ky1, kx2 * kSpineKey + ky2, lb + tb + bb + rb);
        }
      }
    }
  }

 private:
  // Entries (best, second corner) grouped by the first corner, best first;
  // at[k] .. at[k + 1]: those of first corner k.
  static void index(const std::vector<std::pair<int32_t, int32_t>>& byKey, std::vector<std::pair<int32_t, int32_t>>& out,
                    std::array<std::size_t, kSpineKey + 1>& at, int32_t& max) {
    out.clear();
    at.fill(0);
    max = kNone;
    for (const auto& [key, best] : byKey) ++at[static_cast<std::size_t>(key / kSpineKey) + 1];
    for (std::size_t k = 1; k < at.size(); ++k) at[k] += at[k - 1];
    out.resize(byKey.size());
    auto next = at;
    for (const auto& [key, best] : byKey)
      out[next[static_cast<std::size_t>(key / kSpineKey)]++] = {best, key % kSpineKey};
    for (std::size_t k = 0; k + 1 < at.size(); ++k) {
      std::sort(out.begin() + static_cast<std::ptrdiff_t>(at[k]), out.begin() + static_cast<std::ptrdiff_t>(at[k + 1]),
                std::greater<>());
    }
    for (const auto& e : out) max = std::max(max, e.first);
  }

  std::vector<std::pair<int32_t, int32_t>> left_;  // (best, key), best first
  std::vector<std::pair<int32_t, int32_t>> top_, bottom_;
  std::array<std::size_t, kSpineKey + 1> topAt_{}, bottomAt_{};
  int32_t maxTop_ = kNone, maxBottom_ = kNone, maxRight_ = kNone;
  std::vector<int32_t> right_;  // best by key
  std::vector<int32_t> rightKeys_;
};

void fillReach(const Position& p, Group& g) {
  g.reach = g.cells;
  constexpr int32_t dr[4] = {-1, 1, 0, 0};
  constexpr int32_t dc[4] = {0, 0, -1, 1};
  for (const auto& t : g.tiles) {
    for (int d = 0; d < 4; ++d) {
      int32_t r = t.cell / kSide + dr[d], c = t.cell % kSide + dc[d];
      while (r >= 0 && r < kSide && c >= 0 && c < kSide) {
        const int32_t cell = r * kSide + c;
        if (p.letter[static_cast<std::size_t>(cell)] == kNoLetter && !hasCell(g.cells, cell)) {
          setCell(g.reach, cell);
          break;
        }
        r += dr[d];
        c += dc[d];
      }
    }
  }
}

// The best set of groups that neither touch nor share rack tiles.
class GroupSearch {
 public:
  // alsoBest: per subset, the best points of groups not in the list that the
  // bounds must allow for (none: the list is all).
  GroupSearch(const Kinds& kinds, std::vector<Group>& groups, const MoveValue* value,
              const std::vector<int32_t>* alsoBest = nullptr)
      : kinds_(kinds), groups_(groups), value_(value) {
    const auto n = static_cast<std::size_t>(kinds.subsets);
    byBag_.assign(n, {});
    bestOf_.assign(n, kNone);
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      auto& g = groups_[i];
      g.id = static_cast<int32_t>(i);
      g.bagIndex = kinds.indexOf(g.bag);
      byBag_[static_cast<std::size_t>(g.bagIndex)].push_back(static_cast<int32_t>(i));
      bestOf_[static_cast<std::size_t>(g.bagIndex)] = std::max(bestOf_[static_cast<std::size_t>(g.bagIndex)], g.score);
    }
    if (alsoBest) {
      for (std::size_t i = 0; i < n; ++i) bestOf_[i] = std::max(bestOf_[i], (*alsoBest)[i]);
    }
    bags_.resize(n);
    for (std::size_t i = 0; i < n; ++i) bags_[i] = kinds.bagOf(static_cast<int32_t>(i));
    // Bounds of what a rest of the rack can still add: the best split into
    // subsets (each by its best group, touching ignored), and the best exact
    // split, which empties the rack and earns the bonus.
    std::vector<double> some(n, 0.0), all(n, -kInfinity), leave(n, 0.0), bestLeave(n, 0.0);
    all[0] = 0;
    for (std::size_t r = 0; r < n; ++r) {
      if (value_) leave[r] = value_->leaveValue(keptOf(bags_[r]));
      bestLeave[r] = leave[r];
      for (std::size_t m = 1; m <= r; ++m) {
        if (!Kinds::fits(bags_[m], bags_[r])) continue;
        const std::size_t rest = r - m;
        bestLeave[r] = std::max(bestLeave[r], bestLeave[rest]);
        if (bestOf_[m] == kNone) continue;
        some[r] = std::max(some[r], bestOf_[m] + some[rest]);
        all[r] = std::max(all[r], bestOf_[m] + all[rest]);
      }
    }
    leave_ = leave;
    bound_.assign(n, 0.0);
    for (std::size_t r = 0; r < n; ++r) bound_[r] = std::max(some[r] + bestLeave[r], all[r] + rules::kRackBonus);
  }

  std::vector<int32_t> run(std::size_t* expanded) {
    const auto rack = static_cast<std::size_t>(kinds_.subsets - 1);
    // Best first: every group by its bound, the first groups of the sets.
    std::vector<std::pair<double, int32_t>> order;
    order.reserve(groups_.size());
    for (const auto& g : groups_) {
      order.emplace_back(g.score + bound_[rack - static_cast<std::size_t>(g.bagIndex)], g.id);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [bound, id] : order) {
      if (bound <= bestValue_) break;  // no set that starts here can win
      const auto& g = groups_[static_cast<std::size_t>(id)];
      visit(g, rack, 0.0, expanded);
    }
    return best_;
  }

  double bestValue() const { return bestValue_; }
  // What the rest of the rack (a subset index) can still add at most.
  double bound(std::size_t rest) const { return bound_[rest]; }
  // The value of a move of one group that leaves `rest` of the rack.
  double valueAlone(int32_t score, std::size_t rest) const {
    return score + (rest == 0 ? rules::kRackBonus : leave_[rest]);
  }
  static constexpr int32_t kNone = std::numeric_limits<int32_t>::min() / 4;

 private:
  static constexpr double kInfinity = 1e18;

  RackCounts keptOf(uint64_t bag) const {
    RackCounts kept{};
    for (int c = 1; c < kMaxCodes; ++c) {
      const int k = kinds_.kindOf[static_cast<std::size_t>(c)];
      if (k >= 0) kept.count[static_cast<std::size_t>(c)] = static_cast<uint8_t>((bag >> (8 * k)) & 0xFF);
    }
    if (kinds_.jokerKind >= 0) kept.jokers = static_cast<int32_t>((bag >> (8 * kinds_.jokerKind)) & 0xFF);
    return kept;
  }

  // Takes group g into the set, with `rack` the subset still free before it.
  void visit(const Group& g, std::size_t rack, double points, std::size_t* expanded) {
    ++*expanded;
    const std::size_t rest = rack - static_cast<std::size_t>(g.bagIndex);
    const double total = points + g.score;
    const double value = total + (rest == 0 ? rules::kRackBonus : leave_[rest]);
    chosen_.push_back(g.id);
    if (value > bestValue_) {
      bestValue_ = value;
      best_ = chosen_;
    }
    if (rest != 0) {
      for (std::size_t m = 1; m <= rest; ++m) {
        if (bestOf_[m] == kNone || !Kinds::fits(bags_[m], bags_[rest])) continue;
        const double free = bound_[rest - m];
        if (total + bestOf_[m] + free <= bestValue_) continue;
        const auto& list = byBag_[m];
        // A set is grown in the order of its groups' ids, so each is met once.
        auto it = std::upper_bound(list.begin(), list.end(), g.id);
        for (; it != list.end(); ++it) {
          const auto& next = groups_[static_cast<std::size_t>(*it)];
          if (total + next.score + free <= bestValue_) break;  // the list is best first
          if (touchesChosen(next)) continue;
          visit(next, rest, total, expanded);
        }
      }
    }
    chosen_.pop_back();
  }

  bool touchesChosen(const Group& g) const {
    for (const auto id : chosen_) {
      if (meet(groups_[static_cast<std::size_t>(id)].reach, g.cells)) return true;
    }
    return false;
  }

  const Kinds& kinds_;
  std::vector<Group>& groups_;
  const MoveValue* value_;
  std::vector<std::vector<int32_t>> byBag_;  // group ids by subset, best first
  std::vector<int32_t> bestOf_;
  std::vector<uint64_t> bags_;
  std::vector<double> bound_;
  std::vector<double> leave_;
  std::vector<int32_t> chosen_;
  std::vector<int32_t> best_;
  double bestValue_ = -kInfinity;
};

}  // namespace

RackCounts FewWordsMove::used() const {
  RackCounts r{};
  for (const auto& t : tiles) {
    if (t.joker) {
      ++r.jokers;
    } else {
      ++r.count[t.letter];
    }
  }
  return r;
}

FewWordsSearch::FewWordsSearch(const WordGraph& graph, const LetterCodes& codes) : graph_(graph), codes_(codes) {}

std::optional<FewWordsMove> FewWordsSearch::best(const Position& position, const RackCounts& rack, FewWordsStats* stats) {
  return best(position, rack, nullptr, stats);
}

std::optional<FewWordsMove> FewWordsSearch::best(const Position& position, const RackCounts& rack,
                                                 const MoveValue* value, FewWordsStats* stats) {
  FewWordsStats local;
  if (!stats) stats = &local;
  const int32_t rackTiles = rack.tiles();
  if (rackTiles == 0) return std::nullopt;
  const Kinds kinds(rack);
  std::vector<Group> groups;
  GroupSink sink(kinds, rackTiles, groups);
  OneLineGenerator generator(graph_, codes_);
  generator.generate(position, rack, sink);
  // Two-line groups: an across and a down placement through the same new
  // tile x, one of them touching the board. Only a cell with a tile near
  // one of its lines can be such an x. On an open board with a joker they
  // run to a million, so they are met twice: first only for the best points
  // per subset (the bounds), then kept when their points and the bound of
  // the rest beat the best set of one-line groups.
  std::vector<Part> across, down;
  PartSink acrossSink(kinds, position, rackTiles, across), downSink(kinds, position, rackTiles, down);
  const bool empty = position.empty();
  auto near = [&](int32_t x) {
    if (empty) return x / kSide == rules::kCentreCell / kSide || x % kSide == rules::kCentreCell % kSide;
    const int32_t r = x / kSide, c = x % kSide;
    for (int32_t rr = std::max(0, r - 1); rr <= std::min(kSide - 1, r + 1); ++rr) {
      for (int32_t cc = std::max(0, c - rackTiles); cc <= std::min(kSide - 1, c + rackTiles); ++cc) {
        if (position.letter[static_cast<std::size_t>(rr * kSide + cc)] != kNoLetter) return true;
      }
    }
    for (int32_t rr = std::max(0, r - rackTiles); rr <= std::min(kSide - 1, r + rackTiles); ++rr) {
      for (int32_t cc = std::max(0, c - 1); cc <= std::min(kSide - 1, c + 1); ++cc) {
        if (position.letter[static_cast<std::size_t>(rr * kSide + cc)] != kNoLetter) return true;
      }
    }
    return false;
  };
  // Per cell x, the parts through it in buckets (above), best first: the
  // bound of a bucket pair is the sum of their best points.
  std::vector<Bucket> acrossBuckets, downBuckets;
  // Parts in bucket order, by index (sorting the parts themselves costs more).
  std::vector<std::pair<uint64_t, uint32_t>> acrossOrder, downOrder;
  auto bucket = [&](const std::vector<Part>& parts, std::vector<std::pair<uint64_t, uint32_t>>& sorted,
                    std::vector<Bucket>& out) {
    sorted.clear();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const auto& p = parts[i];
      const auto bagIndex = static_cast<uint64_t>(kinds.indexOf(p.bag));
      const auto worse = static_cast<uint64_t>(0xFFFF - std::clamp(p.score, 0, 0xFFFF));
      sorted.emplace_back(
          (static_cast<uint64_t>(p.key) << 40) | (uint64_t{p.touches ? 0u : 1u} << 32) | (bagIndex << 16) | worse,
          static_cast<uint32_t>(i));
    }
    std::sort(sorted.begin(), sorted.end());
    out.clear();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const auto& p = parts[sorted[i].second];
      const uint64_t group = sorted[i].first >> 16;
      if (out.empty() || (sorted[out.back().begin].first >> 16) != group) {
        out.push_back({p.key, p.touches ? 1 : 0, kinds.indexOf(p.bag), p.bag, i, i, p.score});
      }
      out.back().end = i + 1;
    }
  };
  // Three-line groups need four tiles; their crossing lines may lie
  // further from the board than a two-line group's: any cell whose
  // distance to a tile (the centre on the empty board) is at most the rack's.
  const bool combs = threeLines_ && rackTiles >= 4;
  auto nearComb = [&](int32_t x) {
    const int32_t r = x / kSide, c = x % kSide;
    if (empty) return std::abs(r - rules::kCentreCell / kSide) + std::abs(c - rules::kCentreCell % kSide) <= rackTiles;
    for (int32_t rr = std::max(0, r - rackTiles); rr <= std::min(kSide - 1, r + rackTiles); ++rr) {
      const int32_t w = rackTiles - std::abs(rr - r);
      for (int32_t cc = std::max(0, c - w); cc <= std::min(kSide - 1, c + w); ++cc) {
        if (position.letter[static_cast<std::size_t>(rr * kSide + cc)] != kNoLetter) return true;
      }
    }
    return false;
  };
  // The second pass: take(across bucket, down bucket, bag of the pair, x)
  // for every pair that may form a group, on the cells worth a visit.
  auto forEachBucketPair = [&](const std::vector<char>& only, auto&& take) {
    if (rackTiles < 3) return;
    for (int32_t x = 0; x < kCells; ++x) {
      if (!only[static_cast<std::size_t>(x)]) continue;
      across.clear();
      down.clear();
      acrossSink.shared = downSink.shared = x;
      generator.generateThrough(x, false, acrossSink);
      if (across.empty()) continue;
      generator.generateThrough(x, true, downSink);
      if (down.empty()) continue;
      bucket(across, acrossOrder, acrossBuckets);
      bucket(down, downOrder, downBuckets);
      for (const auto& a : acrossBuckets) {
        const PlacedLetter shared{x, static_cast<Code>(a.key / 2), (a.key & 1) != 0};
        const uint64_t sharedBag = uint64_t{1} << (8 * kinds.kindOfTile(shared));
        auto it = std::lower_bound(downBuckets.begin(), downBuckets.end(), a.key,
                                   [](const Bucket& b, int32_t key) { return b.key < key; });
        for (; it != downBuckets.end() && it->key == a.key; ++it) {
          if (!a.touches && !it->touches) break;  // touching ones come first
          const uint64_t bag = a.bag + it->bag - sharedBag;
          if (Kinds::fits(bag, kinds.full)) take(a, *it, bag, x);
        }
      }
    }
  };
  // The best points per subset, over all cells and per cell: after the
  // bounds are known, a second pass visits only the cells that can win.
  const auto subsets = static_cast<std::size_t>(kinds.subsets);
  std::vector<int32_t> tilesOf(subsets, 0);  // per subset
  for (std::size_t m = 0; m < subsets; ++m) {
    const uint64_t bag = kinds.bagOf(static_cast<int32_t>(m));
    for (int k = 0; k < kinds.count; ++k) tilesOf[m] += static_cast<int32_t>((bag >> (8 * k)) & 0xFF);
  }
  std::vector<int32_t> bestCross(subsets, GroupSearch::kNone);
  std::vector<int32_t> bestCrossAt;
  if (rackTiles >= 3) bestCrossAt.assign(static_cast<std::size_t>(kCells) * subsets, GroupSearch::kNone);
  // Per cell and direction, the best crossing placement through it by the
  // tile on it and its tile count: the bounds of three-line groups.
  struct CrossBest {
    int32_t key, count, best;
  };
  std::array<std::vector<std::vector<CrossBest>>, 2> crossBest;
  using ByCount = std::array<int32_t, kMaxKinds + 1>;
  ByCount noneByCount;
  noneByCount.fill(GroupSearch::kNone);
  std::array<std::vector<ByCount>, 2> crossByCount;  // the same, whatever the tile on it
  if (combs) {
    crossBest.fill(std::vector<std::vector<CrossBest>>(kCells));
    crossByCount.fill(std::vector<ByCount>(kCells, noneByCount));
  }
  std::vector<int32_t> byKeyCount(static_cast<std::size_t>(kSpineKey) * (kMaxKinds + 1), GroupSearch::kNone);
  auto summarise = [&](int32_t x) {
    for (int dir = 0; dir < 2; ++dir) {
      auto& out = crossBest[static_cast<std::size_t>(dir)][static_cast<std::size_t>(x)];
      for (const auto& p : dir == 0 ? acrossBuckets : downBuckets) {
        const int32_t count = tilesOf[static_cast<std::size_t>(p.bagIndex)];
        auto& b = byKeyCount[static_cast<std::size_t>(p.key * (kMaxKinds + 1) + count)];
        if (b == GroupSearch::kNone) out.push_back({p.key, count, 0});
        b = std::max(b, p.best);
      }
      auto& byCount = crossByCount[static_cast<std::size_t>(dir)][static_cast<std::size_t>(x)];
      for (auto& c : out) {
        auto& b = byKeyCount[static_cast<std::size_t>(c.key * (kMaxKinds + 1) + c.count)];
        c.best = b;
        b = GroupSearch::kNone;
        auto& m = byCount[static_cast<std::size_t>(std::min(c.count, kMaxKinds))];
        m = std::max(m, c.best);
      }
      std::sort(out.begin(), out.end(), [](const CrossBest& a, const CrossBest& b) { return a.key < b.key; });
    }
  };
  // The first pass: per cell, the buckets' best points alone.
  {
    const Cells nextTo = cellsNextToTiles(position);
    BucketBestSink acrossBest(kinds, nextTo, rackTiles), downBest(kinds, nextTo, rackTiles);
    generator.prepare(position, rack);
    for (int32_t x = 0; x < kCells && rackTiles >= 3; ++x) {
      if (position.letter[static_cast<std::size_t>(x)] != kNoLetter) continue;
      const bool pairs = near(x);
      const bool crossers = combs && nearComb(x);
      if (!pairs && !crossers) continue;
      acrossBest.shared = downBest.shared = x;
      generator.generateThrough(x, false, acrossBest);
      acrossBest.take(acrossBuckets);
      if (acrossBuckets.empty() && !crossers) continue;
      generator.generateThrough(x, true, downBest);
      downBest.take(downBuckets);
      if (crossers) summarise(x);
      if (!pairs || acrossBuckets.empty() || downBuckets.empty()) continue;
      for (const auto& a : acrossBuckets) {
        const PlacedLetter shared{x, static_cast<Code>(a.key / 2), (a.key & 1) != 0};
        const uint64_t sharedBag = uint64_t{1} << (8 * kinds.kindOfTile(shared));
        auto it = std::lower_bound(downBuckets.begin(), downBuckets.end(), a.key,
                                   [](const Bucket& b, int32_t key) { return b.key < key; });
        for (; it != downBuckets.end() && it->key == a.key; ++it) {
          if (!a.touches && !it->touches) break;  // touching ones come first
          const uint64_t bag = a.bag + it->bag - sharedBag;
          if (!Kinds::fits(bag, kinds.full)) continue;
          const auto bagIndex = static_cast<std::size_t>(kinds.indexOf(bag));
          auto& b = bestCross[bagIndex];
          b = std::max(b, a.best + it->best);
          auto& at = bestCrossAt[static_cast<std::size_t>(x) * subsets + bagIndex];
          at = std::max(at, a.best + it->best);
        }
      }
    }
  }
  // Three-line groups: a spine along one line through two of its new
  // tiles x1 < x2, whose words across are the two crossing placements'
  // (the spine through x1 and x2 alone, each crossing line through its x
  // and at least one more). Only the crossing lines' other tiles can meet:
  // two of them in one column (of a down spine) with only old tiles
  // between; such triples are left out. Otherwise every word of the group
  // is one part's, so the points add exactly. First the bounds: per spine
  // and group size, the best spine plus the best crossing lines.
  struct Spine {
    int32_t x1, x2;
    bool down;
    std::array<int32_t, kMaxKinds + 1> best;  // by the group's tile count
  };
  std::vector<Spine> spines;
  std::vector<Part> spineParts;
  PartSink spineSink(kinds, position, rackTiles, spineParts);
  std::array<int32_t, kMaxKinds + 1> combBest;
  combBest.fill(GroupSearch::kNone);
  auto forEachSpine = [&](auto&& take) {
    for (const bool down : {true, false}) {
      const auto& crossing = crossBest[down ? 0 : 1];
      const int32_t step = down ? kSide : 1;
      for (int32_t x1 = 0; x1 < kCells; ++x1) {
        if (crossing[static_cast<std::size_t>(x1)].empty()) continue;
        int32_t between = 0;
        for (int32_t x2 = x1 + step; x2 < kCells && (down || x2 / kSide == x1 / kSide); x2 += step) {
          if (position.letter[static_cast<std::size_t>(x2)] != kNoLetter) continue;
          if (!crossing[static_cast<std::size_t>(x2)].empty()) take(x1, x2, down);
          if (++between > rackTiles - 4) break;  // the spine's tiles between x1 and x2, and one more per crossing line
        }
      }
    }
  };
  struct Ladder {
    int32_t x1, x2, y1, y2;
    std::array<int32_t, kMaxKinds + 1> best;  // by the group's tile count
  };
  std::vector<Ladder> ladders;
  // Every rectangle whose corners are free and whose sides have at most
  // rackTiles free cells in all.
  auto forEachLadder = [&](auto&& take) {
    auto freeBetween = [&](int32_t a, int32_t b, int32_t step) {
      int32_t n = 0;
      for (int32_t c = a + step; c < b; c += step)
        n += position.letter[static_cast<std::size_t>(c)] == kNoLetter ? 1 : 0;
      return n;
    };
    for (int32_t x1 = 0; x1 < kCells; ++x1) {
      if (position.letter[static_cast<std::size_t>(x1)] != kNoLetter || !nearComb(x1)) continue;
      const int32_t r1 = x1 / kSide, c1 = x1 % kSide;
      for (int32_t r2 = r1 + 1; r2 < kSide; ++r2) {
        const int32_t x2 = r2 * kSide + c1;
        const int32_t left = freeBetween(x1, x2, kSide);
        if (left > rackTiles - 4) break;
        if (position.letter[static_cast<std::size_t>(x2)] != kNoLetter) continue;
        for (int32_t c2 = c1 + 1; c2 < kSide; ++c2) {
          const int32_t y1 = r1 * kSide + c2, y2 = r2 * kSide + c2;
          const int32_t top = freeBetween(x1, y1, 1);
          if (left + top > rackTiles - 4) break;
          if (position.letter[static_cast<std::size_t>(y1)] != kNoLetter ||
              position.letter[static_cast<std::size_t>(y2)] != kNoLetter)
            continue;
          if (left + top + freeBetween(x2, y2, 1) + freeBetween(y1, y2, kSide) > rackTiles - 4) continue;
          take(Ladder{x1, x2, y1, y2, {}});
        }
      }
    }
  };
  // Part i of a ladder: its left, right, top and bottom line.
  auto generateLadderPart = [&](const Ladder& ld, int i, std::vector<Part>& out, PartSink& sink) {
    out.clear();
    const int32_t a[4] = {ld.x1, ld.y1, ld.x1, ld.x2};
    const int32_t b[4] = {ld.x2, ld.y2, ld.y1, ld.y2};
    sink.shared = a[i];
    sink.shared2 = b[i];
    generator.generateThrough(a[i], i < 2, sink, b[i]);
  };
  auto sizeOf = [&](std::size_t m) {
    const uint64_t bag = kinds.bagOf(static_cast<int32_t>(m));
    int32_t n = 0;
    for (int k = 0; k < kinds.count; ++k) n += static_cast<int32_t>((bag >> (8 * k)) & 0xFF);
    return n;
  };
  auto order = [](std::vector<Group>& list, const Position& p) {
    std::stable_sort(list.begin(), list.end(), [](const Group& a, const Group& b) { return a.score > b.score; });
    for (auto& g : list) fillReach(p, g);
  };
  order(groups, position);
  // Before a three-line group is generated, its bound from the premiums
  // and the rack (boundThrough) with the best of its crossing lines must
  // beat the best set of one-line groups with what the rest of the rack
  // can add (one- and two-line groups: a rest of three tiles or fewer has
  // no room for another three-line group; on a bigger rack no rest bound).
  double beatFirst = -1e18;
  std::array<double, kMaxKinds + 1> restCap;
  restCap.fill(-1e18);
  if (combs) {
    GroupSearch first(kinds, groups, value, &bestCross);
    std::size_t ignored = 0;
    first.run(&ignored);
    beatFirst = first.bestValue();
    for (std::size_t m = 0; m < subsets; ++m) {
      auto& cap = restCap[static_cast<std::size_t>(sizeOf(m))];
      cap = std::max(cap, first.bound(m));
    }
    for (std::size_t n = 4; n < restCap.size(); ++n) restCap[n] = 1e18;
  }
  auto canWin = [&](const ByCount& best) {
    for (int32_t n = 0; n <= rackTiles && n <= kMaxKinds; ++n) {
      if (best[static_cast<std::size_t>(n)] != GroupSearch::kNone &&
          best[static_cast<std::size_t>(n)] + restCap[static_cast<std::size_t>(rackTiles - n)] > beatFirst)
        return true;
    }
    return false;
  };
  auto cheapBound = [&](int32_t a, bool down, int32_t b, int32_t tiles) {
    const int32_t v = generator.boundThrough(a, down, b, tiles);
    return v == OneLineGenerator::kNoBound ? GroupSearch::kNone : v;
  };
  if (combs) {
    forEachSpine([&](int32_t x1, int32_t x2, bool down) {
      {
        const auto& m1 = crossByCount[down ? 0 : 1][static_cast<std::size_t>(x1)];
        const auto& m2 = crossByCount[down ? 0 : 1][static_cast<std::size_t>(x2)];
        ByCount cheap = noneByCount;
        for (int32_t s = 2; s + 2 <= rackTiles; ++s) {
          const int32_t sb = cheapBound(x1, down, x2, s);
          if (sb == GroupSearch::kNone) continue;
          for (int32_t a = 2; s + a <= rackTiles; ++a) {
            if (m1[static_cast<std::size_t>(a)] == GroupSearch::kNone) continue;
            for (int32_t b = 2; s + a + b - 2 <= rackTiles; ++b) {
              if (m2[static_cast<std::size_t>(b)] == GroupSearch::kNone) continue;
              auto& c = cheap[static_cast<std::size_t>(s + a + b - 2)];
              c = std::max(c, sb + m1[static_cast<std::size_t>(a)] + m2[static_cast<std::size_t>(b)]);
            }
          }
        }
        if (!canWin(cheap)) return;
      }
      spineParts.clear();
      spineSink.shared = x1;
      spineSink.shared2 = x2;
      generator.generateThrough(x1, down, spineSink, x2);
      if (spineParts.empty()) return;
      Spine sp{x1, x2, down, {}};
      sp.best.fill(GroupSearch::kNone);
      const auto& c1 = crossBest[down ? 0 : 1][static_cast<std::size_t>(x1)];
      const auto& c2 = crossBest[down ? 0 : 1][static_cast<std::size_t>(x2)];
      auto ofKey = [](const std::vector<CrossBest>& list, int32_t key) {
        return std::equal_range(list.begin(), list.end(), CrossBest{key, 0, 0},
                                [](const CrossBest& a, const CrossBest& b) { return a.key < b.key; });
      };
      for (const auto& p : spineParts) {
        const int32_t k1 = p.key / kSpineKey, k2 = p.key % kSpineKey;
        const auto [lo1, hi1] = ofKey(c1, k1);
        if (lo1 == hi1) continue;
        const auto [lo2, hi2] = ofKey(c2, k2);
        for (auto a = lo1; a != hi1; ++a) {
          for (auto b = lo2; b != hi2; ++b) {
            const int32_t n = p.count + a->count + b->count - 2;
            if (n > rackTiles) continue;
            auto& best = sp.best[static_cast<std::size_t>(n)];
            best = std::max(best, p.score + a->best + b->best);
          }
        }
      }
      bool any = false;
      for (std::size_t n = 0; n < sp.best.size(); ++n) {
        combBest[n] = std::max(combBest[n], sp.best[n]);
        any = any || sp.best[n] != GroupSearch::kNone;
      }
      if (any) spines.push_back(sp);
    });
    // Ladders: four lines round a rectangle of new tiles at its corners
    // x1 x2 (down the left column) and y1 y2 (the right), the 2 × 2 block
    // the smallest. Each line is a placement through its two corners with
    // their words across left to the other lines; the points add as in a
    // comb. Bounds by the parts' best per tile count, letters on the
    // corners ignored.
    LadderCorners corners;
    // The best of matching corner letters, subsets ignored.
    std::vector<int32_t> keyTable(static_cast<std::size_t>(kSpineKey) * kSpineKey, GroupSearch::kNone);
    std::array<std::vector<std::pair<int32_t, int32_t>>, 4> ladderKeys;
    std::array<std::array<std::vector<OneLineGenerator::Shape>, kMaxKinds + 1>, 4> ladderShapes;
    // Per side of a rectangle (its two corners, its direction): its best per
    // tile count and per pair of corner letters.
    struct SideSummary {
      std::array<int32_t, kMaxKinds + 1> byCount;
      std::vector<std::pair<int32_t, int32_t>> keys;
    };
    std::unordered_map<int64_t, SideSummary> sideSummaries;
    forEachLadder([&](const Ladder& ld) {
      {
        const int32_t from[4] = {ld.x1, ld.y1, ld.x1, ld.x2};
        const int32_t to[4] = {ld.x2, ld.y2, ld.y1, ld.y2};
        // Per side and tile count its shapes; a corner's weights in its
        // two sides add, and the rack's best values go to the best weights.
        std::array<std::array<std::vector<OneLineGenerator::Shape>, kMaxKinds + 1>, 4>& side = ladderShapes;
        for (int i = 0; i < 4; ++i) {
          for (int32_t t = 2; t <= kMaxKinds; ++t) {
            auto& list = side[static_cast<std::size_t>(i)][static_cast<std::size_t>(t)];
            list.clear();
            if (t + 2 <= rackTiles) generator.shapesThrough(from[i], i < 2, to[i], t, list);
          }
        }
        const auto& values = generator.rackValues();
        ByCount cheap = noneByCount;
        auto joint = [&](const std::array<const OneLineGenerator::Shape*, 4>& four) {
          std::array<int32_t, 4 * kSide> cell{}, weight{};
          int32_t n = 0, fixed = 0;
          for (const auto* sh : four) {
            fixed += sh->fixed;
            for (int32_t k = 0; k < sh->cells; ++k) {
              int32_t j = 0;
              while (j < n && cell[static_cast<std::size_t>(j)] != sh->cell[static_cast<std::size_t>(k)]) ++j;
              if (j == n) {
                cell[static_cast<std::size_t>(n)] = sh->cell[static_cast<std::size_t>(k)];
                weight[static_cast<std::size_t>(n++)] = 0;
              }
              weight[static_cast<std::size_t>(j)] += sh->weight[static_cast<std::size_t>(k)];
            }
          }
          if (n > rackTiles) return;
          std::sort(weight.begin(), weight.begin() + n, std::greater<>());
          int32_t v = fixed;
          for (int32_t j = 0; j < n; ++j)
            v += weight[static_cast<std::size_t>(j)] * values[static_cast<std::size_t>(j)];
          auto& c = cheap[static_cast<std::size_t>(n)];
          c = std::max(c, v);
        };
        for (int a = 2; a + 6 <= rackTiles + 4; ++a) {
          for (int b = 2; a + b + 4 <= rackTiles + 4; ++b) {
            for (int c = 2; a + b + c + 2 <= rackTiles + 4; ++c) {
              for (int d = 2; a + b + c + d <= rackTiles + 4; ++d) {
                for (const auto& s0 : side[0][static_cast<std::size_t>(a)]) {
                  for (const auto& s1 : side[1][static_cast<std::size_t>(b)]) {
                    for (const auto& s2 : side[2][static_cast<std::size_t>(c)]) {
                      for (const auto& s3 : side[3][static_cast<std::size_t>(d)]) joint({&s0, &s1, &s2, &s3});
                    }
                  }
                }
              }
            }
          }
        }
        if (!canWin(cheap)) return;
      }
      std::array<std::array<int32_t, kMaxKinds + 1>, 4> byCount;
      const int32_t from[4] = {ld.x1, ld.y1, ld.x1, ld.x2};
      const int32_t to[4] = {ld.x2, ld.y2, ld.y1, ld.y2};
      for (int i = 0; i < 4; ++i) {
        // Rectangles share their sides: each side is generated once.
        const int64_t sideKey = (int64_t{from[i]} * kCells + to[i]) * 2 + (i < 2 ? 1 : 0);
        auto found = sideSummaries.find(sideKey);
        if (found == sideSummaries.end()) {
          SideSummary summary;
          summary.byCount.fill(GroupSearch::kNone);
          generateLadderPart(ld, i, spineParts, spineSink);
          for (const auto& p : spineParts) {
            auto& b = summary.byCount[static_cast<std::size_t>(std::min(p.count, kMaxKinds))];
            b = std::max(b, p.score);
            auto& k = keyTable[static_cast<std::size_t>(p.key)];
            if (k == GroupSearch::kNone) summary.keys.emplace_back(p.key, 0);
            k = std::max(k, p.score);
          }
          for (auto& [key, best] : summary.keys) {
            best = keyTable[static_cast<std::size_t>(key)];
            keyTable[static_cast<std::size_t>(key)] = GroupSearch::kNone;
          }
          std::sort(summary.keys.begin(), summary.keys.end());
          found = sideSummaries.emplace(sideKey, std::move(summary)).first;
        }
        byCount[static_cast<std::size_t>(i)] = found->second.byCount;
        ladderKeys[static_cast<std::size_t>(i)] = found->second.keys;
        if (found->second.keys.empty()) return;
      }
      corners.build(ladderKeys);
      int32_t matched = GroupSearch::kNone;
      corners.forEach([&] { return matched; },
                      [&](int32_t, int32_t, int32_t, int32_t, int32_t sum) { matched = std::max(matched, sum); });
      if (matched == GroupSearch::kNone) return;
      Ladder kept = ld;
      kept.best.fill(GroupSearch::kNone);
      bool any = false;
      for (int a = 2; a <= rackTiles; ++a) {
        for (int b = 2; a + b - 2 <= rackTiles; ++b) {
          for (int c = 2; a + b + c - 4 <= rackTiles; ++c) {
            for (int d = 2; a + b + c + d - 4 <= rackTiles; ++d) {
              const int32_t v[4] = {byCount[0][static_cast<std::size_t>(a)], byCount[1][static_cast<std::size_t>(b)],
                                    byCount[2][static_cast<std::size_t>(c)], byCount[3][static_cast<std::size_t>(d)]};
              if (std::find(v, v + 4, GroupSearch::kNone) != v + 4) continue;
              auto& best = kept.best[static_cast<std::size_t>(a + b + c + d - 4)];
              best = std::max(best, std::min(matched, v[0] + v[1] + v[2] + v[3]));
              any = true;
            }
          }
        }
      }
      if (!any) return;
      for (std::size_t n = 0; n < combBest.size(); ++n) combBest[n] = std::max(combBest[n], kept.best[n]);
      ladders.push_back(kept);
    });
    // Into the bounds by size: every subset of n tiles may hold the best group of n.
    for (std::size_t m = 0; m < subsets; ++m) {
      bestCross[m] = std::max(bestCross[m], combBest[static_cast<std::size_t>(sizeOf(m))]);
    }
  }
  const bool anyCross = std::any_of(bestCross.begin(), bestCross.end(),
                                    [](int32_t b) { return b != GroupSearch::kNone; });
  if (groups.empty() && !anyCross) return std::nullopt;
  const auto rackIndex = static_cast<std::size_t>(kinds.subsets - 1);
  std::vector<int32_t> chosen;
  {
    GroupSearch oneLine(kinds, groups, value, &bestCross);
    chosen = oneLine.run(&stats->expanded);
    // Every group kept is a move alone: the best of them raises the bar
    // for the groups still to generate.
    double beat = oneLine.bestValue();
    std::size_t kept = 0;
    auto keep = [&](Group&& g) {
      ++kept;
      beat = std::max(beat, oneLine.valueAlone(g.score, rackIndex - static_cast<std::size_t>(kinds.indexOf(g.bag))));
      groups.push_back(std::move(g));
    };
    std::vector<char> promising(kCells, 0);
    for (std::size_t x = 0; x < static_cast<std::size_t>(kCells) && !bestCrossAt.empty(); ++x) {
      for (std::size_t m = 0; m < subsets && !promising[x]; ++m) {
        const int32_t b = bestCrossAt[x * subsets + m];
        promising[x] = b != GroupSearch::kNone && b + oneLine.bound(rackIndex - m) > beat;
      }
    }
    forEachBucketPair(promising, [&](const Bucket& ab, const Bucket& db, uint64_t bag, int32_t x) {
      const double need = beat - oneLine.bound(rackIndex - static_cast<std::size_t>(kinds.indexOf(bag)));
      if (ab.best + db.best <= need) return;
      for (std::size_t ai = ab.begin; ai < ab.end; ++ai) {
        const auto& a = across[acrossOrder[ai].second];
        if (a.score + db.best <= need) break;  // each bucket is best first
        for (std::size_t di = db.begin; di < db.end; ++di) {
          const auto& d = down[downOrder[di].second];
          if (a.score + d.score <= need) break;
          Group g;
          g.tiles.reserve(static_cast<std::size_t>(a.count + d.count - 1));
          g.tiles.assign(a.tiles.begin(), a.tiles.begin() + a.count);
          for (int32_t i = 0; i < d.count; ++i) {
            if (d.tiles[static_cast<std::size_t>(i)].cell != x) g.tiles.push_back(d.tiles[static_cast<std::size_t>(i)]);
          }
          std::sort(g.tiles.begin(), g.tiles.end(),
                    [](const PlacedLetter& p, const PlacedLetter& q) { return p.cell < q.cell; });
          g.bag = bag;
          g.cells = a.cells;
          for (int i = 0; i < 4; ++i) g.cells[static_cast<std::size_t>(i)] |= d.cells[static_cast<std::size_t>(i)];
          g.score = a.score + d.score;
          keep(std::move(g));
        }
      }
    });
    // The best bound of any rest of the rack, by its size.
    std::array<double, kMaxKinds + 1> restBound;
    restBound.fill(-1e18);
    for (std::size_t m = 0; m < subsets; ++m) {
      restBound[static_cast<std::size_t>(sizeOf(m))] = std::max(restBound[static_cast<std::size_t>(sizeOf(m))],
                                                                oneLine.bound(m));
    }
    // A group of three lines has four tiles or more.
    const double restMax = *std::max_element(restBound.begin(), restBound.begin() + std::max(0, rackTiles - 4) + 1);
    auto worth = [&](const std::array<int32_t, kMaxKinds + 1>& best) {
      for (std::size_t n = 0; n < best.size() && static_cast<int32_t>(n) <= rackTiles; ++n) {
        if (best[n] != GroupSearch::kNone && best[n] + restBound[static_cast<std::size_t>(rackTiles) - n] > beat)
          return true;
      }
      return false;
    };
    // The most promising first: the groups they keep raise the bar for the others.
    auto promise = [&](const std::array<int32_t, kMaxKinds + 1>& best) {
      double p = -1e18;
      for (std::size_t n = 0; n < best.size() && static_cast<int32_t>(n) <= rackTiles; ++n) {
        if (best[n] != GroupSearch::kNone)
          p = std::max(p, best[n] + restBound[static_cast<std::size_t>(rackTiles) - n]);
      }
      return p;
    };
    std::stable_sort(spines.begin(), spines.end(),
                     [&](const Spine& a, const Spine& b) { return promise(a.best) > promise(b.best); });
    std::stable_sort(ladders.begin(), ladders.end(),
                     [&](const Ladder& a, const Ladder& b) { return promise(a.best) > promise(b.best); });
    if (!spines.empty()) {
      std::vector<Part> firstParts, secondParts;
      PartSink firstSink(kinds, position, rackTiles, firstParts), secondSink(kinds, position, rackTiles, secondParts);
      std::vector<std::pair<uint64_t, uint32_t>> firstOrder, secondOrder, spineOrder;
      std::vector<Bucket> firstBuckets, secondBuckets, spineBuckets;
      int32_t firstAt = -1;
      bool firstDown = false;
      auto keyRange = [](const std::vector<Bucket>& list, int32_t key) {
        auto lo = std::lower_bound(list.begin(), list.end(), key, [](const Bucket& b, int32_t k) { return b.key < k; });
        auto hi = lo;
        int32_t best = GroupSearch::kNone;
        for (; hi != list.end() && hi->key == key; ++hi) best = std::max(best, hi->best);
        return std::tuple{lo, hi, best};
      };
      // Two tiles of the crossing lines in one column (row) with only old tiles between make one word.
      auto meetAcross = [&](const Part& a, const Part& b, bool down, int32_t x1, int32_t x2) {
        const int32_t step = down ? kSide : 1;
        for (int32_t i = 0; i < a.count; ++i) {
          const int32_t ca = a.tiles[static_cast<std::size_t>(i)].cell;
          if (ca == x1) continue;
          for (int32_t j = 0; j < b.count; ++j) {
            const int32_t cb = b.tiles[static_cast<std::size_t>(j)].cell;
            if (cb == x2 || (down ? ca % kSide != cb % kSide : ca / kSide != cb / kSide)) continue;
            bool filled = true;
            for (int32_t c = std::min(ca, cb) + step; c < std::max(ca, cb) && filled; c += step) {
              filled = position.letter[static_cast<std::size_t>(c)] != kNoLetter;
            }
            if (filled) return true;
          }
        }
        return false;
      };
      for (const auto& sp : spines) {
        if (!worth(sp.best)) continue;
        if (firstAt != sp.x1 || firstDown != sp.down) {
          firstParts.clear();
          firstSink.shared = sp.x1;
          generator.generateThrough(sp.x1, !sp.down, firstSink);
          bucket(firstParts, firstOrder, firstBuckets);
          firstAt = sp.x1;
          firstDown = sp.down;
        }
        secondParts.clear();
        secondSink.shared = sp.x2;
        generator.generateThrough(sp.x2, !sp.down, secondSink);
        bucket(secondParts, secondOrder, secondBuckets);
        spineParts.clear();
        spineSink.shared = sp.x1;
        spineSink.shared2 = sp.x2;
        generator.generateThrough(sp.x1, sp.down, spineSink, sp.x2);
        bucket(spineParts, spineOrder, spineBuckets);
        for (const auto& sb : spineBuckets) {
          const int32_t k1 = sb.key / kSpineKey, k2 = sb.key % kSpineKey;
          const auto [lo1, hi1, best1] = keyRange(firstBuckets, k1);
          if (lo1 == hi1) continue;
          const auto [lo2, hi2, best2] = keyRange(secondBuckets, k2);
          if (lo2 == hi2) continue;
          if (sb.best + best1 + best2 + restMax <= beat) continue;
          const uint64_t shared = (uint64_t{1}
                                   << (8 * kinds.kindOfTile({sp.x1, static_cast<Code>(k1 / 2), (k1 & 1) != 0}))) +
                                  (uint64_t{1}
                                   << (8 * kinds.kindOfTile({sp.x2, static_cast<Code>(k2 / 2), (k2 & 1) != 0})));
          for (auto b1 = lo1; b1 != hi1; ++b1) {
            if (sb.best + b1->best + best2 + restMax <= beat) continue;
            for (auto b2 = lo2; b2 != hi2; ++b2) {
              if (!sb.touches && !b1->touches && !b2->touches) continue;
              const uint64_t bag = sb.bag + b1->bag + b2->bag - shared;
              if (!Kinds::fits(bag, kinds.full)) continue;
              const double need = beat - oneLine.bound(rackIndex - static_cast<std::size_t>(kinds.indexOf(bag)));
              if (sb.best + b1->best + b2->best <= need) continue;
              for (std::size_t si = sb.begin; si < sb.end; ++si) {
                const auto& s = spineParts[spineOrder[si].second];
                if (s.score + b1->best + b2->best <= need) break;
                for (std::size_t i1 = b1->begin; i1 < b1->end; ++i1) {
                  const auto& a = firstParts[firstOrder[i1].second];
                  if (s.score + a.score + b2->best <= need) break;
                  for (std::size_t i2 = b2->begin; i2 < b2->end; ++i2) {
                    const auto& b = secondParts[secondOrder[i2].second];
                    if (s.score + a.score + b.score <= need) break;
                    if (meetAcross(a, b, sp.down, sp.x1, sp.x2)) continue;
                    Group g;
                    g.tiles.assign(s.tiles.begin(), s.tiles.begin() + s.count);
                    for (int32_t i = 0; i < a.count; ++i) {
                      if (a.tiles[static_cast<std::size_t>(i)].cell != sp.x1)
                        g.tiles.push_back(a.tiles[static_cast<std::size_t>(i)]);
                    }
                    for (int32_t i = 0; i < b.count; ++i) {
                      if (b.tiles[static_cast<std::size_t>(i)].cell != sp.x2)
                        g.tiles.push_back(b.tiles[static_cast<std::size_t>(i)]);
                    }
                    std::sort(g.tiles.begin(), g.tiles.end(),
                              [](const PlacedLetter& p, const PlacedLetter& q) { return p.cell < q.cell; });
                    g.bag = bag;
                    for (int i = 0; i < 4; ++i) {
                      g.cells[static_cast<std::size_t>(i)] = s.cells[static_cast<std::size_t>(i)] |
                                                             a.cells[static_cast<std::size_t>(i)] |
                                                             b.cells[static_cast<std::size_t>(i)];
                    }
                    g.score = s.score + a.score + b.score;
                    keep(std::move(g));
                  }
                }
              }
            }
          }
        }
      }
    }
    if (std::any_of(ladders.begin(), ladders.end(), [&](const Ladder& ld) { return worth(ld.best); })) {
      std::array<std::vector<Part>, 4> parts;
      std::array<std::vector<std::pair<uint64_t, uint32_t>>, 4> orders;
      std::array<std::vector<Bucket>, 4> buckets;
      std::vector<PartSink> sinks;
      for (auto& list : parts) sinks.emplace_back(kinds, position, rackTiles, list);
      LadderCorners corners;
      // Tiles of two opposite lines, corners aside, in one line across them with only old tiles between.
      auto meetOpposite = [&](const Part& a, const Part& b, bool rows, const Ladder& ld) {
        const int32_t step = rows ? 1 : kSide;
        auto corner = [&](int32_t c) { return c == ld.x1 || c == ld.x2 || c == ld.y1 || c == ld.y2; };
        for (int32_t i = 0; i < a.count; ++i) {
          const int32_t ca = a.tiles[static_cast<std::size_t>(i)].cell;
          if (corner(ca)) continue;
          for (int32_t j = 0; j < b.count; ++j) {
            const int32_t cb = b.tiles[static_cast<std::size_t>(j)].cell;
            if (corner(cb) || (rows ? ca / kSide != cb / kSide : ca % kSide != cb % kSide)) continue;
            bool filled = true;
            for (int32_t c = std::min(ca, cb) + step; c < std::max(ca, cb) && filled; c += step) {
              filled = position.letter[static_cast<std::size_t>(c)] != kNoLetter;
            }
            if (filled) return true;
          }
        }
        return false;
      };
      auto kindBit = [&](int32_t cell, int32_t key) {
        return uint64_t{1} << (8 * kinds.kindOfTile({cell, static_cast<Code>(key / 2), (key & 1) != 0}));
      };
      for (const auto& ld : ladders) {
        if (!worth(ld.best)) continue;
        bool none = false;
        for (int i = 0; i < 4 && !none; ++i) {
          generateLadderPart(ld, i, parts[static_cast<std::size_t>(i)], sinks[static_cast<std::size_t>(i)]);
          auto& list = buckets[static_cast<std::size_t>(i)];
          bucket(parts[static_cast<std::size_t>(i)], orders[static_cast<std::size_t>(i)], list);
          std::sort(list.begin(), list.end(),
                    [](const Bucket& x, const Bucket& y) { return x.key != y.key ? x.key < y.key : x.best > y.best; });
          none = parts[static_cast<std::size_t>(i)].empty();
        }
        if (none) continue;
        // Each part's best per pair of corner letters: only the letter
        // quadruples whose best can win are paired by their subsets.
        std::array<std::vector<std::pair<int32_t, int32_t>>, 4> byKey;
        for (std::size_t i = 0; i < 4; ++i) {
          byKey[i].clear();
          for (const auto& b : buckets[i]) {
            if (byKey[i].empty() || byKey[i].back().first != b.key) {
              byKey[i].emplace_back(b.key, b.best);
            } else {
              byKey[i].back().second = std::max(byKey[i].back().second, b.best);
            }
          }
        }
        auto bucketsOf = [](const std::vector<Bucket>& list, int32_t key) {
          auto a = std::lower_bound(list.begin(), list.end(), key, [](const Bucket& b, int32_t k) { return b.key < k; });
          auto b = std::lower_bound(a, list.end(), key + 1, [](const Bucket& b, int32_t k) { return b.key < k; });
          return std::pair{a, b};
        };
        corners.build(byKey);
        // The left and top sides' buckets that fit the rack together, best
        // first: the same for every bottom side the walk tries after them.
        struct LeftTop {
          int32_t best;
          uint64_t bag;
          bool touches;
          const Bucket* left;
          const Bucket* top;
        };
        std::vector<LeftTop> leftTops;
        int32_t leftTopOf[2] = {-1, -1};
        corners.forEach(
            [&] { return beat - restMax; },
            [&](int32_t leftKey, int32_t rightKey, int32_t topKey, int32_t bottomKey, int32_t) {
              const double floor = beat - restMax;
              const int32_t kx1 = leftKey / kSpineKey, kx2 = leftKey % kSpineKey;
              const int32_t ky1 = rightKey / kSpineKey, ky2 = rightKey % kSpineKey;
              const uint64_t x1Bit = kindBit(ld.x1, kx1), x2Bit = kindBit(ld.x2, kx2);
              const uint64_t y1Bit = kindBit(ld.y1, ky1), y2Bit = kindBit(ld.y2, ky2);
              const auto [rightLo, rightHi] = bucketsOf(buckets[1], rightKey);
              const auto [bottomLo, bottomHi] = bucketsOf(buckets[3], bottomKey);
              // Within a key the buckets are best first.
              const int32_t rightMax = rightLo->best, bottomMax = bottomLo->best;
              if (leftTopOf[0] != leftKey || leftTopOf[1] != topKey) {
                leftTopOf[0] = leftKey;
                leftTopOf[1] = topKey;
                leftTops.clear();
                const auto [leftLo, leftHi] = bucketsOf(buckets[0], leftKey);
                const auto [topLo, topHi] = bucketsOf(buckets[2], topKey);
                for (auto left = leftLo; left != leftHi; ++left) {
                  for (auto top = topLo; top != topHi; ++top) {
                    const uint64_t bag = left->bag + top->bag - x1Bit;
                    if (Kinds::fits(bag, kinds.full))
                      leftTops.push_back({left->best + top->best, bag, left->touches || top->touches, &*left, &*top});
                  }
                }
                std::sort(leftTops.begin(), leftTops.end(),
                          [](const LeftTop& x, const LeftTop& y) { return x.best > y.best; });
              }
              for (const auto& lt : leftTops) {
                if (lt.best + rightMax + bottomMax <= floor) break;
                const auto& left = *lt.left;
                const auto* top = lt.top;
                for (auto right = rightLo; right != rightHi; ++right) {
                  if (lt.best + right->best + bottomMax <= floor) break;
                  // The tiles of the sides so far, each corner once, must fit the rack.
                  const uint64_t three = lt.bag + right->bag - y1Bit;
                  if (!Kinds::fits(three, kinds.full)) continue;
                  {
                    for (auto bottom = bottomLo; bottom != bottomHi; ++bottom) {
                      if (lt.best + right->best + bottom->best <= floor) break;
                      if (!lt.touches && !right->touches && !bottom->touches) continue;
                      const uint64_t bag = three + bottom->bag - x2Bit - y2Bit;
                      if (!Kinds::fits(bag, kinds.full)) continue;
                      const double need = beat - oneLine.bound(rackIndex - static_cast<std::size_t>(kinds.indexOf(bag)));
                      if (left.best + top->best + right->best + bottom->best <= need) continue;
                      for (std::size_t i0 = left.begin; i0 < left.end; ++i0) {
                        const auto& p0 = parts[0][orders[0][i0].second];
                        if (p0.score + top->best + right->best + bottom->best <= need) break;
                        for (std::size_t i1 = right->begin; i1 < right->end; ++i1) {
                          const auto& p1 = parts[1][orders[1][i1].second];
                          if (p0.score + p1.score + top->best + bottom->best <= need) break;
                          if (meetOpposite(p0, p1, true, ld)) continue;
                          for (std::size_t i2 = top->begin; i2 < top->end; ++i2) {
                            const auto& p2 = parts[2][orders[2][i2].second];
                            if (p0.score + p1.score + p2.score + bottom->best <= need) break;
                            for (std::size_t i3 = bottom->begin; i3 < bottom->end; ++i3) {
                              const auto& p3 = parts[3][orders[3][i3].second];
                              if (p0.score + p1.score + p2.score + p3.score <= need) break;
                              if (meetOpposite(p2, p3, false, ld)) continue;
                              Group g;
                              for (const Part* p : {&p0, &p1, &p2, &p3}) {
                                for (int32_t i = 0; i < p->count; ++i) {
                                  const auto& t = p->tiles[static_cast<std::size_t>(i)];
                                  if (!hasCell(g.cells, t.cell)) g.tiles.push_back(t);
                                  setCell(g.cells, t.cell);
                                }
                              }
                              std::sort(g.tiles.begin(), g.tiles.end(),
                                        [](const PlacedLetter& p, const PlacedLetter& q) { return p.cell < q.cell; });
                              g.bag = bag;
                              g.score = p0.score + p1.score + p2.score + p3.score;
                              keep(std::move(g));
                            }
                          }
                        }
                      }
                    }
                  }
                }
              }
            });
      }
    }
    stats->groups = groups.size();
    if (kept > 0) {
      order(groups, position);
      GroupSearch all(kinds, groups, value);
      chosen = all.run(&stats->expanded);
    }
  }
  if (chosen.empty()) return std::nullopt;
  FewWordsMove move;
  for (const auto id : chosen) {
    const auto& g = groups[static_cast<std::size_t>(id)];
    move.tiles.insert(move.tiles.end(), g.tiles.begin(), g.tiles.end());
    move.score += g.score;
  }
  std::sort(move.tiles.begin(), move.tiles.end(),
            [](const PlacedLetter& p, const PlacedLetter& q) { return p.cell < q.cell; });
  if (static_cast<int32_t>(move.tiles.size()) == rackTiles) move.score += rules::kRackBonus;
  return move;
}

}  // namespace ai
