/*
 * Times the rules code at three scales: scoring a placement already laid, checking a recorded
 * turn, and playing whole random games. The first two share one seeded game, played once and kept,
 * and the same pair of neighbouring records in it: the position before a turn and the one after.
 * The third uses a new seed in each iteration, so its time is an average over different games.
 */
#include <benchmark/benchmark.h>

#include "rules/game_engine.h"
#include "rules/self_play.h"
#include "rules/turn_check.h"

namespace {

// A late record of a seeded random game: a crowded board.
const rules::SelfPlayGame& lateGame() {
  static const rules::SelfPlayGame game = [] {
    rules::SelfPlayOptions o;
    o.kind = rules::GameKind::Local;
    o.seed = 17;
    o.giveUpPerMille = 0;
    return rules::playRandomGame(o);
  }();
  return game;
}

std::size_t crowdedIndex() {
  const auto& g = lateGame();
  std::size_t best = 0;
  std::size_t most = 0;
  // Stops one short of the end because the turn is read from record i + 1. That turn must have
  // scored, which leaves out skips, and >= lets the later of two equally full boards win.
  for (std::size_t i = 0; i + 1 < g.records.size(); ++i) {
    std::size_t tiles = 0;
    for (const auto& [cell, l] : *g.records[i].boardData) tiles += l.empty() ? 0 : 1;
    if (tiles >= most && g.records[i + 1].pointsToAdd > 0) {
      most = tiles;
      best = i;
    }
  }
  return best;
}

void MoveCheckOnACrowdedBoard(benchmark::State& state) {
  const auto& g = lateGame();
  const auto at = crowdedIndex();
  rules::SeededRandom random(1);
  rules::GameEngine e(rules::GameKind::Local, "en", random);
  e.StartGame(g.records[at]);
  // Lay the tiles of the turn that followed, then check that placement.
  const auto& next = g.records[at + 1];
  int rackSlot = 0;
  for (int cell = 0; cell < rules::kCellCount; ++cell) {
    const auto letter = next.boardData->get(cell);
    // Only cells free now but filled in the next record belong to the turn.
    if (letter.empty() || !e.board.BoardSlots[static_cast<std::size_t>(cell)].free) continue;
    while (rackSlot < 7 && !e.LayTile(rackSlot, cell, letter)) ++rackSlot;
  }
  int tiles = 0;
  for (const auto& s : e.board.BoardSlots) tiles += s.free ? 0 : 1;
  for (auto _ : state) benchmark::DoNotOptimize(e.PreApply().currentScore);
  state.counters["tiles"] = tiles;
  state.counters["newTiles"] = static_cast<double>(e.newLetterIds.size());
}
BENCHMARK(MoveCheckOnACrowdedBoard);

void TurnCheckOfALateTurn(benchmark::State& state) {
  const auto& g = lateGame();
  const auto at = crowdedIndex();
  rules::TurnContext ctx;
  ctx.kind = rules::GameKind::Local;
  // movers[at] is the player whose turn leads from record at to at + 1.
  ctx.player = g.movers[at];
  for (auto _ : state) benchmark::DoNotOptimize(rules::checkTurn(g.records[at], g.records[at + 1], ctx).points);
}
BENCHMARK(TurnCheckOfALateTurn);

void WholeRandomGame(benchmark::State& state) {
  rules::SelfPlayOptions o;
  o.kind = state.range(0) ? rules::GameKind::Internet : rules::GameKind::Local;
  // Internet games are fixed at two players, so the third argument matters only for local ones.
  o.players = o.kind == rules::GameKind::Internet ? 2 : static_cast<int32_t>(state.range(2));
  o.gameRulesType = state.range(1) ? "oneLine" : "fewWords";
  o.giveUpPerMille = 0;
  uint64_t seed = 1;
  std::size_t turns = 0;
  for (auto _ : state) {
    // Seeds run 1, 2, 3, ..., so a run with the same iteration count repeats the same games.
    o.seed = seed++;
    const auto game = rules::playRandomGame(o);
    turns += game.movers.size();
    benchmark::DoNotOptimize(game.records.back().pointsToAdd);
  }
  state.counters["turns/game"] = benchmark::Counter(static_cast<double>(turns) / static_cast<double>(state.iterations()));
}
BENCHMARK(WholeRandomGame)
    ->ArgNames({"internet", "oneLine", "players"})
    ->Args({0, 0, 2})
    ->Args({0, 0, 4})
    ->Args({1, 0, 2})
    ->Args({1, 1, 2});

}  // namespace
