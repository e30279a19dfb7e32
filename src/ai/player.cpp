#include "ai/player.h"

#include <algorithm>

#include "ai/one_line_generator.h"

namespace ai {
namespace {

struct Collect final : MoveSink {
  std::vector<Move> moves;
  void add(const Move& m) override { moves.push_back(m); }
};

// splitmix64: a portable stream, so a seed plays the same everywhere.
struct Stream {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
};

// Puts a seeded random pick of moves[from, to) first, keeping the rest behind it.
void pickFirst(std::vector<Move>& moves, std::size_t from, std::size_t to, Stream& rng) {
  if (to <= from) return;
  const std::size_t pick = from + rng.below(to - from);
  std::rotate(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(pick),
              moves.begin() + static_cast<std::ptrdiff_t>(pick + 1));
}

}  // namespace

std::optional<Level> levelFromName(std::string_view name) {
  if (name == "weak") return Level::Weak;
  if (name == "medium") return Level::Medium;
  if (name == "strong") return Level::Strong;
  return std::nullopt;
}

std::vector<Move> allMoves(const WordGraph& graph, const LetterCodes& codes, const Position& position,
                           const RackCounts& rack) {
  Collect sink;
  OneLineGenerator generator(graph, codes);
  generator.generate(position, rack, sink);
  std::stable_sort(sink.moves.begin(), sink.moves.end(), [](const Move& a, const Move& b) { return a.score > b.score; });
  return std::move(sink.moves);
}

std::vector<Move> Player::preference(std::vector<Move> moves, Level level, uint64_t seed) const {
  Stream rng{seed};
  if (moves.empty() || level == Level::Strong) return moves;
  if (level == Level::Medium) {
    // A move from the best quarter of the ranks.
    pickFirst(moves, 0, std::max<std::size_t>(1, moves.size() / 4), rng);
    return moves;
  }
  // Weak: a short word of at most three new tiles, scoring no more than the
  // median of such moves; the cheapest move when there is none.
  std::vector<Move> modest;
  std::vector<Move> common;
  for (const auto& m : moves) {
    if (m.length > 5 || m.tilesPlaced() > 3) continue;
    modest.push_back(m);
    if (common_ && common_->contains(std::span<const Code>(m.word.data(), static_cast<std::size_t>(m.length)))) {
      common.push_back(m);
    }
  }
  if (!common.empty()) modest = std::move(common);
  if (modest.empty()) {
    std::reverse(moves.begin(), moves.end());
    return moves;
  }
  const std::size_t upper = modest.size() / 2;  // moves are best first: the lower half
  std::vector<Move> order(modest.begin() + static_cast<std::ptrdiff_t>(upper), modest.end());
  pickFirst(order, 0, order.size(), rng);
  order.insert(order.end(), moves.rbegin(), moves.rend());
  return order;
}

std::vector<Move> topMoves(const WordGraph& graph, const LetterCodes& codes, const Position& position,
                           const RackCounts& rack, std::size_t count) {
  // A small heap of the best so far: the best move needs no list of all.
  struct Top final : MoveSink {
    std::size_t keep;
    std::vector<Move> heap;
    static bool worse(const Move& a, const Move& b) { return a.score > b.score; }
    void add(const Move& m) override {
      if (heap.size() < keep) {
        heap.push_back(m);
        std::push_heap(heap.begin(), heap.end(), worse);
      } else if (m.score > heap.front().score) {
        std::pop_heap(heap.begin(), heap.end(), worse);
        heap.back() = m;
        std::push_heap(heap.begin(), heap.end(), worse);
      }
    }
  } sink;
  sink.keep = count;
  OneLineGenerator generator(graph, codes);
  generator.generate(position, rack, sink);
  std::sort_heap(sink.heap.begin(), sink.heap.end(), Top::worse);
  return std::move(sink.heap);
}

Proposal Player::propose(const rules::Board& board, const rules::Rack& rack, Level level, uint64_t seed) const {
  Proposal p;
  const auto position = positionOf(board, codes_);
  const auto counts = rackOf(rack, codes_);
  auto order = level == Level::Strong ? topMoves(graph_, codes_, position, counts, 8) : std::vector<Move>{};
  if (order.empty()) order = preference(allMoves(graph_, codes_, position, counts), level, seed);
  for (const auto& m : order) {
    const auto verdict = checkWithEngine(board, rack, m, "oneLine", graph_, codes_);
    if (!verdict.accepted || verdict.score != m.score) {
      p.refusals.push_back(verdict.accepted ? "the engine scores it " + std::to_string(verdict.score) + ", not " +
                                                  std::to_string(m.score)
                                            : verdict.problem);
      continue;
    }
    p.move = m;
    p.tiles = rackPlacements(m, rack, codes_);
    p.words = verdict.words;
    p.score = verdict.score;
    break;
  }
  if (!p.move && level == Level::Strong && !p.refusals.empty()) {
    // Every top move refused (a generator fault, reported): try all the others.
    for (const auto& m : allMoves(graph_, codes_, position, counts)) {
      const auto verdict = checkWithEngine(board, rack, m, "oneLine", graph_, codes_);
      if (!verdict.accepted || verdict.score != m.score) continue;
      p.move = m;
      p.tiles = rackPlacements(m, rack, codes_);
      p.words = verdict.words;
      p.score = verdict.score;
      break;
    }
  }
  return p;
}

}  // namespace ai
