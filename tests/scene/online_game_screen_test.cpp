// The game screen of an Internet game on the real scenes, offscreen (no
// server): a new game waiting for its opponent, and a game of two on the
// opponent's turn with its history open; the names the Internet side needs,
// what the history panel's header shows, and screenshots of both.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "board/game_controller.h"
#include "net/response_receivers.h"
#include "rules/alphabet.h"
#include "scene_fixture.h"
#include "state/global_data.h"

namespace {

using board::GameController;
using scene::waitFor;

// Names the Internet side of the game screen looks up or binds.
const std::vector<std::string> kInternetNames = {
    "timeLinePlayer1Nick", "timeLinePlayer2Nick", "timeLinePlayer1Avatar", "timeLinePlayer2Avatar",
    "detailsCloseButton",  "historyButton",       "timeLineContainer",     "multiPlayerScorePanel",
    "playerName_p1",       "playerName_p2",       "multi_scoreTxt_p1",     "multi_scoreTxt_p2",
    "notYourTurnPanel",    "notYourTurnText",     "leftHomeButton",        "internetMenuButton"};

// Builds the record the tests of a two-player game start from and then alter. Player 1, the user
// of this device, has laid WORD across cells 110 to 113 for 16 points, and it is player 2's turn.
// Player numbers count from 1 while the rack, name, score and avatar lists count from 0, so
// currentPlayer 2 is index 1, Bartholomew.
rules::ProgressData gameOfTwo() {
  rules::SeededRandom random(5);
  // The fixed seed gives each run the same bag, so a picture or a failure can be repeated.
  rules::Alphabet alphabet("en", random);
  alphabet.FillLettersFeed();
  const std::vector<std::vector<std::string>> racks = {{"C", "A", "T", "S", "E", "R", "O"},
                                                       {"D", "O", "G", "S", "I", "N", "K"}};
  const std::map<int, std::string> board = {{110, "W"}, {111, "O"}, {112, "R"}, {113, "D"}};
  // Removes one copy of a letter from the bag, and does nothing if none is left. A letter used
  // twice must be taken twice: S is on both racks, so two of them leave the bag.
  auto take = [&](const std::string& letter) {
    auto it = std::find(alphabet.LettersFeed.begin(), alphabet.LettersFeed.end(), letter);
    if (it != alphabet.LettersFeed.end()) alphabet.LettersFeed.erase(it);
  };
  rules::ProgressData r;
  r.playersCount = 2;
  r.currentPlayer = 2;
  r.youArePlayer = 1;
  r.game_id = 57;
  r.currentTurn = 2;
  // 12310 seconds. The odd 10 are slack: the test looks for "3h 25m" after the scene has run a
  // little, and a round 25 minutes could already read 24.
  r.timeout = 3 * 3600 + 25 * 60 + 10;
  r.noOpponent = 0;
  r.tilesOnHands.emplace();
  r.scores.emplace();
  r.names.emplace();
  r.avatarsId.emplace();
  // Tiles on the board and on the racks have to leave the bag before it is copied into the record
  // below, or the game would hold more tiles than the set has.
  for (const auto& [cell, letter] : board) take(letter);
  for (int k = 0; k < 2; ++k) {
    for (const auto& l : racks[static_cast<std::size_t>(k)]) take(l);
    r.tilesOnHands->set(k, racks[static_cast<std::size_t>(k)]);
  }
  r.scores->set(0, 16);
  r.scores->set(1, 0);
  r.names->set(0, "Annabel");
  r.names->set(1, "Bartholomew");
  r.avatarsId->set(0, 12);
  r.avatarsId->set(1, 40);
  r.boardData.emplace();
  // The whole 15 by 15 board is written, not just the four laid cells. Cell numbers run row by
  // row, so 110 is row 7, column 5, both counted from 0.
  for (int i = 0; i < 225; ++i) r.boardData->set(i, board.count(i) ? board.at(i) : std::string());
  r.LettersFeed = alphabet.LettersFeed;
  // The last move in the record's own form: its cells as text, its word beside them. They must
  // agree with the board map above if the word is moved.
  r.newTurnLetterIds = rules::TextList{"110", "111", "112", "113"};
  r.lastTurnWords = "WORD";
  r.gameRulesType = "fewWords";
  r.hostFriendsGame = "false";
  r.language = "en";
  return r;
}

class OnlineGameScreen : public scene::SceneFixture {
 protected:
  GameController& gc() { return *GameController::data; }
  // Loads the game scene from a record. The record reaches the scene through GlobalData, so it is
  // set before loadScene, and the wait goes on until GameController::data is there because gc()
  // dereferences it. The function returns void because ASSERT_TRUE needs that.
  void open(const rules::ProgressData& record) {
    start(QStringLiteral("en"));
    ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
    GlobalData::Instance->gameType = "internet";
    GlobalData::Instance->progress = record;
    scenes().loadScene("game");
    ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
    runAppTime(1.2);  // the turn banner
    // Checked on each open, so the names are proved for a waiting, a running and a finished game
    // alike. The absent ones are joined into a single message, and EXPECT lets the test go on to
    // its own checks.
    const auto resolved = platform::resolveObjects(scenes(), kInternetNames);
    std::string missing;
    for (const auto& name : resolved.missing) missing += name + " ";
    EXPECT_TRUE(resolved.complete()) << missing;
  }
  std::string textOf(const char* name) { return scenes().find(name).text(); }
  void clickObject(const char* name) {
    QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(scenes().find(name).rect()));
    runAppTime(0.7);
  }
};

