// Turn endings, the change of player and the end of the game.
#include <gtest/gtest.h>

#include <numeric>

#include "record_fixture.h"
#include "rules/game_engine.h"

namespace {

using rules::GameEngine;
using rules::GameKind;
using rules::TurnResult;

// Builds an alphabet only to read how many tiles the language has, the total that tilesInRecord is
// compared with.
int setSize(const std::string& language) {
  rules::SeededRandom r(0);
  return rules::Alphabet(language, r).setSize();
}

// Every tile the record holds: board, racks and bag.
int tilesInRecord(const rules::ProgressData& pd) {
  int n = 0;
  // A cell can be present with an empty string, as after letters are taken back from the board,
  // and then holds no tile.
  for (const auto& [cell, l] : *pd.boardData) n += l.empty() ? 0 : 1;
  for (const auto& [k, rack] : *pd.tilesOnHands) n += static_cast<int>(rack.size());
  return n + static_cast<int>(pd.LettersFeed->size());
}

// Marks the first slot that accepts the mark. If none did, ApplySwap would have nothing to
// exchange and return done as false, which stops the calling test.
TurnResult swapFirstTile(GameEngine& e) {
  for (int i = 0; i < 7; ++i) {
    if (e.SetSwapState(i, true)) break;
  }
  return e.ApplySwap();
}

struct CounterCase {
  int players;
  int giveUps;        // players who give up first (one-device)
  const char* turns;  // s: confirmed skip, w: exchange
  int endsAfter;      // 1-based turn that ends the game; 0: it goes on
};

class CounterLimits : public ::testing::TestWithParam<CounterCase> {};

// The turns are played one letter at a time until the game ends, so ended keeps 0 for a sequence
// that must not end it. That matches an endsAfter of 0.
TEST_P(CounterLimits, EndTheGameOnlyWhenTheyEqualTheirLimits) {
  const auto& c = GetParam();
  rules::SeededRandom random(3);
  GameEngine e(GameKind::Local, "en", random);
  ASSERT_TRUE(e.StartNewGame(c.players).problem.ok());
  for (int g = 0; g < c.giveUps; ++g) {
    const auto r = e.GiveUp();
    // Each case leaves at least two players in the game, so a give-up cannot end it here.
    ASSERT_FALSE(r.gameOver);
    EXPECT_EQ(e.skipCount, 0) << "giving up counts no skip";
  }
  int ended = 0;
  const std::string turns = c.turns;
  for (std::size_t i = 0; i < turns.size(); ++i) {
    const auto r = turns[i] == 's' ? e.ConfirmSkip() : swapFirstTile(e);
    ASSERT_TRUE(r.done) << "turn " << i + 1;
    if (r.gameOver) {
      ended = static_cast<int>(i) + 1;
      EXPECT_TRUE(r.removeLocalSave);
      EXPECT_FALSE(r.record) << "nothing is saved once the game is over";
      EXPECT_EQ(r.winner, 0) << "nobody has points";
      break;
    }
    ASSERT_TRUE(r.record);
    EXPECT_EQ(r.record->lastTurnWords, turns[i] == 's' ? "#skip#" : "#swap#");
  }
  EXPECT_EQ(ended, c.endsAfter) << c.turns;
}

// With n players still active the game ends at 2n skips or at 3n turns without a word, where skips
// count for both. Two players stop at ssss (4 skips) or swswsw (3 skips, but 6 wordless turns).
// One give-up among three players brings the limits down from 6 and 9 to 4 and 6.
INSTANTIATE_TEST_SUITE_P(Turns, CounterLimits,
                         ::testing::Values(CounterCase{2, 0, "ssss", 4}, CounterCase{2, 0, "sws", 0},
                                           CounterCase{2, 0, "swswsw", 6}, CounterCase{3, 0, "ssssss", 6},
                                           CounterCase{3, 0, "swwwwwwww", 9}, CounterCase{4, 0, "ssssssss", 8},
                                           CounterCase{3, 1, "ssss", 4}, CounterCase{3, 1, "swwwww", 6},
                                           CounterCase{4, 1, "ssssss", 6}));

TEST(GiveUp, OneDeviceLeaverReturnsHisLettersAndTheOtherPlayerWinsAfterOneMoreTurn) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"CATSDOG", "BIRDMEN"}, "XYZ")).problem.ok());
  ASSERT_EQ(e.currentPlayer, 1);
  ASSERT_TRUE(fixture::lay(e, {112, 113}, "CA"));
  // Taken after C and A are laid. All seven letters come back, five from the rack and two from the
  // board, hence the + 7 below.
  const auto feedBefore = e.alphabet.LettersFeed.size();
  const auto r = e.GiveUp();
  ASSERT_TRUE(r.record);
  EXPECT_EQ(r.record->lastTurnWords, "#skip#");
  EXPECT_EQ(r.record->currentPlayer, 2);
  EXPECT_EQ(e.alphabet.LettersFeed.size(), feedBefore + 7);
  const std::vector<std::string> tail(e.alphabet.LettersFeed.end() - 7, e.alphabet.LettersFeed.end());
  EXPECT_EQ(tail, fixture::tiles("CATSDOG")) << "in rack order, the laid ones included";
  EXPECT_TRUE(e.board.BoardSlots[112].free) << "the laid letters left the board";
  EXPECT_TRUE(r.record->tilesOnHands->get(0).empty()) << "his letters are saved once, in the bag";
  // Letters left on his rack as well as in the bag would be counted twice and put the total seven
  // too high.
  EXPECT_EQ(tilesInRecord(*r.record), setSize("en"));
  EXPECT_FALSE(e.players[0].active);

  // The board is empty again, so BIRD has to cover the centre 112. Player 2 is the only active
  // player left, so his turn ends the game.
  ASSERT_TRUE(fixture::lay(e, {112, 113, 114, 115}, "BIRD"));
  const auto end = e.ApplyTurn();
  EXPECT_TRUE(end.gameOver);
  EXPECT_EQ(end.winner, 2);
}

