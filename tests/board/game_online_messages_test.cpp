// What the Internet game screen tells the player: a save the server refused
// (and the stored game loaded again), the friend who took the second seat,
// the result of a finished game, and the opponent's exchange or skip.
#include <gtest/gtest.h>

#include "online_screen_fixture.h"

namespace board::testing {
namespace {

// The comma goes in front of a letter once the text has something in it, so {"C", "A", "T"} gives
// "C,A,T" and an empty list gives an empty string.
std::string join(const std::vector<std::string>& letters) {
  std::string text;
  for (const auto& l : letters) text += (text.empty() ? "" : ",") + l;
  return text;
}

// The server's whole game of Ann and Bob, as "loadGame" answers it.
Json storedGame(int currentPlayer, int turn) {
  // Used only for its feed: record() takes both racks out of the full letter set, so the feed and
  // the two racks in the answer together hold each letter of the set once. Whose turn it is comes
  // from the parameters, not from this record.
  const auto r = GameFixture::record("en", {kRack1, kRack2});
  // The seat is fixed to player 1, so the answer is the one for Ann's device. With noOpponent 0
  // and Bob's name it describes a game whose second seat is taken, which the join test below
  // relies on.
  return {{"action", "loadGame"},
          {"game_id", kGameId},
          {"currentTurn", turn},
          {"currentPlayer", currentPlayer},
          {"youArePlayer", 1},
          {"timeout", 7200},
          {"player1_name", "Ann"},
          {"player2_name", "Bob"},
          {"player1_avatarId", 3},
          {"player2_avatarId", 5},
          {"letters_feed", join(*r.LettersFeed)},
          {"player1_tiles", join(kRack1)},
          {"player2_tiles", join(kRack2)},
          {"noOpponent", 0}};
}

struct RefusalCase {
  const char* name;
  const char* reason;
  const char* detail;
  // A function and not a ready string, because the case values are built when the tests are
  // registered, before a fixture has created the Language object that the text comes from.
  std::string (*says)();  // the reason's line; nullptr: only the headline
};

// OnlineScreen brings the screen and the server's side, the second base only GetParam(). The plain
// TEST_F tests use OnlineScreen directly.
class RefusedSave : public OnlineScreen, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedSave, IsToldAndTheStoredGameIsLoadedAgain) {
  const auto& c = GetParam();
  start(1);
  applyMove();
  ASSERT_EQ(sent("saveGame").size(), 1u);
  // Forgets what was sent up to the save, so the loadGame request counted below can only have come
  // from the refusal.
  server().emitted.clear();
  answer({{"action", "saveGame"}, {"failed", true}, {"reason", c.reason}, {"detail", c.detail}});
  // The headline always comes first and a known reason adds a second line. For "unexplained" the
  // expected text is the headline alone: its detail "game_id" must not reach the player.
  std::string expected = str("game_save_refused");
  if (c.says) expected += "\n" + c.says();
  EXPECT_TRUE(f.p.scenes.find("ErrorAlert").activeSelf());
  EXPECT_EQ(f.textOf("errorAlertTxt"), expected);
  const auto loads = sent("loadGame");
  // An ASSERT, since the next line reads the first element. The request carries the id as text,
  // while the answers carry it as a number.
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].value("gameId", ""), std::to_string(kGameId));

  // No silent trip to the menu; the stored game (still Ann's turn) comes
  // back with the alert over it.
  f.p.loop.advance(2);
  EXPECT_EQ(f.p.scenes.currentSceneName(), "game");
  // Kept only to compare addresses: a different GameController::data shows that the answer built a
  // new screen instead of patching the old one. Don't dereference it after the answer.
  const GameController* before = GameController::data;
  answer(storedGame(1, kTurn));
  f.p.loop.runFrames(2);
  ASSERT_NE(GameController::data, before);
  EXPECT_EQ(f.gc().engine.currentPlayer, 1);
  EXPECT_TRUE(f.p.scenes.find("leftButtonsPanel").activeSelf());
  EXPECT_TRUE(f.p.scenes.find("ErrorAlert").activeSelf());
  // The same text has to survive the change of controller, so it can't live in the scene that was
  // replaced.
  EXPECT_EQ(f.textOf("errorAlertTxt"), expected);
  f.click("errorAlertCloseButton");
  EXPECT_FALSE(f.p.scenes.find("ErrorAlert").activeSelf());
  EXPECT_EQ(f.p.scenes.currentSceneName(), "game");
  // GlobalData outlives the game screens, so a notice left here could turn up again on a later
  // one.
  EXPECT_TRUE(f.global().gameNotice.empty());
}

