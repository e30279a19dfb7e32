/*
 * Feeds short texts to WordList::fromText and checks the resulting list from four sides: entries
 * by index, entries by decimal string key, membership, and bytes held. Table-driven cases cover
 * line splitting and exact matching, and a generated list of 3000 short words is checked against a
 * std::set. Sorted and unsorted input must give the same answers, with entries kept in the order
 * of the text; only the memory bound differs between the two.
 */
#include "dictionary/word_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace dictionary {
namespace {

std::vector<std::string> entries(const WordList& list) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.numberOfWords(); ++i) {
    out.emplace_back(list.word(i));
  }
  return out;
}

// The name becomes the suffix of the generated test's name, so it has to be unique in the suite
// and made of letters and digits.
struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> words;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SplitCase. Failures then show the case name instead of a dump of the struct.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class WordListSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(WordListSplit, EntriesAreTheNonEmptyLinesInOrder) {
  const SplitCase& c = GetParam();
  const WordList list = WordList::fromText(c.text);
  EXPECT_EQ(entries(list), c.words);
  // Fatal on purpose: the loop below reads one key per expected word, which means little once the
  // counts differ.
  ASSERT_EQ(list.numberOfWords(), c.words.size());
  for (std::size_t i = 0; i < c.words.size(); ++i) {
    EXPECT_EQ(list.value(std::to_string(i)), c.words[i]) << "key " << i;
  }
  // Keys start at 0, so the count itself is the first key without a word: with two words, "0" and
  // "1" answer and "2" does not.
  EXPECT_FALSE(list.value(std::to_string(c.words.size())).has_value());
}

