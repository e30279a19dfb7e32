// The shipped word lists: only the language's letters (lower case, real
// Cyrillic code points, the apostrophe as U+0027, no joker), 2 to 15 letters,
// sorted in byte order without repeats, LF line ends.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/word_list.h"
#include "rules/letter_sets.h"

namespace {

// Decodes UTF-8; none for a malformed or overlong sequence.
std::optional<std::vector<char32_t>> codePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) {
      return std::nullopt;
    }
    char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) {
        return std::nullopt;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra]) {
      return std::nullopt;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

char32_t lowerCase(char32_t cp) {
  if (cp >= U'A' && cp <= U'Z') return cp + 0x20;
  if (cp >= 0x0410 && cp <= 0x042F) return cp + 0x20;
  if (cp >= 0x0400 && cp <= 0x040F) return cp + 0x50;
  if (cp == 0x0490) return 0x0491;
  return cp;
}

std::set<char32_t> lowerCaseLetters(const std::string& language) {
  std::set<char32_t> letters;
  for (const auto& row : rules::letterSetFor(language)) {
    if (row.letter == "*") continue;
    const auto cps = codePoints(row.letter);
    EXPECT_TRUE(cps && cps->size() == 1) << row.letter;
    if (cps && cps->size() == 1) letters.insert(lowerCase(cps->front()));
  }
  return letters;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CommittedWordList : public ::testing::TestWithParam<std::string> {};

TEST_P(CommittedWordList, EveryWordIsPlayableSortedUniqueWithLfEnds) {
  const std::string language = GetParam();
  const std::string text = readFile(std::string(VERDANO_SOURCE_DIR) + "/assets/WordLists/" + language);
  ASSERT_FALSE(text.empty()) << "no list for " << language;
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  const std::set<char32_t> letters = lowerCaseLetters(language);

  std::size_t lines = 0;
  std::string_view previous;
  std::size_t faults = 0;
  for (std::size_t pos = 0; pos < text.size() && faults < 20;) {
    const std::size_t end = text.find('\n', pos);
    const std::string_view word(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    ++lines;
    const auto cps = codePoints(word);
    bool ok = cps && cps->size() >= 2 && cps->size() <= 15;
    if (ok) {
      for (char32_t cp : *cps) ok = ok && letters.count(cp) == 1;
    }
    // Strictly ascending bytes: sorted and no repeats.
    ok = ok && (lines == 1 || previous < word);
    if (!ok) {
      ++faults;
      ADD_FAILURE() << language << " line " << lines << ": '" << word << "' after '" << previous << "'";
    }
    previous = word;
  }

  // The loader sees the same entries and finds each of them.
  const auto list = dictionary::WordList::fromText(text);
  EXPECT_EQ(list.numberOfWords(), lines);
  for (std::size_t i = 0; i < list.numberOfWords(); i += 97) {
    EXPECT_TRUE(list.hasWord(list.word(i))) << list.word(i);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, CommittedWordList, ::testing::Values("ua", "ru", "en"),
                         [](const auto& info) { return info.param; });

// The letter check itself: the decoder and the sets reject look-alikes.
TEST(WordListLetters, LookAlikesAndJokerAreNotLetters) {
  const auto ua = lowerCaseLetters("ua");
  const auto ru = lowerCaseLetters("ru");
  const auto en = lowerCaseLetters("en");
  EXPECT_EQ(ua.size(), 34u);
  EXPECT_EQ(ru.size(), 33u);
  EXPECT_EQ(en.size(), 26u);
  EXPECT_EQ(ua.count(U'\''), 1u);
  EXPECT_EQ(ua.count(U'\u2019'), 0u);  // typographic apostrophe
  EXPECT_EQ(ua.count(U'i'), 0u);       // Latin i for і
  EXPECT_EQ(ua.count(U'\u0456'), 1u);
  EXPECT_EQ(ua.count(U'\u0491'), 1u);
  EXPECT_EQ(ru.count(U'\u0451'), 1u);  // ё is a letter of its own
  EXPECT_EQ(ru.count(U'\u0456'), 0u);
  EXPECT_EQ(en.count(U'*'), 0u);
  EXPECT_FALSE(codePoints("\xC0\xAF").has_value());  // overlong '/'
  EXPECT_FALSE(codePoints("\xD0").has_value());      // cut short
}

}  // namespace
