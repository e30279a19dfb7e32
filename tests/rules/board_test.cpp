/*
 * Checks the 15 by 15 board, whose cells are numbered row by row from 0 to 224 with the centre at
 * 112. The tests lay tiles with put and then ask the board for neighbours, words, scores, joined
 * cells or highlights. Reading a word also records its cells in boardTilesMatters, which builds up
 * over calls. The completed flag separates applied tiles from new ones and so decides whether a
 * premium counts.
 */
#include "rules/board.h"

#include <gtest/gtest.h>

namespace {

using rules::Board;

// A failed ASSERT leaves this helper but not the test that called it, so later checks may fail as
// well.
void put(Board& b, int cell, const std::string& letter, int score, bool completed) {
  ASSERT_TRUE(b.place(cell, rules::BoardTile{letter, score, completed, -1}));
}

struct NeighbourCase {
  int cell;
  const char* pos;
  int expected;  // -1: none
};

TEST(Board, NeighboursStopAtTheEdges) {
  // Rows are 15 wide: 14 ends the first row and 15 starts the second, so neither is the other's
  // neighbour. 209 + 15 = 224 is the last cell, while 210 + 15 = 225 is off the board. An unknown
  // direction such as up gives none.
  const std::vector<NeighbourCase> cases{{14, "top", -1},   {15, "top", 0},       {14, "right", -1},
                                         {13, "right", 14}, {209, "bottom", 224}, {210, "bottom", -1},
                                         {15, "left", -1},  {16, "left", 15},     {112, "up", -1},
                                         {-1, "top", -1},   {225, "left", -1}};
  const Board b;
  for (const auto& c : cases) {
    const auto* n = b.GetАdjacentSlot(c.cell, c.pos);
    EXPECT_EQ(n ? n->index : -1, c.expected) << c.cell << " " << c.pos;
  }
}

TEST(Board, CellsCarryTheClassicPremiums) {
  const Board b;
  EXPECT_EQ(b.BoardSlots[0].wordFactor, 3);
  EXPECT_EQ(b.BoardSlots[112].wordFactor, 2);
  EXPECT_EQ(b.BoardSlots[3].letterFactor, 2);
  EXPECT_EQ(b.BoardSlots[20].letterFactor, 3);
  EXPECT_EQ(b.BoardSlots[113].letterFactor, 1);
  EXPECT_EQ(b.BoardSlots[113].wordFactor, 1);
}

TEST(Board, WordsReadRightOrDownAndStopAtTheRowEnd) {
  Board b;
  for (int c = 10; c <= 16; ++c) put(b, c, std::string(1, static_cast<char>('A' + c - 10)), 1, true);
  EXPECT_EQ(b.HorizontalWord(10), "ABCDE") << "cell 15 is in the next row";
  put(b, 209, "X", 1, true);
  put(b, 224, "Y", 1, true);
  EXPECT_EQ(b.VerticalWord(209), "XY");
  EXPECT_EQ(b.VerticalWord(225), "");
  EXPECT_EQ(b.VerticalWord(0), "");
  b.boardTilesMatters.clear();
  b.HorizontalWord(12);
  b.HorizontalWord(10);
  EXPECT_EQ(b.boardTilesMatters, (std::vector<int32_t>{10, 11, 12, 13, 14})) << "a tile read again moves to the end";
}

TEST(Board, PremiumsCountOnlyUnderNewTiles) {
  Board b;
  for (auto& s : b.BoardSlots) s.letterFactor = s.wordFactor = 1;
  b.BoardSlots[1].letterFactor = 3;
  b.BoardSlots[2].wordFactor = 2;
  put(b, 0, "A", 1, false);
  put(b, 1, "B", 2, false);
  put(b, 2, "C", 1, false);
  // (1 + 2 * 3 + 1) * 2 = 16. Once the tiles are completed, the plain 1 + 2 + 1 = 4 remains.
  EXPECT_EQ(b.GetHorizontalScore(0), 16);
  for (int c : {0, 1, 2}) b.BoardSlots[static_cast<std::size_t>(c)].completed = true;
  EXPECT_EQ(b.GetHorizontalScore(0), 4);
}

TEST(Board, WordPremiumsMultiplyAndFactorsTruncate) {
  Board b;
  for (auto& s : b.BoardSlots) s.letterFactor = s.wordFactor = 1;
  b.BoardSlots[0].wordFactor = 2;
  b.BoardSlots[15].wordFactor = 3;
  b.BoardSlots[30].letterFactor = 2.9f;
  b.BoardSlots[45].wordFactor = 0;
  put(b, 0, "A", 1, false);
  put(b, 15, "B", 1, false);
  put(b, 30, "C", 2, false);
  put(b, 45, "*", 0, false);
  // The letter factor 2.9 is cut to 2, so C gives 4. The word factors 2 and 3 multiply to 6, and
  // the factor 0 is left out of the product instead of wiping out the score.
  EXPECT_EQ(b.GetVerticalScore(0), (1 + 1 + 4 + 0) * 6);
}

TEST(Board, PathToCentreFollowsOccupiedCellsOnly) {
  Board b;
  for (int c : {112, 113, 114, 99, 84}) put(b, c, "A", 1, true);
  put(b, 20, "B", 1, false);
  put(b, 21, "B", 1, false);
  std::vector<int32_t> list;
  // From 84 the path runs over 99, 114 and 113 to 112. The list collects the visited cells, so it
  // is cleared before the next search.
  EXPECT_TRUE(b.CheckIfThereIsPathToCenter(84, list));
  list.clear();
  EXPECT_FALSE(b.CheckIfThereIsPathToCenter(21, list));
  EXPECT_EQ(list, (std::vector<int32_t>{21, 20}));
  list.clear();
  EXPECT_FALSE(b.CheckIfThereIsPathToCenter(0, list)) << "a free start cell is listed but goes nowhere";
  EXPECT_EQ(list, (std::vector<int32_t>{0}));
}

TEST(Board, FloodFillOverAFullBoardNeedsNoDeepRecursion) {
  Board b;
  for (int c = 0; c < 225; ++c) put(b, c, "A", 1, true);
  std::vector<int32_t> list;
  EXPECT_TRUE(b.CheckIfThereIsPathToCenter(224, list));
}

TEST(Board, WordKeysParseWithAnyOtherDirectionReadingDown) {
  struct KeyCase {
    const char* key;
    bool valid;
    int cell;
    bool horizontal;
  };
  // The last character is the direction and the text before it must be a number: h has none, 1a2h
  // has a letter inside it, and 99999999999 does not fit into 32 bits.
  const std::vector<KeyCase> cases{
      {"112h", true, 112, true},  {"97v", true, 97, false},  {"0h", true, 0, true},
      {"224v", true, 224, false}, {"5x", true, 5, false},    {"h", false, 0, false},
      {"", false, 0, false},      {"1a2h", false, 0, false}, {"99999999999h", false, 0, false}};
  for (const auto& c : cases) {
    const auto parsed = rules::parseWordKey(c.key);
    ASSERT_EQ(parsed.has_value(), c.valid) << c.key;
    if (!parsed) continue;
    EXPECT_EQ(parsed->first, c.cell) << c.key;
    EXPECT_EQ(parsed->second, c.horizontal) << c.key;
  }
  EXPECT_EQ(rules::wordKey(112, true), "112h");
  EXPECT_EQ(rules::wordKey(97, false), "97v");
}

TEST(Board, LastTurnWordsLightUpAndTheRestShowsApplied) {
  Board b;
  for (int c : {112, 113, 114}) put(b, c, "A", 1, true);
  for (int c : {99, 129}) put(b, c, "B", 1, true);
  put(b, 0, "Z", 1, true);
  // 99v runs down over 99, 114 and 129. A key that does not parse and one whose cell is off the
  // board add nothing, and the other three occupied cells go to applied.
  const auto h = b.markNewWords({"99v", "bogus", "225h"});
  EXPECT_EQ(h.lastWords, (std::vector<int32_t>{99, 114, 129}));
  EXPECT_EQ(h.applied, (std::vector<int32_t>{0, 112, 113}));
  EXPECT_EQ(b.unMarkAll().applied.size(), 6u);
}

}  // namespace
