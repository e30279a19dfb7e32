// The stored record's JSON, read and written once per save.
#include <benchmark/benchmark.h>

#include "game/record_json.h"
#include "rules/self_play.h"

namespace {

// A late record of a seeded Internet game: a crowded board.
const std::string& lateRecordText() {
  static const std::string text = [] {
    rules::SelfPlayOptions o;
    o.kind = rules::GameKind::Internet;
    o.players = 2;
    o.seed = 17;
    o.giveUpPerMille = 0;
    const auto game = rules::playRandomGame(o);
    return server::game::recordToJson(game.records[game.records.size() * 3 / 4]);
  }();
  return text;
}

void RecordFromJson(benchmark::State& state) {
  const auto& text = lateRecordText();
  for (auto _ : state) benchmark::DoNotOptimize(server::game::recordFromJson(text));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(RecordFromJson);

void RecordToJson(benchmark::State& state) {
  const auto record = *server::game::recordFromJson(lateRecordText());
  for (auto _ : state) benchmark::DoNotOptimize(server::game::recordToJson(record));
}
BENCHMARK(RecordToJson);

}  // namespace

BENCHMARK_MAIN();
