// One-line move generation on 32 mid-game English positions from the
// computer's own games (strong against medium, turns 8 and 12 of 16 seeded
// games), and the word graphs' load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "ai/few_words_search.h"
#include "ai/leave_values.h"
#include "ai/one_line_generator.h"
#include "ai/player.h"
#include "ai/rules_bridge.h"
#include "rules/game_engine.h"

namespace {

struct Case {
  rules::Board board;
  rules::Rack rack;
  ai::Position position;
  ai::RackCounts counts;
};

struct English {
  ai::LetterCodes codes{"en"};
  std::shared_ptr<const ai::WordGraph> graph;
  std::vector<Case> cases;
};

const English& english() {
  static const English e = [] {
    English out;
    std::string error;
    out.graph = ai::sharedGraph(ai::graphPath(VERDANO_AI_GRAPHS, "en"), &error);
    if (!out.graph) {
      std::cerr << "bench_ai: " << error << "\n";
      std::exit(1);
    }
    const ai::Player player(*out.graph, out.codes);
    for (uint64_t seed = 1; out.cases.size() < 32; ++seed) {
      rules::SeededRandom random(seed);
      rules::GameEngine game(rules::GameKind::Local, "en", random);
      game.StartNewGame(2);
      game.gameRulesType = "oneLine";
      for (int turn = 0; turn <= 12 && !game.gameOver; ++turn) {
        auto& rack = game.current().rack;
        if (turn == 8 || turn == 12) {
          out.cases.push_back({game.board, rack, ai::positionOf(game.board, out.codes), ai::rackOf(rack, out.codes)});
        }
        // Strong's move taken from the full list (ties in generation order),
        // so the positions stay the same when the search for it changes.
        auto moves = ai::allMoves(*out.graph, out.codes, ai::positionOf(game.board, out.codes),
                                  ai::rackOf(rack, out.codes));
        if (turn % 2) moves = player.preference(std::move(moves), ai::Level::Medium, seed + turn);
        const auto tiles = moves.empty() ? std::vector<ai::RackPlacement>{}
                                         : ai::rackPlacements(moves.front(), rack, out.codes);
        if (tiles.empty()) {
          game.ConfirmSkip();
          continue;
        }
        for (const auto& t : tiles) game.LayTile(t.rackIndex, t.cell, t.jokerLetter);
        game.ApplyTurn();
      }
    }
    return out;
  }();
  return e;
}

struct Count final : ai::MoveSink {
  std::size_t n = 0;
  void add(const ai::Move&) override { ++n; }
};

// Every placement of the 32 positions per iteration.
void BM_AllPlacements(benchmark::State& state) {
  const auto& e = english();
  ai::OneLineGenerator generator(*e.graph, e.codes);
  std::size_t total = 0;
  for (auto _ : state) {
    Count sink;
    for (const auto& c : e.cases) generator.generate(c.position, c.counts, sink);
    total += sink.n;
    benchmark::DoNotOptimize(sink.n);
  }
  state.counters["placements/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
  state.counters["per position"] = static_cast<double>(total) / static_cast<double>(state.iterations() * e.cases.size());
}
BENCHMARK(BM_AllPlacements)->Unit(benchmark::kMillisecond);

// The strong level's move for one position: generation keeping the best few,
// then the engine's move check of the one played. Time per position.
void BM_BestMove(benchmark::State& state) {
  const auto& e = english();
  const ai::Player player(*e.graph, e.codes);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = e.cases[i++ % e.cases.size()];
    auto p = player.propose(c.board, c.rack, ai::Level::Strong, 1);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_BestMove)->Unit(benchmark::kMicrosecond);

// The generation alone, best score kept (no engine check).
void BM_BestScoreOnly(benchmark::State& state) {
  const auto& e = english();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = e.cases[i++ % e.cases.size()];
    auto top = ai::topMoves(*e.graph, e.codes, c.position, c.counts, 1);
    benchmark::DoNotOptimize(top);
  }
}
BENCHMARK(BM_BestScoreOnly)->Unit(benchmark::kMicrosecond);

// The "fewWords" best move of each of the 32 positions in turn; per position
// its fastest time over the iterations, then the median and the worst.
// threeLines: combs and ladders searched too.
void BM_FewWordsBest(benchmark::State& state, bool threeLines) {
  const auto& e = english();
  ai::FewWordsSearch search(*e.graph, e.codes);
  search.setThreeLineGroups(threeLines);
  std::vector<double> fastest(e.cases.size(), 1e30);
  std::size_t groups = 0, expanded = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < e.cases.size(); ++i) {
      const auto& c = e.cases[i];
      ai::FewWordsStats stats;
      const auto started = std::chrono::steady_clock::now();
      auto best = search.best(c.position, c.counts, &stats);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      benchmark::DoNotOptimize(best);
      fastest[i] = std::min(fastest[i], ms);
      groups += stats.groups;
      expanded += stats.expanded;
    }
  }
  std::vector<double> sorted = fastest;
  std::sort(sorted.begin(), sorted.end());
  const auto n = static_cast<double>(state.iterations() * e.cases.size());
  state.counters["median ms"] = (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
  state.counters["worst ms"] = sorted.back();
  state.counters["groups"] = static_cast<double>(groups) / n;
  state.counters["expanded"] = static_cast<double>(expanded) / n;
}
BENCHMARK_CAPTURE(BM_FewWordsBest, TwoLines, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FewWordsBest, ThreeLines, true)->Unit(benchmark::kMillisecond)->Iterations(1);

