// The "fewWords" search: on small racks in positions from seeded games its
// best equals the exhaustive best over every set of cells (on racks of four
// with the three- and four-line groups searched); every move it gives passes
// the engine's "fewWords" check with the same points and lays only rack
// tiles, on full racks too.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ai/few_words_search.h"
#include "ai/player.h"
#include "ai/rules_bridge.h"
#include "ai_fixture.h"
#include "rules/game_engine.h"

namespace few_words_test {

struct Case {
  rules::Board board;
  rules::Rack rack;
};

// Positions of the computer's own games, every fifth turn from the third.
std::vector<Case> gameCases(const std::string& lang, int count) {
  std::vector<Case> cases;
  for (uint64_t seed = 31; static_cast<int>(cases.size()) < count; ++seed) {
    int turn = 0;
    ai_test::playGame(lang, ai::Level::Medium, ai::Level::Strong, seed, [&](const rules::Board& b, const rules::Rack& r) {
      if (turn++ % 5 == 2 && static_cast<int>(cases.size()) < count) cases.push_back({b, r});
    });
  }
  return cases;
}

std::string describe(const ai::LetterCodes& codes, const std::optional<ai::FewWordsMove>& m) {
  if (!m) return "none";
  std::string out = std::to_string(m->score) + " points:";
  for (const auto& t : m->tiles) out += " " + std::to_string(t.cell) + codes.letter(t.letter) + (t.joker ? "*" : "");
  return out;
}

// The move lays only tiles the rack holds, and the engine agrees with it.
void expectEngineAgrees(const ai_test::Language& l, const Case& c, const ai::FewWordsMove& m) {
  const auto rack = ai::rackOf(c.rack, l.codes);
  const auto used = m.used();
  EXPECT_LE(used.jokers, rack.jokers);
  for (std::size_t i = 0; i < used.count.size(); ++i) EXPECT_LE(used.count[i], rack.count[i]) << "letter code " << i;
  const auto v = ai::checkWithEngine(c.board, c.rack, m.tiles, "fewWords", *l.graph, l.codes);
  EXPECT_TRUE(v.accepted) << v.problem << ": " << describe(l.codes, m);
  EXPECT_EQ(v.score, m.score) << describe(l.codes, m);
}

int smallCases() {
  // The exhaustive mode is slow under the sanitizers.
  if (const char* n = std::getenv("VERDANO_AI_FEW_WORDS_CASES")) return std::max(1, std::atoi(n));
  return VERDANO_AI_FEW_WORDS_CASES;
}

class FewWords : public ::testing::TestWithParam<std::string> {};

TEST_P(FewWords, BoundedBestEqualsExhaustiveBestOnSmallRacks) {
  const std::string lang = GetParam();
  const auto& l = ai_test::language(lang);
  ai::FewWordsSearch search(*l.graph, l.codes);
  int index = 0;
  int severalLines = 0;
  for (const auto& full : gameCases(lang, smallCases())) {
    // Three letters, or two tiles one of which a joker.
    const bool joker = index % 3 == 2;
    const Case c{full.board, ai_test::shortRack(full.rack, joker ? 2 : 3, joker)};
    ++index;
    const auto position = ai::positionOf(c.board, l.codes);
    const auto rack = ai::rackOf(c.rack, l.codes);
    const auto bounded = search.best(position, rack);
    const auto exhaustive = search.exhaustiveBest(position, rack, rack.tiles());
    ASSERT_EQ(bounded.has_value(), exhaustive.has_value()) << "case " << index;
    if (!bounded) continue;
    EXPECT_EQ(bounded->score, exhaustive->score) << "case " << index << ": bounded " << describe(l.codes, bounded)
                                                 << ", exhaustive " << describe(l.codes, exhaustive);
    expectEngineAgrees(l, c, *bounded);
    expectEngineAgrees(l, c, *exhaustive);
    const auto& t = exhaustive->tiles;
    bool oneRow = true, oneColumn = true;
    for (const auto& p : t) {
      oneRow = oneRow && p.cell / rules::kBoardSide == t.front().cell / rules::kBoardSide;
      oneColumn = oneColumn && p.cell % rules::kBoardSide == t.front().cell % rules::kBoardSide;
    }
    if (!oneRow && !oneColumn) ++severalLines;
  }
  RecordProperty("bestOnSeveralLines", severalLines);
}

// Runs of two or more filled cells along a row or column that hold two new
// tiles or more: the lines of new tiles a move lies on.
int linesOfNewTiles(const ai::Position& p, const std::vector<ai::PlacedLetter>& tiles) {
  std::array<bool, rules::kCellCount> fresh{}, filled{};
  for (int c = 0; c < rules::kCellCount; ++c)
    filled[static_cast<std::size_t>(c)] = p.letter[static_cast<std::size_t>(c)] != ai::kNoLetter;
  for (const auto& t : tiles) fresh[static_cast<std::size_t>(t.cell)] = filled[static_cast<std::size_t>(t.cell)] = true;
  int lines = 0;
  for (const int step : {1, rules::kBoardSide}) {
    for (int line = 0; line < rules::kBoardSide; ++line) {
      int inRun = 0;
      for (int i = 0; i <= rules::kBoardSide; ++i) {
        const int cell = step == 1 ? line * rules::kBoardSide + i : i * rules::kBoardSide + line;
        if (i < rules::kBoardSide && filled[static_cast<std::size_t>(cell)]) {
          inRun += fresh[static_cast<std::size_t>(cell)] ? 1 : 0;
          continue;
        }
        if (inRun >= 2) ++lines;
        inRun = 0;
      }
    }
  }
  return lines;
}

int fourTileCases() {
  if (const char* n = std::getenv("VERDANO_AI_FEW_WORDS_FOUR_CASES")) return std::max(1, std::atoi(n));
  return VERDANO_AI_FEW_WORDS_FOUR_CASES;
}

// Racks of four, where a group of new tiles on three lines or more (a 2 × 2
// block, a U, a Z) first fits: with combs and ladders searched, the bounded
// best is the exhaustive one; without (the default), never above it.
TEST_P(FewWords, BoundedBestEqualsExhaustiveBestOnRacksOfFour) {
  const std::string lang = GetParam();
  const auto& l = ai_test::language(lang);
  ai::FewWordsSearch search(*l.graph, l.codes);
  ai::FewWordsSearch withoutThreeLines(*l.graph, l.codes);
  withoutThreeLines.setThreeLineGroups(false);
  int index = 0;
  int threeLines = 0;
  int missedByDefault = 0;
  for (const auto& full : gameCases(lang, fourTileCases())) {
    const Case c{full.board, ai_test::shortRack(full.rack, 4, false)};
    ++index;
    const auto position = ai::positionOf(c.board, l.codes);
    const auto rack = ai::rackOf(c.rack, l.codes);
    const auto bounded = search.best(position, rack);
    const auto exhaustive = search.exhaustiveBest(position, rack, rack.tiles());
    ASSERT_EQ(bounded.has_value(), exhaustive.has_value()) << "case " << index;
    if (!bounded) continue;
    EXPECT_EQ(bounded->score, exhaustive->score) << "case " << index << ": bounded " << describe(l.codes, bounded)
                                                 << ", exhaustive " << describe(l.codes, exhaustive);
    expectEngineAgrees(l, c, *bounded);
    if (linesOfNewTiles(position, exhaustive->tiles) >= 3) ++threeLines;
    const auto fewer = withoutThreeLines.best(position, rack);
    ASSERT_TRUE(fewer.has_value()) << "case " << index;
    EXPECT_LE(fewer->score, exhaustive->score) << "case " << index;
    expectEngineAgrees(l, c, *fewer);
    if (fewer->score < exhaustive->score) ++missedByDefault;
  }
  RecordProperty("bestOnThreeLines", threeLines);
  RecordProperty("missedWithoutThreeLines", missedByDefault);
  // The second seeded English case's best is a 2 × 2 block, which the
  // default search misses.
  if (lang == "en" && fourTileCases() >= 2) {
    EXPECT_GE(threeLines, 1);
    EXPECT_GE(missedByDefault, 1);
  }
}

// One word across the centre and a rack of four whose best lies on three
// lines (a comb: a line with two crossing ones) or four (a 2 × 2 block): the
// search with combs and ladders finds the exhaustive best, which the search
// without them misses.
TEST(FewWordsThreeLines, BestOnThreeOrFourLinesBesideOneWord) {
  struct Row {
    const char* lang;
    std::vector<std::string> word;  // across from cell 110
    std::vector<std::string> rack;
    int lines;  // of the exhaustive best
  };
  const std::vector<Row> rows{
      {"en", {"H", "O", "U", "S", "E"}, {"A", "E", "J", "Z"}, 3},
      {"en", {"H", "O", "U", "S", "E"}, {"A", "E", "N", "X"}, 3},
      {"en", {"H", "O", "U", "S", "E"}, {"M", "O", "T", "U"}, 4},
      {"ru", {"Ш", "К", "О", "Л", "А"}, {"Г", "Й", "О", "Э"}, 3},
  };
  for (const auto& r : rows) {
    const auto& l = ai_test::language(r.lang);
    rules::SeededRandom random(1);
    rules::GameEngine game(rules::GameKind::Local, r.lang, random);
    for (std::size_t i = 0; i < r.word.size(); ++i) {
      auto& slot = game.board.BoardSlots[110 + i];
      slot.free = false;
      slot.completed = true;
      slot.tile = rules::BoardTile{r.word[i], game.alphabet.GetLetterScore(r.word[i]), true};
    }
    rules::Rack rack;
    for (std::size_t i = 0; i < rack.tiles.size(); ++i) {
      if (i < r.rack.size()) {
        rack.tiles[i].letter = r.rack[i];
      } else {
        rack.tiles[i].finished = true;
      }
    }
    const Case c{game.board, rack};
    const auto position = ai::positionOf(c.board, l.codes);
    const auto counts = ai::rackOf(c.rack, l.codes);
    ai::FewWordsSearch search(*l.graph, l.codes);
    ai::FewWordsSearch withoutThreeLines(*l.graph, l.codes);
    withoutThreeLines.setThreeLineGroups(false);
    const auto exhaustive = search.exhaustiveBest(position, counts, counts.tiles());
    const auto bounded = search.best(position, counts);
    const auto fewer = withoutThreeLines.best(position, counts);
    const std::string what = std::string(r.lang) + " " + r.rack[0] + r.rack[1] + r.rack[2] + r.rack[3];
    ASSERT_TRUE(exhaustive && bounded && fewer) << what;
    EXPECT_EQ(linesOfNewTiles(position, exhaustive->tiles), r.lines) << what << ": " << describe(l.codes, exhaustive);
    EXPECT_EQ(bounded->score, exhaustive->score)
        << what << ": bounded " << describe(l.codes, bounded) << ", exhaustive " << describe(l.codes, exhaustive);
    EXPECT_LT(fewer->score, exhaustive->score) << what << ": " << describe(l.codes, fewer);
    expectEngineAgrees(l, c, *bounded);
  }
}

TEST_P(FewWords, FullRacksGiveEngineCheckedMovesAtLeastTheOneLineBest) {
  const std::string lang = GetParam();
  const auto& l = ai_test::language(lang);
  ai::FewWordsSearch search(*l.graph, l.codes);
  ai::FewWordsSearch withThreeLines(*l.graph, l.codes);
  withThreeLines.setThreeLineGroups(true);
  for (const auto& c : gameCases(lang, 6)) {
    const auto position = ai::positionOf(c.board, l.codes);
    const auto rack = ai::rackOf(c.rack, l.codes);
    const auto best = search.best(position, rack);
    const auto oneLine = ai::topMoves(*l.graph, l.codes, position, rack, 1);
    ASSERT_EQ(best.has_value(), !oneLine.empty());
    if (!best) continue;
    EXPECT_GE(best->score, oneLine.front().score);
    expectEngineAgrees(l, c, *best);
    const auto wider = withThreeLines.best(position, rack);
    ASSERT_TRUE(wider.has_value());
    EXPECT_GE(wider->score, best->score);
    expectEngineAgrees(l, c, *wider);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, FewWords, ::testing::Values("en", "ru", "ua"));

// The own scorer on HE across the centre: words on several lines add up,
// tiles of one group count each word once, and the rules' refusals hold.
TEST(FewWordsScore, WordsOnSeveralLinesAddUp) {
  const auto& l = ai_test::language("en");
  const ai::FewWordsSearch search(*l.graph, l.codes);
  ai::Position p;
  const auto code = [&](const char* letter) { return *l.codes.codeOf(letter); };
  for (const auto& [cell, letter] : {std::pair{112, "H"}, std::pair{113, "E"}}) {
    p.letter[static_cast<std::size_t>(cell)] = code(letter);
    p.tileScore[static_cast<std::size_t>(cell)] = l.codes.score(code(letter));
  }
  struct Row {
    std::vector<ai::PlacedLetter> tiles;
    int32_t rackTiles;
    std::optional<int32_t> score;
    const char* why;
  };
  const std::vector<Row> rows{
      // AH down (A 1 + H 4) and HEN across (H 4 + E 1 + N 2), plain cells.
      {{{97, code("A"), false}, {114, code("N"), false}}, 7, 12, "two words on two lines"},
      {{{97, code("A"), false}, {114, code("N"), false}}, 2, 27, "and the bonus for the emptied rack"},
      // HA and EM down, AM across; M on a double letter (128): 5 + 7 + 7.
      {{{127, code("A"), false}, {128, code("M"), false}}, 7, 19, "one group of three words"},
      {{{127, code("A"), true}, {128, code("M"), false}}, 7, 4 + 7 + 6, "a joker scores nothing"},
      {{{97, code("A"), false}, {40, code("N"), false}}, 7, std::nullopt, "a tile away from the board"},
      {{{112, code("A"), false}}, 7, std::nullopt, "a taken cell"},
      {{{114, code("Q"), false}}, 7, std::nullopt, "HEQ is not a word"},
  };
  for (const auto& r : rows) EXPECT_EQ(search.score(p, r.tiles, r.rackTiles), r.score) << r.why;
}

}  // namespace few_words_test
