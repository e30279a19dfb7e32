// The Internet side of the game screen driven through a real connection and
// the scripted socket: the save of a move and its answer on the waiting
// panel, the opponent's-turn poll and its answer, the server's word check
// and the time line.
#include <gtest/gtest.h>

#include <algorithm>

#include "online_screen_fixture.h"

namespace board::testing {
namespace {

TEST_F(OnlineScreen, AnAppliedMoveIsSavedAndThePanelShowsLoadingUntilTheAnswer) {
  start(1);
  applyMove();
  const auto saves = sent("saveGame");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].value("game_id", ""), std::to_string(kGameId));
  EXPECT_EQ(saves[0].value("currentPlayer", ""), "2");
  for (int i = 0; i < 30; ++i) f.frame();
  EXPECT_TRUE(f.p.scenes.find("notYourTurnPanel").activeSelf());
  EXPECT_EQ(panelText(), loadingText());
  EXPECT_TRUE(f.gc().notYourTurnPanelInvalid);
}

TEST_F(OnlineScreen, TheScorePanelShowsTheMoversNewScoreAtOnce) {
  auto r = game(1);
  r.scores->set(0, 39);
  r.scores->set(1, 12);
  startFrom(r);
  answer({{"action", "getTimeLine"}, {"game_id", kGameId}, {"logs", Json::array()}});
  applyMove();
  const auto& gc = f.gc();
  ASSERT_GT(gc.engine.players[0].score, 39);
  EXPECT_EQ(gc.players[0].multi_scoreTxt.text(), std::to_string(gc.engine.players[0].score));
  EXPECT_EQ(gc.players[1].multi_scoreTxt.text(), "12");
}

// Whose turn it is shows on the seat, ours or the opponent's.
TEST_F(OnlineScreen, TheSeatWhoseTurnItIsIsMarked) {
  auto mark = [&](int seat) {
    return f.p.scenes.find("multiSeat_p" + std::to_string(seat)).find("turnMark").activeSelf();
  };
  start(1);
  EXPECT_TRUE(mark(1));
  EXPECT_FALSE(mark(2));
  applyMove();
  EXPECT_FALSE(mark(1));
  EXPECT_TRUE(mark(2));
}

struct SaveAnswerCase {
  const char* name;
  Json answer;
  bool panelLoading;       // the waiting panel still shows the loading text
  const char* nextAction;  // what the connection asks next
  int nextGameId;
  int turn;                // the screen's turn afterwards
  std::string (*panel)();  // the panel's text, when not loading
};

std::string timeLeft() {
  // "timeout" 7321 less one second: two hours and two minutes.
  return Language::instance->getFormattedString("game_opponents_turn", "2" + str("hours") + " 2" + str("minutes"));
}
std::string inviteCode() {
  return str("games_panel_no_opponent") + " " + Language::instance->getFormattedString("games_panel_code", "1234");
}

class SaveAnswer : public OnlineScreen, public ::testing::WithParamInterface<SaveAnswerCase> {};

