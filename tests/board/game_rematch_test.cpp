// The result card's rematch: an Internet game offers it through the server
// and opens what the answer says; a one-device game starts the same seats
// again at once.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "online_screen_fixture.h"

namespace board::testing {
namespace {

class OnlineRematch : public OnlineScreen {
 protected:
  // Ann (seat 1, this device) won against Bob.
  void finishedGame() {
    auto r = game(2);
    r.winnerId = 1;
    r.gameEndedDate = "25.12.2026";
    r.timeout = 0;
    startFrom(r);
    answer({{"action", "getTimeLine"}, {"game_id", kGameId}, {"logs", Json::array()}});
    server().emitted.clear();
    f.frame();
  }
  Json offerAnswer(const char* result, int rematchGameId) {
    return {{"action", "offerRematch"},       {"gameId", kGameId}, {"result", result},
            {"rematchGameId", rematchGameId}, {"language", "en"},  {"gameRulesType", "fewWords"},
            {"opponentName", "Bob"}};
  }
};

TEST_F(OnlineRematch, TheCardOffersItAndAnOfferedAnswerOpensTheHostedGameThatNamesTheFinishedOne) {
  finishedGame();
  ASSERT_TRUE(f.p.scenes.find("GameOverUI").activeSelf());
  ASSERT_TRUE(f.p.scenes.find("rematchButton").activeSelf());
  EXPECT_EQ(f.textOf("rematchButtonTxt"), "REMATCH");
  f.click("rematchButton");
  ASSERT_EQ(sent("offerRematch").size(), 1u);
  EXPECT_EQ(sent("offerRematch")[0].value("gameId", ""), std::to_string(kGameId));
  EXPECT_TRUE(f.p.scenes.find("loading").activeSelf());
  EXPECT_FALSE(f.p.scenes.find("rematchButton").activeSelf()) << "one offer per press";

  Json offered = offerAnswer("offered", 0);
  offered.update({{"player1_name", "Ann"},
                  {"player2_name", ""},
                  {"player1_avatarId", 9},
                  {"player2_avatarId", 0},
                  {"host_friend_game", "true"}});
  answer(offered);
  f.frame();
  // A new screen of the hosted friend game, before its first move.
  EXPECT_EQ(f.p.scenes.currentSceneName(), "game");
  EXPECT_EQ(f.global().gameType, "internet");
  EXPECT_EQ(f.global().progress.hostFriendsGame.value_or(""), "true");
  EXPECT_EQ(f.global().progress.noOpponent, 1);
  EXPECT_EQ(connection->rematchOf, kGameId);
  // Its first move names the finished game; a plain save does not.
  rules::ProgressData first = game(1);
  first.game_id = 0;
  connection->saveProgress(first);
  ASSERT_FALSE(sent("saveGame").empty());
  EXPECT_EQ(sent("saveGame").back().value("rematchOf", ""), std::to_string(kGameId));
  answer({{"action", "saveGame"},
          {"game", "new"},
          {"game_id", 90},
          {"invite_code", 123456789},
          {"timeout", 86400},
          {"currentTurn", 1}});
  EXPECT_EQ(connection->rematchOf, 0);
  connection->saveProgress(first);
  EXPECT_FALSE(sent("saveGame").back().contains("rematchOf"));
}

TEST_F(OnlineRematch, AnswersThatOpenAnotherGameOrNoneSayWhat) {
  const struct {
    const char* name;
    Json answer;
    const char* sends;   // the request that follows, or ""
    std::string notice;  // the card's notice, or ""
  } cases[] = {
      {"the opponent offered first, with a game", offerAnswer("offeredToYou", 77), "acceptRematch", ""},
      {"his own earlier offer's game", offerAnswer("offered", 77), "loadGame", ""},
      {"the opponent offered first, no game yet", offerAnswer("offeredToYou", 0), "",
       "Bob has already offered you a rematch. The invitation comes to your menu after the first move."},
      {"rematched already", offerAnswer("alreadyRematched", 90), "", "This game has had its rematch already."},
      {"declined", offerAnswer("declined", 90), "", "Bob declined the rematch."},
      {"refused", Json{{"action", "offerRematch"}, {"failed", true}, {"reason", "tooManySessions"}}, "",
       str("game_save_refused_sessions")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    finishedGame();
    f.click("rematchButton");
    server().emitted.clear();
    answer(c.answer);
    f.frame();
    if (*c.sends) {
      ASSERT_EQ(sent(c.sends).size(), 1u);
      // The finished game's rematch is accepted; the earlier offer's game is loaded.
      EXPECT_EQ(sent(c.sends)[0].value("gameId", ""),
                std::string(c.sends) == "loadGame" ? "77" : std::to_string(kGameId));
    }
    if (!c.notice.empty()) {
      EXPECT_TRUE(f.p.scenes.find("ErrorAlert").activeSelf());
      EXPECT_EQ(f.textOf("errorAlertTxt"), c.notice);
      EXPECT_FALSE(f.p.scenes.find("loading").activeSelf());
      EXPECT_EQ(f.p.scenes.currentSceneName(), "game") << "the card stays";
    }
  }
}

TEST_F(OnlineRematch, NoOfferWithoutAnOpponentOrAConnection) {
  auto cancelled = game(2);
  cancelled.winnerId = 3;
  cancelled.names->set(1, "");
  cancelled.timeout = 0;
  cancelled.scores->set(0, 10);
  cancelled.gameEndedDate = "25.12.2026";
  startFrom(cancelled);
  f.frame();
  ASSERT_TRUE(f.p.scenes.find("GameOverUI").activeSelf());
  EXPECT_FALSE(f.p.scenes.find("rematchButton").activeSelf()) << "a game nobody joined";

  connection->changeConnected(false);
  finishedGame();
  EXPECT_FALSE(f.p.scenes.find("rematchButton").activeSelf()) << "offline";
}

std::string rematchFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void shipRematchGraphs(GameFixture& f) {
  for (const std::string name : {"en.dawg", "en.common.dawg"}) {
    f.p.resources.addText("ai-graphs/" + name, rematchFileText(std::string(VERDANO_AI_GRAPHS) + "/" + name));
  }
  f.loadWords(rematchFileText(std::string(VERDANO_SOURCE_DIR) + "/assets/WordLists/en"));
}

TEST(LocalRematch, TheCardStartsTheSamePersonsAndHintsAgainAtOnce) {
  GameFixture f("en");
  f.loadGame();
  f.click("hintsCountPlusButton");
  f.click("hintsCountPlusButton");
  f.click("startGameButton");
  ASSERT_EQ(f.gc().engine.playersCount, 2);
  for (int skip = 0; skip < 4; ++skip) {
    f.click("menuSkipBtn");
    f.click("confirmBtnYes");
  }
  ASSERT_TRUE(f.p.scenes.find("GameOverUI").activeSelf());
  ASSERT_TRUE(f.p.scenes.find("rematchButton").activeSelf());
  EXPECT_EQ(f.textOf("rematchButtonTxt"), "REMATCH");
  f.click("rematchButton");
  f.frame();
  // No setup panel: the new game is under way, stored at once.
  EXPECT_FALSE(f.p.scenes.find("mainMenu").activeSelf());
  EXPECT_TRUE(f.p.scenes.find("GameUI").activeSelf());
  EXPECT_FALSE(f.p.scenes.find("GameOverUI").activeSelf());
  const auto& gc = f.gc();
  EXPECT_EQ(gc.engine.playersCount, 2);
  EXPECT_EQ(gc.engine.winnerId, 0);
  EXPECT_EQ(gc.hintsLeft[0], 5);
  EXPECT_EQ(gc.hintsLeft[1], 5);
  ASSERT_NE(gc.lastSaved(), nullptr);
  EXPECT_FALSE(f.global().localRematch) << "taken once";
}

TEST(LocalRematch, ComputerSeatsKeepTheirLevels) {
  GameFixture f("en");
  shipRematchGraphs(f);
  f.loadGame();
  f.click("playersCountPlusButton");
  f.click("seatChoice_p3");  // strong
  f.click("seatChoice_p3");  // medium
  f.click("startGameButton");
  ASSERT_EQ(f.gc().engine.playersCount, 3);
  ASSERT_EQ(f.gc().seatLevels[2], ai::Level::Medium);
  // The card's button, pressed as at the end of the game.
  f.click("rematchButton");
  f.frame();
  const auto& gc = f.gc();
  EXPECT_TRUE(f.p.scenes.find("GameUI").activeSelf());
  EXPECT_EQ(gc.engine.playersCount, 3);
  EXPECT_FALSE(gc.computerSeat(1));
  EXPECT_FALSE(gc.computerSeat(2));
  EXPECT_EQ(gc.seatLevels[2], ai::Level::Medium);
  EXPECT_EQ(gc.hintsLeft[2], 0) << "a computer gets no hints";
  ASSERT_NE(gc.lastSaved(), nullptr);
  ASSERT_TRUE(gc.lastSaved()->seats);
  EXPECT_EQ((*gc.lastSaved()->seats)[2], "medium");
}

}  // namespace
}  // namespace board::testing
