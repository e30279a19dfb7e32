#include "ai/few_words_search.h"

#include <algorithm>
#include <limits>
#include <set>
#include <span>

#include "ai/one_line_generator.h"
#include "rules/move_check.h"
#include "rules/premium_layout.h"

namespace ai {
namespace {

using Cells = std::array<uint64_t, 4>;  // one bit per board cell

void setCell(Cells& c, int32_t cell) { c[static_cast<std::size_t>(cell) >> 6] |= uint64_t{1} << (cell & 63); }
bool hasCell(const Cells& c, int32_t cell) { return (c[static_cast<std::size_t>(cell) >> 6] >> (cell & 63)) & 1u; }
bool meet(const Cells& a, const Cells& b) {
  return ((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2]) | (a[3] & b[3])) != 0;
}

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
    for (int k = 0; k < count; ++k) i += static_cast<int32_t>((bag >> (8 * k)) & 0xFF) * stride[static_cast<std::size_t>(k)];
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
  GroupSink(const Kinds& kinds, int32_t rackTiles, std::vector<Group>& out) : kinds_(kinds), rackTiles_(rackTiles), out_(out) {}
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

// A placement through the shared cell of a two-line group, kept without
// allocating: there are hundreds of thousands with a joker on the rack.
struct Part {
  std::array<PlacedLetter, kMaxKinds> tiles{};
  int32_t count = 0;
  uint64_t bag = 0;
  int32_t score = 0;  // without the bonus
  int32_t key = 0;    // its tile on the shared cell: letter * 2 + joker
  bool touches = false;
  Cells cells{};
};

bool touchesBoard(const Position& p, bool empty, const PlacedLetter* begin, const PlacedLetter* end);

class PartSink final : public MoveSink {
 public:
  PartSink(const Kinds& kinds, const Position& position, int32_t rackTiles, std::vector<Part>& out)
      : kinds_(kinds), position_(position), empty_(position.empty()), rackTiles_(rackTiles), out_(out) {}
  int32_t shared = -1;
  void add(const Move& m) override {
    Part part;
    for (int32_t i = 0; i < m.length; ++i) {
      if (!((m.placed >> i) & 1u)) continue;
      const PlacedLetter t{m.cellAt(i), m.word[static_cast<std::size_t>(i)], ((m.jokers >> i) & 1u) != 0};
      const int k = kinds_.kindOfTile(t);
      if (k < 0 || part.count == kMaxKinds) return;
      part.bag += uint64_t{1} << (8 * k);
      part.tiles[static_cast<std::size_t>(part.count++)] = t;
      setCell(part.cells, t.cell);
      if (t.cell == shared) part.key = t.letter * 2 + (t.joker ? 1 : 0);
    }
    part.score = m.score - (part.count == rackTiles_ ? rules::kRackBonus : 0);
    part.touches = touchesBoard(position_, empty_, part.tiles.data(), part.tiles.data() + part.count);
    out_.push_back(part);
  }