TEST_P(SaveAnswer, TakesTheTurnAndTheTimeLeftOrLoadsTheFinishedGame) {
  const auto& c = GetParam();
  start(1);
  applyMove();
  f.frame();
  ASSERT_EQ(panelText(), loadingText());
  server().emitted.clear();
  answer(c.answer);
  f.frame();
  const auto next = sent(c.nextAction);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].value("gameId", ""), std::to_string(c.nextGameId));
  EXPECT_EQ(f.gc().notYourTurnPanelInvalid, c.panelLoading);
  EXPECT_EQ(f.gc().engine.currentTurn, c.turn);
  EXPECT_EQ(f.gc().engine.game_id, c.nextGameId);
  if (c.panelLoading) {
    EXPECT_EQ(panelText(), loadingText());
  } else {
    EXPECT_EQ(panelText(), c.panel());
    // The deadline counts down from the answer's.
    EXPECT_NEAR(f.gc().engine.timeout, 7320 - 1.0 / 30, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAnswer,
    ::testing::Values(
        SaveAnswerCase{"turn_taken",
                       {{"action", "saveGame"}, {"game_id", kGameId}, {"timeout", 7321}, {"currentTurn", kTurn + 1}},
                       false,
                       "getTimeLine",
                       kGameId,
                       kTurn + 1,
                       timeLeft},
        SaveAnswerCase{"new_game_waits_with_its_code",
                       {{"action", "saveGame"},
                        {"game", "new"},
                        {"game_id", 77},
                        {"invite_code", 1234},
                        {"timeout", 7321},
                        {"currentTurn", 1}},
                       false,
                       "getTimeLine",
                       77,
                       1,
                       inviteCode},
        SaveAnswerCase{"finished_game_is_loaded",
                       {{"action", "saveGame"}, {"game", "end"}, {"game_id", kGameId}},
                       true,
                       "loadGame",
                       kGameId,
                       kTurn,
                       nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineScreen, ThePanelShowsTheTimeAgainWhenTheAnswerKeepsTheWholeSeconds) {
  start(1);
  applyMove();
  f.frame();
  // The panel worked out 3600 s before the loading text covered it; the
  // answer gives the same whole seconds back.
  answer({{"action", "saveGame"}, {"game_id", kGameId}, {"timeout", 3601.5}, {"currentTurn", kTurn + 1}});
  f.frame();
  EXPECT_EQ(panelText(),
            Language::instance->getFormattedString("game_opponents_turn", "1" + str("hours") + " 0" + str("minutes")));
}

TEST_F(OnlineScreen, WhileTheOpponentMovesTheServerIsAskedEveryFiveSeconds) {
  start(2);
  std::vector<int> pollFrames;
  for (int i = 1; i <= 40; ++i) {
    f.p.loop.runFrame(0.5);
    const auto polls = sent("checkForChangedTurn");
    if (polls.size() > pollFrames.size()) {
      pollFrames.push_back(i);
      EXPECT_EQ(polls.back().value("gameId", ""), std::to_string(kGameId));
    }
  }
  // Exactly 5.0 s after a poll is not enough: the frame after it asks.
  ASSERT_GE(pollFrames.size(), 3u);
  for (std::size_t k = 1; k < pollFrames.size(); ++k) EXPECT_EQ(pollFrames[k] - pollFrames[k - 1], 11) << k;
}

TEST_F(OnlineScreen, AtThirtyFramesASecondThePollWaitsForTheFrameAfterFiveSeconds) {
  start(2);
  std::vector<int> pollFrames;
  for (int i = 1; i <= 500; ++i) {
    f.p.loop.runFrame(1.0 / 30);
    if (sent("checkForChangedTurn").size() > pollFrames.size()) pollFrames.push_back(i);
  }
  // 150 frames of 1/30 s sum to 5 s give or take an ulp; the 151st asks.
  ASSERT_GE(pollFrames.size(), 3u);
  for (std::size_t k = 1; k < pollFrames.size(); ++k) EXPECT_EQ(pollFrames[k] - pollFrames[k - 1], 151) << k;
}

TEST_F(OnlineScreen, NoPollWhileItIsOurTurn) {
  start(1);
  for (int i = 0; i < 30; ++i) f.p.loop.runFrame(0.5);
  EXPECT_TRUE(sent("checkForChangedTurn").empty());
  EXPECT_FALSE(f.p.scenes.find("notYourTurnPanel").activeSelf());
}

struct TurnCase {
  const char* name;
  int serverTurn;
  bool reloaded;
};

class ChangedTurn : public OnlineScreen, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ChangedTurn, AHigherTurnLoadsTheGameAndRebuildsTheScreen) {
  const auto& c = GetParam();
  start(2);
  const GameController* before = GameController::data;
  answer({{"action", "checkForChangedTurn"}, {"currentTurn", c.serverTurn}});
  const auto loads = sent("loadGame");
  ASSERT_EQ(loads.size(), c.reloaded ? 1u : 0u);
  if (!c.reloaded) return;
  EXPECT_EQ(loads[0].value("gameId", ""), std::to_string(kGameId));
  // The server's game, now player 1's turn.
  auto join = [](const std::vector<std::string>& letters) {
    std::string text;
    for (const auto& l : letters) text += (text.empty() ? "" : ",") + l;
    return text;
  };
  const auto r = GameFixture::record("en", {kRack1, kRack2});
  Json game = {{"action", "loadGame"},
               {"game_id", kGameId},
               {"currentTurn", c.serverTurn},
               {"currentPlayer", 1},
               {"youArePlayer", 1},
               {"timeout", 7200},
               {"player1_name", "Ann"},
               {"player2_name", "Bob"},
               {"letters_feed", join(*r.LettersFeed)},
               {"player1_tiles", join(kRack1)},
               {"player2_tiles", join(kRack2)}};
  answer(game);
  f.p.loop.runFrames(2);
  ASSERT_NE(GameController::data, nullptr);
  EXPECT_NE(GameController::data, before);
  EXPECT_EQ(f.gc().engine.currentTurn, c.serverTurn);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedTurn,
                         ::testing::Values(TurnCase{"same_turn", kTurn, false}, TurnCase{"older_turn", kTurn - 1, false},
                                           TurnCase{"opponent_moved", kTurn + 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WordCheckCase {
  const char* name;
  Json answer;
  bool confirmed;  // the confirmation dialog opens; otherwise the word error
};

class ServerWordCheck : public OnlineScreen, public ::testing::WithParamInterface<WordCheckCase> {};

TEST_P(ServerWordCheck, TheAnswerOpensTheConfirmationOrTheWordError) {
  const auto& c = GetParam();
  start(1, true);
  for (const auto& [letter, cell] : {std::pair{"A", 112}, std::pair{"T", 113}}) {
    int i = 0;
    while (i < 7 && f.rackLetter(i) != letter) ++i;
    ASSERT_LT(i, 7);
    f.drag(f.rackTilePoint(i), f.cellPoint(cell));
  }
  f.p.loop.advance(3);
  f.click("applyButton");
  const auto checks = sent("checkWords");
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].value("words", ""), "AT");
  answer(c.answer);
  EXPECT_EQ(f.p.scenes.find("confirmationDialog").activeSelf(), c.confirmed);
  EXPECT_EQ(f.p.scenes.find("NoWordAlert").activeSelf(), !c.confirmed);
  if (!c.confirmed) {
    EXPECT_NE(f.textOf("noWordAlertTxt").find("AT"), std::string::npos);
  }
  EXPECT_TRUE(sent("saveGame").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerWordCheck,
    ::testing::Values(WordCheckCase{"valid", {{"action", "checkWords"}, {"wordsToCheck", "at"}, {"valid", true}}, true},
                      WordCheckCase{
                          "unknown",
                          {{"action", "checkWords"}, {"wordsToCheck", "AT"}, {"valid", false}, {"unknownWords", "AT"}},
                          false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineScreen, TheTimeLineAnswerReplacesTheRows) {
  start(2);
  auto container = f.p.scenes.find("timeLineContainer");
  const Json logs = {{"action", "getTimeLine"},
                     {"logs", Json::array({{{"side", 1}, {"action", "#skip#"}, {"time_u", 0}},
                                           {{"side", 2}, {"action", "#swap#"}, {"time_u", 0}}})}};
  answer(logs);
  answer(logs);
  const auto rows = container.children();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].find("Player1DataContainer").activeSelf());
  EXPECT_TRUE(rows[1].find("Player2DataContainer").activeSelf());
}

TEST_F(OnlineScreen, TheTurnThatEndsTheGameIsSentAndTheServersEndLoadsTheResult) {
  // Three skips so far: the fourth ends a game of two.
  auto r = game(1);
  r.skipCount = 3;
  startFrom(r);
  server().emitted.clear();
  f.click("menuSkipBtn");
  f.click("confirmBtnYes");
  EXPECT_TRUE(f.gc().engine.gameOver);
  EXPECT_TRUE(f.p.scenes.find("loading").activeSelf());
  const auto saves = sent("saveGame");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].value("lastTurnWords", ""), "#gameOver#");
  EXPECT_EQ(saves[0].value("skipCount", ""), "4");
  answer({{"action", "saveGame"}, {"game", "end"}, {"game_id", kGameId}});
  const auto loads = sent("loadGame");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].value("gameId", ""), std::to_string(kGameId));
}

TEST_F(OnlineScreen, AnswersAfterTheScreenWentAreDropped) {
  start(2);
  f.p.scenes.loadScene("none");
  f.p.scenes.finishPendingLoad();
  ASSERT_EQ(net::GameScreenResponses::data, nullptr);
  answer({{"action", "saveGame"}, {"game_id", kGameId}, {"timeout", 100}, {"currentTurn", kTurn + 1}});
  answer({{"action", "checkForChangedTurn"}, {"currentTurn", kTurn + 1}});
  EXPECT_TRUE(sent("getTimeLine").empty());
  EXPECT_TRUE(sent("loadGame").empty());
}

}  // namespace
}  // namespace board::testing
