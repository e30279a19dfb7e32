// The last move outlined in an Internet game: each device outlines the tiles
// the last turn laid (its own while it waits, the opponent's when his turn
// comes in by the poll), and a game opened again from the menu still does.
#include <gtest/gtest.h>

#include <algorithm>

#include "online_game_fixture.h"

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

}  // namespace
}  // namespace online_test