// A board that holds every tile not on a rack, so the bag is empty.
rules::ProgressData emptyBagRecord(const std::vector<std::string>& racks, int currentPlayer) {
  auto pd = fixture::record("en", racks);
  int cell = 0;
  for (const auto& l : *pd.LettersFeed) pd.boardData->set(cell++, l == "*" ? "E" : l);  // rows 0 to 6; jokers show E
  pd.LettersFeed->clear();
  pd.currentPlayer = currentPlayer;
  return pd;
}

TEST(GameEnd, FirstPlayerEmptyingHisRackWithTheBagEmptyEndsTheGameAtOnce) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(emptyBagRecord({"CAT", "BIRDMEN"}, 1)).problem.ok());
  ASSERT_EQ(e.players[0].rack.tilesInHand(), 3);
  // The cells are 15 apart, one row each, so CAT runs down from the centre and uses up the whole
  // rack.
  ASSERT_TRUE(fixture::lay(e, {112, 127, 142}, "CAT"));
  ASSERT_EQ(e.errorCode, 0);
  const auto r = e.ApplyTurn();
  EXPECT_TRUE(e.players[0].complete);
  EXPECT_TRUE(r.gameOver);
  EXPECT_EQ(r.winner, 1);
}

TEST(GameEnd, LastPlayerEmptyingHisRackGivesTheFirstOneMoreTurn) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(emptyBagRecord({"BIRDMEN", "CAT"}, 2)).problem.ok());
  ASSERT_EQ(e.currentPlayer, 2);
  ASSERT_TRUE(fixture::lay(e, {112, 127, 142}, "CAT"));
  const auto r = e.ApplyTurn();
  EXPECT_FALSE(r.gameOver);
  ASSERT_TRUE(r.record);
  EXPECT_TRUE(r.record->justCompletedPlay);
  EXPECT_FALSE(r.bannerPlayer) << "no banner for the turn that completes play";
  // While this flag is set CheckForGameOver reports no end, even with a player complete. It has to
  // be cleared after the save, or the skip below could not end the game.
  EXPECT_FALSE(e.justCompletedPlay) << "cleared after the save";
  EXPECT_EQ(e.currentPlayer, 1);
  const auto last = e.ConfirmSkip();
  EXPECT_TRUE(last.gameOver);
  EXPECT_EQ(last.winner, 2);
}

