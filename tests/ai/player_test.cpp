// The levels: each the same for the same seed, each move it proposes one the
// engine accepts, and strong beating weak in seeded self-play games per
// language and variant: 200 one-line games (10 under the sanitizers) and 20
// "fewWords" ones (1 under the sanitizers), whose strong moves cost some
// 20 ms each. VERDANO_AI_GAMES=200 sets the number for both (docs/ai.md).
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "ai_fixture.h"
#include "rules/game_engine.h"

namespace {

int gamesPerLanguage(const std::string& variant) {
  if (const char* n = std::getenv("VERDANO_AI_GAMES")) return std::max(1, std::atoi(n));
  return variant == "fewWords" ? VERDANO_AI_FEW_WORDS_GAMES : VERDANO_AI_TEST_GAMES;
}

class Levels : public ::testing::TestWithParam<std::string> {};

TEST_P(Levels, SameSeedSameMoveAndEveryMoveFromTheRack) {
  const std::string lang = GetParam();
  const auto& l = ai_test::language(lang);
  const ai::Player player(*l.graph, l.codes, l.common.get());
  rules::SeededRandom random(3);
  rules::GameEngine e(rules::GameKind::Local, lang, random);
  e.StartNewGame(2);
  for (const auto level : {ai::Level::Weak, ai::Level::Medium, ai::Level::Strong}) {
    const auto a = player.propose(e.board, e.current().rack, level, 11);
    const auto b = player.propose(e.board, e.current().rack, level, 11);
    ASSERT_TRUE(a.move && b.move);
    EXPECT_EQ(a.tiles.size(), b.tiles.size());
    for (std::size_t i = 0; i < a.tiles.size() && i < b.tiles.size(); ++i) {
      EXPECT_EQ(a.tiles[i].cell, b.tiles[i].cell);
      EXPECT_EQ(a.tiles[i].rackIndex, b.tiles[i].rackIndex);
      EXPECT_EQ(a.tiles[i].jokerLetter, b.tiles[i].jokerLetter);
    }
    EXPECT_TRUE(a.refusals.empty());
  }
  // Strong takes the top score; weak plays modest words of at most three tiles.
  const auto all = ai::allMoves(*l.graph, l.codes, ai::positionOf(e.board, l.codes),
                                ai::rackOf(e.current().rack, l.codes));
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(player.propose(e.board, e.current().rack, ai::Level::Strong, 1).score, all.front().score);
  int32_t weakTotal = 0;
  for (uint64_t seed = 0; seed < 8; ++seed) {
    const auto weak = player.propose(e.board, e.current().rack, ai::Level::Weak, seed);
    ASSERT_TRUE(weak.move);
    EXPECT_LE(weak.move->tilesPlaced(), 3);
    EXPECT_LE(weak.move->length, 5);
    weakTotal += weak.score;
  }
  EXPECT_LT(weakTotal, 8 * all.front().score);
}

// Strong with its equity (and the end played out) against weak, in both variants.
class StrongAgainstWeak : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(StrongAgainstWeak, StrongWinsNineGamesOfTen) {
  const auto& [lang, variant] = GetParam();
  const int games = gamesPerLanguage(variant);
  int strongWins = 0;
  int refusals = 0;
  for (int g = 0; g < games; ++g) {
    // Seats alternate, so either level opens half the games.
    const bool strongFirst = g % 2 == 0;
    const auto r = ai_test::playGame(lang, strongFirst ? ai::Level::Strong : ai::Level::Weak,
                                     strongFirst ? ai::Level::Weak : ai::Level::Strong, 500 + static_cast<uint64_t>(g),
                                     {}, variant);
    const int32_t strong = r.scores[strongFirst ? 0 : 1];
    const int32_t weak = r.scores[strongFirst ? 1 : 0];
    if (strong > weak) ++strongWins;
    refusals += r.refusals;
  }
  EXPECT_EQ(refusals, 0);
  EXPECT_GE(strongWins * 10, games * 9) << strongWins << " of " << games;
  RecordProperty("strongWins", strongWins);
}

INSTANTIATE_TEST_SUITE_P(Languages, Levels, ::testing::Values("en", "ru", "ua"));
INSTANTIATE_TEST_SUITE_P(LanguagesAndVariants, StrongAgainstWeak,
                         ::testing::Combine(::testing::Values("en", "ru", "ua"),
                                            ::testing::Values("oneLine", "fewWords")),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param); });

}  // namespace
