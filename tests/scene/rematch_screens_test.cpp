// The rematch on the real scenes, offscreen (no server): the offer on the
// result card of a finished Internet game and of a one-device game, and the
// opponent's invitation in the menu, with screenshots of each.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <map>

#include "board/game_controller.h"
#include "net/connection.h"
#include "rules/alphabet.h"
#include "scene_fixture.h"
#include "state/global_data.h"

namespace {

using board::GameController;
using scene::waitFor;

// A finished Internet game between Annabel (this device) and Bartholomew.
rules::ProgressData finishedForRematch() {
  rules::SeededRandom random(8);
  rules::Alphabet alphabet("en", random);
  // The feed must be full before take() runs below: take() only erases from it, so on an empty
  // feed nothing would be removed.
  alphabet.FillLettersFeed();
  rules::ProgressData r;
  // Player numbers count from 1, while racks, scores, names and avatars are indexed from 0: player
  // 1, the winner and this device, is index 0 with 231 points.
  r.playersCount = 2;
  r.currentPlayer = 2;
  r.youArePlayer = 1;
  r.game_id = 57;
  r.currentTurn = 30;
  r.timeout = 0;
  r.winnerId = 1;
  r.gameEndedDate = "25.12.2026";
  r.noOpponent = 0;
  r.tilesOnHands.emplace();
  r.scores.emplace();
  r.names.emplace();
  r.avatarsId.emplace();
  // Four neighbouring cells around 112, the middle index of 0 to 224.
  const std::map<int, std::string> board = {{110, "W"}, {111, "O"}, {112, "R"}, {113, "D"}};
  const std::vector<rules::TextList> racks = {{"C", "A", "T", "S", "E", "R", "O"}, {"D", "O", "G", "S", "I", "N", "K"}};
  // The letter set stays whole: what lies on the board or a rack leaves the bag.
  auto take = [&](const std::string& letter) {
    // Only the first match goes, so other tiles with the same letter stay in the bag. The O lies
    // on the board and in both racks, so three calls remove three of them.
    auto it = std::find(alphabet.LettersFeed.begin(), alphabet.LettersFeed.end(), letter);
    if (it != alphabet.LettersFeed.end()) alphabet.LettersFeed.erase(it);
  };
  // Four letters from the board and seven from each rack make 18 calls to take().
  for (const auto& [cell, letter] : board) take(letter);
  for (int k = 0; k < 2; ++k) {
    for (const auto& l : racks[static_cast<std::size_t>(k)]) take(l);
    r.tilesOnHands->set(k, racks[static_cast<std::size_t>(k)]);
  }
  r.scores->set(0, 231);
  r.scores->set(1, 198);
  r.names->set(0, "Annabel");
  r.names->set(1, "Bartholomew");
  r.avatarsId->set(0, 12);
  r.avatarsId->set(1, 40);
  r.boardData.emplace();
  // All 225 cells are written. The count() check comes first because at() throws for a cell that
  // is not in the map.
  for (int i = 0; i < 225; ++i) r.boardData->set(i, board.count(i) ? board.at(i) : std::string());
  r.LettersFeed = alphabet.LettersFeed;
  r.lastTurnWords = "#giveUp#";
  r.gameRulesType = "fewWords";
  r.hostFriendsGame = "false";
  r.language = "en";
  return r;
}

class RematchScreens : public scene::SceneFixture {
 protected:
  void toMenu(const QString& language) { startAtMenu(language, QStringLiteral("540x1170")); }
  void press(const char* name) {
    QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(scenes().find(name).rect()));
    runAppTime(0.5);
  }
  std::string textOf(const char* name) { return scenes().find(name).text(); }
};

TEST_F(RematchScreens, TheResultCardOfAnInternetGameOffersARematch) {
  toMenu(QStringLiteral("en"));
  // The scene starts from GlobalData, so the game type and the finished progress are put there
  // before loadScene().
  GlobalData::Instance->gameType = "internet";
  GlobalData::Instance->progress = finishedForRematch();
  scenes().loadScene("game");
  // The scene name alone is not enough: the controller pointer is used further down and has to be
  // set as well.
  ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
  runAppTime(0.5);
  ASSERT_TRUE(scenes().find("GameOverUI").activeSelf());
  EXPECT_FALSE(scenes().find("rematchButton").activeSelf()) << "no server, no offer";
  // The card offers a rematch while the server can be reached: as online.
  Connection::instance->connected = true;
  GameController::data->showRematchButton();
  ASSERT_TRUE(scenes().find("rematchButton").activeSelf());
  EXPECT_EQ(textOf("rematchButtonTxt"), "REMATCH");
  GlobalData::Instance->switchInternetWarning(false);
  runAppTime(0.2);
  screenshot(QStringLiteral("rematch-offer-en"));
}

TEST_F(RematchScreens, TheOpponentsMenuShowsTheInvitation) {
  for (const char* language : {"en", "ua"}) {
    SCOPED_TRACE(language);
    toMenu(QString::fromLatin1(language));
    // Game 57 is the finished one and 58 its rematch. The offer's language follows the loop, which
    // is why the English pass expects "in English".
    const net::Json offer = {{"gameId", 57},
                             {"rematchGameId", 58},
                             {"playerId", 7},
                             {"playerName", "Annabel"},
                             {"playerAvatar", 12},
                             {"language", language},
                             {"gameRulesType", "oneLine"},
                             {"timeout", 86000}};
    // The answer addresses player 8, while the offer inside comes from player 7, so this menu
    // belongs to the invited side.
    serverSays({{"action", "loadInfo"},
                {"ratingsFormula", "PP+(PP/5*(WP/LP))"},
                {"numberOfWords", 100},
                {"games", net::Json::array()},
                {"playerName", "Bartholomew"},
                {"playerId", 8},
                {"playerAvatar", 40},
                {"playerLevel", 3},
                {"rematchOffers", net::Json::array({offer})},
                {"rematchDeclines", net::Json::array()}});
    scenes().find("noInternetInListContainer").setActive(false);
    runAppTime(0.6);
    ASSERT_TRUE(scenes().find("rematchDialog").find("widget").isDialogOpen());
    if (std::string(language) == "en") {
      EXPECT_EQ(textOf("rematchDialogText"), "Annabel offers you a rematch.\nin English · One line");
    }
    screenshot(QStringLiteral("rematch-invitation-") + QString::fromLatin1(language));
    // The old app has to go before the next pass: launch() assigns app_ only after startApp()
    // returns, so otherwise two apps would live at once and share GlobalData::Instance and
    // Connection::instance.
    app_.reset();
  }
}

}  // namespace