// The record here is nearly bare: no player count, racks, board or bag. The checks below show what
// the game fills in by itself, namely two seats, a rack of seven tiles and a placeholder for the
// opponent's name.
TEST_F(OnlineGameScreen, ANewGameWaitsForItsOpponentWithTwoSeats) {
  rules::ProgressData waiting;
  waiting.names.emplace();
  waiting.names->set(0, "Annabel");
  waiting.avatarsId.emplace();
  waiting.avatarsId->set(0, 12);
  waiting.noOpponent = 1;
  waiting.hostFriendsGame = "true";
  waiting.gameRulesType = "oneLine";
  open(waiting);
  EXPECT_EQ(gc().engine.playersCount, 2);
  EXPECT_TRUE(scenes().find("multiPlayerScorePanel").activeSelf());
  EXPECT_EQ(textOf("playerName_p2"), "???");
  EXPECT_EQ(textOf("timeLinePlayer1Nick"), "Annabel");
  EXPECT_EQ(textOf("timeLinePlayer2Nick"), "???");
  EXPECT_EQ(scenes().find("timeLinePlayer1Avatar").find("avatarPicture").image(), "avatars/avatar_12");
  EXPECT_FALSE(scenes().find("timeLinePlayer2Avatar").find("avatarPicture").activeSelf());
  EXPECT_TRUE(scenes().find("gameTypeOneLine").activeSelf());
  // Adds up booleans, one for each active tile. Counting the active ones rather than the size of
  // the list keeps hidden tile objects out of the result.
  int shownTiles = 0;
  for (const auto& tile : scenes().find("UILettersPanel_p1").findAll("UITile")) shownTiles += tile.activeSelf();
  EXPECT_EQ(shownTiles, 7);
  screenshot(QStringLiteral("online-new-game-en"));
}

// Unlike the bare record above, this game already has a move on the board, and the turn has passed
// to a seat nobody has taken. The waiting panel then has to give the code to pass on instead of
// the time left.
TEST_F(OnlineGameScreen, AHostedGameNobodyHasJoinedShowsItsInviteCodeAndAnEmptySeat) {
  auto r = gameOfTwo();
  r.noOpponent = 1;
  r.inviteCode = 4821;
  r.hostFriendsGame = "true";
  r.names->set(1, "");
  r.timeout = 86399;
  open(r);
  ASSERT_TRUE(scenes().find("notYourTurnPanel").activeSelf());
  EXPECT_NE(textOf("notYourTurnText").find("4821"), std::string::npos) << textOf("notYourTurnText");
  EXPECT_EQ(textOf("playerName_p2"), "???");
  EXPECT_EQ(textOf("timeLinePlayer2Nick"), "???");
  EXPECT_FALSE(scenes().find("timeLinePlayer2Avatar").find("avatarPicture").activeSelf());
  GlobalData::Instance->switchInternetWarning(false);
  runAppTime(1.2);  // the banner has passed
  screenshot(QStringLiteral("online-invite-code-en"));
  clickObject("internetMenuButton");
  clickObject("historyButton");
  screenshot(QStringLiteral("online-history-no-opponent-en"));
}

