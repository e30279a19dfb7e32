// Loading the shipped word lists and testing membership, against the plain
// containers: the key -> word map read literally, and a hash set of words.
// Memory is the heap growth while the structure is built and kept.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "dictionary/word_list.h"

namespace {
// Running total of live heap bytes, raised by operator new and lowered by operator delete. A
// difference between two readings is what was allocated in between and is still held.
std::atomic<long long> heapBytes{0};
}

// The replaced global allocation counts the heap; GCC cannot see that new and
// delete below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  // malloc(0) may return null, which the next line would take for exhausted memory, so an empty
  // request asks for one byte.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (!p) throw std::bad_alloc();
  // Counts the block's usable size, which can exceed n. Delete can ask for the same figure again,
  // so each block adds and subtracts equal amounts.
  heapBytes += static_cast<long long>(malloc_usable_size(p));
  return p;
}
void operator delete(void* p) noexcept {
  // The size has to be read before free, while the block still exists.
  if (p) heapBytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
// The size passed in is ignored: it is the requested one, not the usable one that was added.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

const std::string& listText(const std::string& language) {
  // Keeps each text after its first read, so file reading stays out of the timed loops. References
  // handed out stay valid, since a std::map never moves its entries.
  static std::map<std::string, std::string> texts;
  auto& text = texts[language];
  if (text.empty()) {
    std::ifstream in(std::string(VERDANO_SOURCE_DIR) + "/assets/WordLists/" + language, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  return text;
}

// The benchmark argument indexes this array, so DenseRange(0, 2) below must cover exactly its
// entries.
const char* kLanguages[] = {"ua", "ru", "en"};

// Passes each non-empty line as a view into text, valid only while text lives. "a\n\nbc" gives
// "a", skips the empty line at 2, then gives "bc", whose missing newline is replaced by the text's
// end.
template <typename Each>
void forEachLine(const std::string& text, Each each) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    if (end > pos) each(std::string_view(text.data() + pos, end - pos));
    pos = end + 1;
  }
}

dictionary::WordList loadCompact(const std::string& text) { return dictionary::WordList::fromText(text); }

std::map<std::string, std::string> loadMap(const std::string& text) {
  std::map<std::string, std::string> words;
  std::size_t i = 0;
  forEachLine(text, [&](std::string_view w) { words.emplace(std::to_string(i++), std::string(w)); });
  return words;
}

std::unordered_set<std::string> loadSet(const std::string& text) {
  std::unordered_set<std::string> words;
  forEachLine(text, [&](std::string_view w) { words.emplace(w); });
  return words;
}

// The heap is read again while words is still alive, so buffers the loader has already freed don't
// count. words is destroyed inside the loop, which puts its teardown into the measured time.
template <typename Load>
void loadBench(benchmark::State& state, Load load) {
  const std::string& text = listText(kLanguages[state.range(0)]);
  long long held = 0;
  for (auto _ : state) {
    const long long before = heapBytes;
    auto words = load(text);
    held = heapBytes - before;
    benchmark::DoNotOptimize(words);
  }
  state.SetLabel(kLanguages[state.range(0)]);
  state.counters["heap_MB"] = static_cast<double>(held) / (1024.0 * 1024.0);
  state.counters["text_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
}

void BM_LoadCompact(benchmark::State& state) { loadBench(state, loadCompact); }
void BM_LoadKeyWordMap(benchmark::State& state) { loadBench(state, loadMap); }
void BM_LoadHashSet(benchmark::State& state) { loadBench(state, loadSet); }
BENCHMARK(BM_LoadCompact)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadKeyWordMap)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHashSet)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Half the probes are words of the list, half the same words with the last
// byte changed (mostly absent).
std::vector<std::string> probes(const std::string& text) {
  std::vector<std::string> all;
  forEachLine(text, [&](std::string_view w) { all.emplace_back(w); });
  // A fixed seed gives every container the same probes for a language, so their times compare.
  std::mt19937 random(7);
  std::vector<std::string> out;
  for (int i = 0; i < 512; ++i) {
    std::string w = all[random() % all.size()];
    out.push_back(w);
    // Flips the lowest bit: a final "s" (0x73) becomes "r" (0x72). The result can still be a word,
    // so the hit rate is only about half.
    w.back() = static_cast<char>(w.back() ^ 1);
    out.push_back(w);
  }
  return out;
}

// The container arrives already built, so only lookups are timed. One iteration runs all 1024
// probes, and the items count turns that into a rate per lookup.
template <typename Words, typename Has>
void lookupBench(benchmark::State& state, Words words, Has has) {
  const auto sample = probes(listText(kLanguages[state.range(0)]));
  std::size_t found = 0;
  for (auto _ : state) {
    for (const auto& w : sample) found += has(words, w) ? 1 : 0;
  }
  benchmark::DoNotOptimize(found);
  state.SetLabel(kLanguages[state.range(0)]);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * sample.size()));
}

void BM_HasWordCompact(benchmark::State& state) {
  lookupBench(state, loadCompact(listText(kLanguages[state.range(0)])),
              [](const dictionary::WordList& l, const std::string& w) { return l.hasWord(w); });
}
void BM_HasWordHashSet(benchmark::State& state) {
  lookupBench(state, loadSet(listText(kLanguages[state.range(0)])),
              [](const std::unordered_set<std::string>& s, const std::string& w) { return s.count(w) == 1; });
}
// The key -> word map answers membership only by a scan of its values.
void BM_HasWordKeyWordMapScan(benchmark::State& state) {
  lookupBench(state, loadMap(listText(kLanguages[state.range(0)])),
              [](const std::map<std::string, std::string>& m, const std::string& w) {
                for (const auto& [key, value] : m)
                  if (value == w) return true;
                return false;
              });
}
// The scan below is held to one iteration, as an absent probe walks the whole map and one pass
// already makes 1024 lookups.
BENCHMARK(BM_HasWordCompact)->DenseRange(0, 2);
BENCHMARK(BM_HasWordHashSet)->DenseRange(0, 2);
BENCHMARK(BM_HasWordKeyWordMapScan)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
