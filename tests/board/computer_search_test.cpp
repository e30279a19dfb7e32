// The computer's search of a one-device turn: the whole turn's context (the
// "fewWords" search over several lines, the leave values of the strong
// level), and its result arriving from the worker: waited for with the
// thinking indicator, or dropped once it is stale.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/player.h"
#include "ai/rules_bridge.h"
#include "computer_fixture.h"

namespace board::testing {
namespace {

// HOUSE across the centre row; R E T Q A N S: the best move lies on several
// lines (EN above HO, QAT across with ARS down to HOUSES).
const std::map<int, std::string> kHouse = {{110, "H"}, {111, "O"}, {112, "U"}, {113, "S"}, {114, "E"}};
const std::vector<std::string> kHouseRack = {"R", "E", "T", "Q", "A", "N", "S"};
const std::vector<std::string> kOtherRack = {"D", "O", "G", "L", "I", "N", "U"};

bool onSeveralLines(const std::vector<int32_t>& cells) {
  const auto row = [](int32_t c) { return c / 15; };
  const auto column = [](int32_t c) { return c % 15; };
  const bool oneRow = std::all_of(cells.begin(), cells.end(), [&](int32_t c) { return row(c) == row(cells[0]); });
  const bool oneColumn = std::all_of(cells.begin(), cells.end(),
                                     [&](int32_t c) { return column(c) == column(cells[0]); });
  return !cells.empty() && !oneRow && !oneColumn;
}

// The best one-line points for the rack now to move, from the generator itself.
int32_t bestOneLinePoints(const GameController& gc, const std::string& language) {
  const auto graph = ai::sharedGraph(ai::graphPath(VERDANO_AI_GRAPHS, language));
  const ai::LetterCodes codes(language);
  const auto top = ai::topMoves(*graph, codes, ai::positionOf(gc.engine.board, codes),
                                ai::rackOf(gc.engine.current().rack, codes), 1);
  return top.empty() ? 0 : top.front().score;
}

bool thinkingShown(GameFixture& f) { return f.p.scenes.find("computerThinking").activeSelf(); }

TEST(FewWordsSearch, TheHintLiesOnSeveralLinesWhenThatIsBest) {
  GameFixture f("en");
  shipGraphs(f, "en");
  shipLeaves(f, "en");
  auto record = GameFixture::record("en", {kHouseRack, kOtherRack}, kHouse, 1);
  ASSERT_EQ(record.gameRulesType, "fewWords");
  f.startFrom(record);
  auto& gc = f.gc();
  f.p.loop.runFrames(1);
  ASSERT_TRUE(gc.turnBest() && gc.turnBest()->played());
  const auto best = *gc.turnBest();
  std::vector<int32_t> cells;
  for (const auto& t : best.placed) cells.push_back(t.cell);
  EXPECT_TRUE(onSeveralLines(cells));
  EXPECT_GT(best.score, bestOneLinePoints(gc, "en"));
  f.click("hintButton");
  f.settle();
  EXPECT_EQ(gc.engine.errorCode, rules::MoveOk);
  EXPECT_EQ(gc.engine.currentScore, best.score);
  EXPECT_TRUE(onSeveralLines(gc.engine.newLetterIds));
  f.click("applyButton");
  f.click("confirmBtnYes");
  f.settle();
  EXPECT_EQ(gc.engine.players[0].score, best.score);
}

TEST(FewWordsSearch, TheStrongComputerPlaysOnSeveralLines) {
  GameFixture f("en");
  shipGraphs(f, "en");
  shipLeaves(f, "en");
  auto record = GameFixture::record("en", {kOtherRack, kHouseRack}, kHouse, 2);
  record.seats = rules::TextList{"person", "strong"};
  f.startFrom(record);
  auto& gc = f.gc();
  f.p.loop.runFrames(1);
  const int32_t oneLine = bestOneLinePoints(gc, "en");
  f.p.loop.advance(3.5);
  ASSERT_EQ(gc.engine.currentPlayer, 1);
  ASSERT_EQ(gc.review.size(), 1u);
  const auto& played = gc.review[0].played;
  std::vector<int32_t> cells;
  for (const auto& t : played.tiles) cells.push_back(t.cell);
  EXPECT_TRUE(onSeveralLines(cells));
  EXPECT_GT(played.score, oneLine);
  EXPECT_EQ(gc.engine.players[1].score, played.score);
  EXPECT_EQ(gc.review[0].pointsLost(), 0);
}

// I * A G I O A on an empty board, one-line rules: GONIA (the joker as N)
// makes the most points; the strong level keeps the joker for its worth.
TEST(Equity, TheStrongComputerKeepsAJokerWorthMoreThanItsPoints) {
  GameFixture f("en");
  shipGraphs(f, "en");
  shipLeaves(f, "en");
  auto record = GameFixture::record("en", {kOtherRack, {"I", "*", "A", "G", "I", "O", "A"}}, {}, 2);
  record.gameRulesType = "oneLine";
  record.seats = rules::TextList{"person", "strong"};
  f.startFrom(record);
  auto& gc = f.gc();
  f.p.loop.runFrames(1);
  const int32_t mostPoints = bestOneLinePoints(gc, "en");
  f.p.loop.advance(3.5);
  ASSERT_EQ(gc.review.size(), 1u);
  const auto& played = gc.review[0].played;
  ASSERT_FALSE(played.tiles.empty());
  EXPECT_LT(played.score, mostPoints);
  for (const auto& t : played.tiles) EXPECT_FALSE(t.joker) << "the joker is kept";
}

// No other test of this program ships Russian leave values (they are read
// once per process): without them strong plays the most points, and says why.
TEST(Equity, WithoutLeaveValuesTheLogSaysSoAndStrongPlaysOnPoints) {
  GameFixture f("ru");
  shipGraphs(f, "ru");
  auto record = GameFixture::record("ru", {{"К", "О", "Т", "А", "Р", "Е", "С"}, {"Д", "О", "М", "И", "К", "Н", "А"}},
                                    {}, 1);
  record.gameRulesType = "oneLine";
  f.startFrom(record);
  auto& gc = f.gc();
  f.p.loop.runFrames(1);
  EXPECT_TRUE(f.p.log.contains(
      "computer player: no leave values (no resource ai-leaves/ru.tsv), the strong level plays on points alone"));
  ASSERT_TRUE(gc.turnBest() && gc.turnBest()->played());
  EXPECT_EQ(gc.turnBest()->score, bestOneLinePoints(gc, "ru"));
}

// The bag empty in a game of two: the tiles the player has not seen, counted
// from the game record, are the other rack as the computer counts letters
// (jokers on the board counted as jokers); the strong computer plays the end
// out with them.
TEST(EndOfTheBag, TheUnseenTilesAreTheOtherRackAndTheComputerPlaysTheEnd) {
  GameFixture f("en");
  shipGraphs(f, "en");
  shipLeaves(f, "en");
  auto record = GameFixture::record("en", {{"C", "A", "T", "E", "R", "S", "O"}, {"D", "O", "G", "N", "I", "L", "U"}},
                                    {}, 2, 0);
  // The bag's three jokers went onto the board showing "A": three of its A's are jokers.
  std::vector<int32_t> jokers;
  for (int32_t cell = 0; cell < 225 && jokers.size() < 3; ++cell) {
    if (record.boardData->get(cell) == "A") jokers.push_back(cell);
  }
  ASSERT_EQ(jokers.size(), 3u);
  record.jokerCells = jokers;
  record.seats = rules::TextList{"person", "strong"};
  f.startFrom(record);
  auto& gc = f.gc();
  ASSERT_TRUE(gc.engine.alphabet.LettersFeed.empty());
  const ai::LetterCodes codes("en");
  for (int seat : {1, 2}) {
    const auto& other = gc.engine.players[static_cast<std::size_t>(2 - seat)].rack;
    const auto unseen = unseenCounts(*gc.engine.SaveProgress(), "en", seat, codes);
    const auto want = ai::rackOf(other, codes);
    EXPECT_EQ(unseen.count, want.count) << "seat " << seat;
    EXPECT_EQ(unseen.jokers, want.jokers) << "seat " << seat;
  }
  f.p.loop.advance(3.5);
  ASSERT_EQ(gc.review.size(), 1u);
  EXPECT_EQ(gc.review[0].seat, 2);
  EXPECT_TRUE(gc.review[0].kind == TurnKind::Move || gc.review[0].kind == TurnKind::Skip);
  EXPECT_NE(gc.engine.currentPlayer, 2) << "its turn has ended";
}

// The searches run on the twin's jobs: held, they are still running.
class SearchInFlight : public ::testing::Test {
 protected:
  void start(const std::optional<rules::TextList>& seats, int currentPlayer) {
    shipGraphs(f, "en");
    shipLeaves(f, "en");
    auto record = GameFixture::record("en", {{"C", "A", "T", "E", "R", "S", "O"}, {"D", "O", "G", "N", "I", "L", "U"}},
                                      {}, currentPlayer);
    record.seats = seats;
    f.p.jobs.hold = true;
    f.startFrom(record);
    f.p.loop.runFrames(1);
    ASSERT_TRUE(f.gc().searchingTurn());
  }
  void letSearchEnd() {
    f.p.jobs.hold = false;
    f.p.loop.runFrames(1);
  }
  GameFixture f{"en"};
};

TEST_F(SearchInFlight, AHintAskedForComesWhenTheSearchEnds) {
  start(std::nullopt, 1);
  auto& gc = f.gc();
  f.click("hintButton");
  EXPECT_TRUE(thinkingShown(f));
  EXPECT_EQ(f.textOf("computerThinkingTxt"), "The computer is thinking");
  EXPECT_TRUE(gc.engine.newLetterIds.empty());
  EXPECT_EQ(gc.hintsLeft[0], 3) << "counted when laid";
  letSearchEnd();
  f.settle();
  EXPECT_FALSE(thinkingShown(f));
  ASSERT_TRUE(gc.turnBest() && gc.turnBest()->played());
  EXPECT_EQ(gc.engine.newLetterIds.size(), gc.turnBest()->placed.size());
  EXPECT_EQ(gc.engine.currentScore, gc.turnBest()->score);
  EXPECT_EQ(gc.hintsLeft[0], 2);
}

TEST_F(SearchInFlight, AHintTakenBackBeforeItComesIsDropped) {
  start(std::nullopt, 1);
  auto& gc = f.gc();
  f.click("hintButton");
  f.click("recallButton");
  EXPECT_FALSE(thinkingShown(f));
  letSearchEnd();
  f.settle();
  EXPECT_TRUE(gc.engine.newLetterIds.empty());
  EXPECT_EQ(gc.hintsLeft[0], 3);
  EXPECT_TRUE(gc.turnBest().has_value()) << "the search itself still counts, for a later hint";
}

TEST_F(SearchInFlight, TheComputerIsSeenThinkingUntilItsMoveComes) {
  start(rules::TextList{"person", "strong"}, 2);
  auto& gc = f.gc();
  f.p.loop.advance(3.5);
  EXPECT_EQ(gc.engine.currentPlayer, 2);
  EXPECT_EQ(tilesOnBoard(gc), 0);
  EXPECT_TRUE(thinkingShown(f));
  EXPECT_TRUE(gc.paused);
  letSearchEnd();
  EXPECT_FALSE(thinkingShown(f));
  f.p.loop.advance(1.0);
  EXPECT_EQ(gc.engine.currentPlayer, 1);
  EXPECT_GT(tilesOnBoard(gc), 1);
}

TEST_F(SearchInFlight, ATurnEndedFirstStillGetsItsBestMoveInTheReview) {
  start(std::nullopt, 1);
  auto& gc = f.gc();
  f.click("menuSkipBtn");
  f.click("confirmBtnYes");
  ASSERT_EQ(gc.review.size(), 1u);
  EXPECT_FALSE(gc.review[0].best);
  EXPECT_EQ(f.p.jobs.waiting(), 2u) << "the skipped turn's and the next one's";
  letSearchEnd();
  ASSERT_TRUE(gc.review[0].best);
  EXPECT_GT(gc.review[0].best->score, 0);
  EXPECT_EQ(gc.review[0].pointsLost(), gc.review[0].best->score);
}

TEST_F(SearchInFlight, LeavingTheGameDropsTheResult) {
  start(rules::TextList{"person", "strong"}, 2);
  f.p.loop.advance(3.5);
  EXPECT_TRUE(thinkingShown(f));
  f.p.scenes.loadScene("menu");
  f.p.scenes.finishPendingLoad();
  EXPECT_EQ(GameController::data, nullptr);
  const auto lines = f.p.log.lines().size();
  letSearchEnd();  // the result finds no screen: nothing is touched
  f.p.loop.advance(1.0);
  EXPECT_EQ(f.p.log.lines().size(), lines);
}

// The same game plays the same at every level: two screens, one record.
TEST(ComputerLevels, PlayTheSameMoveOnTheSameGame) {
  for (const char* level : {"weak", "medium", "strong"}) {
    std::vector<std::vector<ReviewTile>> moves;
    for (int run = 0; run < 2; ++run) {
      GameFixture f("en");
      shipGraphs(f, "en");
      auto record = GameFixture::record("en", {kOtherRack, {"P", "L", "A", "N", "E", "T", "S"}}, {}, 2);
      record.gameRulesType = "oneLine";  // the levels' own choice, without the costlier search
      record.seats = rules::TextList{"person", level};
      f.startFrom(record);
      f.p.loop.advance(3.5);
      ASSERT_EQ(f.gc().review.size(), 1u) << level;
      moves.push_back(f.gc().review[0].played.tiles);
    }
    EXPECT_FALSE(moves[0].empty()) << level;
    EXPECT_EQ(moves[0], moves[1]) << level;
  }
}

}  // namespace
}  // namespace board::testing
