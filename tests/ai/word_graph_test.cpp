// The word graph: built from a list it holds exactly the list's playable
// words, survives its file form, and refuses a damaged file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ai/word_graph.h"

namespace {

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, not
// an error, so callers have to notice missing data themselves.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// False has two causes: the word does not encode in this alphabet, or it encodes but the graph
// lacks it.
bool holds(const ai::WordGraph& g, const ai::LetterCodes& codes, const std::string& word) {
  const auto c = codes.encode(word);
  return c && g.contains(*c);
}

TEST(WordGraph, HoldsTheListsWordsAndNothingElse) {
  const ai::LetterCodes codes("en");
  // The list mixes in a repeat (cat), a capital (Dogs), a single letter (a) and a digit (x1). The
  // first two must do no harm, the last two must be left out.
  const std::vector<std::string> words{"cat", "cats", "cart", "carts", "dog", "Dogs", "a", "x1", "at", "cat"};
  const auto g = ai::WordGraph::build(codes, words);
  for (const char* w : {"cat", "cats", "cart", "carts", "dog", "dogs", "at", "CAT"})
    EXPECT_TRUE(holds(g, codes, w)) << w;
  // Prefixes, extensions, single letters and words outside the set are not words.
  for (const char* w : {"ca", "car", "catss", "do", "a", "x1", "t", "tac"}) EXPECT_FALSE(holds(g, codes, w)) << w;
}

TEST(WordGraph, SharesCommonEndings) {
  const ai::LetterCodes codes("en");
  const auto g = ai::WordGraph::build(codes, {"hating", "rating", "dating", "mating"});
  // One run of four first letters, then "ating" once: 4 + 5 edges and the unused slot.
  EXPECT_EQ(g.edgeCount(), 10u);
}

TEST(WordGraph, ShippedGraphsHoldEveryPlayableListWord) {
  for (const char* lang : {"en", "ru", "ua"}) {
    const ai::LetterCodes codes(lang);
    std::string error;
    const auto g = ai::WordGraph::load(ai::graphPath(VERDANO_AI_GRAPHS, lang), &error);
    ASSERT_TRUE(g) << error;
    const auto words = ai::WordGraph::splitLines(readFile(std::string(VERDANO_WORD_LISTS) + "/" + lang));
    std::size_t playable = 0;
    for (const auto& w : words) {
      const auto c = codes.encode(w);
      // Length is counted in letter codes, not bytes, since a Cyrillic letter takes two bytes in
      // UTF-8.
      if (!c || c->size() < 2 || c->size() > 15) continue;
      ++playable;
      ASSERT_TRUE(g->contains(*c)) << lang << " " << w;
    }
    // Guards against a loop that skipped nearly everything: of 1000 words at least 901 must be
    // playable, and an empty list fails as 0 > 0.
    EXPECT_GT(playable, words.size() * 9 / 10) << lang;
  }
}

TEST(WordGraph, FileFormRoundTripsAndRefusesDamage) {
  const ai::LetterCodes codes("ua");
  const auto g = ai::WordGraph::build(codes, {"абажур", "м'ята", "ґанок"});
  const std::string bytes = g.toBytes();
  std::string error;
  const auto back = ai::WordGraph::fromBytes(bytes, &error);
  ASSERT_TRUE(back) << error;
  // Built from lower case and looked up in capitals, with the apostrophe kept.
  EXPECT_TRUE(holds(*back, codes, "М'ЯТА"));
  EXPECT_TRUE(holds(*back, codes, "ґанок"));

  EXPECT_FALSE(ai::WordGraph::fromBytes(bytes.substr(0, bytes.size() - 4), &error));
  EXPECT_EQ(error, "word graph file has the wrong size");
  std::string badMagic = bytes;
  badMagic[0] = 'X';
  EXPECT_FALSE(ai::WordGraph::fromBytes(badMagic, &error));
  // The length and the first bytes stay intact, so the refusal has to come from the edge check.
  std::string badChild = bytes;
  badChild[bytes.size() - 1] = '\x7F';  // the last edge's child far outside the array
  EXPECT_FALSE(ai::WordGraph::fromBytes(badChild, &error));
  EXPECT_EQ(error, "word graph edge out of range");
  EXPECT_FALSE(ai::WordGraph::load("/nonexistent/en.dawg", &error));
}

TEST(WordGraph, SharedGraphIsLoadedOnce) {
  const auto path = ai::graphPath(VERDANO_AI_GRAPHS, "ru");
  const auto a = ai::sharedGraph(path);
  const auto b = ai::sharedGraph(path);
  ASSERT_TRUE(a);
  // Compares addresses, not contents. The first pointer is still held during the second call, so
  // this shows sharing only while a holder lives.
  EXPECT_EQ(a.get(), b.get());
}

}  // namespace
