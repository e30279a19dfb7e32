// The last turn's tiles outlined on the board: what the record tells of
// them, what the screen showed before, and the outline on the screen until
// the player to move lays his first tile, after a reload too.
#include <gtest/gtest.h>

#include "board/last_move.h"
#include "board/turn_review.h"
#include "game_fixture.h"
#include "rules/board.h"
#include "rules/save_file.h"

namespace board::testing::last_move {
namespace {

rules::ProgressData boardRecord(const std::map<int, std::string>& cells, const std::vector<std::string>& keys) {
  rules::ProgressData r;
  r.boardData.emplace();
  for (int i = 0; i < 225; ++i) r.boardData->set(i, cells.count(i) ? cells.at(i) : std::string());
  r.newTurnLetterIds = keys;
  return r;
}

// CAT across the centre (111-113), then BAD down through its A (97, 112, 127).
const std::map<int, std::string> kCatAndBad{{111, "C"}, {112, "A"}, {113, "T"}, {97, "B"}, {127, "D"}};

struct WordsCase {
  const char* name;
  std::map<int, std::string> cells;
  std::vector<std::string> keys;
  std::vector<int32_t> lastMove;
};

class LastMoveFromWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(LastMoveFromWords, KeepsTheWordsCellsThatNoOtherWordCrosses) {
  EXPECT_EQ(lastMoveFromWords(boardRecord(GetParam().cells, GetParam().keys)), GetParam().lastMove);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastMoveFromWords,
    ::testing::Values(WordsCase{"first_word", {{111, "C"}, {112, "A"}, {113, "T"}}, {"111h"}, {111, 112, 113}},
                      // The A belongs to CAT, a word the last turn did not make: laid before.
                      WordsCase{"crossing_an_old_word", kCatAndBad, {"97v"}, {97, 127}},
                      // BAD made CAT's crossing too: nothing tells the A apart.
                      WordsCase{"two_new_words", kCatAndBad, {"97v", "111h"}, {97, 111, 112, 113, 127}},
                      WordsCase{"a_skip_or_an_exchange", kCatAndBad, {}, {}},
                      // A key where no word starts, or off the board, does not fit this board.
                      WordsCase{"keys_that_do_not_fit", kCatAndBad, {"112h", "300h", "x", "5v"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LastMoveFromReview, IsTheReviewsLastTurnWhenItLaidTilesOnThisBoard) {
  auto r = boardRecord(kCatAndBad, {"97v"});
  EXPECT_EQ(lastMoveFromReview(r), std::nullopt) << "no review: the record cannot tell";
  TurnReview move;
  move.seat = 2;
  move.played.tiles = {{127, "D", false}, {97, "B", false}};
  TurnReview skip;
  skip.seat = 1;
  skip.kind = TurnKind::Skip;
  r.review = rules::TextList{encodeTurnReview(move)};
  EXPECT_EQ(lastMoveFromReview(r), (std::vector<int32_t>{97, 127}));
  r.review->push_back(encodeTurnReview(skip));
  EXPECT_EQ(lastMoveFromReview(r), std::vector<int32_t>{}) << "the last turn laid nothing";
  move.played.tiles.push_back({140, "S", false});
  r.review = rules::TextList{encodeTurnReview(move)};
  EXPECT_EQ(lastMoveFromReview(r), std::vector<int32_t>{}) << "a tile on an empty cell: the review is not this board's";
}

TEST(LastMoveOnline, TellsTheNewTilesFromTheBoardShownOneTurnBefore) {
  // After CAT (turn 1) the opponent laid S at 114 (turn 2): the key alone
  // cannot tell CATS's new tile.
  auto r = boardRecord({{111, "C"}, {112, "A"}, {113, "T"}, {114, "S"}}, {"111h"});
  r.currentTurn = 2;
  const ShownBoard shown{1, {111, 112, 113}, {111, 112, 113}};
  EXPECT_EQ(lastMoveOnline(r, shown), std::vector<int32_t>{114});
  EXPECT_EQ(lastMoveOnline(r, std::nullopt), (std::vector<int32_t>{111, 112, 113, 114})) << "the keys' answer";
  // The same turn shown again keeps its marks.
  EXPECT_EQ(lastMoveOnline(r, ShownBoard{2, {111, 112, 113, 114}, {114}}), std::vector<int32_t>{114});
  // The opponent skipped: the next turn's board is the one shown.
  auto skipped = boardRecord({{111, "C"}, {112, "A"}, {113, "T"}}, {});
  skipped.currentTurn = 2;
  EXPECT_EQ(lastMoveOnline(skipped, shown), std::vector<int32_t>{});
  // Shown two turns before, or a board that lost tiles: the keys' answer.
  EXPECT_EQ(lastMoveOnline(r, ShownBoard{0, {111, 112, 113}, {}}), (std::vector<int32_t>{111, 112, 113, 114}));
  EXPECT_EQ(lastMoveOnline(r, ShownBoard{1, {100, 111}, {}}), (std::vector<int32_t>{111, 112, 113, 114}));
}

TEST(LastMoveOnline, WithNoBoardShownTakesTheCellsTheServerFoundLaid) {
  // CATS from CAT on a device that remembers no board: the server's S only.
  auto r = boardRecord({{111, "C"}, {112, "A"}, {113, "T"}, {114, "S"}}, {"111h"});
  r.currentTurn = 2;
  r.lastTurnCells = std::vector<int32_t>{114};
  EXPECT_EQ(lastMoveOnline(r, std::nullopt), std::vector<int32_t>{114});
  // A board shown one turn before still tells it first.
  EXPECT_EQ(lastMoveOnline(r, ShownBoard{1, {111, 112, 113}, {}}), std::vector<int32_t>{114});
  // A turn without tiles, and cells where this board holds none (not believed).
  r.lastTurnCells = std::vector<int32_t>{};
  EXPECT_EQ(lastMoveOnline(r, std::nullopt), std::vector<int32_t>{});
  r.lastTurnCells = std::vector<int32_t>{114, 5, 114, 300};
  EXPECT_EQ(lastMoveOnline(r, std::nullopt), std::vector<int32_t>{114});
}

// ------------------------------------------------------------ on screen

const std::vector<std::string> kRack1{"C", "A", "T", "S", "E", "R", "O"};
const std::vector<std::string> kRack2{"D", "O", "G", "S", "I", "N", "K"};

void apply(GameFixture& f) {
  f.click("applyButton");
  f.click("confirmBtnYes");
}

// The cells whose tile wears the outline.
std::vector<int32_t> outlined(GameFixture& f) {
  std::vector<int32_t> cells;
  for (auto* bt : f.gc().BoardTiles) {
    if (bt->object && bt->object.find("lastMoveMark").activeSelf()) cells.push_back(bt->currentslot);
  }
  std::sort(cells.begin(), cells.end());
  return cells;
}

TEST(LastMoveMarks, OneDeviceOutlinesTheTurnsTilesUntilTheNextLaysOneAndAReloadBringsThemBack) {
  GameFixture f;
  f.loadWords("cat\ngas\n");
  f.startFrom(GameFixture::record("en", {kRack1, kRack2}));
  EXPECT_EQ(outlined(f), std::vector<int32_t>{}) << "a new game";
  f.lay({{"C", 111}, {"A", 112}, {"T", 113}});
  EXPECT_EQ(outlined(f), std::vector<int32_t>{}) << "tiles in progress are not the last move";
  apply(f);
  ASSERT_EQ(f.gc().engine.currentPlayer, 2);
  EXPECT_EQ(outlined(f), (std::vector<int32_t>{111, 112, 113}));
  // Player 2's first tile laid: the outline goes.
  f.lay({{"D", 97}});
  EXPECT_EQ(outlined(f), std::vector<int32_t>{});
  EXPECT_FALSE(f.gc().lastMoveShown());
  f.click("recallButton");
  EXPECT_EQ(outlined(f), std::vector<int32_t>{}) << "his move has begun; a recall does not bring it back";

  // The saved game, opened again, outlines player 1's tiles again.
  f.startFrom(rules::loadLocalProgress(f.global().dataPath).record);
  EXPECT_EQ(outlined(f), (std::vector<int32_t>{111, 112, 113}));
  // GAS down through CAT's A: only G and S are new, after the reload too.
  f.lay({{"G", 97}, {"S", 127}});
  apply(f);
  ASSERT_EQ(f.gc().engine.currentPlayer, 1);
  EXPECT_EQ(outlined(f), (std::vector<int32_t>{97, 127}));
  f.startFrom(rules::loadLocalProgress(f.global().dataPath).record);
  EXPECT_EQ(outlined(f), (std::vector<int32_t>{97, 127}));
  // An exchange lays nothing: the next player sees no outline.
  f.click("swapButton");
  f.tap(f.rackTilePoint(0));
  f.click("swapConfirmButton");
  f.settle();
  ASSERT_EQ(f.gc().engine.currentPlayer, 2);
  EXPECT_EQ(outlined(f), std::vector<int32_t>{});
}

}  // namespace
}  // namespace board::testing::last_move
