#include "ai/few_words_search.h"

#include "ai/few_words_cells.h"

#include <algorithm>
#include <limits>
#include <set>
#include <span>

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

}  // namespace ai
