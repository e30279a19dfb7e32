// Cost of the save path of a one-device game: encoding and decoding a
// record with a full board, and the atomic write and the load of its file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "rules/record_codec.h"
#include "rules/save_file.h"

namespace {

// A four-player record with the optional parts filled in. Those parts start absent, so each needs
// emplace() before anything is set through it.
rules::ProgressData savedGame() {
  rules::ProgressData r;
  r.playersCount = 4;
  r.boardData.emplace();
  // All 225 cells get an entry, but only every third holds a letter: cells 0, 3, ... 222, 75 in
  // all. The other 150 carry an empty string.
  for (int32_t cell = 0; cell < 225; ++cell) r.boardData->set(cell, cell % 3 == 0 ? "Щ" : "");
  r.LettersFeed.emplace();
  for (int i = 0; i < 60; ++i) r.LettersFeed->push_back("Ї");
  r.tilesOnHands.emplace();
  r.scores.emplace();
  r.names.emplace();
  r.avatarsId.emplace();
  for (int32_t k = 0; k < 4; ++k) {
    r.tilesOnHands->set(k, {"А", "Б", "В", "Г", "Ґ", "Д", "*"});
    r.scores->set(k, 100 + k);
    r.names->set(k, "");
    r.avatarsId->set(k, 6);
  }
  r.newTurnLetterIds = rules::TextList{"112h", "97v"};
  r.lastTurnWords = "ЩУКА, ЩИТ";
  r.hostFriendsGame = "false";
  r.gameRulesType = "fewWords";
  return r;
}

void BM_EncodeRecord(benchmark::State& state) {
  const auto record = savedGame();
  for (auto _ : state) benchmark::DoNotOptimize(rules::encodeRecord(record));
  // Encodes once more after the timed loop, only to learn the record's size for the
  // bytes-per-second figure.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rules::encodeRecord(record).value().size()));
}
BENCHMARK(BM_EncodeRecord);

void BM_DecodeRecord(benchmark::State& state) {
  // Encoded once before the loop, so the time is decoding alone.
  const auto bytes = rules::encodeRecord(savedGame()).value();
  for (auto _ : state) benchmark::DoNotOptimize(rules::decodeRecord(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeRecord);

// The slowest input a file can be: every map at its entry cap.
void BM_DecodeLargestMaps(benchmark::State& state) {
  rules::ProgressData r;
  r.boardData.emplace();
  r.tilesOnHands.emplace();
  r.scores.emplace();
  r.names.emplace();
  r.avatarsId.emplace();
  // Five maps grow together to the cap. Their values are empty or zero, so the work lies in the
  // number of entries rather than in long contents.
  for (std::size_t k = 0; k < rules::kMaxMapEntries; ++k) {
    const auto key = static_cast<int32_t>(k);
    r.boardData->set(key, "");
    r.tilesOnHands->set(key, {});
    r.scores->set(key, 0);
    r.names->set(key, "");
    r.avatarsId->set(key, 0);
  }
  const auto bytes = rules::encodeRecord(r).value();
  for (auto _ : state) benchmark::DoNotOptimize(rules::decodeRecord(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeLargestMaps)->Unit(benchmark::kMicrosecond);

// mkdtemp overwrites the XXXXXX in place, hence the writable string, and creates the directory
// under that unique name. On failure the result is an empty path.
std::filesystem::path scratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "verdano-bench-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// Dominated by fsync, so it depends on the disk more than on the code.
void BM_WriteSaveFile(benchmark::State& state) {
  const auto dir = scratchDir();
  const auto file = dir / "lexorn_ru.dat";
  const auto record = savedGame();
  // Each pass writes to the same path, so from the second one on a file is already there to be
  // replaced.
  for (auto _ : state) {
    if (!rules::writeLocalProgress(file, record).ok) state.SkipWithError("write failed");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteSaveFile)->Unit(benchmark::kMicrosecond);

void BM_LoadSaveFile(benchmark::State& state) {
  const auto dir = scratchDir();
  const auto file = dir / "lexorn_ru.dat";
  // One write before timing gives the loop its file; the loop then loads that same file again and
  // again.
  rules::writeLocalProgress(file, savedGame());
  for (auto _ : state) benchmark::DoNotOptimize(rules::loadLocalProgress(file));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSaveFile)->Unit(benchmark::kMicrosecond);

}  // namespace