 private:
  const Kinds& kinds_;
  const Position& position_;
  bool empty_;
  int32_t rackTiles_;
  std::vector<Part>& out_;
};

bool touchesBoard(const Position& p, const std::vector<PlacedLetter>& tiles) {
  return touchesBoard(p, p.empty(), tiles.data(), tiles.data() + tiles.size());
}

bool touchesBoard(const Position& p, bool empty, const PlacedLetter* begin, const PlacedLetter* end) {
  const std::span<const PlacedLetter> tiles(begin, end);
  if (empty) {
    return std::any_of(tiles.begin(), tiles.end(), [](const PlacedLetter& t) { return t.cell == rules::kCentreCell; });
  }
  for (const auto& t : tiles) {
    const int32_t r = t.cell / kSide, c = t.cell % kSide;
    if ((r > 0 && p.letter[static_cast<std::size_t>(t.cell - kSide)] != kNoLetter) ||
        (r + 1 < kSide && p.letter[static_cast<std::size_t>(t.cell + kSide)] != kNoLetter) ||
        (c > 0 && p.letter[static_cast<std::size_t>(t.cell - 1)] != kNoLetter) ||
        (c + 1 < kSide && p.letter[static_cast<std::size_t>(t.cell + 1)] != kNoLetter)) {
      return true;
    }
  }
  return false;
}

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

std::optional<FewWordsMove> FewWordsSearch::best(const Position& position, const RackCounts& rack, const MoveValue* value,
                                                 FewWordsStats* stats) {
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
  // Per cell x, the parts through it in buckets of one key (the tile on x),
  // one subset of the rack and one answer to "touches the board", best
  // first: the bound of a bucket pair is the sum of their best points.
  struct Bucket {
    int32_t key, touches, bagIndex;
    uint64_t bag;
    std::size_t begin, end;
    int32_t best;
  };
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
      sorted.emplace_back((static_cast<uint64_t>(p.key) << 40) | (uint64_t{p.touches ? 0u : 1u} << 32) | (bagIndex << 16) | worse,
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
  // take(across bucket, down bucket, bag of the pair, x) for every pair that may form a group.
  // only: the cells worth a visit (none: every cell near the board).
  auto forEachBucketPair = [&](const std::vector<char>* only, auto&& take) {
    if (rackTiles < 3) return;
    generator.prepare(position, rack);
    for (int32_t x = 0; x < kCells; ++x) {
      if (position.letter[static_cast<std::size_t>(x)] != kNoLetter || !near(x)) continue;
      if (only && !(*only)[static_cast<std::size_t>(x)]) continue;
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
  std::vector<int32_t> bestCross(subsets, GroupSearch::kNone);
  std::vector<int32_t> bestCrossAt;
  if (rackTiles >= 3) bestCrossAt.assign(static_cast<std::size_t>(kCells) * subsets, GroupSearch::kNone);
  forEachBucketPair(nullptr, [&](const Bucket& a, const Bucket& d, uint64_t bag, int32_t x) {
    const auto bagIndex = static_cast<std::size_t>(kinds.indexOf(bag));
    auto& b = bestCross[bagIndex];
    b = std::max(b, a.best + d.best);
    auto& at = bestCrossAt[static_cast<std::size_t>(x) * subsets + bagIndex];
    at = std::max(at, a.best + d.best);
  });
  const bool anyCross = std::any_of(bestCross.begin(), bestCross.end(), [](int32_t b) { return b != GroupSearch::kNone; });
  if (groups.empty() && !anyCross) return std::nullopt;
  auto order = [](std::vector<Group>& list, const Position& p) {
    std::stable_sort(list.begin(), list.end(), [](const Group& a, const Group& b) { return a.score > b.score; });
    for (auto& g : list) fillReach(p, g);
  };
  order(groups, position);
  const auto rackIndex = static_cast<std::size_t>(kinds.subsets - 1);
  std::vector<int32_t> chosen;
  {
    GroupSearch oneLine(kinds, groups, value, &bestCross);
    chosen = oneLine.run(&stats->expanded);
    const double beat = oneLine.bestValue();
    std::size_t kept = 0;
    std::vector<char> promising(kCells, 0);
    for (std::size_t x = 0; x < static_cast<std::size_t>(kCells) && !bestCrossAt.empty(); ++x) {
      for (std::size_t m = 0; m < subsets && !promising[x]; ++m) {
        const int32_t b = bestCrossAt[x * subsets + m];
        promising[x] = b != GroupSearch::kNone && b + oneLine.bound(rackIndex - m) > beat;
      }
    }
    forEachBucketPair(&promising, [&](const Bucket& ab, const Bucket& db, uint64_t bag, int32_t x) {
      const double need = beat - oneLine.bound(rackIndex - static_cast<std::size_t>(kinds.indexOf(bag)));
      if (ab.best + db.best <= need) return;
      for (std::size_t ai = ab.begin; ai < ab.end; ++ai) {
        const auto& a = across[acrossOrder[ai].second];
        if (a.score + db.best <= need) break;  // each bucket is best first
        for (std::size_t di = db.begin; di < db.end; ++di) {
          const auto& d = down[downOrder[di].second];
          if (a.score + d.score <= need) break;
          ++kept;
          Group g;
          g.tiles.reserve(static_cast<std::size_t>(a.count + d.count - 1));
          g.tiles.assign(a.tiles.begin(), a.tiles.begin() + a.count);
          for (int32_t i = 0; i < d.count; ++i) {
            if (d.tiles[static_cast<std::size_t>(i)].cell != x) g.tiles.push_back(d.tiles[static_cast<std::size_t>(i)]);
          }
          std::sort(g.tiles.begin(), g.tiles.end(), [](const PlacedLetter& p, const PlacedLetter& q) { return p.cell < q.cell; });
          g.bag = bag;
          g.cells = a.cells;
          for (int i = 0; i < 4; ++i) g.cells[static_cast<std::size_t>(i)] |= d.cells[static_cast<std::size_t>(i)];
          g.score = a.score + d.score;
          groups.push_back(std::move(g));
        }
      }
    });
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
  std::sort(move.tiles.begin(), move.tiles.end(), [](const PlacedLetter& p, const PlacedLetter& q) { return p.cell < q.cell; });
  if (static_cast<int32_t>(move.tiles.size()) == rackTiles) move.score += rules::kRackBonus;
  return move;
}

std::optional<int32_t> FewWordsSearch::score(const Position& p, const std::vector<PlacedLetter>& tiles,
                                             int32_t rackTiles) const {
  if (tiles.empty()) return std::nullopt;
  std::array<Code, kCells> letter = p.letter;
  std::array<int32_t, kCells> value = p.tileScore;
  Cells fresh{};
  for (const auto& t : tiles) {
    const auto ci = static_cast<std::size_t>(t.cell);
    if (t.cell < 0 || t.cell >= kCells || letter[ci] != kNoLetter || t.letter == kNoLetter) return std::nullopt;
    letter[ci] = t.letter;
    value[ci] = t.joker ? 0 : codes_.score(t.letter);
    setCell(fresh, t.cell);
  }
  if (!touchesBoard(p, tiles)) return std::nullopt;
  // Every new tile joined to the board's tiles (or, on the first move, to the centre).
  {
    std::vector<int32_t> stack;
    Cells seen{};
    if (p.empty()) {
      stack.push_back(rules::kCentreCell);
      setCell(seen, rules::kCentreCell);
    } else {
      for (int32_t c = 0; c < kCells; ++c) {
        if (p.letter[static_cast<std::size_t>(c)] != kNoLetter) {
          stack.push_back(c);
          setCell(seen, c);
        }
      }
    }
    while (!stack.empty()) {
      const int32_t c = stack.back();
      stack.pop_back();
      const int32_t r = c / kSide, col = c % kSide;
      for (const int32_t n : {r > 0 ? c - kSide : -1, r + 1 < kSide ? c + kSide : -1, col > 0 ? c - 1 : -1,
                              col + 1 < kSide ? c + 1 : -1}) {
        if (n < 0 || hasCell(seen, n) || letter[static_cast<std::size_t>(n)] == kNoLetter) continue;
        setCell(seen, n);
        stack.push_back(n);
      }
    }
    for (const auto& t : tiles) {
      if (!hasCell(seen, t.cell)) return std::nullopt;
    }
  }
  int32_t total = 0;
  int32_t words = 0;
  std::set<std::pair<int32_t, bool>> counted;
  std::vector<PlacedLetter> sorted = tiles;
  std::sort(sorted.begin(), sorted.end(), [](const PlacedLetter& a, const PlacedLetter& b) { return a.cell < b.cell; });
  for (const auto& t : sorted) {
    for (const bool down : {true, false}) {
      const int32_t step = down ? kSide : 1;
      auto before = [&](int32_t c) { return down ? c >= kSide : c % kSide > 0; };
      auto after = [&](int32_t c) { return down ? c + kSide < kCells : c % kSide + 1 < kSide; };
      int32_t s = t.cell;
      while (before(s) && letter[static_cast<std::size_t>(s - step)] != kNoLetter) s -= step;
      int32_t e = t.cell;
      while (after(e) && letter[static_cast<std::size_t>(e + step)] != kNoLetter) e += step;
      if (s == e || !counted.insert({s, down}).second) continue;
      std::vector<Code> word;
      int32_t sum = 0, mult = 1;
      for (int32_t c = s;; c += step) {
        const auto ci = static_cast<std::size_t>(c);
        word.push_back(letter[ci]);
        if (hasCell(fresh, c)) {
          const auto premium = rules::premiumOf(c);
          sum += value[ci] * premium.letterFactor;
          mult *= premium.wordFactor;
        } else {
          sum += value[ci];
        }
        if (c == e) break;
      }
      if (!graph_.contains(word)) return std::nullopt;
      total += sum * mult;
      ++words;
    }
  }
  if (words == 0) return std::nullopt;
  if (static_cast<int32_t>(tiles.size()) == rackTiles) total += rules::kRackBonus;
  return total;
}

std::optional<FewWordsMove> FewWordsSearch::exhaustiveBest(const Position& position, const RackCounts& rack,
                                                           int32_t maxTiles, FewWordsStats* stats) const {
  FewWordsStats local;
  if (!stats) stats = &local;
  const int32_t rackTiles = rack.tiles();
  maxTiles = std::min(maxTiles, rackTiles);
  std::optional<FewWordsMove> best;
  std::set<Cells> seenSets;
  std::vector<int32_t> cells;
  Cells inSet{};
  RackCounts left = rack;
  std::vector<PlacedLetter> tiles;

  // The words of the chosen cells: each run of two or more through them,
  // checked as soon as its last new tile has its letter.
  struct Run {
    int32_t start, step, end;
  };
  std::vector<std::vector<Run>> runsDoneAt;
  std::array<Code, kCells> work = position.letter;
  auto findRuns = [&]() {
    runsDoneAt.assign(cells.size(), {});
    std::set<std::pair<int32_t, int32_t>> seen;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      for (const int32_t step : {1, kSide}) {
        auto before = [&](int32_t c) { return step == kSide ? c >= kSide : c % kSide > 0; };
        auto after = [&](int32_t c) { return step == kSide ? c + kSide < kCells : c % kSide + 1 < kSide; };
        auto filled = [&](int32_t c) { return position.letter[static_cast<std::size_t>(c)] != kNoLetter || hasCell(inSet, c); };
        int32_t a = cells[i], e = cells[i];
        while (before(a) && filled(a - step)) a -= step;
        while (after(e) && filled(e + step)) e += step;
        if (a == e || !seen.insert({a, step}).second) continue;
        std::size_t last = 0;
        for (std::size_t j = 0; j < cells.size(); ++j) {
          const int32_t c = cells[j];
          const bool inRun = step == 1 ? (c >= a && c <= e) : (c >= a && c <= e && (c - a) % kSide == 0);
          if (inRun) last = std::max(last, j);
        }
        runsDoneAt[last].push_back({a, step, e});
      }
    }
  };
  std::vector<Code> word;
  auto runsHold = [&](std::size_t i) {
    for (const auto& r : runsDoneAt[i]) {
      word.clear();
      for (int32_t c = r.start;; c += r.step) {
        word.push_back(work[static_cast<std::size_t>(c)]);
        if (c == r.end) break;
      }
      if (!graph_.contains(word)) return false;
    }
    return true;
  };
  // Every way to put rack tiles on the chosen cells, in cell order.
  auto assign = [&](auto&& self, std::size_t i) -> void {
    if (i == cells.size()) {
      ++stats->evaluated;
      const auto s = score(position, tiles, rackTiles);
      if (s && (!best || *s > best->score)) {
        best = FewWordsMove{tiles, *s};
        std::sort(best->tiles.begin(), best->tiles.end(),
                  [](const PlacedLetter& a, const PlacedLetter& b) { return a.cell < b.cell; });
      }
      return;
    }
    for (int c = 1; c <= codes_.count(); ++c) {
      const auto ci = static_cast<std::size_t>(c);
      for (const bool joker : {false, true}) {
        if (joker ? left.jokers == 0 : left.count[ci] == 0) continue;
        work[static_cast<std::size_t>(cells[i])] = static_cast<Code>(c);
        if (runsHold(i)) {
          joker ? --left.jokers : --left.count[ci];
          tiles.push_back({cells[i], static_cast<Code>(c), joker});
          self(self, i + 1);
          tiles.pop_back();
          joker ? ++left.jokers : ++left.count[ci];
        }
        work[static_cast<std::size_t>(cells[i])] = kNoLetter;
      }
    }
  };
  auto joined = [&](int32_t c) {
    const int32_t r = c / kSide, col = c % kSide;
    for (const int32_t n : {r > 0 ? c - kSide : -1, r + 1 < kSide ? c + kSide : -1, col > 0 ? c - 1 : -1,
                            col + 1 < kSide ? c + 1 : -1}) {
      if (n >= 0 && (position.letter[static_cast<std::size_t>(n)] != kNoLetter || hasCell(inSet, n))) return true;
    }
    return false;
  };
  // Sets of cells grown one joined cell at a time (so every set joined to the
  // board), each set met once.
  auto grow = [&](auto&& self) -> void {
    if (!cells.empty()) {
      findRuns();
      assign(assign, 0);
    }
    if (static_cast<int32_t>(cells.size()) == maxTiles) return;
    for (int32_t c = 0; c < kCells; ++c) {
      if (position.letter[static_cast<std::size_t>(c)] != kNoLetter || hasCell(inSet, c)) continue;
      if (cells.empty() ? (position.empty() ? c != rules::kCentreCell : !joined(c)) : !joined(c)) continue;
      Cells next = inSet;
      setCell(next, c);
      if (!seenSets.insert(next).second) continue;
      const Cells saved = inSet;
      inSet = next;
      cells.push_back(c);
      std::vector<int32_t> order = cells;
      std::sort(cells.begin(), cells.end());
      self(self);
      cells = order;
      cells.pop_back();
      inSet = saved;
    }
  };
  grow(grow);
  return best;
}

}  // namespace ai