// The strong "fewWords" move with the engine's check, equity off (points).
void BM_FewWordsStrongMove(benchmark::State& state) {
  const auto& e = english();
  const ai::Player player(*e.graph, e.codes);
  ai::TurnContext context;
  context.gameRulesType = "fewWords";
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = e.cases[i++ % e.cases.size()];
    auto p = player.propose(c.board, c.rack, ai::Level::Strong, 1, context);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_FewWordsStrongMove)->Unit(benchmark::kMillisecond);

// The strong move as a one-device game's turn asks for it ("fewWords", the
// shipped leave values, the bag full) on an open board: HOUSE alone across
// the centre, the rack as named. The slowest searches the game meets.
void BM_GameTurnOpenBoard(benchmark::State& state, const char* rackLetters) {
  const auto& e = english();
  std::string error;
  const auto leaves = ai::LeaveValues::load(ai::leavesPath(VERDANO_AI_LEAVES, "en", "fewWords"), e.codes, &error);
  if (!leaves) {
    state.SkipWithError(error.c_str());
    return;
  }
  rules::SeededRandom random(1);
  rules::GameEngine game(rules::GameKind::Local, "en", random);
  const std::string house = "HOUSE";
  for (std::size_t i = 0; i < house.size(); ++i) {
    auto& slot = game.board.BoardSlots[110 + i];
    slot.free = false;
    slot.completed = true;
    slot.tile = rules::BoardTile{std::string(1, house[i]), game.alphabet.GetLetterScore(std::string(1, house[i])), true};
  }
  rules::Rack rack;
  for (std::size_t i = 0; i < rack.tiles.size(); ++i) rack.tiles[i].letter = std::string(1, rackLetters[i]);
  const ai::Player player(*e.graph, e.codes);
  ai::TurnContext context;
  context.gameRulesType = "fewWords";
  context.leaves = &*leaves;
  context.bagTiles = 86;
  int32_t score = 0;
  for (auto _ : state) {
    auto p = player.propose(game.board, rack, ai::Level::Strong, 0, context);
    score = p.score;
    benchmark::DoNotOptimize(p);
  }
  state.counters["points"] = score;
}
BENCHMARK_CAPTURE(BM_GameTurnOpenBoard, RETQANS, "RETQANS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameTurnOpenBoard, RET_ANS, "RET*ANS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameTurnOpenBoard, RE__ANS, "RE**ANS")->Unit(benchmark::kMillisecond);

void BM_LoadGraph(benchmark::State& state, const char* lang) {
  const std::string path = ai::graphPath(VERDANO_AI_GRAPHS, lang);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto g = ai::WordGraph::load(path);
    if (!g) {
      state.SkipWithError("no graph file");
      return;
    }
    bytes = g->bytes();
    benchmark::DoNotOptimize(g);
  }
  state.counters["graph bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_LoadGraph, en, "en")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGraph, ru, "ru")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGraph, ua, "ua")->Unit(benchmark::kMillisecond);

}  // namespace
