// The move finder: its moves pass the engine's check with list words only,
// it takes the better move, plays jokers, respects cross words and says when
// nothing can be laid; whole seeded games are played with it on the real lists.
#include "support/move_finder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "rules/game_engine.h"

namespace {

using test_support::FoundMove;
using test_support::MoveChoice;
using test_support::MoveFinder;

std::string readList(const std::string& language) {
  std::ifstream in(std::string(VERDANO_WORD_LISTS) + "/" + language, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A board with completed tiles at the given cells.
rules::Board boardWith(const std::vector<std::pair<int32_t, std::string>>& tiles) {
  rules::Board b;
  for (const auto& [cell, letter] : tiles) {
    b.place(cell, rules::BoardTile{letter, 1, true, -1});
    b.slot(cell)->completed = true;
  }
  return b;
}

rules::Rack rackOf(const std::vector<std::string>& letters) {
  rules::Rack r;
  for (std::size_t i = 0; i < r.tiles.size(); ++i) {
    if (i < letters.size()) {
      r.tiles[i].letter = letters[i];
    } else {
      r.tiles[i].finished = true;
    }
  }
  return r;
}

// The move laid with the engine: its check passes and forms the finder's words.
void expectEngineTakes(const rules::Board& board, const rules::Rack& rack, const FoundMove& move,
                       const std::string& rulesType, const MoveFinder& finder) {
  rules::SeededRandom random(1);
  rules::GameEngine e(rules::GameKind::Local, "en", random);
  e.board = board;
  e.players[0].active = true;
  e.players[0].rack = rack;
  e.currentPlayer = 1;
  e.gameRulesType = rulesType;
  for (const auto& t : move.tiles) ASSERT_TRUE(e.LayTile(t.rackIndex, t.cell, t.jokerLetter)) << t.cell;
  const auto& check = e.PreApply();
  ASSERT_EQ(check.errorCode, rules::MoveOk);
  EXPECT_EQ(check.newWords, move.words);
  EXPECT_EQ(check.currentScore, move.score);
  for (const auto& w : check.newWords) EXPECT_TRUE(finder.hasWord(w)) << w;
}

struct FinderCase {
  const char* name;
  std::vector<std::string> list;
  std::vector<std::pair<int32_t, std::string>> board;
  std::vector<std::string> rack;
  std::string rulesType;
  std::vector<std::string> words;  // the words the move forms; empty: no move
};

void PrintTo(const FinderCase& c, std::ostream* out) { *out << c.name; }

class SmallLists : public ::testing::TestWithParam<FinderCase> {};

TEST_P(SmallLists, FindTheBestLegalMoveOrSayThereIsNone) {
  const auto& c = GetParam();
  const MoveFinder finder("en", c.list);
  const auto board = boardWith(c.board);
  const auto rack = rackOf(c.rack);
  const auto move = finder.find(board, rack, c.rulesType);
  if (c.words.empty()) {
    EXPECT_FALSE(move) << "a move of " << move->words.front();
    return;
  }
  ASSERT_TRUE(move);
  EXPECT_EQ(move->words, c.words);
  expectEngineTakes(board, rack, *move, c.rulesType, finder);
}

INSTANTIATE_TEST_SUITE_P(
    Finder, SmallLists,
    ::testing::Values(
        // First move: across the centre, the longer word scores more.
        FinderCase{"FirstMoveBest", {"at", "cat"}, {}, {"C", "A", "T"}, "fewWords", {"CAT"}},
        // Lists are lower case, tiles upper case; the rack lacks the letters.
        FinderCase{"NoLetters", {"dog", "zoo"}, {}, {"C", "A", "T"}, "fewWords", {}},
        // A joker stands for the missing letter.
        FinderCase{"Joker", {"dog"}, {}, {"D", "*", "G"}, "oneLine", {"DOG"}},
        // The word must go through what the board holds (C A T across 111-113).
        FinderCase{"ThroughBoard", {"cat", "cats"}, {{111, "C"}, {112, "A"}, {113, "T"}}, {"S"}, "fewWords", {"CATS"}},
        // A word touching only by a corner is no move; "ta" down from 113 would be one.
        FinderCase{"OnlyCrossWord", {"cat", "ta"}, {{111, "C"}, {112, "A"}, {113, "T"}}, {"A"}, "oneLine", {"TA"}},
        // A parallel word would form unknown cross words: no move at all.
        FinderCase{"CrossWordsChecked", {"cat", "be"}, {{111, "C"}, {112, "A"}, {113, "T"}}, {"B", "E"}, "fewWords", {}},
        // Nothing in the rack.
        FinderCase{"EmptyRack", {"cat"}, {{111, "C"}, {112, "A"}, {113, "T"}}, {}, "fewWords", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Finder, FirstFoundIsALegalMoveToo) {
  const MoveFinder finder("en", {"at", "cat", "act", "ta"});
  const auto rack = rackOf({"C", "A", "T"});
  const auto move = finder.find(rules::Board{}, rack, "fewWords", MoveChoice::FirstFound);
  ASSERT_TRUE(move);
  expectEngineTakes(rules::Board{}, rack, *move, "fewWords", finder);
}

struct GameCase {
  std::string language;
  std::string rulesType;
  uint64_t seed;
};

void PrintTo(const GameCase& c, std::ostream* out) { *out << c.language << " " << c.rulesType << " seed " << c.seed; }

class WholeGames : public ::testing::TestWithParam<GameCase> {};

// Every move the finder proposes over a whole game is taken by the engine and
// forms list words only; the game ends by the engine's own rules.
TEST_P(WholeGames, EveryMoveIsTakenByTheEngine) {
  const auto& c = GetParam();
  const auto finder = MoveFinder::fromListText(c.language, readList(c.language));
  ASSERT_GT(finder.size(), 10000u);
  rules::SeededRandom random(c.seed);
  rules::GameEngine e(rules::GameKind::Local, c.language, random);
  ASSERT_TRUE(e.StartNewGame(2).problem.ok());
  e.gameRulesType = c.rulesType;
  int moves = 0;
  for (int turn = 0; turn < 200 && !e.gameOver; ++turn) {
    const auto move = finder.find(e.board, e.current().rack, c.rulesType);
    if (!move) {
      ASSERT_TRUE(e.ConfirmSkip().done);
      continue;
    }
    for (const auto& t : move->tiles) ASSERT_TRUE(e.LayTile(t.rackIndex, t.cell, t.jokerLetter));
    ASSERT_EQ(e.PreApply().errorCode, rules::MoveOk) << "turn " << turn;
    for (const auto& w : e.newWords) EXPECT_TRUE(finder.hasWord(w)) << w;
    EXPECT_EQ(e.currentScore, move->score);
    ASSERT_TRUE(e.ApplyTurn().done) << "turn " << turn;
    ++moves;
  }
  EXPECT_TRUE(e.gameOver) << "the game reaches its end";
  EXPECT_GT(moves, 10);
}

INSTANTIATE_TEST_SUITE_P(Finder, WholeGames,
                         ::testing::Values(GameCase{"en", "fewWords", 7}, GameCase{"en", "oneLine", 8},
                                           GameCase{"ua", "fewWords", 9}, GameCase{"ru", "oneLine", 10}),
                         [](const auto& info) { return info.param.language + "_" + info.param.rulesType; });

}  // namespace