INSTANTIATE_TEST_SUITE_P(Texts, WordListSplit,
                         ::testing::Values(SplitCase{"EmptyLineAndFinalSeparator", "кіт\n\nліс\n", {"кіт", "ліс"}},
                                           SplitCase{"NoFinalSeparator", "b\na", {"b", "a"}},
                                           SplitCase{
                                               "LeadingAndRepeatedSeparators", "\n\n\nab\n\n\ncd\n\n", {"ab", "cd"}},
                                           SplitCase{"OnlySeparators", "\n\n\n", {}}, SplitCase{"EmptyText", "", {}},
                                           // Lines are not trimmed: a CR of a CRLF file and blanks stay in the word.
                                           SplitCase{"NoTrimming", "ab\r\n cd \n", {"ab\r", " cd "}},
                                           SplitCase{"DuplicatesKept", "ab\nab\nac\n", {"ab", "ab", "ac"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Twelve words make two-digit keys reachable: "11" is the last hit and "12" the first miss. "01"
// and "+1" must miss although a lenient number parser would read both as 1. 18446744073709551616
// is 2 to the 64th, which wraps to 0 in unchecked 64-bit arithmetic and would wrongly find w0.
TEST(WordListKeys, OnlyPlainDecimalKeysInRangeFindAWord) {
  const WordList list = WordList::fromText("w0\nw1\nw2\nw3\nw4\nw5\nw6\nw7\nw8\nw9\nw10\nw11\n");
  struct KeyCase {
    std::string key;
    std::optional<std::string> word;
  };
  const std::vector<KeyCase> cases{
      {"0", "w0"},
      {"9", "w9"},
      {"11", "w11"},
      {"12", std::nullopt},
      {"", std::nullopt},
      {"01", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1a", std::nullopt},
      {"w1", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"18446744073709551616", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto found = list.value(c.key);
    EXPECT_EQ(found.has_value(), c.word.has_value()) << "key '" << c.key << "'";
    if (found && c.word) {
      EXPECT_EQ(*found, *c.word) << "key '" << c.key << "'";
    }
  }
}

struct MemberCase {
  const char* name;
  std::string text;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

void PrintTo(const MemberCase& c, std::ostream* os) { *os << c.name; }

class WordListMembership : public ::testing::TestWithParam<MemberCase> {};

TEST_P(WordListMembership, HasWordIsExactEquality) {
  const MemberCase& c = GetParam();
  const WordList list = WordList::fromText(c.text);
  for (const auto& w : c.present) {
    EXPECT_TRUE(list.hasWord(w)) << w;
  }
  for (const auto& w : c.absent) {
    EXPECT_FALSE(list.hasWord(w)) << w;
  }
}

// The absent words sit where a search can slip: before the first entry ("a"), after the last
// ("c"), between neighbours ("aa", "abb"), and one letter longer or shorter than an entry
// ("apples", "zebr"). The last absent word of CaseSensitive differs from its entry only by a Latin
// i.
INSTANTIATE_TEST_SUITE_P(
    Lists, WordListMembership,
    ::testing::Values(
        MemberCase{"Sorted", "ab\nabc\nb\n", {"ab", "abc", "b"}, {"a", "abcd", "c", "", "aa", "abb"}},
        MemberCase{
            "Unsorted", "zebra\napple\nmango\napple\n", {"zebra", "apple", "mango"}, {"apples", "zebr", "banana", ""}},
        // Case-sensitive: the lists are lower case and callers lower-case first.
        MemberCase{"CaseSensitive", "кіт\nліс\n", {"кіт", "ліс"}, {"Кіт", "КІТ", "кiт"}},
        // Byte order puts the apostrophe and ASCII before Cyrillic.
        MemberCase{"Apostrophe", "м'яч\nмаг\n", {"м'яч", "маг"}, {"мяч", "м’яч"}},
        MemberCase{"CarriageReturnStays", "ab\r\ncd\n", {"ab\r", "cd"}, {"ab"}}, MemberCase{"Empty", "", {}, {"a", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// A shuffled list with duplicates against a std::set: every word, and every
// word with one letter changed, answers as the set does.
TEST(WordListMembership, AgreesWithASetOnARandomList) {
  // The fixed seed repeats the same words on each run with the same standard library.
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> length(1, 6);
  // Five letters and short lengths force duplicates, since there are only five one-letter words.
  // They also leave "f" out, so a probe containing it must be absent.
  std::uniform_int_distribution<int> letter('a', 'e');
  std::vector<std::string> words;
  for (int i = 0; i < 3000; ++i) {
    std::string w;
    for (int n = length(random); n > 0; --n) {
      w.push_back(static_cast<char>(letter(random)));
    }
    words.push_back(w);
  }
  for (const bool sorted : {false, true}) {
    std::vector<std::string> order = words;
    if (sorted) {
      std::sort(order.begin(), order.end());
    }
    std::string text;
    for (const auto& w : order) {
      text += w + "\n";
    }
    const WordList list = WordList::fromText(text);
    const std::set<std::string> reference(words.begin(), words.end());
    // Compared with order.size(), not reference.size(): the list keeps duplicates, the set drops
    // them.
    ASSERT_EQ(list.numberOfWords(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      ASSERT_EQ(list.word(i), order[i]);
    }
    for (const auto& w : words) {
      // Words have at least one letter, so size() - 1 cannot wrap. For a one-letter word substr(1)
      // is empty, which the set lacks, so the empty word must be absent too.
      for (const std::string& probe : {w, w + "a", w.substr(1), "f" + w, w.substr(0, w.size() - 1) + "f"}) {
        ASSERT_EQ(list.hasWord(probe), reference.count(probe) == 1) << probe << (sorted ? " sorted" : " shuffled");
      }
    }
  }
}

TEST(WordListMemory, HoldsTheTextAndFourBytesAnEntryWhenSorted) {
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    // Starting at 10000 keeps each number five digits long, so byte order equals numeric order and
    // the text is sorted. Each line takes 10 bytes, 10000 in all, which makes the bound 10000 + 64
    // + 4000 = 14064.
    text += "word" + std::to_string(10000 + i) + "\n";
  }
  const std::size_t textBytes = text.size();
  const WordList sorted = WordList::fromText(text);
  EXPECT_LE(sorted.bytesHeld(), textBytes + 64 + 1000 * sizeof(std::uint32_t));
  std::string reversed;
  for (int i = 999; i >= 0; --i) {
    reversed += "word" + std::to_string(10000 + i) + "\n";
  }
  const WordList unsorted = WordList::fromText(reversed);
  // The same lines in reverse have the same total size, so textBytes still applies. Unsorted input
  // may hold a second four-byte number per entry: 10000 + 64 + 8000 = 18064.
  EXPECT_LE(unsorted.bytesHeld(), textBytes + 64 + 2 * 1000 * sizeof(std::uint32_t));
}

}  // namespace
}  // namespace dictionary
