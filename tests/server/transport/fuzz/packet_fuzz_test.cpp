// Replays the committed corpus and a seeded, bounded run of random mutations of
// it through the fuzz entry, so that every CI run repeats the fuzzer's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "packet_fuzz.h"

namespace {

// Each corpus file becomes one input, read in binary so that NUL bytes, line ends and invalid
// UTF-8 arrive unchanged. A missing folder makes the iterator throw, which fails the test.
std::vector<std::string> loadCorpus() {
  std::vector<std::string> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(VERDANO_FUZZ_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return inputs;
}

void feed(const std::string& input) {
  fuzzPacketInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

TEST(PacketFuzz, CorpusReplays) {
  const auto corpus = loadCorpus();
  // Without this an empty folder would let the loop below pass with nothing fed.
  ASSERT_FALSE(corpus.empty()) << VERDANO_FUZZ_CORPUS;
  for (const auto& input : corpus) feed(input);
}

TEST(PacketFuzz, SeededMutationsOfTheCorpus) {
  const auto corpus = loadCorpus();
  ASSERT_FALSE(corpus.empty());
  // An array rather than a pointer, because of the NUL inside: sizeof is 23, and the "- 1" below
  // leaves out just the terminator, so indexes 0 to 21 are drawn.
  const char interesting[] = "0123456789[]{}\",:/\\\0\xff\xc3";
  std::mt19937 rng(20261223);
  for (int round = 0; round < 20000; ++round) {
    std::string input = corpus[rng() % corpus.size()];
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits; ++e) {
      // pos may equal the size, so an insertion can append; erasing and overwriting skip that
      // position.
      const std::size_t pos = input.empty() ? 0 : rng() % (input.size() + 1);
      switch (rng() % 4) {
        case 0: input.insert(pos, 1, interesting[rng() % (sizeof interesting - 1)]); break;
        case 1:
          if (pos < input.size()) input.erase(pos, 1 + rng() % 4);
          break;
        case 2:
          if (pos < input.size()) input[pos] = static_cast<char>(rng());
          break;
        // Indexes 10 to 15 are the four brackets, the quote and the comma, repeated up to 199
        // times.
        case 3: input.insert(pos, std::string(rng() % 200, interesting[rng() % 6 + 10])); break;  // bracket runs
      }
    }
    feed(input);
  }
}

}  // namespace