// Slots 1 and 3 hold B and D. X and Y are drawn into them, giving AXCYEFG, and then B and D join
// the end of the bag. Drawing first means a player cannot draw back a letter he has just returned
// while the bag holds enough others.
TEST(Swap, DrawsFirstThenPutsTheOldLettersAtTheEndOfTheBag) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"ABCDEFG", "HIJKLMN"}, "XYZ")).problem.ok());
  const auto size = e.alphabet.LettersFeed.size();
  e.SetSwapState(1, true);
  e.SetSwapState(3, true);
  const auto r = e.ApplySwap();
  ASSERT_TRUE(r.record);
  EXPECT_EQ(fixture::rackText(e, 1), "AXCYEFG");
  EXPECT_EQ(e.alphabet.LettersFeed.size(), size);
  EXPECT_EQ(e.alphabet.LettersFeed.front(), "Z");
  EXPECT_EQ(e.alphabet.LettersFeed[size - 2], "B");
  EXPECT_EQ(e.alphabet.LettersFeed[size - 1], "D");
  EXPECT_EQ(r.record->lastTurnWords, "#swap#");
  EXPECT_EQ(r.record->currentPlayer, 2);
  EXPECT_EQ(r.record->noWordsTurnsCount, 1);
  EXPECT_EQ(r.record->pointsToAdd, 0);
  EXPECT_TRUE(r.record->newTurnLetterIds->empty());
}

TEST(Swap, AskingForMoreLettersThanTheBagHoldsChangesNothing) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(emptyBagRecord({"ABCDEFG", "HIJKLMN"}, 1)).problem.ok());
  // One letter in the bag against two marked tiles. The exchange is refused as a whole with error
  // 6, and no single tile is swapped.
  e.alphabet.LettersFeed = {"Q"};
  e.SetSwapState(0, true);
  e.SetSwapState(1, true);
  const auto r = e.ApplySwap();
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.errorCode, 6);
  EXPECT_EQ(e.currentPlayer, 1);
  EXPECT_EQ(fixture::rackText(e, 1), "ABCDEFG");
  EXPECT_FALSE(e.current().rack.tiles[0].needSwap) << "swap mode is left";
  EXPECT_FALSE(e.ApplySwap().done) << "nothing marked";
}

TEST(Apply, RecordNamesTheNextPlayerTheWordsAndThePoints) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"CATSDOG", "BIRDMEN"}, "XYZ")).problem.ok());
  // Both counters start above zero, so the zeros checked below show that a word resets them.
  e.skipCount = 1;
  e.noWordsTurnsCount = 2;
  ASSERT_TRUE(fixture::lay(e, {112, 113, 114}, "CAT"));
  const auto r = e.ApplyTurn();
  ASSERT_TRUE(r.record);
  EXPECT_EQ(r.record->currentPlayer, 2);
  EXPECT_EQ(r.record->lastTurnWords, "CAT");
  EXPECT_EQ(*r.record->newTurnLetterIds, (rules::TextList{"112h"}));
  EXPECT_EQ(r.record->pointsToAdd, (4 + 1 + 2) * 2);
  EXPECT_EQ(r.record->scores->get(0), 14);
  EXPECT_EQ(r.record->skipCount, 0);
  EXPECT_EQ(r.record->noWordsTurnsCount, 0);
  EXPECT_EQ(r.record->tilesOnHands->get(0), fixture::tiles("XYZSDOG")) << "refilled in rack order";
  EXPECT_EQ(r.bannerPlayer, 2);
  EXPECT_EQ(e.highlight.lastWords, (std::vector<int32_t>{112, 113, 114}));
  EXPECT_FALSE(e.ApplyTurn().done) << "nothing laid now";
}

