// Rules without a database: texts players write, levels, rating points.
#include <gtest/gtest.h>

#include "game/credentials.h"
#include "game/levels.h"
#include "game/rating_rules.h"
#include "game/text_checks.h"

namespace {

using namespace server::game;

// refuseText answers with the reason for a refusal, or nullopt for a text it accepts, so the table
// covers accepted and refused texts with one comparison.
TEST(TextRules, NicknamesAndMessages) {
  struct Case {
    std::string text;
    std::size_t max;
    bool lineBreaks;
    std::optional<std::string> refusal;
  };
  // The limit counts letters, not bytes: 20 are accepted and 21 refused. Spaces alone count as
  // empty. A line feed passes only where lineBreaks is true, and a tab is refused. The override
  // character stands in a literal of its own because a, b and c are hex digits and would otherwise
  // be read as part of the escape.
  const Case cases[] = {
      {"Ann", 20, false, std::nullopt},
      {"Ґанок Їжак", 20, false, std::nullopt},
      {"д'Артаньян", 20, false, std::nullopt},
      {std::string(20, 'x'), 20, false, std::nullopt},
      {"абвгдеєжзиіїйклмнопр", 20, false, std::nullopt},  // 20 letters, 40 bytes
      {std::string(21, 'x'), 20, false, "tooLong"},
      {"   ", 20, false, "empty"},
      {"", 20, false, "empty"},
      {"<color=red>x", 20, false, "markupCharacter"},
      {"a>b", 20, false, "markupCharacter"},
      {"a\tb", 20, false, "controlCharacter"},
      {"a\nb", 20, false, "controlCharacter"},
      {"a\nb", 500, true, std::nullopt},
      {"a\x7f", 20, false, "controlCharacter"},
      {"\xe2\x80\xae"
       "abc",
       20, false, "controlCharacter"},  // right-to-left override
      {"\xc3\x28", 20, false, "notUtf8"},
      {"\xed\xa0\x80", 20, false, "notUtf8"},  // a surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refuseText(c.text, c.max, c.lineBreaks), c.refusal) << c.text;
  }
  // Tabs go as well as spaces, from both ends.
  EXPECT_EQ(trimmed("  Ann \t"), "Ann");
}

// The Ukrainian and Russian letters take two bytes each in UTF-8, so lowering single bytes would
// not do. Two apostrophe variants also become the plain ASCII one, so a word has one spelling
// whichever was typed.
TEST(TextRules, LowerCaseOfTheTileLetters) {
  EXPECT_EQ(lowerWord("CAT"), "cat");
  EXPECT_EQ(lowerWord("ҐАНОК"), "ґанок");
  EXPECT_EQ(lowerWord("ЇЖАК"), "їжак");
  EXPECT_EQ(lowerWord("ЄНОТ"), "єнот");
  EXPECT_EQ(lowerWord("ЁЛКА"), "ёлка");
  EXPECT_EQ(lowerWord("ІМ'Я"), "ім'я");
  EXPECT_EQ(lowerWord("ІМ\u2019Я"), "ім'я");       // typographic apostrophe
  EXPECT_EQ(lowerWord("ІМ\u02BCЯ"), "ім'я");       // modifier letter apostrophe
  EXPECT_EQ(lowerWord("ІМ\u2018Я"), "ім\u2018я");  // an opening quote is not one
}

TEST(Levels, EachLevelNeedsMoreThanTheLast) {
  EXPECT_EQ(levelFor(0), 1);
  // Negative points stay at level 1 like zero.
  EXPECT_EQ(levelFor(-5), 1);
  EXPECT_EQ(levelFor(99), 1);
  EXPECT_EQ(levelFor(100), 2);
  EXPECT_EQ(levelFor(299), 2);
  EXPECT_EQ(levelFor(300), 3);
  // Starting from 0 also makes the first level prove that its size is positive.
  std::int64_t lastSize = 0;
  for (int level = 1; level < 60; ++level) {
    const auto size = levelStart(level + 1) - levelStart(level);
    EXPECT_GT(size, lastSize) << level;
    // Both ends of a level's range must map back to it. Level 2 runs from 100 to 299, a size of
    // 200, and 300 already belongs to level 3.
    EXPECT_EQ(levelFor(levelStart(level)), level);
    EXPECT_EQ(levelFor(levelStart(level + 1) - 1), level);
    lastSize = size;
  }
  // Huge totals stop at the top level.
  EXPECT_EQ(levelFor(std::int64_t{1} << 50), kMaxLevel);
}

TEST(RatingRules, FormulaAndZeroCases) {
  struct Case {
    Outcome outcome;
    std::int64_t own, other;
    const char* rules;
    std::int64_t expected;
  };
  // The bonus multiplies before it divides: 300 * 300 / 1000 gives 90, while 300 / 200 in integers
  // would be 1 and give only 60. For oneLine the own points are scaled first, 100 to 160, and the
  // bonus is a fifth of that, 32. A loss or a draw earns no bonus, and a forfeit loses even 500
  // points.
  const Case cases[] = {
      {Outcome::Won, 300, 200, "fewWords", 300 + 300 * 300 / (5 * 200)},  // PP + PP/5*(WP/LP) = 390
      {Outcome::Won, 300, 100, "fewWords", 300 + 120},                    // WP/LP capped at 2
      {Outcome::Won, 300, 0, "fewWords", 300 + 120},                      // LP 0 counts as the cap
      {Outcome::Won, 0, 0, "fewWords", 0},
      {Outcome::Won, 100, 100, "oneLine", 160 + 32},  // 1.6 for oneLine
      {Outcome::Lost, 200, 300, "fewWords", 200},
      {Outcome::Draw, 150, 150, "oneLine", 240},
      {Outcome::Forfeited, 500, 10, "fewWords", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ratingPoints(c.outcome, c.own, c.other, c.rules), c.expected) << c.own << " " << c.other << " " << c.rules;
  }
  // 15 * 1.6 = 24; a negative sum counts as 0.
  EXPECT_EQ(statPoints(15, "oneLine"), 24);
  EXPECT_EQ(statPoints(15, "fewWords"), 15);
  EXPECT_EQ(statPoints(-3, "fewWords"), 0);
}

TEST(Credentials, BasicFormAndComparison) {
  EXPECT_EQ(basicCredential("verdano", "s3cret"), "Basic dmVyZGFubzpzM2NyZXQ=");
  // The colon between name and password is encoded even when both are empty.
  EXPECT_EQ(basicCredential("", ""), "Basic Og==");
  EXPECT_TRUE(sameSecret("abc", "abc"));
  EXPECT_FALSE(sameSecret("abc", "abd"));
  // A secret that merely begins with the other one is not the same.
  EXPECT_FALSE(sameSecret("abc", "abcd"));
}

}  // namespace
