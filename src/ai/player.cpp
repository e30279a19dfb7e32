/*
 * Turns a board and a rack into a move at one of three strengths. A propose call converts both to
 * letter codes, orders the candidates and takes the first one that the rules engine accepts at the
 * generator's own score. Weak and medium reorder the full list of one-line moves with a seeded
 * stream. Strong ranks by points, by points plus the value of the kept tiles, or by a short
 * play-out when the bag is empty and the other rack is known. Candidates reach the check as lists
 * of placed tiles, and the one-line form is rebuilt for the move taken.
 */
#include "ai/player.h"

#include <algorithm>

#include "ai/one_line_generator.h"

namespace ai {
namespace {

// Keeps every move in generation order, which the stable sort in allMoves then preserves among
// equal scores.
struct Collect final : MoveSink {
  std::vector<Move> moves;
  void add(const Move& m) override { moves.push_back(m); }
};

// splitmix64: a portable stream, so a seed plays the same everywhere.
struct Stream {
  // Starts as the seed itself. The increment in next() is odd, so the wrapping sum visits all 2^64
  // states before it repeats, whatever the seed.
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // bound must not be 0; pickFirst returns early on an empty range for that reason.
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
};

// Puts a seeded random pick of moves[from, to) first, keeping the rest behind it.
void pickFirst(std::vector<Move>& moves, std::size_t from, std::size_t to, Stream& rng) {
  if (to <= from) return;
  const std::size_t pick = from + rng.below(to - from);
  // With A B C D and pick 2 the result is C A B D: the others keep their order, so they still
  // serve as ranked fallbacks.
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
  // sink.moves is a member, not a local variable, so a plain return would copy the whole list.
  return std::move(sink.moves);
}

std::vector<Move> Player::preference(std::vector<Move> moves, Level level, uint64_t seed) const {
  Stream rng{seed};
  if (moves.empty() || level == Level::Strong) return moves;
  // With 40 moves the pick falls among the first 10. With 3 moves 3 / 4 is 0, and the lower bound
  // of 1 leaves just the top move.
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
    // The length counts letters already on the board, so a five-letter word through two standing
    // tiles passes and a six-letter word with one new tile does not.
    if (m.length > 5 || m.tilesPlaced() > 3) continue;
    modest.push_back(m);
    if (common_ && common_->contains(std::span<const Code>(m.word.data(), static_cast<std::size_t>(m.length)))) {
      common.push_back(m);
    }
  }
  // One common word is enough to replace the whole list, and the median is then taken among common
  // words.
  if (!common.empty()) modest = std::move(common);
  if (modest.empty()) {
    std::reverse(moves.begin(), moves.end());
    return moves;
  }
  const std::size_t upper = modest.size() / 2;  // moves are best first: the lower half
  // With 5 moves upper is 2 and indexes 2 to 4 remain. With one move upper is 0, so order is never
  // empty here.
  std::vector<Move> order(modest.begin() + static_cast<std::ptrdiff_t>(upper), modest.end());
  pickFirst(order, 0, order.size(), rng);
  // Every move follows, cheapest first, so a refused pick still has fallbacks. Moves already in
  // order appear twice, which costs no more than a repeated check.
  order.insert(order.end(), moves.rbegin(), moves.rend());
  return order;
}

std::vector<Move> topMoves(const WordGraph& graph, const LetterCodes& codes, const Position& position,
                           const RackCounts& rack, std::size_t count) {
  // A small heap of the best so far: the best move needs no list of all.
  struct Top final : MoveSink {
    std::size_t keep;
    std::vector<Move> heap;
    // The reversed comparison keeps the lowest score at the heap's front, ready to be replaced,
    // and makes sort_heap end with the best move first.
    static bool worse(const Move& a, const Move& b) { return a.score > b.score; }
    void add(const Move& m) override {
      if (heap.size() < keep) {
        heap.push_back(m);
        std::push_heap(heap.begin(), heap.end(), worse);
      } else if (m.score > heap.front().score) {
        // With keep 3 and scores 12, 15 and 20, a 14 replaces the 12 and the floor rises to 14; a
        // second 14 is then turned away.
        std::pop_heap(heap.begin(), heap.end(), worse);
        heap.back() = m;
        std::push_heap(heap.begin(), heap.end(), worse);
      }
      // Full: only a higher score than the worst kept gets in.
      if (heap.size() == keep) floor = heap.front().score;
    }
  } sink;
  // A keep of 0 would make add read the front of an empty heap.
  if (count == 0) return {};
  sink.keep = count;
  OneLineGenerator generator(graph, codes);
  generator.generate(position, rack, sink);
  std::sort_heap(sink.heap.begin(), sink.heap.end(), Top::worse);
  return std::move(sink.heap);
}

namespace {

FewWordsMove fromOneLine(const Move& m) { return FewWordsMove{newTiles(m), m.score}; }

// The rack must hold every tile of m: the letter counts are unsigned and would wrap from 0 to 255.
// A joker is taken from jokers, whatever letter it stands for.
RackCounts minus(RackCounts rack, const FewWordsMove& m) {
  for (const auto& t : m.tiles) {
    if (t.joker) {
      --rack.jokers;
    } else {
      --rack.count[t.letter];
    }
  }
  return rack;
}

// Works on a copy, so sibling branches of the play-out don't see each other's tiles. A joker keeps
// its letter but scores 0 in later words.
Position withMove(Position p, const FewWordsMove& m, const LetterCodes& codes) {
  for (const auto& t : m.tiles) {
    p.letter[static_cast<std::size_t>(t.cell)] = t.letter;
    p.tileScore[static_cast<std::size_t>(t.cell)] = t.joker ? 0 : codes.score(t.letter);
  }
  return p;
}

// Candidates per side in the end's play-out, and its depth in turns.
constexpr std::size_t kEndCandidates = 8;
// The candidate move is the first turn, followed by the reply and one answer. With 8 candidates
// each that is at most 1 + 8 + 64 = 73 candidate searches, so raising either constant is costly.
constexpr int kEndTurns = 3;
constexpr std::size_t kStrongKeep = 8;

}  // namespace

std::optional<Move> oneLineForm(const FewWordsMove& move, const Position& position) {
  if (move.tiles.empty()) return std::nullopt;
  // Relies on the tiles being sorted by cell, so that front and back are the ends of the line.
  const int32_t first = move.tiles.front().cell;
  const int32_t last = move.tiles.back().cell;
  std::array<Code, kCells> letter = position.letter;
  for (const auto& t : move.tiles) letter[static_cast<std::size_t>(t.cell)] = t.letter;
  auto filled = [&](int32_t c) { return letter[static_cast<std::size_t>(c)] != kNoLetter; };
  bool down;
  if (move.tiles.size() == 1) {
    // A lone tile has no direction of its own: a neighbour in its row makes it across, even if it
    // also has one in its column. The column tests stop the lookup from running into the next row.
    const bool across = (first % kSide > 0 && filled(first - 1)) || (first % kSide + 1 < kSide && filled(first + 1));
    down = !across;
  } else if (first / kSide == last / kSide) {
    down = false;
  } else if (first % kSide == last % kSide) {
    down = true;
  } else {
    return std::nullopt;
  }
  const int32_t step = down ? kSide : 1;
  auto before = [&](int32_t c) { return down ? c >= kSide : c % kSide > 0; };
  auto after = [&](int32_t c) { return down ? c + kSide < kCells : c % kSide + 1 < kSide; };
  // The word may begin or end with standing tiles, so both ends grow until a free cell or the
  // edge.
  int32_t start = first;
  while (before(start) && filled(start - step)) start -= step;
  int32_t end = last;
  while (after(end) && filled(end + step)) end += step;
  Move m;
  m.start = start;
  m.down = down;
  m.length = (end - start) / step + 1;
  if (m.length > kSide) return std::nullopt;
  for (int32_t i = 0; i < m.length; ++i) {
    const int32_t c = start + i * step;
    if (!filled(c)) return std::nullopt;  // a gap: the tiles are in one line but not one word
    m.word[static_cast<std::size_t>(i)] = letter[static_cast<std::size_t>(c)];
  }
  for (const auto& t : move.tiles) {
    const int32_t i = (t.cell - start) / step;
    // Catches a middle tile off the column: with tiles at 3, kSide + 4 and 2 * kSide + 3, the
    // second leaves a remainder of 1.
    if ((t.cell - start) % step != 0 || i < 0 || i >= m.length) return std::nullopt;
    m.placed |= static_cast<uint16_t>(1u << i);
    if (t.joker) m.jokers |= static_cast<uint16_t>(1u << i);
  }
  m.score = move.score;
  return m;
}

// The best few moves of a side by points (the end's candidates).
static std::vector<FewWordsMove> bestByPoints(const WordGraph& graph, const LetterCodes& codes, const Position& position,
                                              const RackCounts& rack, bool fewWords, bool threeLines, std::size_t count) {
  std::vector<FewWordsMove> out;
  if (fewWords) {
    FewWordsSearch search(graph, codes);
    search.setThreeLineGroups(threeLines);
    if (auto best = search.best(position, rack)) out.push_back(std::move(*best));
  }
  for (const auto& m : topMoves(graph, codes, position, rack, count)) {
    // A move from the several-line search has already used one place, leaving count - 1 for
    // one-line moves.
    if (out.size() == count) break;
    out.push_back(fromOneLine(m));
  }
  return out;
}

// The mover's points minus the other's from here to the end of the game (or
// `turns` turns), both racks known, each side playing its best candidates.
// Below the first turn the candidates are one-line ones even in "fewWords"
// (a search of several lines at every node of the play-out costs too much).
static double playOut(const WordGraph& graph, const LetterCodes& codes, const Position& position,
                      const RackCounts& mover, const RackCounts& other, int turns, bool passed, bool fewWords) {
  if (turns == 0) return 0;
  const auto candidates = bestByPoints(graph, codes, position, mover, fewWords, true, kEndCandidates);
  // A pass uses up a turn. With 2 turns left, no move here and a best reply of 12, the value is
  // -12.
  if (candidates.empty()) {
    // A pass; two in a row end the play-out.
    return passed ? 0 : -playOut(graph, codes, position, other, mover, turns - 1, true, fewWords);
  }
  double best = -1e18;
  for (const auto& c : candidates) {
    const auto rest = minus(mover, c);
    // The reply's value is from the other side's view, hence subtracted: 20 points allowing a
    // reply worth 15 gives 5, and 18 allowing 6 gives 12 and is preferred.
    double value = c.score;
    // Emptying the rack with the bag empty ends the game.
    if (rest.tiles() > 0 && turns > 1) {
      value -= playOut(graph, codes, withMove(position, c, codes), other, rest, turns - 1, false, fewWords);
    }
    best = std::max(best, value);
  }
  return best;
}

std::vector<FewWordsMove> Player::strongOrder(const Position& position, const RackCounts& rack,
                                              const TurnContext& context) const {
  const bool fewWords = context.gameRulesType != "oneLine";
  if (context.bagTiles == 0 && context.opponentRack) {
    auto candidates = bestByPoints(graph_, codes_, position, rack, fewWords, context.threeLineGroups, kEndCandidates);
    std::vector<std::pair<double, std::size_t>> value;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const auto rest = minus(rack, candidates[i]);
      double v = candidates[i].score;
      if (rest.tiles() > 0) {
        v -= playOut(graph_, codes_, withMove(position, candidates[i], codes_), *context.opponentRack, rest,
                     kEndTurns - 1, false, false);
      }
      value.emplace_back(v, i);
    }
    std::stable_sort(value.begin(), value.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<FewWordsMove> out;
    for (const auto& [v, i] : value) out.push_back(candidates[i]);
    return out;
  }
  // An unknown bag (-1) still uses the leaves. With an empty bag and no opponent rack the order
  // falls back to points alone.
  const MoveValue* leaves = context.bagTiles != 0 ? context.leaves : nullptr;
  std::vector<FewWordsMove> out;
  if (fewWords) {
    FewWordsSearch search(graph_, codes_);
    search.setThreeLineGroups(context.threeLineGroups);
    // Goes in front without being compared with the one-line moves below, which follow as
    // fallbacks.
    if (auto best = search.best(position, rack, leaves)) out.push_back(std::move(*best));
  }
  if (!leaves) {
    for (const auto& m : topMoves(graph_, codes_, position, rack, kStrongKeep)) out.push_back(fromOneLine(m));
    return out;
  }
  // The full list is needed because the kept tiles can overturn the points: 24 with a leave of -6
  // gives 18 and loses to 20 with a leave of 3. topMoves could already have dropped the second.
  auto all = allMoves(graph_, codes_, position, rack);
  std::vector<std::pair<double, std::size_t>> equity;
  equity.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto m = fromOneLine(all[i]);
    const auto kept = minus(rack, m);
    equity.emplace_back(m.score + (kept.tiles() == 0 ? 0.0 : leaves->leaveValue(kept)), i);
  }
  const std::size_t keep = std::min(kStrongKeep, equity.size());
  // partial_sort is not stable, so the index breaks ties; the lower index has at least as many
  // points.
  std::partial_sort(
      equity.begin(), equity.begin() + static_cast<std::ptrdiff_t>(keep), equity.end(),
      [](const auto& a, const auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
  for (std::size_t i = 0; i < keep; ++i) out.push_back(fromOneLine(all[equity[i].second]));
  return out;
}

Proposal Player::propose(const rules::Board& board, const rules::Rack& rack, Level level, uint64_t seed) const {
  return propose(board, rack, level, seed, TurnContext{});
}

Proposal Player::propose(const rules::Board& board, const rules::Rack& rack, Level level, uint64_t seed,
                         const TurnContext& context) const {
  Proposal p;
  const auto position = positionOf(board, codes_);
  const auto counts = rackOf(rack, codes_);
  std::vector<FewWordsMove> order;
  if (level == Level::Strong) {
    order = strongOrder(position, counts, context);
  } else {
    for (const auto& m : preference(allMoves(graph_, codes_, position, counts), level, seed))
      order.push_back(fromOneLine(m));
  }
  auto take = [&](const FewWordsMove& m, const EngineVerdict& verdict) {
    p.placed = m.tiles;
    p.move = oneLineForm(m, position);
    p.tiles = rackPlacements(m.tiles, rack, codes_);
    p.words = verdict.words;
    p.score = verdict.score;
  };
  for (const auto& m : order) {
    const auto verdict = checkWithEngine(board, rack, m.tiles, context.gameRulesType, graph_, codes_);
    // An accepted move with a different score is passed over too, since the ranking rested on the
    // generator's score.
    if (!verdict.accepted || verdict.score != m.score) {
      p.refusals.push_back(verdict.accepted ? "the engine scores it " + std::to_string(verdict.score) + ", not " +
                                                  std::to_string(m.score)
                                            : verdict.problem);
      continue;
    }
    take(m, verdict);
    break;
  }
  // Weak and medium have already tried every one-line move, as their order contains the full list.
  // Without refusals there was no candidate at all, so a second search is skipped.
  if (!p.played() && level == Level::Strong && !p.refusals.empty()) {
    // Every top move refused (a generator fault, reported): try all the others.
    for (const auto& m : allMoves(graph_, codes_, position, counts)) {
      const auto verdict = checkWithEngine(board, rack, m, context.gameRulesType, graph_, codes_);
      if (!verdict.accepted || verdict.score != m.score) continue;
      take(fromOneLine(m), verdict);
      break;
    }
  }
  return p;
}

}  // namespace ai
