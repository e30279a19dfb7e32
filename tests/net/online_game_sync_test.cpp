// The game screen's side of an Internet game: the save answer, the turn
// poll and its answer, driven through the connection.
#include "net/online_game_sync.h"
#include "connection_fixture.h"
#include "receiver_fakes.h"

namespace net_test {
namespace {

using ::testing::NiceMock;

class OnlineSync : public ConnectionFixture {
 protected:
  void SetUp() override {
    connect();
    game.state.game_id = 57;
    game.state.you_are_player = 1;
    game.state.currentPlayer = 2;
    game.state.currentTurn = 3;
    game.state.timeout = 500;
    game.state.notYourTurnPanelInvalid = true;
  }
  NiceMock<MockGame> game;
  net::ReceiverRegistration<net::GameScreenResponses> registration{&game};
};

TEST_F(OnlineSync, SaveOfAFreshGameAssignsIdCodeAndDeadline) {
  game.state.game_id = 0;
  connection->saveProgress(rules::ProgressData{});
  EXPECT_EQ(lastSent()["game_id"], "0");
  answer(R"({"action":"saveGame","game":"new","game_id":57,"invite_code":1234,"timeout":86400,"currentTurn":1})");
  EXPECT_EQ(game.state.game_id, 57);
  EXPECT_EQ(game.state.inviteCode, 1234);
  EXPECT_EQ(game.state.noOpponent, 1);
  EXPECT_EQ(game.state.timeout, 86399);
  EXPECT_EQ(game.state.currentTurn, 1);
  EXPECT_FALSE(game.state.notYourTurnPanelInvalid);
  EXPECT_EQ(sentActions().back(), "getTimeLine");
  EXPECT_EQ(lastSent()["gameId"], "57");
}

TEST_F(OnlineSync, SaveOfAKnownGameClearsTheInviteCode) {
  game.state.inviteCode = 99;
  answer(R"({"action":"saveGame","game_id":57,"timeout":600,"currentTurn":4})");
  EXPECT_EQ(game.state.inviteCode, 0);
  EXPECT_EQ(game.state.timeout, 599);
  EXPECT_EQ(game.state.currentTurn, 4);
}

TEST_F(OnlineSync, SaveThatEndsTheGameLoadsItAndLeavesTheTimer) {
  answer(R"({"action":"saveGame","game":"end","game_id":58,"timeout":86400,"currentTurn":9})");
  EXPECT_EQ(sentActions().back(), "loadGame");
  EXPECT_EQ(lastSent()["gameId"], "58");
  EXPECT_EQ(game.state.timeout, 500);
  EXPECT_EQ(game.state.currentTurn, 3);
  EXPECT_TRUE(game.state.notYourTurnPanelInvalid);
}

TEST_F(OnlineSync, SaveAnswerWithoutDeadlineKeepsTheCountdownANumber) {
  answer(R"({"action":"saveGame","game_id":57,"currentTurn":4})");
  EXPECT_EQ(game.state.timeout, 500);
  EXPECT_EQ(game.state.currentTurn, 4);
}

struct PollCase {
  const char* name;
  const char* gameType;
  int you, current, winner;
  bool polls;
};

class PollConditions : public OnlineSync, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollConditions, OnlyWhileTheOpponentIsToMoveInARunningInternetGame) {
  const auto c = GetParam();
  game.state.you_are_player = c.you;
  game.state.currentPlayer = c.current;
  game.state.winnerId = c.winner;
  for (int i = 0; i < 200; ++i) net::pollForChangedTurn(game.state, kFrame, c.gameType, *connection);
  EXPECT_EQ(!server().emitted.empty(), c.polls);
}

INSTANTIATE_TEST_SUITE_P(Table, PollConditions,
                         ::testing::Values(PollCase{"opponents_turn", "internet", 1, 2, 0, true},
                                           PollCase{"my_turn", "internet", 2, 2, 0, false},
                                           PollCase{"game_won", "internet", 1, 2, 1, false},
                                           PollCase{"local_game", "local", 1, 2, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineSync, PollAtFiveSecondsExactlySendsNothingTheNextFrameDoes) {
  for (int i = 0; i < 150; ++i) net::pollForChangedTurn(game.state, kFrame, "internet", *connection);
  EXPECT_TRUE(server().emitted.empty());
  net::pollForChangedTurn(game.state, kFrame, "internet", *connection);
  ASSERT_EQ(sentActions(), std::vector<std::string>{"checkForChangedTurn"});
  EXPECT_EQ(lastSent()["gameId"], "57");
  EXPECT_EQ(game.state.timeFromLastTurnCheck, 0);
  for (int i = 0; i < 151; ++i) net::pollForChangedTurn(game.state, kFrame, "internet", *connection);
  EXPECT_EQ(sentActions().size(), 2u);
}

struct TurnCase {
  const char* name;
  int serverTurn;
  bool reloads;
  int noOpponent = 0;      // the screen's: 1 while the game waits for its opponent
  bool seatTaken = false;  // the server's
};

class TurnAnswers : public OnlineSync, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnAnswers, AHigherTurnOrAJoinWhileWaitingReloadsTheGame) {
  game.state.noOpponent = GetParam().noOpponent;
  EXPECT_EQ(net::turnChecked(game.state, GetParam().serverTurn, GetParam().seatTaken, *connection), GetParam().reloads);
  EXPECT_EQ(!server().emitted.empty(), GetParam().reloads);
  if (GetParam().reloads) {
    EXPECT_EQ(lastSent()["action"], "loadGame");
    EXPECT_EQ(lastSent()["gameId"], "57");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TurnAnswers,
                         ::testing::Values(TurnCase{"same", 3, false}, TurnCase{"lower", 2, false},
                                           TurnCase{"higher", 4, true}, TurnCase{"waiting_nobody_yet", 3, false, 1, false},
                                           TurnCase{"waiting_friend_joined", 3, true, 1, true},
                                           // A running game's seat is always taken.
                                           TurnCase{"running_seat_taken", 3, false, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct InterstitialCase {
  double shown;
  double expected;
};

class InterstitialAfterReload : public OnlineSync, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialAfterReload, IsPutOffOnlyStrictlyBetweenOnceAndTwiceTheInterval) {
  connection->lastInterstitialShown = GetParam().shown;
  net::turnChecked(game.state, 4, false, *connection);
  EXPECT_EQ(connection->lastInterstitialShown, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, InterstitialAfterReload,
                         ::testing::Values(InterstitialCase{60, 60}, InterstitialCase{60.5, 30},
                                           InterstitialCase{119.9, 30}, InterstitialCase{120, 120},
                                           InterstitialCase{10, 10}));

}  // namespace
}  // namespace net_test
