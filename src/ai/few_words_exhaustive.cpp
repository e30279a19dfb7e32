// The "fewWords" rules' own scorer, and the exhaustive mode that the tests
// compare the search with: every set of cells joined to the board, every
// rack letter on them.
#include <algorithm>
#include <set>

#include "ai/few_words_cells.h"
#include "ai/few_words_search.h"
#include "rules/move_check.h"
#include "rules/premium_layout.h"

namespace ai {

using namespace few_words_cells;

// Validates the tiles as one move and adds up its points; any broken rule gives nullopt. It works
// on copies of the board's letters and values, so the position stays as it was. The rack's
// contents aren't checked here: rackTiles serves only to decide the bonus, and the caller answers
// for the tiles being on the rack.
std::optional<int32_t> FewWordsSearch::score(const Position& p, const std::vector<PlacedLetter>& tiles,
                                             int32_t rackTiles) const {
  if (tiles.empty()) return std::nullopt;
  std::array<Code, kCells> letter = p.letter;
  std::array<int32_t, kCells> value = p.tileScore;
  Cells fresh{};
  for (const auto& t : tiles) {
    const auto ci = static_cast<std::size_t>(t.cell);
    // The range test must come first, as it guards the read of letter[ci]. Since each accepted
    // tile is written into letter, a second tile on the same cell is refused just like one on an
    // old tile.
    if (t.cell < 0 || t.cell >= kCells || letter[ci] != kNoLetter || t.letter == kNoLetter) return std::nullopt;
    letter[ci] = t.letter;
    // A joker forms words with its letter but is worth 0, before any premium.
    value[ci] = t.joker ? 0 : codes_.score(t.letter);
    setCell(fresh, t.cell);
  }
  if (!touchesBoard(p, tiles)) return std::nullopt;
  // Every new tile joined to the board's tiles (or, on the first move, to the centre).
  {
    // A flood fill through old and new letters. touchesBoard is content with one touching tile, so
    // a second, stray cluster is caught only here.
    std::vector<int32_t> stack;
    Cells seen{};
    if (p.empty()) {
      // The centre can be seeded without a look at its letter: touchesBoard has already required a
      // new tile there.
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
      // The column tests keep an across run from wrapping into the next row: with 15 cells a side,
      // cell 15 has column 0, so the walk stops there and doesn't go on to cell 14.
      auto before = [&](int32_t c) { return down ? c >= kSide : c % kSide > 0; };
      auto after = [&](int32_t c) { return down ? c + kSide < kCells : c % kSide + 1 < kSide; };
      int32_t s = t.cell;
      while (before(s) && letter[static_cast<std::size_t>(s - step)] != kNoLetter) s -= step;
      int32_t e = t.cell;
      while (after(e) && letter[static_cast<std::size_t>(e + step)] != kNoLetter) e += step;
      // A run of one cell is no word. Several new tiles can lie in one run, so its start and
      // direction mark it as counted; a tile may still count in both an across and a down word.
      if (s == e || !counted.insert({s, down}).second) continue;
      std::vector<Code> word;
      int32_t sum = 0, mult = 1;
      for (int32_t c = s;; c += step) {
        const auto ci = static_cast<std::size_t>(c);
        word.push_back(letter[ci]);
        // Premiums count only under new tiles, and word factors multiply the whole sum, old tiles
        // included. A new tile of 4 on a letter factor of 2 beside an old tile of 3 gives 8 + 3 =
        // 11, and a word factor of 3 under the new tile makes it 33.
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
  // Reached by a lone tile on the centre of an empty board, which passes the checks above but
  // forms no word.
  if (words == 0) return std::nullopt;
  if (static_cast<int32_t>(tiles.size()) == rackTiles) total += rules::kRackBonus;
  return total;
}

// Tries everything by brute force: grow picks the cells, findRuns lists the words they form,
// assign lays rack tiles on them and score judges each full placement. Gives nullopt when no
// placement is valid. The work rises steeply with maxTiles.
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
  // Entry i holds the runs whose last new cell is cells[i]. Once that cell has its letter the
  // whole run can be read from work.
  std::vector<std::vector<Run>> runsDoneAt;
  std::array<Code, kCells> work = position.letter;
  auto findRuns = [&]() {
    runsDoneAt.assign(cells.size(), {});
    std::set<std::pair<int32_t, int32_t>> seen;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      for (const int32_t step : {1, kSide}) {
        auto before = [&](int32_t c) { return step == kSide ? c >= kSide : c % kSide > 0; };
        auto after = [&](int32_t c) { return step == kSide ? c + kSide < kCells : c % kSide + 1 < kSide; };
        auto filled = [&](int32_t c) {
          return position.letter[static_cast<std::size_t>(c)] != kNoLetter || hasCell(inSet, c);
        };
        int32_t a = cells[i], e = cells[i];
        while (before(a) && filled(a - step)) a -= step;
        while (after(e) && filled(e + step)) e += step;
        if (a == e || !seen.insert({a, step}).second) continue;
        std::size_t last = 0;
        for (std::size_t j = 0; j < cells.size(); ++j) {
          const int32_t c = cells[j];
          // In a down run the range a..e also spans cells of other columns, hence the modulo: with
          // 15 a side, a run from 16 to 46 includes 31 but not 32.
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
      // Strictly greater, so among equal scores the first one found stays.
      if (s && (!best || *s > best->score)) {
        best = FewWordsMove{tiles, *s};
        std::sort(best->tiles.begin(), best->tiles.end(),
                  [](const PlacedLetter& a, const PlacedLetter& b) { return a.cell < b.cell; });
      }
      return;
    }
    for (int c = 1; c <= codes_.count(); ++c) {
      const auto ci = static_cast<std::size_t>(c);
      // Both forms are tried even when the plain tile is held: a joker scores 0 here but may save
      // that tile for a better cell.
      for (const bool joker : {false, true}) {
        if (joker ? left.jokers == 0 : left.count[ci] == 0) continue;
        work[static_cast<std::size_t>(cells[i])] = static_cast<Code>(c);
        // A wrong word ends this branch before the remaining cells are filled. The counts and
        // tiles changed below are put back after the recursion, so each try starts from the same
        // rack.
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
    for (const int32_t n :
         {r > 0 ? c - kSide : -1, r + 1 < kSide ? c + kSide : -1, col > 0 ? c - 1 : -1, col + 1 < kSide ? c + 1 : -1}) {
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
      // The first cell must be the centre on an empty board, or next to an old tile otherwise;
      // later cells may also join the set itself.
      if (cells.empty() ? (position.empty() ? c != rules::kCentreCell : !joined(c)) : !joined(c)) continue;
      Cells next = inSet;
      setCell(next, c);
      // Cells 5 and 6 can be reached as 5 then 6 or 6 then 5; the second arrival is dropped along
      // with all it would grow into.
      if (!seenSets.insert(next).second) continue;
      const Cells saved = inSet;
      inSet = next;
      cells.push_back(c);
      // The unsorted order is kept so that pop_back removes c. Adding 5 to {20} sorts to 5, 20,
      // and popping that would drop 20 instead.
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
