// Runs a fuzz target without libFuzzer, for CI: every file of its committed
// corpus, then a seeded, bounded random run of random bytes and of mutations
// of the corpus files. The same seed always gives the same inputs, so a
// failure reproduces; the failing input is written out for the corpus.
//
//   <target>_replay <corpus-dir> [--runs N] [--seed S] [--max-len L]
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz_target.h"

// Present when the sanitizers are linked in: lets their fatal reports save the input too.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

namespace fs = std::filesystem;
using Input = std::vector<std::uint8_t>;

struct Options {
  fs::path corpus;
  unsigned long runs = 4000;
  unsigned long seed = 1;
  std::size_t maxLen = 4096;
};

bool parseOptions(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.corpus = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const unsigned long value = std::strtoul(argv[i + 1], nullptr, 10);
    if (flag == "--runs") {
      o.runs = value;
    } else if (flag == "--seed") {
      o.seed = value;
    } else if (flag == "--max-len") {
      o.maxLen = std::max<std::size_t>(1, value);
    } else {
      return false;
    }
  }
  return (argc % 2) == 0;
}

std::vector<Input> readCorpus(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file()) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());  // a stable order for a stable random run
  std::vector<Input> inputs;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return inputs;
}

// Values that sit on the edges decoders get wrong: zero, one, sign and size limits.
constexpr std::uint32_t kEdgeWords[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 225, 65536};

class Mutator {
 public:
  explicit Mutator(unsigned long seed) : rng_(static_cast<std::mt19937::result_type>(seed)) {}

  std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  std::uint8_t byte() { return static_cast<std::uint8_t>(rng_()); }

  Input randomBytes(std::size_t maxLen) {
    Input in(below(maxLen + 1));
    for (auto& b : in) b = byte();
    return in;
  }

  // One to four stacked edits of a copy of seed.
  Input mutate(Input in, std::size_t maxLen) {
    for (std::size_t edits = 1 + below(4); edits > 0; --edits) edit(in);
    if (in.size() > maxLen) in.resize(maxLen);
    return in;
  }

 private:
  void edit(Input& in) {
    const std::size_t at = below(in.size() + 1);
    switch (below(7)) {
      case 0:  // flip one bit
        if (!in.empty()) in[below(in.size())] ^= static_cast<std::uint8_t>(1u << below(8));
        break;
      case 1:  // set one byte
        if (!in.empty()) in[below(in.size())] = byte();
        break;
      case 2:  // insert bytes
        in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), 1 + below(8), byte());
        break;
      case 3:  // erase bytes
        if (at < in.size()) {
          in.erase(in.begin() + static_cast<std::ptrdiff_t>(at),
                   in.begin() + static_cast<std::ptrdiff_t>(std::min(in.size(), at + 1 + below(16))));
        }
        break;
      case 4:  // cut the tail
        in.resize(at);
        break;
      case 5:  // overwrite with an edge value, little-endian
        if (in.size() >= 4) {
          const std::uint32_t w = kEdgeWords[below(std::size(kEdgeWords))];
          const std::size_t p = below(in.size() - 3);
          for (int k = 0; k < 4; ++k) in[p + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(w >> (8 * k));
        }
        break;
      default:  // repeat a chunk
        if (!in.empty()) {
          const std::size_t from = below(in.size());
          const Input chunk(in.begin() + static_cast<std::ptrdiff_t>(from),
                            in.begin() + static_cast<std::ptrdiff_t>(std::min(in.size(), from + 1 + below(32))));
          in.insert(in.begin() + static_cast<std::ptrdiff_t>(std::min(at, in.size())), chunk.begin(), chunk.end());
        }
        break;
    }
  }

  std::mt19937 rng_;
};

// Keeps the input being run, so that an abort can be traced back to it.
const Input* g_current = nullptr;

void saveCurrentInput() {
  if (!g_current) return;
  const char* path = "fuzz-failing-input.bin";
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(g_current->data()), static_cast<std::streamsize>(g_current->size()));
  std::fprintf(stderr, "failing input written to %s (%zu bytes)\n", path, g_current->size());
}

void run(const Input& in) {
  g_current = &in;
  LLVMFuzzerTestOneInput(in.data(), in.size());
  g_current = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s <corpus-dir> [--runs N] [--seed S] [--max-len L]\n", argv[0]);
    return 2;
  }
  const std::vector<Input> corpus = readCorpus(o.corpus);
  if (corpus.empty()) {
    std::fprintf(stderr, "no corpus files in %s\n", o.corpus.c_str());
    return 2;
  }
  std::signal(SIGABRT, [](int) { saveCurrentInput(); });
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback([] { saveCurrentInput(); });

  for (const auto& in : corpus) run(in);
  Mutator m(o.seed);
  for (unsigned long i = 0; i < o.runs; ++i) {
    // Mostly mutations: random bytes seldom get past the first check.
    const Input in = (i % 4 == 0) ? m.randomBytes(o.maxLen) : m.mutate(corpus[m.below(corpus.size())], o.maxLen);
    run(in);
  }
  std::printf("%zu corpus files and %lu generated inputs passed (seed %lu)\n", corpus.size(), o.runs, o.seed);
  return 0;
}
