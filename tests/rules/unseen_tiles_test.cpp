// The unseen tiles against the record: whatever the player cannot see must be
// exactly what the bag and the other racks hold, letter by letter.
#include "rules/unseen_tiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "record_fixture.h"
#include "rules/letter_sets.h"
#include "rules/self_play.h"

namespace {

using rules::ProgressData;

std::map<std::string, int32_t> counts(const rules::UnseenTiles& u) {
  std::map<std::string, int32_t> out;
  for (const auto& l : u.letters) out[l.letter] = l.count;
  return out;
}

// What the record holds out of player's sight, counted from its bag and the
// other racks (the record knows them; the player does not).
std::map<std::string, int32_t> hiddenInRecord(const ProgressData& r, std::string_view language, int32_t player) {
  std::map<std::string, int32_t> out;
  for (const auto& row : rules::letterSetFor(language)) out[std::string(row.letter)] = 0;
  for (const auto& l : r.LettersFeed.value_or(rules::TextList{})) ++out[l];
  for (const auto& [key, rack] : *r.tilesOnHands) {
    if (key == player - 1) continue;
    for (const auto& l : rack) ++out[l];
  }
  return out;
}

void expectSameAsRecord(const ProgressData& r, std::string_view language, int32_t player, const std::string& where) {
  const auto unseen = rules::unseenTiles(r, language, player);
  const auto hidden = hiddenInRecord(r, language, player);
  EXPECT_EQ(counts(unseen), hidden) << where;
  int32_t sum = 0;
  for (const auto& [letter, n] : hidden) sum += n;
  EXPECT_EQ(unseen.total, sum) << where;
}

struct Setup {
  const char* language;
  rules::GameKind kind;
  int32_t players;
  uint64_t seed;
};

class UnseenOverAGame : public ::testing::TestWithParam<Setup> {};

// Every record of a played game (the dealt one, exchanges, skips, jokers laid)
// for every seat: the counts are the bag and the other racks.
TEST_P(UnseenOverAGame, EveryTurnEverySeatMatchesTheBagAndTheOtherRacks) {
  const auto& s = GetParam();
  rules::SelfPlayOptions o;
  o.language = s.language;
  o.kind = s.kind;
  o.players = s.players;
  o.seed = s.seed;
  o.maxTurns = 40;
  const auto game = rules::playRandomGame(o);
  ASSERT_GE(game.records.size(), 6u) << "several turns";
  bool jokerOnBoard = false;
  for (std::size_t t = 0; t < game.records.size(); ++t) {
    const auto& r = game.records[t];
    jokerOnBoard = jokerOnBoard || !r.jokerCells.value_or(std::vector<int32_t>{}).empty();
    for (int32_t p = 1; p <= s.players; ++p)
      expectSameAsRecord(r, s.language, p, "record " + std::to_string(t) + " player " + std::to_string(p));
  }
  EXPECT_TRUE(jokerOnBoard) << "the game laid a joker";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, UnseenOverAGame,
    ::testing::Values(Setup{"ua", rules::GameKind::Local, 2, 3}, Setup{"ru", rules::GameKind::Local, 3, 5},
                      Setup{"en", rules::GameKind::Local, 4, 2}, Setup{"ua", rules::GameKind::Internet, 2, 11},
                      Setup{"ru", rules::GameKind::Internet, 2, 12}, Setup{"en", rules::GameKind::Internet, 2, 13}),
    [](const auto& info) {
      return std::string(info.param.language) + (info.param.kind == rules::GameKind::Local ? "_local" : "_internet") +
             std::to_string(info.param.players);
    });

struct LanguageCase {
  const char* language;
  int32_t setSize;  // tiles in the set, jokers included
  int32_t kinds;    // letters shown, the joker included
};

class UnseenAtTheStart : public ::testing::TestWithParam<LanguageCase> {};

// A full bag: all of the set but the player's seven, in the set's order, the
// joker last.
TEST_P(UnseenAtTheStart, AllButTheOwnRackInTheSetsOrder) {
  const auto& c = GetParam();
  fixture::FrontDraws front;
  rules::GameEngine e(rules::GameKind::Local, c.language, front);
  e.StartNewGame(2);
  const auto r = *e.SaveProgress();
  const auto u = rules::unseenTiles(r, c.language, 1);
  EXPECT_EQ(u.total, c.setSize - 7);
  ASSERT_EQ(static_cast<int32_t>(u.letters.size()), c.kinds);
  const auto set = rules::letterSetFor(c.language);
  for (std::size_t i = 0; i < set.size(); ++i) {
    EXPECT_EQ(u.letters[i].letter, set[i].letter);
    EXPECT_EQ(u.letters[i].score, set[i].score);
  }
  EXPECT_EQ(u.letters.back().letter, "*");
  expectSameAsRecord(r, c.language, 1, "start");
  expectSameAsRecord(r, c.language, 2, "start");
}

INSTANTIATE_TEST_SUITE_P(Languages, UnseenAtTheStart,
                         ::testing::Values(LanguageCase{"ua", 115, 35}, LanguageCase{"ru", 117, 34},
                                           LanguageCase{"en", 109, 27}),
                         [](const auto& info) { return std::string(info.param.language); });

// An empty bag: what is unseen is the opponent's rack, exactly.
TEST(UnseenTiles, WithAnEmptyBagTheyAreTheOpponentsRack) {
  auto r = fixture::record("en", {"QUIZ", "JAX"});
  // Everything of the bag laid on the board, row after row.
  int cell = 0;
  for (const auto& l : *r.LettersFeed) r.boardData->set(cell++, l == "*" ? "E" : l);
  r.jokerCells.emplace();
  for (int i = 0; i < cell; ++i) {
    if ((*r.LettersFeed)[static_cast<std::size_t>(i)] == "*") r.jokerCells->push_back(i);
  }
  r.LettersFeed->clear();
  const auto u = counts(rules::unseenTiles(r, "en", 1));
  std::map<std::string, int32_t> expected;
  for (const auto& [letter, n] : u) expected[letter] = 0;
  expected["J"] = expected["A"] = expected["X"] = 1;
  EXPECT_EQ(u, expected);
  EXPECT_EQ(rules::unseenTiles(r, "en", 2).total, 4);
}

// A joker on the board shows its letter; it is the joker that is seen, never
// that letter, whether the record lists its cell or (an older record) not.
TEST(UnseenTiles, AJokerOnTheBoardCountsAsAJokerListedOrNot) {
  // All twelve E of the set off the bag, and a joker laid as a thirteenth.
  std::map<int, std::string> board;
  for (int i = 0; i < 12; ++i) board[i] = "E";
  board[112] = "E";
  auto listed = fixture::record("en", {"ABC", "DFG"}, "", board);
  listed.jokerCells = std::vector<int32_t>{112};
  auto unlisted = listed;
  unlisted.jokerCells.reset();
  for (const auto* r : {&listed, &unlisted}) {
    const auto u = counts(rules::unseenTiles(*r, "en", 1));
    EXPECT_EQ(u.at("E"), 0);
    EXPECT_EQ(u.at("*"), 2);
    expectSameAsRecord(*r, "en", 1, r == &listed ? "listed" : "unlisted");
  }
  // Listed on a cell of a letter the set still has: the letter stays unseen.
  auto early = fixture::record("en", {"ABC", "DFG"}, "", {{112, "Q"}});
  early.jokerCells = std::vector<int32_t>{112};
  const auto u = counts(rules::unseenTiles(early, "en", 1));
  EXPECT_EQ(u.at("Q"), 1);
  EXPECT_EQ(u.at("*"), 2);
  // A joker on the player's own rack is seen too.
  EXPECT_EQ(counts(rules::unseenTiles(fixture::record("en", {"AB*", "DFG"}), "en", 1)).at("*"), 2);
}

// Tiles laid in the turn in progress are still the player's: laying them (a
// joker among them) changes no count until the move is applied.
TEST(UnseenTiles, AMoveLaidButNotConfirmedChangesNothing) {
  fixture::FrontDraws front;
  rules::GameEngine e(rules::GameKind::Local, "ua", front);
  ASSERT_TRUE(e.StartGame(fixture::record("ua", {"К,І,*,А,Б,В,Г", "Д,Е,Є,Ж,З,И,Й"})).problem.ok());
  const auto before = rules::unseenTiles(*e.SaveProgress(), "ua", 1);
  ASSERT_TRUE(fixture::lay(e, {112, 113, 114}, "К,І,Т"));
  const auto laid = rules::unseenTiles(*e.SaveProgress(), "ua", 1);
  EXPECT_EQ(counts(laid), counts(before));
  EXPECT_EQ(counts(laid).at("Т"), 5) << "the joker stands for Т, and no Т is seen";
  ASSERT_TRUE(e.ApplyTurn().done);
  // Applied: the player's rack was refilled from the bag (the front draws take
  // its first tiles), the laid tiles now on the board.
  const auto applied = *e.SaveProgress();
  EXPECT_EQ(applied.jokerCells, std::vector<int32_t>{114});
  expectSameAsRecord(applied, "ua", 1, "applied");
  expectSameAsRecord(applied, "ua", 2, "applied");
}

}  // namespace
