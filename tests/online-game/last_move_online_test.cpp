// The last move outlined in an Internet game: each device outlines the tiles
// the last turn laid (its own while it waits, the opponent's when his turn
// comes in by the poll), and a game opened again from the menu still does.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/last_move.h"
#include "online_game_fixture.h"
#include "state/global_data.h"

namespace online_test {
namespace {

std::vector<int32_t> outlined() {
  std::vector<int32_t> cells;
  for (auto* bt : board::GameController::data->BoardTiles) {
    if (bt->object && bt->object.find("lastMoveMark").activeSelf()) cells.push_back(bt->currentslot);
  }
  std::sort(cells.begin(), cells.end());
  return cells;
}

std::vector<int32_t> sorted(std::vector<int32_t> cells) {
  std::sort(cells.begin(), cells.end());
  return cells;
}

TEST_F(OnlineGame, TheLastTurnsTilesAreOutlinedOnBothDevicesAndAfterTheGameIsOpenedAgain) {
  Device a("hostA", *server, 31);
  Device b("guestB", *server, 32);
  World world({&a, &b});
  startNamed(world, a, "Alice");
  startNamed(world, b, "Bob");
  hostAndJoin(world, a, b);
  ASSERT_FALSE(HasFailure());
  ASSERT_FALSE(moves[0].cells.empty()) << "the host's first move was found";
  // The guest's first screen of the game: the host's first word, on a board that was empty.
  EXPECT_EQ(outlined(), sorted(moves[0].cells));

  // Each move that reaches the other device by the poll, over a board that
  // has words already, is outlined there as laid, no tile more.
  for (Device* mover : {&b, &a}) {
    Device* other = mover == &b ? &a : &b;
    playTurn(world, *mover);
    ASSERT_FALSE(HasFailure());
    mover->activate();
    if (!moves.back().cells.empty()) {
      EXPECT_EQ(outlined(), sorted(moves.back().cells)) << mover->name() << " waits";
    }
    ASSERT_TRUE(world.runUntil(*other, myTurn, 30)) << describe(*other, 20);
    EXPECT_EQ(outlined(), sorted(moves.back().cells)) << other->name() << "'s turn came in";
  }

  // Back to the menu and into the game again: the same outline, until his
  // first tile.
  toMenu(world, b);
  b.activate();
  ASSERT_TRUE(world.runUntil(
      b, [&] { return b.find("GamesList").children().size() == 1; }, 20))
      << describe(b);
  b.find("GamesList").child(0).find("continueBtn").performClick();
  ASSERT_TRUE(world.runUntil(
      b, [&] { return b.scene() == "game" && screen() && myTurn(); }, 20))
      << describe(b);
  EXPECT_EQ(outlined(), sorted(moves.back().cells));
  const auto move = layFoundMove(world, b, *finder);
  ASSERT_FALSE(move.cells.empty());
  EXPECT_EQ(outlined(), std::vector<int32_t>{}) << "his own move has begun";
}

// A device that remembers no board of the game (the app started afresh)
// has only the game the server sends: the server's list of the laid cells
// outlines the new tiles of a word the move extended, where the word keys
// alone would outline the whole word.
TEST_F(OnlineGame, AFreshStartOutlinesTheNewTilesOfAnExtendedWordAsTheServerFoundThem) {
  Device a("hostC", *server, 41);
  Device b("guestD", *server, 42);
  World world({&a, &b});
  startNamed(world, a, "Carol");
  startNamed(world, b, "Dave");
  hostAndJoin(world, a, b);
  ASSERT_FALSE(HasFailure());

  bool extended = false;
  for (int turn = 0; turn < 16 && !extended; ++turn) {
    Device* mover = turn % 2 == 0 ? &b : &a;
    Device* other = mover == &b ? &a : &b;
    playTurn(world, *mover);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(world.runUntil(*other, myTurn, 30)) << describe(*other, 20);
    const auto laid = sorted(moves.back().cells);
    const auto& record = GlobalData::Instance->progress;
    ASSERT_TRUE(record.lastTurnCells) << "the server sends the laid cells with the game";
    EXPECT_EQ(*record.lastTurnCells, laid);
    // Only a move the word keys cannot tell apart shows the difference.
    if (laid.empty() || board::lastMoveFromWords(record) == laid) continue;
    extended = true;

    toMenu(world, *other);
    other->activate();
    GlobalData::Instance->shownBoards.clear();  // nothing remembered of any board
    ASSERT_TRUE(world.runUntil(
        *other, [&] { return other->find("GamesList").children().size() == 1; }, 20))
        << describe(*other);
    other->find("GamesList").child(0).find("continueBtn").performClick();
    ASSERT_TRUE(world.runUntil(
        *other, [&] { return other->scene() == "game" && screen() && myTurn(); }, 20))
        << describe(*other);
    EXPECT_EQ(outlined(), laid) << other->name() << " opened the game afresh";
  }
  EXPECT_TRUE(extended) << "no move in 16 turns extended a word on the board";
}

}  // namespace
}  // namespace online_test
