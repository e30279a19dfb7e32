// verdano-leaves: derives a language's leave values from our own self-play
// and writes them in the form LeaveValues reads (src/ai/leaves/<lang>.tsv).
//
// Two strong seats (best points) play seeded games under the given rules. After
// each move that leaves tiles in the bag, the tiles kept are noted with the
// points the same player makes on its next turn. A least-squares fit of
// those points on the kept tiles (per letter: kept at all, and each further
// copy; the joker likewise) gives each tile's value against an average
// rack; a small ridge keeps rare letters near zero.
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ai/leave_values.h"
#include "ai/player.h"
#include "ai/rules_bridge.h"
#include "rules/game_engine.h"

namespace {

// Runs in one of two modes, both built on a loop that asks ai::Player for a proposal and hands it
// to playTurn, which carries it out on the rules engine. By default, main turns the self-play
// games into samples, sums them into normal equations, lets solve fit them and writes the
// coefficients through LeaveValues::format. With --compare, a finished leaves file is loaded and
// compare sets it against plain points play. Game g is seeded with seed + g, so runs whose seeds
// lie closer together than their number of games share games.
constexpr const char* kUsage =
    "usage: verdano-leaves LANG GRAPHS_DIR OUT [--games N] [--seed S] [--variant V]\n"
    "       verdano-leaves --compare LANG GRAPHS_DIR LEAVES [--games N] [--seed S] [--variant V]\n"
    "  plays N seeded games (default 2000) of the strong level against itself\n"
    "  in LANG (en, ru, ua) with the word graph GRAPHS_DIR/LANG.dawg and writes\n"
    "  the leave values to OUT (V: the rules played, oneLine or fewWords).\n"
    "  --compare plays strong with the leave values of the file LEAVES (and the\n"
    "  end's play-out) against strong on points alone, seats alternating, and\n"
    "  prints the wins and the mean margin (V: oneLine, the default, or fewWords).\n";

// Plays the proposal, or without a word exchanges what the bag can take
// (a skip when it takes nothing).
rules::TurnResult playTurn(rules::GameEngine& e, const ai::Proposal& p) {
  if (p.played()) {
    for (const auto& t : p.tiles) e.LayTile(t.rackIndex, t.cell, t.jokerLetter);
    return e.ApplyTurn();
  }
  const auto& rack = e.current().rack;
  std::size_t marked = 0;
  // Marks no more tiles than the bag holds: with 3 left in the bag and 7 on the rack, marking
  // stops after three.
  for (std::size_t i = 0; i < rack.tiles.size() && marked < e.alphabet.LettersFeed.size(); ++i) {
    if (rack.tiles[i].shown() && e.SetSwapState(static_cast<int32_t>(i), true)) ++marked;
  }
  return marked > 0 ? e.ApplySwap() : e.ConfirmSkip();
}

// One observation for the fit: the tiles a seat kept, and the score of the same seat's next
// proposal.
struct Sample {
  ai::RackCounts kept;
  int32_t next = 0;
};

// Solves a x = b in place by Gaussian elimination with partial pivoting.
std::vector<double> solve(std::vector<std::vector<double>> a, std::vector<double> b) {
  // Both arguments are copies, so the caller's matrix and vector stay as they were. The matrix
  // must be invertible, since each pivot is divided by; main's ridge and its constant feature see
  // to that once there is a sample.
  const std::size_t n = b.size();
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < n; ++r) {
      if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
    }
    std::swap(a[col], a[pivot]);
    std::swap(b[col], b[pivot]);
    for (std::size_t r = col + 1; r < n; ++r) {
      // Taken before the inner loop, which overwrites a[r][col] with zero at its first step.
      const double f = a[r][col] / a[col][col];
      for (std::size_t k = col; k < n; ++k) a[r][k] -= f * a[col][k];
      b[r] -= f * b[col];
    }
  }
  std::vector<double> x(n, 0.0);
  // Back substitution from the last row up, as each unknown needs those after it. Rows (2 1 | 5)
  // and (0 3 | 3) give x[1] = 1, then x[0] = (5 - 1) / 2 = 2.
  for (std::size_t i = n; i-- > 0;) {
    double s = b[i];
    for (std::size_t k = i + 1; k < n; ++k) s -= a[i][k] * x[k];
    x[i] = s / a[i][i];
  }
  return x;
}

}  // namespace

