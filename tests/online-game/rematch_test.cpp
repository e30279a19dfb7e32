// The rematch through our server: at the end of a friend game the winner
// offers a rematch from the result card, plays its first move, and the
// loser, back in his menu, accepts the invitation and joins; at the end of
// that game the loser offers one, and the winner declines it in his menu,
// which the offerer's menu then tells him.
#include "online_game_fixture.h"

namespace online_test {
namespace {

class Rematch : public OnlineGame {
 protected:
  // The device is on the result card of a finished game.
  static bool onResultCard() { return screen() && screen()->GameOverUI.activeSelf(); }
};

TEST_F(Rematch, OfferedAcceptedAndPlayedThenOfferedAgainAndDeclined) {
  Device a("rematchA", *server, 21);
  Device b("rematchB", *server, 22);
  World world({&a, &b});
  startNamed(world, a, "Alice");
  startNamed(world, b, "Bob");
  hostAndJoin(world, a, b);
  ASSERT_FALSE(HasFailure());
  giveUp(world, b);
  ASSERT_TRUE(world.runUntil(a, onResultCard, 30)) << describe(a, 20);
  const int firstGame = screen()->engine.game_id;
  ASSERT_TRUE(a.find("rematchButton").activeSelf()) << "the winner's card offers a rematch";
  EXPECT_EQ(a.find("rematchButtonTxt").text(), "REMATCH");

  // Alice offers: a friend game is hosted for Bob, and her first move makes it.
  a.find("rematchButton").performClick();
  ASSERT_TRUE(world.runUntil(a, [&] {
    return a.scene() == "game" && screen() && screen()->engine.game_id == 0 && screen()->engine.noOpponent == 1;
  })) << describe(a, 20);
  EXPECT_EQ(countSent(a, "offerRematch"), 1);
  playTurn(world, a);
  ASSERT_TRUE(world.runUntil(a, [&] { return screen() && screen()->engine.inviteCode > 0; })) << describe(a, 20);
  const int secondGame = screen()->engine.game_id;
  EXPECT_NE(secondGame, firstGame);

  // Bob was on his result card meanwhile; his menu has the invitation.
  toMenu(world, b);
  ASSERT_TRUE(world.runUntil(b, [&] { return dialogOpen(b, "rematchDialog"); })) << describe(b, 20);
  EXPECT_EQ(b.find("rematchDialogText").text(), "Alice offers you a rematch.\nin English · Several words");
  b.find("rematchAcceptButton").performClick();
  ASSERT_TRUE(world.runUntil(b, [&] { return b.scene() == "game" && screen() && screen()->engine.game_id == secondGame; }))
      << describe(b, 20);
  world.runFor(b, 1);
  EXPECT_EQ(screen()->engine.you_are_player, 2);
  EXPECT_FALSE(screen()->engine.board.slot(moves.back().cells.front())->free) << "Alice's first move is on the board";
  // Alice learns of it as of any friend joining.
  ASSERT_TRUE(world.runUntil(a, [&] {
    return screen() && screen()->players[1].playerName.text() == "Bob" && screen()->engine.noOpponent == 0;
  })) << describe(a, 20);

  // The rematch is played; this time Alice gives up and Bob offers the next.
  playTurn(world, b);
  giveUp(world, a);
  ASSERT_TRUE(world.runUntil(b, onResultCard, 30)) << describe(b, 20);
  b.find("rematchButton").performClick();
  ASSERT_TRUE(world.runUntil(b, [&] { return screen() && screen()->engine.game_id == 0; })) << describe(b, 20);
  playTurn(world, b);
  ASSERT_TRUE(world.runUntil(b, [&] { return screen() && screen()->engine.inviteCode > 0; })) << describe(b, 20);

  toMenu(world, a);
  ASSERT_TRUE(world.runUntil(a, [&] { return dialogOpen(a, "rematchDialog"); })) << describe(a, 20);
  EXPECT_EQ(a.find("rematchDialogText").text(), "Bob offers you a rematch.\nin English · Several words");
  const int declinesBefore = countAnswers(a, "declineRematch");
  a.find("rematchDeclineButton").performClick();
  ASSERT_TRUE(world.runUntil(a, [&] { return countAnswers(a, "declineRematch") > declinesBefore; })) << describe(a, 20);
  EXPECT_EQ(a.scene(), "menu");

  // Bob's menu tells him, once.
  toMenu(world, b);
  ASSERT_TRUE(world.runUntil(b, [&] { return dialogOpen(b, "rematchNoticeDialog"); })) << describe(b, 20);
  EXPECT_EQ(b.find("rematchNoticeText").text(), "Alice declined the rematch.");
  // A stranger's offer of their game is refused by the server.
  probe->request({{"action", "setPlayerName"}, {"playerName", "Eve"}, {"newPlayer", "true"}}, "rematchStranger");
  const auto refused = probe->request({{"action", "offerRematch"}, {"gameId", std::to_string(secondGame)}},
                                      "rematchStranger");
  EXPECT_EQ(refused.value("reason", ""), "notYourGame") << refused.dump();
}

}  // namespace
}  // namespace online_test