TEST_F(OnlineGameScreen, TheOpponentsTurnShowsTheTimeLeftAndTheHistoryHasItsHeader) {
  open(gameOfTwo());
  ASSERT_TRUE(scenes().find("notYourTurnPanel").activeSelf());
  EXPECT_NE(textOf("notYourTurnText").find("3h 25m"), std::string::npos) << textOf("notYourTurnText");
  EXPECT_EQ(textOf("playerName_p1"), "Annabel");
  EXPECT_EQ(textOf("multi_scoreTxt_p1"), "16");
  // Without a server here the screen says it is offline; the picture is of the screen.
  GlobalData::Instance->switchInternetWarning(false);
  runAppTime(0.2);
  screenshot(QStringLiteral("online-waiting-en"));

  ASSERT_NE(net::GameScreenResponses::data, nullptr);
  // A long game: more rows than the panel holds; it opens on the latest.
  auto logs = net::Json::array();
  // 24 rows with the sides alternating from player 1. Where i leaves 2 when divided by 3 the row
  // is an exchange worth nothing: i = 2, 5, up to 23, so 8 exchanges and 16 words. The newest row,
  // i = 23, is therefore player 2's exchange.
  for (int i = 0; i < 24; ++i) {
    const bool words = i % 3 != 2;
    logs.push_back({{"side", i % 2 + 1},
                    {"action", words ? "WORD" + std::to_string(i) : "#swap#"},
                    {"points", words ? 10 + i : 0},
                    {"time_u", 1766466000 + i * 600}});
  }
  net::GameScreenResponses::data->gotTimeLine({{"action", "getTimeLine"}, {"game_id", 57}, {"logs", logs}});
  // The game menu's button stays free of the waiting panel; the menu leads to the history.
  clickObject("internetMenuButton");
  // The history button sits in this menu, so the menu has to be open before the next click is
  // sent.
  ASSERT_TRUE(appShows([&] { return gc().isMenuOpen; }));
  screenshot(QStringLiteral("online-menu-en"));
  clickObject("historyButton");
  ASSERT_TRUE(appShows([&] { return gc().isDetailsPanelOpen; }));
  EXPECT_EQ(textOf("timeLinePlayer1Nick"), "Annabel");
  EXPECT_EQ(textOf("timeLinePlayer2Nick"), "Bartholomew");
  EXPECT_EQ(scenes().find("timeLinePlayer2Avatar").find("avatarPicture").image(), "avatars/avatar_40");
  EXPECT_FALSE(scenes().find("timeLinePlayer1Avatar").find("levelContainer").activeSelf());
  const auto rows = scenes().find("timeLineContainer").findAll("timeLineItem");
  ASSERT_EQ(rows.size(), 24u);
  // The latest turn is in view, above the close button; the first is scrolled away.
  const auto scroll = scenes().find("detailsPanelScroll").rect();
  // Takes the last row found as the latest turn, which holds while findAll returns rows in the
  // order of the log. In these rects y is the lower edge and grows upwards, so the two checks are
  // bottom edge, then top edge, with one unit of slack.
  const auto last = rows.back().rect();
  EXPECT_GE(last.y, scroll.y - 1) << "last row below the list";
  EXPECT_LE(last.y + last.height, scroll.y + scroll.height + 1);
  // The first row's lower edge is above the top of the list, so no part of it shows.
  EXPECT_GT(rows.front().rect().y, scroll.y + scroll.height) << "first row still in view";
  screenshot(QStringLiteral("online-history-en"));
  clickObject("detailsCloseButton");
  EXPECT_TRUE(appShows([&] { return !gc().isDetailsPanelOpen; }));

  // Every save answer brings the time line again: it replaces the rows, from the top.
  net::GameScreenResponses::data->gotTimeLine(
      {{"action", "getTimeLine"}, {"game_id", 57}, {"logs", net::Json(logs.begin(), logs.begin() + 2)}});
  // The second answer carries just the first two of the 24 entries. Rows kept from the first
  // answer would make the count below larger than 2.
  runAppTime(0.1);
  const auto container = scenes().find("timeLineContainer");
  const auto again = container.findAll("timeLineItem");
  ASSERT_EQ(again.size(), 2u);
  const auto box = container.rect();
  // Distances are measured down from the container's top edge: the first row starts 10 below it
  // and the second 170, a pitch of 160. Rows added under the old ones, or a kept scroll offset
  // inside the container, would miss these places.
  EXPECT_NEAR(again[0].rect().y + again[0].rect().height, box.y + box.height - 10, 2);
  EXPECT_NEAR(again[1].rect().y + again[1].rect().height, box.y + box.height - 170, 2);
}