// Strong by equity against strong by points: wins, draws, mean margin.
int compare(const std::string& lang, const ai::WordGraph& graph, const ai::LeaveValues& leaves, int games,
            uint64_t seed, const std::string& variant) {
  const ai::LetterCodes codes(lang);
  const ai::Player player(graph, codes);
  int wins = 0, draws = 0;
  double margin = 0;
  for (int g = 0; g < games; ++g) {
    rules::SeededRandom random(seed + static_cast<uint64_t>(g));
    rules::GameEngine e(rules::GameKind::Local, lang, random);
    e.StartNewGame(2);
    e.gameRulesType = variant;
    // The leaves seat moves first in one game and second in the next, so the advantage of starting
    // evens out over an even number of games.
    const std::size_t equitySeat = static_cast<std::size_t>(g % 2);
    // The cap of 200 turns ends a game that would otherwise go on; its scores at that point still
    // count.
    for (int turn = 0; turn < 200 && !e.gameOver; ++turn) {
      const auto seat = static_cast<std::size_t>(e.currentPlayer - 1);
      auto& rack = e.current().rack;
      ai::TurnContext context;
      context.gameRulesType = variant;
      // Only this seat gets the leaves and the bag count; the other keeps a context with nothing
      // but the variant and so plays on points.
      if (seat == equitySeat) {
        context.leaves = &leaves;
        context.bagTiles = static_cast<int32_t>(e.alphabet.LettersFeed.size());
        // The opponent's rack is handed over only once the bag is empty, when a player could work
        // it out from the tiles not seen.
        if (context.bagTiles == 0) context.opponentRack = ai::rackOf(e.players[1 - seat].rack, codes);
      }
      const auto p = player.propose(e.board, rack, ai::Level::Strong, 0, context);
      if (playTurn(e, p).gameOver) break;
    }
    const int32_t mine = e.players[equitySeat].score, theirs = e.players[1 - equitySeat].score;
    wins += mine > theirs;
    draws += mine == theirs;
    margin += mine - theirs;
  }
  std::cout << lang << " " << variant << ": equity wins " << wins << ", draws " << draws << ", loses "
            << games - wins - draws << " of " << games << "; mean margin " << margin / games << " points\n";
  return 0;
}