TEST(Internet, GiveUpKeepsTheTurnAndGameOverIsRecorded) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Internet, "en", draws);
  auto rec = fixture::record("en", {"CATSDOG", "BIRDMEN"});
  rec.youArePlayer = 1;
  ASSERT_TRUE(e.StartGame(rec).problem.ok());
  ASSERT_TRUE(fixture::lay(e, {112, 113}, "CA"));
  // Unlike the one-device game, the laid letters go back to the rack and not to the bag, and the
  // record keeps naming the player who gave up.
  const auto g = e.GiveUp();
  ASSERT_TRUE(g.record);
  EXPECT_EQ(g.record->lastTurnWords, "#giveUp#");
  EXPECT_EQ(g.record->currentPlayer, 1);
  EXPECT_EQ(g.record->tilesOnHands->get(0), fixture::tiles("CATSDOG"));
  EXPECT_EQ(g.record->boardData->get(112), "");

  GameEngine f(GameKind::Internet, "en", draws);
  // The skip raises the count from 3 to 4, the limit for two players. Over the Internet the last
  // turn still yields a record, whereas a one-device game saves nothing once it is over.
  rec.skipCount = 3;
  rec.noWordsTurnsCount = 3;
  ASSERT_TRUE(f.StartGame(rec).problem.ok());
  const auto over = f.ConfirmSkip();
  EXPECT_TRUE(over.gameOver);
  ASSERT_TRUE(over.record);
  EXPECT_EQ(over.record->lastTurnWords, "#gameOver#");
  EXPECT_EQ(over.record->skipCount, 4);
  EXPECT_EQ(over.record->currentPlayer, 1) << "the turn does not pass";
  EXPECT_FALSE(f.SaveProgress());
}

TEST(SwitchPlayer, EndsTheGameWhenNobodyCanTakeTheTurn) {
  for (auto kind : {GameKind::Local, GameKind::Internet}) {
    rules::SeededRandom random(1);
    GameEngine e(kind, "en", random);
    ASSERT_TRUE(e.StartNewGame(2).problem.ok());
    for (auto& p : e.players) p.complete = true;
    // With this flag set CheckForGameOver would not report an end, so the game has to end because
    // no player is left to take the turn.
    e.justCompletedPlay = true;
    const auto r = e.SkipTurn();
    EXPECT_TRUE(r.gameOver);
  }
}

TEST(Setup, PlayerCountWrapsAroundTwoToFour) {
  rules::SeededRandom random(1);
  GameEngine e(GameKind::Local, "en", random);
  const std::vector<std::tuple<int, int, int>> cases{{2, 1, 3}, {4, 1, 2}, {2, -1, 4}, {3, -1, 2}, {4, -1, 3}};
  for (const auto& [from, delta, to] : cases) {
    // Set anew for each case, so no result depends on the case before: 4 + 1 wraps to 2 and 2 - 1
    // wraps to 4.
    e.playersCount = from;
    EXPECT_EQ(e.ChangePlayerCount(delta), to) << from << "+" << delta;
  }
}

}  // namespace

namespace {

struct OverCase {
  int active;  // players 1..active take part
  int skips;
  int noWords;
  bool completeActive;
  bool justCompleted;
  bool over;
};

// A counter past its limit does not end the game: two players are over at 4 skips, but not at 5
// skips with 5 wordless turns, which lies between the limits 4 and 6. A single active player is
// over with neither limit reached, and justCompleted holds back an end that the counters or a
// complete player would cause.
TEST(CheckForGameOver, ComparesCountersForEqualityWithTheActivePlayers) {
  const std::vector<OverCase> cases{
      {2, 4, 4, false, false, true},  {2, 5, 5, false, false, false}, {2, 0, 6, false, false, true},
      {2, 3, 7, false, false, false}, {3, 6, 6, false, false, true},  {3, 4, 4, false, false, false},
      {1, 0, 1, false, false, true},  {4, 8, 8, false, false, true},  {4, 0, 12, false, false, true},
      {2, 1, 1, true, false, true},   {2, 4, 4, false, true, false},  {2, 1, 1, true, true, false}};
  for (const auto& c : cases) {
    rules::SeededRandom random(1);
    GameEngine e(GameKind::Local, "en", random);
    ASSERT_TRUE(e.StartNewGame(4).problem.ok());
    // The game starts with four players and the rest are switched off here, so the limits must
    // follow the active players and not the number who started.
    for (int i = 0; i < 4; ++i) e.players[static_cast<std::size_t>(i)].active = i < c.active;
    e.players[0].complete = c.completeActive;
    e.skipCount = c.skips;
    e.noWordsTurnsCount = c.noWords;
    e.justCompletedPlay = c.justCompleted;
    EXPECT_EQ(e.CheckForGameOver(), c.over) << c.active << " active, " << c.skips << "/" << c.noWords;
  }
}

}  // namespace