// A game that has ended, the opponent to move no more: the result in place of
// the bottom bar, with the way back to the menu.
TEST_F(OnlineGameScreen, AFinishedGameShowsWhoWonAndTheFinalScores) {
  auto r = gameOfTwo();
  // The winner is counted from 1 like the players, so 2 must come out as Bartholomew, and the
  // scores below are set to agree with it.
  r.winnerId = 2;
  r.gameEndedDate = "25.12.2026";
  r.timeout = 0;
  r.scores->set(0, 183);
  r.scores->set(1, 201);
  open(r);
  ASSERT_TRUE(scenes().find("GameOverUI").activeSelf());
  EXPECT_EQ(textOf("gameOverText"), "Bartholomew WON");
  EXPECT_EQ(textOf("gameOverScoresText"), "Annabel: 183\nBartholomew: 201");
  EXPECT_FALSE(scenes().find("restartButton").activeSelf());
  EXPECT_TRUE(scenes().find("gameOverMenuButton").activeSelf());
  GlobalData::Instance->switchInternetWarning(false);
  runAppTime(0.2);
  screenshot(QStringLiteral("online-result-en"));
  clickObject("gameOverMenuButton");
  EXPECT_TRUE(waitFor([&] { return scene() == "menu"; }));
}

TEST_F(OnlineGameScreen, TheOpponentsSkipIsAnnouncedAsHisTurnComesIn) {
  auto r = gameOfTwo();
  // Now it is the local player's own turn, and the last turn's words hold a marker in place of a
  // word. The notice has to turn that marker into a sentence with the opponent's name.
  r.currentPlayer = 1;
  r.lastTurnWords = "#skip#";
  open(r);
  ASSERT_TRUE(scenes().find("opponentMoveNotice").activeSelf());
  EXPECT_EQ(textOf("opponentMoveNoticeTxt"), "Bartholomew skipped a turn");
  GlobalData::Instance->switchInternetWarning(false);
  runAppTime(0.1);
  screenshot(QStringLiteral("online-opponent-skipped-en"));
  // With the 1.2 seconds in open() and the 0.1 above, the notice has about 4.3 seconds of app time
  // to be gone. A longer display time needs a longer wait here.
  runAppTime(3.0);
  EXPECT_FALSE(scenes().find("opponentMoveNotice").activeSelf());
}

TEST_F(OnlineGameScreen, ARefusedSaveIsToldOverTheBoard) {
  auto r = gameOfTwo();
  r.currentPlayer = 1;
  open(r);
  ASSERT_NE(net::GameScreenResponses::data, nullptr);
  // Hands the refusal straight to the receiver, with the reason and the word it concerns. The
  // alert must show both, the reason as a readable sentence.
  net::GameScreenResponses::data->saveRefused("unknownWords", "QAT");
  GlobalData::Instance->switchInternetWarning(false);
  runAppTime(0.2);
  ASSERT_TRUE(scenes().find("ErrorAlert").activeSelf());
  EXPECT_EQ(textOf("errorAlertTxt"), "YOUR MOVE WAS NOT ACCEPTED\nNot in the dictionary: QAT");
  screenshot(QStringLiteral("online-move-refused-en"));
}

}  // namespace