namespace {

// main unpacks this struct by position into games, seed and variant, so reordering the fields
// would silently swap their meaning.
struct RunFlags {
  int games = 2000;
  uint64_t seed = 1;
  std::string variant = "oneLine";
};

// The options after the positional arguments; false on one it does not know.
bool readFlags(int argc, char** argv, int first, RunFlags& out) {
  for (int i = first; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--games") {
      // atoi gives 0 for text that is no number, and the floor of 1 keeps the division by games in
      // compare valid.
      out.games = std::max(1, std::atoi(argv[i + 1]));
    } else if (flag == "--seed") {
      out.seed = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (flag == "--variant") {
      out.variant = argv[i + 1];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--compare") {
    if (argc < 5) {
      std::cerr << kUsage;
      return 2;
    }
    const std::string lang = argv[2];
    RunFlags flags;
    if (!readFlags(argc, argv, 5, flags)) {
      std::cerr << kUsage;
      return 2;
    }
    const auto& [games, seed, variant] = flags;
    std::string error;
    const auto graph = ai::sharedGraph(ai::graphPath(argv[3], lang), &error);
    const ai::LetterCodes codes(lang);
    // The leaves are loaded only when the graph is there, so a graph failure keeps its own message
    // in error.
    const auto leaves = graph ? ai::LeaveValues::load(argv[4], codes, &error) : std::nullopt;
    if (!graph || !leaves) {
      std::cerr << "verdano-leaves: " << error << "\n";
      return 1;
    }
    return compare(lang, *graph, *leaves, games, seed, variant);
  }
  if (argc < 4) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string lang = argv[1];
  const std::string graphs = argv[2];
  const std::string outPath = argv[3];
  RunFlags flags;
  if (!readFlags(argc, argv, 4, flags)) {
    std::cerr << kUsage;
    return 2;
  }
  const auto& [games, seed, variant] = flags;
  if (lang != "en" && lang != "ru" && lang != "ua") {
    std::cerr << kUsage;
    return 2;
  }
  std::string error;
  const auto graph = ai::sharedGraph(ai::graphPath(graphs, lang), &error);
  if (!graph) {
    std::cerr << "verdano-leaves: " << error << "\n";
    return 1;
  }
  const ai::LetterCodes codes(lang);
  const ai::Player player(*graph, codes);
  const auto started = std::chrono::steady_clock::now();

  std::vector<Sample> samples;
  for (int g = 0; g < games; ++g) {
    rules::SeededRandom random(seed + static_cast<uint64_t>(g));
    rules::GameEngine e(rules::GameKind::Local, lang, random);
    e.StartNewGame(2);
    e.gameRulesType = variant;
    // No leaves are set here, so the samples come from play on points alone and not from earlier
    // leave values.
    ai::TurnContext context;
    context.gameRulesType = variant;
    // Per seat, the tiles kept at its last turn, waiting for its next score. It starts anew with
    // each game, so what is still waiting at the end gives no sample.
    std::optional<ai::RackCounts> pending[2];
    for (int turn = 0; turn < 200 && !e.gameOver; ++turn) {
      const auto seat = static_cast<std::size_t>(e.currentPlayer - 1);
      auto& rack = e.current().rack;
      // Counted before playTurn changes the rack.
      const auto before = ai::rackOf(rack, codes);
      const auto p = player.propose(e.board, rack, ai::Level::Strong, 0, context);
      // Closes the seat's previous turn with this proposal's score; the reset below keeps a turn
      // without a word from reusing the old rack.
      if (pending[seat]) samples.push_back({*pending[seat], p.score});
      pending[seat].reset();
      if (p.played()) {
        ai::RackCounts kept = before;
        // A joker is taken off the joker count, not off the letter it stands for.
        for (const auto& t : p.placed) t.joker ? --kept.jokers : --kept.count[t.letter];
        // The bag is looked at before playTurn runs, and an emptied rack is left out because it
        // has no kept tiles to value.
        if (!e.alphabet.LettersFeed.empty() && kept.tiles() > 0) pending[seat] = kept;
      }
      if (playTurn(e, p).gameOver) break;
    }
  }

  // Features: per letter (kept at all, each further copy), the joker alike, and a constant.
  const int letters = codes.count();
  // With 26 letters n is 55: 0 to 51 for the letters, 52 and 53 for the joker, 54 for the
  // constant.
  const std::size_t n = static_cast<std::size_t>(2 * letters + 3);
  std::vector<std::vector<double>> xtx(n, std::vector<double>(n, 0.0));
  std::vector<double> xty(n, 0.0);
  std::vector<double> x(n);
  double mean = 0;
  for (const auto& s : samples) {
    std::fill(x.begin(), x.end(), 0.0);
    for (int c = 1; c <= letters; ++c) {
      const int k = s.kept.count[static_cast<std::size_t>(c)];
      // Codes start at 1, so code 3 uses columns 4 and 5. Three copies set them to 1 and 2, which
      // makes their worth single + 2 * further.
      x[static_cast<std::size_t>(2 * (c - 1))] = k > 0 ? 1 : 0;
      x[static_cast<std::size_t>(2 * (c - 1) + 1)] = k > 1 ? k - 1 : 0;
    }
    x[n - 3] = s.kept.jokers > 0 ? 1 : 0;
    x[n - 2] = s.kept.jokers > 1 ? s.kept.jokers - 1 : 0;
    x[n - 1] = 1;
    for (std::size_t i = 0; i < n; ++i) {
      // A rack holds few different letters, so skipping zero features saves most of the work on
      // the matrix.
      if (x[i] == 0) continue;
      xty[i] += x[i] * s.next;
      for (std::size_t j = 0; j < n; ++j) xtx[i][j] += x[i] * x[j];
    }
    mean += s.next;
  }
  if (samples.empty()) {
    std::cerr << "verdano-leaves: the games gave no samples\n";
    return 1;
  }
  mean /= static_cast<double>(samples.size());
  constexpr double kRidge = 20.0;  // as many samples again at no value
  // The loop stops short of the constant, which must stay free to take up the average score. A
  // letter never kept gets a diagonal of 20 instead of 0, so the system can be solved and its
  // value comes out as 0. Other features aside, one seen in 20 samples keeps 20 / (20 + 20), half
  // its effect.
  for (std::size_t i = 0; i + 1 < n; ++i) xtx[i][i] += kRidge;
  const auto beta = solve(xtx, xty);
  // Entry 0 stays zero, as letter codes begin at 1.
  std::array<double, ai::kMaxCodes> single{}, further{};
  for (int c = 1; c <= letters; ++c) {
    single[static_cast<std::size_t>(c)] = beta[static_cast<std::size_t>(2 * (c - 1))];
    further[static_cast<std::size_t>(c)] = beta[static_cast<std::size_t>(2 * (c - 1) + 1)];
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string comment = "leave values for " + lang + " (" + variant + ") from " + std::to_string(games) +
                              " self-play games (seed " + std::to_string(seed) + "), " +
                              std::to_string(samples.size()) + " turns; written by verdano-leaves";
  std::ofstream out(outPath, std::ios::binary);
  // The constant, beta[n - 1], is not written: the file holds only what tiles add to or take from
  // it.
  out << ai::LeaveValues::format(codes, single, further, beta[n - 3], beta[n - 2], comment);
  if (!out) {
    std::cerr << "verdano-leaves: cannot write " << outPath << "\n";
    return 1;
  }
  std::cerr << "verdano-leaves: " << lang << ": " << samples.size() << " turns, next-turn mean " << mean << " points, "
            << seconds << " s\n";
  return 0;
}
