/*
 * Checks the bag of letter tiles and the choice of a game's language. An Alphabet is built from a
 * language and a random source: the tests pass a seeded source where counts must be repeatable and
 * a fixture source where the exact tile must be known. The feed starts out empty, so a test fills
 * it with ResetFeed or setLettersFeed before it draws, and GetRandomLetter then takes tiles out of
 * it one by one.
 */
#include "rules/alphabet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "record_fixture.h"

namespace {

using rules::Alphabet;

struct FeedCase {
  const char* language;
  std::size_t tiles;
  std::size_t jokerButtons;  // every kind but the joker
};

class FreshFeed : public ::testing::TestWithParam<FeedCase> {};

TEST_P(FreshFeed, HoldsTheWholeSetInTableOrderAndDrawsDownToNothing) {
  rules::SeededRandom random(11);
  Alphabet a(GetParam().language, random);
  EXPECT_TRUE(a.LettersFeed.empty()) << "building the set does not fill the feed";
  a.ResetFeed();
  ASSERT_EQ(a.LettersFeed.size(), GetParam().tiles);
  EXPECT_EQ(std::count(a.LettersFeed.begin(), a.LettersFeed.end(), "*"), 3);
  EXPECT_EQ(a.LettersFeed.front(), a.LettersList.front().letter);
  // The joker is one kind in the list, so the 35 kinds of ua leave 34 letter buttons.
  EXPECT_EQ(a.LettersList.size() - 1, GetParam().jokerButtons);

  std::map<std::string, int> drawn;
  // Drawing exactly as many tiles as were counted must empty the feed. The tally per letter is
  // then held against the table, so a draw that left its tile in the feed would show.
  for (std::size_t i = 0; i < GetParam().tiles; ++i) ++drawn[a.GetRandomLetter()];
  EXPECT_TRUE(a.LettersFeed.empty());
  EXPECT_EQ(a.GetRandomLetter(), "") << "an empty feed gives nothing and does not crash";
  for (const auto& l : a.LettersList) EXPECT_EQ(drawn[l.letter], l.qty) << l.letter;
}

INSTANTIATE_TEST_SUITE_P(Sets, FreshFeed,
                         ::testing::Values(FeedCase{"ua", 115, 34}, FeedCase{"ru", 117, 33}, FeedCase{"en", 109, 26}));

struct ScoreCase {
  const char* language;
  const char* letter;
  int score;
};

class LetterScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(LetterScore, IsTheTabledScoreOrZero) {
  rules::SeededRandom random(1);
  Alphabet a(GetParam().language, random);
  EXPECT_EQ(a.GetLetterScore(GetParam().letter), GetParam().score);
}

// A score comes from the table of the game's own language: Q is worth 10 in en but 0 in ru. The
// match is exact, so a lower-case a scores 0.
INSTANTIATE_TEST_SUITE_P(Letters, LetterScore,
                         ::testing::Values(ScoreCase{"ua", "*", 0}, ScoreCase{"ua", "\u0490", 12},
                                           ScoreCase{"ua", "'", 12}, ScoreCase{"en", "Q", 10}, ScoreCase{"ru", "Q", 0},
                                           ScoreCase{"en", "B", 4}, ScoreCase{"en", "U", 1},
                                           ScoreCase{"ru", "\u0429", 9}, ScoreCase{"ru", "\u042A", 10},
                                           ScoreCase{"en", "", 0}, ScoreCase{"en", "AB", 0}, ScoreCase{"en", "a", 0},
                                           // Texts that are no letter of the set: an overlong "Q", a lone
                                           // lead or continuation byte, a Cyrillic letter in English,
                                           // three bytes, four bytes and two letters.
                                           ScoreCase{"en", "\xC1\x91", 0}, ScoreCase{"ru", "\xD0", 0},
                                           ScoreCase{"ru", "\xA9", 0}, ScoreCase{"en", "\u0429", 0},
                                           ScoreCase{"ru", "\u20AC", 0}, ScoreCase{"ua", "\U0001F600", 0},
                                           ScoreCase{"ru", "\u0429\u0429", 0}));

TEST(LettersFeed, RestoreDropsEmptyAndBlankEntriesAndKeepsOrder) {
  rules::SeededRandom random(1);
  Alphabet a("ua", random);
  const std::vector<std::string> given{"\u0410", "", " ", "\u0411", "  "};
  a.setLettersFeed(given);
  // The empty text and a single space are dropped, while a text of two spaces stays.
  EXPECT_EQ(a.LettersFeed, (std::vector<std::string>{"\u0410", "\u0411", "  "}));
  EXPECT_EQ(given.size(), 5u) << "the argument is not kept or changed";
}

TEST(LettersFeed, DrawTakesTheChosenPositionOut) {
  fixture::FrontDraws front;
  Alphabet a("en", front);
  a.setLettersFeed({"X", "Y", "Z"});
  EXPECT_EQ(a.GetRandomLetter(), "X");
  EXPECT_EQ(a.LettersFeed, (std::vector<std::string>{"Y", "Z"}));
}

TEST(LettersFeed, DrawIsUniformOverTilesNotKinds) {
  rules::SeededRandom random(5);
  Alphabet a("en", random);
  int as = 0;
  const int rounds = 4000;
  for (int i = 0; i < rounds; ++i) {
    // A draw takes its tile out, so the feed is set anew in each round to keep the odds at three
    // to one. The standard deviation is about 27, far less than the 200 allowed either way.
    a.setLettersFeed({"A", "A", "A", "B"});
    as += a.GetRandomLetter() == "A" ? 1 : 0;
  }
  // Three of four tiles are A: expect about 3000, far from the 2000 of a per-kind draw.
  EXPECT_GT(as, 2800);
  EXPECT_LT(as, 3200);
}

struct LanguageCase {
  std::optional<std::string> record;
  const char* interface;
  const char* expected;
};

TEST(GameLanguage, RecordLanguageWinsElseInterfaceElseEnglish) {
  // A record language that is present but not supported, such as de or the empty text, gives
  // English at once. The interface language counts when the record has none.
  const std::vector<LanguageCase> cases{
      {"ru", "en", "ru"}, {std::nullopt, "ua", "ua"}, {"de", "ua", "en"}, {std::nullopt, "fr", "en"}, {"", "ru", "en"}};
  for (const auto& c : cases) {
    EXPECT_EQ(rules::gameLanguage(c.record, c.interface), c.expected)
        << c.record.value_or("(none)") << "/" << c.interface;
  }
}

}  // namespace