// Only unknown_words expects its detail in the message; "checkTurn: points" is sent but must not
// be shown. The case names become part of the test names, so keep them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Reasons, RefusedSave,
    ::testing::Values(
        RefusalCase{"illegal_turn", "illegalTurn", "checkTurn: points", [] { return str("game_save_refused_illegal"); }},
        RefusalCase{"unknown_words", "unknownWords", "QAT, ZO",
                    [] { return Language::instance->getFormattedString("game_save_refused_words", "QAT, ZO"); }},
        RefusalCase{"not_your_turn", "notYourTurn", "", [] { return str("game_save_refused_not_your_turn"); }},
        RefusalCase{"turn_taken", "turnAlreadySaved", "", [] { return str("game_save_refused_turn_taken"); }},
        RefusalCase{"database", "tryAgain", "", [] { return str("game_save_refused_try_again"); }},
        RefusalCase{"unexplained", "badRequest", "game_id", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineScreen, ARefusedFirstMoveHasNoStoredGameAndTheAlertLeadsToTheMenu) {
  auto r = game(1);
  // Id 0 marks a game the server has not numbered yet. There is nothing to ask for by id, hence no
  // loadGame request, and closing the alert goes to the menu instead of back to a board.
  r.game_id = 0;
  startFrom(r);
  applyMove();
  server().emitted.clear();
  // This answer has no "detail" key at all, so the screen must also cope with its absence.
  answer({{"action", "saveGame"}, {"failed", true}, {"reason", "tooManySessions"}});
  EXPECT_EQ(f.textOf("errorAlertTxt"), str("game_save_refused") + "\n" + str("game_save_refused_sessions"));
  EXPECT_TRUE(sent("loadGame").empty());
  f.p.loop.advance(2);
  EXPECT_EQ(f.p.scenes.currentSceneName(), "game");
  f.click("errorAlertCloseButton");
  // The scene changes in the frame after it is asked for, not within the click.
  f.p.loop.runFrames(1);
  EXPECT_EQ(f.p.scenes.currentSceneName(), "menu");
}

struct SeatCase {
  const char* name;
  bool seatTaken;
};

class HostWaiting : public OnlineScreen, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(HostWaiting, LearnsOfTheJoinAtThePollAndShowsTheFriend) {
  // Ann's friend game after her first move: nobody in the second seat yet.
  auto r = game(2);
  r.noOpponent = 1;
  r.inviteCode = 1234;
  r.names->set(1, "");
  startFrom(r);
  answer({{"action", "getTimeLine"}, {"game_id", kGameId}, {"logs", Json::array()}});
  f.frame();
  EXPECT_EQ(f.textOf("playerName_p2"), "???");
  EXPECT_EQ(f.textOf("timeLinePlayer2Nick"), "???");
  EXPECT_EQ(panelText(),
            str("games_panel_no_opponent") + " " + Language::instance->getFormattedString("games_panel_code", "1234"));
  server().emitted.clear();
  // The poll names player 2 as the one to move, just as the record does, so a reload has to follow
  // from seatTaken and not from a change of player.
  answer({{"action", "checkForChangedTurn"},
          {"game_id", kGameId},
          {"currentTurn", kTurn},
          {"currentPlayer", 2},
          {"seatTaken", GetParam().seatTaken}});
  const auto loads = sent("loadGame");
  ASSERT_EQ(loads.size(), GetParam().seatTaken ? 1u : 0u);
  // With the seat still free no game was requested, so there is nothing to answer.
  if (!GetParam().seatTaken) return;

  answer(storedGame(2, kTurn));
  f.p.loop.runFrames(2);
  EXPECT_EQ(f.textOf("playerName_p2"), "Bob");
  EXPECT_EQ(f.textOf("timeLinePlayer2Nick"), "Bob");
  const auto picture = f.p.scenes.find("timeLinePlayer2Avatar").find("avatarPicture");
  EXPECT_TRUE(picture.activeSelf());
  EXPECT_FALSE(picture.image().empty());
  // The waiting text is now the opponent's time to move ("timeout" 7200).
  EXPECT_EQ(panelText(),
            Language::instance->getFormattedString("game_opponents_turn", "2" + str("hours") + " 0" + str("minutes")));
}

INSTANTIATE_TEST_SUITE_P(Polls, HostWaiting,
                         ::testing::Values(SeatCase{"seat_free", false}, SeatCase{"seat_taken", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ResultCase {
  const char* name;
  int youArePlayer;
  int winner;  // the server's: the winner's seat, 3 for a draw or a cancelled game
  int score1, score2;
  std::string (*headline)();
};

class FinishedGame : public OnlineScreen, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(FinishedGame, ShowsWhoWonTheFinalScoresAndTheWayToTheMenu) {
  const auto& c = GetParam();
  // The turn is given to the other seat (viewer 1 gets current player 2), so the result must
  // appear although this device is not the one to move.
  auto r = game(c.youArePlayer == 1 ? 2 : 1);
  r.youArePlayer = c.youArePlayer;
  r.winnerId = c.winner;
  r.gameEndedDate = "25.12.2026";
  r.timeout = 0;
  r.scores->set(0, c.score1);
  r.scores->set(1, c.score2);
  startFrom(r);
  f.frame();
  EXPECT_TRUE(f.p.scenes.find("GameOverUI").activeSelf());
  EXPECT_EQ(f.textOf("gameOverText"), c.headline());
  EXPECT_EQ(f.textOf("gameOverScoresText"), "Ann: " + std::to_string(c.score1) + "\nBob: " + std::to_string(c.score2));
  EXPECT_FALSE(f.p.scenes.find("restartButton").activeSelf());
  // The bottom bar is gone; the result's button is the way out.
  EXPECT_FALSE(f.p.scenes.find("leftButtonsPanel").activeSelf());
  f.click("gameOverMenuButton");
  f.p.loop.runFrames(1);
  EXPECT_EQ(f.p.scenes.currentSceneName(), "menu");
}

// A draw and a cancelled game both carry winner 3 and differ in their scores: 77 to 77 expects the
// draw headline, 10 to 0 the plain "game_ended". The two guest_won cases share winner and scores,
// so only the viewer's seat decides between "you won" and Bob's name.
INSTANTIATE_TEST_SUITE_P(
    Results, FinishedGame,
    ::testing::Values(ResultCase{"host_won", 1, 1, 120, 98, [] { return str("game_result_you_won"); }},
                      ResultCase{"guest_won_seen_by_host", 1, 2, 80, 99,
                                 [] { return Language::instance->getFormattedString("game_result_player_won", "Bob"); }},
                      ResultCase{"guest_won_seen_by_guest", 2, 2, 80, 99, [] { return str("game_result_you_won"); }},
                      ResultCase{"draw", 2, 3, 77, 77, [] { return str("game_result_draw"); }},
                      ResultCase{"cancelled", 1, 3, 10, 0, [] { return str("game_ended"); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoticeCase {
  const char* name;
  const char* lastTurnWords;
  int currentPlayer;
  const char* key;  // nullptr: nothing is announced
};

class OpponentMove : public OnlineScreen, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(OpponentMove, AnExchangeOrSkipIsAnnouncedBrieflyAsTheTurnComesIn) {
  const auto& c = GetParam();
  auto r = game(c.currentPlayer);
  r.lastTurnWords = c.lastTurnWords;
  startFrom(r);
  const auto notice = f.p.scenes.find("opponentMoveNotice");
  EXPECT_EQ(notice.activeSelf(), c.key != nullptr);
  if (!c.key) return;
  EXPECT_EQ(f.textOf("opponentMoveNoticeTxt"), Language::instance->getFormattedString(c.key, "Bob"));
  // The two advances bracket the notice's life: still shown after 2 seconds, gone after 4. A new
  // duration must stay between them or these steps must change too.
  f.p.loop.advance(2);
  EXPECT_TRUE(notice.activeSelf());
  f.p.loop.advance(2);
  EXPECT_FALSE(notice.activeSelf());
}

// The skip and own_skip cases hold the same "#skip#" and differ only in who moves next, so the
// silence in the second rests on the turn alone. "CAT" stands for an ordinary move, which is not
// announced.
INSTANTIATE_TEST_SUITE_P(Turns, OpponentMove,
                         ::testing::Values(NoticeCase{"skip", "#skip#", 1, "game_opponent_skipped"},
                                           NoticeCase{"exchange", "#swap#", 1, "game_opponent_swapped"},
                                           NoticeCase{"words", "CAT", 1, nullptr},
                                           // Our own skip, the opponent now to move: nothing to announce.
                                           NoticeCase{"own_skip", "#skip#", 2, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace board::testing
