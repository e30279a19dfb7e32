/*
 * Checks the letter tables of the languages: how many kinds and tiles each set has, its three
 * jokers, and the encoding of the Cyrillic letters.
 */
#include "rules/letter_sets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SetCase {
  const char* language;
  int kinds;
  int tiles;
};

class LetterSetSize : public ::testing::TestWithParam<SetCase> {};

TEST_P(LetterSetSize, HasTheTabledKindsTilesAndThreeJokers) {
  const auto& c = GetParam();
  const auto rows = rules::letterSetFor(c.language);
  int tiles = 0;
  int jokers = 0;
  for (const auto& row : rows) {
    tiles += row.qty;
    if (row.letter == "*") jokers += row.qty;
  }
  EXPECT_EQ(static_cast<int>(rows.size()), c.kinds);
  EXPECT_EQ(tiles, c.tiles);
  EXPECT_EQ(jokers, 3);
  EXPECT_EQ(rows.back().letter, "*");
}

// A language without a table of its own, here de and the empty text, gets a set of the English
// size. The prefix keeps the generated test name from being empty for the empty text.
INSTANTIATE_TEST_SUITE_P(Languages, LetterSetSize,
                         ::testing::Values(SetCase{"ua", 35, 115}, SetCase{"ru", 34, 117}, SetCase{"en", 27, 109},
                                           SetCase{"de", 27, 109}, SetCase{"", 27, 109}),
                         [](const auto& info) { return std::string("lang_") + info.param.language; });

TEST(LetterSets, CyrillicLettersAreCyrillicCodePoints) {
  for (const char* lang : {"ua", "ru"}) {
    for (const auto& row : rules::letterSetFor(lang)) {
      if (row.letter == "*" || row.letter == "'") continue;
      // Latin look-alikes such as A or O take one byte in UTF-8, so the length alone catches one
      // typed by mistake.
      ASSERT_EQ(row.letter.size(), 2u) << lang;
      // U+0400..U+04FF are encoded as 0xD0..0xD3 followed by a continuation byte.
      const auto lead = static_cast<unsigned char>(row.letter[0]);
      EXPECT_TRUE(lead >= 0xD0 && lead <= 0xD3) << lang << " " << row.letter;
    }
  }
}

}  // namespace
