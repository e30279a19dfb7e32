// Replays the committed corpus and a seeded, bounded run of random mutations of
// it through the request fuzz entry, so that every CI run repeats its checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "request_fuzz.h"

namespace {

// Both tests read the corpus directory, whose path is a build-time macro, into memory as raw bytes
// and pass each input through feed to fuzzRequestInput. One sends the files as they are, the other
// sends altered copies. The tests themselves assert only that the corpus is not empty; any other
// failure has to come from the entry.
std::vector<std::string> loadCorpus() {
  std::vector<std::string> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(VERDANO_REQUEST_FUZZ_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return inputs;
}

void feed(const std::string& input) {
  fuzzRequestInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

TEST(RequestFuzz, CorpusReplays) {
  const auto corpus = loadCorpus();
  ASSERT_FALSE(corpus.empty()) << VERDANO_REQUEST_FUZZ_CORPUS;
  for (const auto& input : corpus) feed(input);
}

TEST(RequestFuzz, SeededMutationsOfTheCorpus) {
  const auto corpus = loadCorpus();
  // The loop below picks an input with rng() % corpus.size(), which would divide by zero on an
  // empty corpus.
  ASSERT_FALSE(corpus.empty());
  // Digits, signs and JSON punctuation, plus values that trip number and text reading.
  const char* const tokens[] = {"0",
                                "1",
                                "-1",
                                "9223372036854775808",
                                "-9223372036854775809",
                                "true",
                                "null",
                                "[]",
                                "{}",
                                "\"",
                                ",",
                                ":",
                                "\\u0000",
                                "<",
                                "\xc3\xa9",
                                "\xff",
                                " ",
                                "1e99",
                                "2"};
  // The fixed seed makes the picks repeat, but adding or removing a corpus file changes what the
  // later rounds produce.
  std::mt19937 rng(20261223);
  for (int round = 0; round < 5000; ++round) {
    std::string input = corpus[rng() % corpus.size()];
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the size, so an insert can also append. Erase and overwrite skip
      // that position, and the edit then changes nothing.
      const std::size_t pos = input.empty() ? 0 : rng() % (input.size() + 1);
      switch (rng() % 3) {
        case 0: input.insert(pos, tokens[rng() % std::size(tokens)]); break;
        case 1:
          if (pos < input.size()) input.erase(pos, 1 + rng() % 4);
          break;
        case 2:
          if (pos < input.size()) input[pos] = static_cast<char>(rng());
          break;
      }
    }
    feed(input);
  }
}

}  // namespace
