// The menu's online side against a scripted server: the player's information,
// its refresh, the loading watchdog and opening Internet games.
#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>

#include "../board/game_fixture.h"
#include "menu_fixture.h"
#include "platform/markup.h"
#include "platform/twin/twin_node.h"
#include "rules/save_file.h"

namespace menu_test {
namespace {

using ::testing::ElementsAre;

// The player these answers are for; a finished game whose winner is this id counts as won.
constexpr int kMe = 77;

// An ended_int of 0 marks the game as still running. It waits for this player when youArePlayer
// equals currentPlayer, and the language decides whether the menu lists it. The opponent's id is
// derived from the game's, so no two games share one.
Json runningGame(int id, const char* language, int youArePlayer, int currentPlayer) {
  return Json{{"id", id},
              {"ended_int", 0},
              {"youArePlayer", youArePlayer},
              {"currentPlayer", currentPlayer},
              {"language", language},
              {"lastTurnWords", "CAT"},
              {"inviteCode", 0},
              {"unknownOpponent", 0},
              {"myPoints", 12},
              {"opponentPoints", 7},
              {"opponentName", "Olga"},
              {"opponentAvatar", 3},
              {"opponentLevel", 2},
              {"opponentId", 500 + id},
              {"timeout", 19800}};
}

// The outcome is given by winner and draw together, and a history_read of 0 makes the entry
// unread. The ending time, 1700000000, is 14 November 2023, 22:13:20 in UTC. Game 14 gets opponent
// 614, which cannot be mistaken for a running game's opponent, such as 511.
Json finishedGame(int id, int winner, int draw, int historyRead, const char* lastTurnWords) {
  return Json{{"id", id},
              {"ended_int", 1700000000},
              {"youArePlayer", 1},
              {"currentPlayer", 2},
              {"lastTurnWords", lastTurnWords},
              {"opponentName", "Olga"},
              {"opponentAvatar", 4},
              {"opponentLevel", 6},
              {"opponentId", 600 + id},
              {"winner", winner},
              {"draw", draw},
              {"history_read", historyRead}};
}

// Wraps any list of games in an otherwise fixed answer, so tests differ only in the games they
// pass.
Json info(Json games) {
  return Json{{"action", "loadInfo"},      {"ratingsFormula", "PP+WP"}, {"numberOfWords", 123456},
              {"games", std::move(games)}, {"playerName", "Ann"},       {"playerId", kMe},
              {"playerAvatar", 9},         {"playerLevel", 1}};
}

// Four running games in three languages and two finished ones, mixed on purpose: the menu has to
// sort them into lists itself. With the interface in English only 11 and 12 are listed, and 12 has
// to move ahead of 11 because it waits for this player.
Json realisticInfo() {
  return info(Json::array({
      runningGame(11, "en", 1, 2),  // waits for the opponent
      runningGame(12, "en", 2, 2),  // waits for this player
      runningGame(13, "ru", 1, 1),  // this player's turn in another language
      finishedGame(14, kMe, 0, 0, "#giveUp#"),
      runningGame(15, "ua", 1, 2),
      finishedGame(16, 0, 1, 1, "#gameOver#"),
  }));
}

class MenuOnlineTest : public MenuFixture {
 protected:
  // Ids in the order of the entries, so one comparison checks both which games are listed and how
  // they are sorted.
  std::vector<int> sessionIds() {
    std::vector<int> ids;
    for (const auto& e : online->sessionEntries) ids.push_back(e.game_id);
    return ids;
  }
  std::vector<int> historyIds() {
    std::vector<int> ids;
    for (const auto& e : online->historyEntries) ids.push_back(e.game_id);
    return ids;
  }
  const std::string& text(const char* key) { return language->getString(key); }
};

TEST_F(MenuOnlineTest, StartAsksForThePlayersInformation) {
  startOnline();
  // The list must match exactly, so a second request sent at the start would fail as well.
  EXPECT_THAT(sentActions(), ElementsAre("loadInfo"));
  EXPECT_TRUE(menu->LoadingScreen.activeSelf());
}

TEST_F(MenuOnlineTest, RealisticAnswerFillsListsCountersAndPanel) {
  startOnline();
  answer(realisticInfo());

  // Sessions of the interface language only, those waiting for this player first.
  EXPECT_THAT(sessionIds(), ElementsAre(12, 11));
  ASSERT_EQ(menu->gameEntries.size(), 2u);
  EXPECT_EQ(menu->GamesList.childCount(), 2);
  // Counts the running games of all languages, 11, 12, 13 and 15, although only two of them are
  // listed: the limit on sessions does not depend on the language.
  EXPECT_EQ(menu->currentSessions, 4);
  // Finished games of every language, in the server's order.
  EXPECT_THAT(historyIds(), ElementsAre(14, 16));

  EXPECT_TRUE(menu->languageButtons.at("en")->counterObj.activeSelf());
  // A language's counter gives the games that wait for this player, not all that run. In English
  // that is 12 but not 11, in Russian 13; the Ukrainian game 15 waits for the opponent, so its
  // counter stays hidden.
  EXPECT_EQ(menu->languageButtons.at("en")->counterText.text(), "1");
  EXPECT_TRUE(menu->languageButtons.at("ru")->counterObj.activeSelf());
  EXPECT_FALSE(menu->languageButtons.at("ua")->counterObj.activeSelf());

  EXPECT_TRUE(online->historyDialog->historyCounter.activeSelf());
  // Only game 14 is unread; 16 came with history_read set to 1.
  EXPECT_EQ(online->historyDialog->historyCounterText.text(), "1");
  EXPECT_TRUE(online->historyDialog->scrollList.activeSelf());
  EXPECT_FALSE(online->historyDialog->noItemsInHistoryText.activeSelf());

  EXPECT_EQ(menu->playerName.text(), "Ann");
  EXPECT_EQ(menu->playerId, kMe);
  // The picture's name has two digits, so avatar 9 becomes "09".
  EXPECT_EQ(menu->mainAvatar.find("avatarPicture").image(), "avatars/avatar_09");
  EXPECT_EQ(menu->mainAvatar.find("level").text(), "1");
  EXPECT_EQ(global->numberOfWords, 123456);

  EXPECT_TRUE(menu->sessionsContainer.activeSelf());
  // The limit of 5 comes first, then the 4 running games. The check after it finds a placeholder
  // that was left unfilled, which comparing with the same formatter might miss.
  EXPECT_EQ(online->sessionText.text(), language->getFormattedString("games_panel_sessions_text", "5", "4"));
  EXPECT_EQ(online->sessionText.text().find("{"), std::string::npos);
  EXPECT_FALSE(menu->LoadingScreen.activeSelf());
  EXPECT_FALSE(menu->noGamesInListContainer.activeSelf());

  // The answer is also written to the preferences, from which a later start can take the name,
  // avatar and formula before the server replies.
  auto& prefs = p.preferences;
  EXPECT_EQ(prefs.getString("playerName"), "Ann");
  EXPECT_EQ(prefs.getInt("avatarIndex"), 9);
  EXPECT_EQ(prefs.getString("ratingFormula"), "PP+WP");
}

TEST_F(MenuOnlineTest, TheSavedOneDeviceGameComesFirst) {
  const auto dir = std::filesystem::temp_directory_path() / ("verdano-menu-online-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The path has to point at the save before the menu starts, or the list would be built without
  // it.
  global->dataPath = (dir / "lexorn_en.dat").string();
  const auto record = board::testing::GameFixture::record("en", {{"C", "A", "T"}, {"D", "O", "G"}}, {{112, "A"}});
  ASSERT_TRUE(rules::writeLocalProgress(global->dataPath, record).ok);
  startOnline();
  answer(realisticInfo());
  // The list was built by the answer above, so the folder can go before the checks, and a failed
  // one leaves nothing behind.
  std::filesystem::remove_all(dir);

  ASSERT_EQ(menu->gameEntries.size(), 3u);
  EXPECT_TRUE(menu->gameEntries[0].find("IconOneDevice").activeSelf());
  // Compares the objects themselves: the menu's list and the online side's entries have to refer
  // to the same rows, moved down by one for the saved game.
  EXPECT_EQ(menu->gameEntries[1], online->sessionEntries[0].entry);
  EXPECT_EQ(menu->gameEntries[2], online->sessionEntries[1].entry);
  EXPECT_EQ(menu->GamesList.child(0), menu->gameEntries[0]);
  EXPECT_EQ(menu->currentSessions, 4);  // the one-device game is no Internet session
}

// Takes each way a game can end, by giving up, timeout or a finished board, from the winner's and
// the loser's side, and adds a draw. The last row ends with an ordinary word, for which there is
// no explanation, so its text stays empty while the status still says lost.
TEST_F(MenuOnlineTest, FinishedGamesStatusTextAndUnreadColour) {
  startOnline();
  answer(info(Json::array({
      finishedGame(1, kMe, 0, 0, "#giveUp#"),
      finishedGame(2, 999, 0, 1, "#giveUp#"),
      finishedGame(3, kMe, 0, 1, "#timeout#"),
      finishedGame(4, 999, 0, 1, "#timeout#"),
      finishedGame(5, 0, 1, 1, "#gameOver#"),
      finishedGame(6, kMe, 0, 1, "#gameOver#"),
      finishedGame(7, 999, 0, 0, "#gameOver#"),
      finishedGame(8, 999, 0, 1, "WORD"),
  })));
  struct Expect {
    const char* status;
    std::string content;
    bool unread;
  };
  const std::vector<Expect> expected = {
      {"history_item_win", text("history_item_giveup_opp"), true},
      {"history_item_lose", language->getFormattedString("history_item_giveup_you", "Olga"), false},
      {"history_item_win", text("history_item_timeout_opp"), false},
      {"history_item_lose", text("history_item_timeout_you"), false},
      {"history_item_draw", text("history_item_gameover_draw"), false},
      {"history_item_win", text("history_item_gameover_win"), false},
      {"history_item_lose", text("history_item_gameover_lose"), true},
      {"history_item_lose", "", false},
  };
  ASSERT_EQ(online->historyEntries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Names the failing row, as all eight run through the same checks.
    SCOPED_TRACE(i);
    const auto& entry = online->historyEntries[i].entry;
    EXPECT_EQ(entry.find("statusText").text(), text(expected[i].status));
    EXPECT_EQ(entry.find("contentText").text(), expected[i].content);
    // The fixture's UTC zone makes this exact: 22:13:20 is shown without its seconds.
    EXPECT_EQ(entry.find("dateText").text(), "14.11.2023 22:13");
    EXPECT_EQ(entry.find("nickName").text(), "Olga");
    EXPECT_EQ(entry.find("avatarPicture").image(), "avatars/avatar_04");
    EXPECT_EQ(entry.find("level").text(), "6");
    // Comparing two truth values checks both directions: unread rows have the colour, and read
    // rows must not have it.
    EXPECT_EQ(entry.color().hex() == "#FFCC32FF", expected[i].unread);
  }
  // Rows 1 and 7 came with history_read 0.
  EXPECT_EQ(online->historyDialog->historyCounterText.text(), "2");
  // No running session and no saved game: the empty-list notice.
  EXPECT_TRUE(menu->noGamesInListContainer.activeSelf());
}

TEST_F(MenuOnlineTest, ItsCloseButtonClosesTheHistoryMarksRowsReadAndTheServerConfirms) {
  startOnline();
  answer(info(Json::array({finishedGame(1, kMe, 0, 0, "#giveUp#")})));
  online->historyDialog->show();
  // Searched from the dialog and clicked, not closed by a call, so the button's wiring is tested
  // too.
  find("historyDialog").find("historyDialogCloseButton").performClick();
  EXPECT_FALSE(online->historyDialog->isShown);
  // The row turns white on closing, without waiting for the server; the counter is checked only
  // after the server's confirmation.
  EXPECT_EQ(online->historyEntries[0].entry.color().hex(), "#FFFFFFFF");
  EXPECT_EQ(sentActions().back(), "readAllHistoryItems");
  answer(Json{{"action", "readAllHistoryItems"}});
  EXPECT_FALSE(online->historyDialog->historyCounter.activeSelf());
}

TEST_F(MenuOnlineTest, EmptyHistoryShowsItsNotice) {
  startOnline();
  // An empty list is a valid answer: the notice takes the place of the scroll list and the unread
  // counter stays hidden.
  answer(info(Json::array()));
  EXPECT_FALSE(online->historyDialog->scrollList.activeSelf());
  EXPECT_TRUE(online->historyDialog->noItemsInHistoryText.activeSelf());
  EXPECT_FALSE(online->historyDialog->historyCounter.activeSelf());
  EXPECT_EQ(menu->currentSessions, 0);
}

TEST_F(MenuOnlineTest, RefreshRebuildsTheListsFromScratch) {
  startOnline();
  answer(realisticInfo());
  // The second answer shares no game with the first, so any row or counter that was kept shows up:
  // the Russian counter has to go out because game 13 is no longer there.
  answer(info(Json::array({runningGame(21, "en", 1, 1)})));
  EXPECT_THAT(sessionIds(), ElementsAre(21));
  EXPECT_EQ(menu->GamesList.childCount(), 1);
  EXPECT_EQ(menu->GamesHistoryList.childCount(), 0);
  EXPECT_EQ(menu->currentSessions, 1);
  EXPECT_FALSE(menu->languageButtons.at("ru")->counterObj.activeSelf());
}

// The loading screen stays up behind the name dialog, which would normally let the watchdog
// restart the app after five seconds. It has to be held back as long as the player is being asked.
TEST_F(MenuOnlineTest, NewUserOpensTheNameDialogAndTheWatchdogWaits) {
  startOnline();
  answer(Json{{"action", "loadInfo"}, {"result", "new_user"}});
  EXPECT_TRUE(online->nameDialog->isShown());
  EXPECT_TRUE(menu->LoadingScreen.activeSelf());
  EXPECT_TRUE(menu->statsButton.activeSelf());
  EXPECT_TRUE(online->sessionEntries.empty());

  // Well past the watchdog's five seconds while the player types.
  for (int i = 0; i < 8 * 30; ++i) {
    frame();
    if (i == 30 * 3) answer(Json{{"action", "loadInfo"}, {"result", "new_user"}});  // a refresh meanwhile
  }
  EXPECT_TRUE(p.scenes.loadHistory().empty());
  EXPECT_TRUE(online->nameDialog->isShown());

  online->nameDialog->nameText.setInputText("Newbie");
  online->nameDialog->submit();
  EXPECT_FALSE(online->nameDialog->isShown());
  EXPECT_EQ(lastSent().value("action", ""), "setPlayerName");
  EXPECT_EQ(lastSent().value("playerName", ""), "Newbie");
  // Sent as text, so it is compared with "true" and not with a boolean.
  EXPECT_EQ(lastSent().value("newPlayer", ""), "true");
  EXPECT_EQ(p.preferences.getString("playerName"), "Newbie");

  answer(Json{{"action", "setPlayerName"}});
  // The menu is reloaded one second after the answer: not yet at 0.9, done at 1.1.
  p.loop.advance(0.9);
  EXPECT_TRUE(p.scenes.loadHistory().empty());
  p.loop.advance(0.2);
  EXPECT_THAT(p.scenes.loadHistory(), ElementsAre("menu"));
}

TEST_F(MenuOnlineTest, EmptyNicknameShowsTheHintAndSendsNothing) {
  startOnline();
  answer(Json{{"action", "loadInfo"}, {"result", "new_user"}});
  // The opening request is already among the messages, so the count before is compared, not zero.
  const auto before = sent().size();
  online->nameDialog->submit();
  EXPECT_EQ(sent().size(), before);
  EXPECT_TRUE(online->nameDialog->isShown());
  EXPECT_EQ(online->nameDialog->placeholderText.text(), text("name_dialog_placeholder"));
}

TEST_F(MenuOnlineTest, WatchdogRestartsAfterFiveSecondsOfLoading) {
  startOnline();
  // The request itself times out after 10 s; the watchdog comes first.
  p.loop.advance(4.9);
  EXPECT_TRUE(p.scenes.loadHistory().empty());
  // Brings the total to 5.1 seconds, just over the limit. The restart goes back to the intro scene
  // and also drops the connection.
  p.loop.advance(0.2);
  EXPECT_THAT(p.scenes.loadHistory(), ElementsAre("intro"));
  EXPECT_FALSE(connection->connected);
}

// The watchdog counts only the time the loading screen is visible, and the sum is kept from one
// showing to the next. Here 3 seconds, then 10 that do not count, then 2.1 make 5.1. The last
// stretch alone would be too short to restart, and the 10 seconds would have done it if they
// counted.
TEST_F(MenuOnlineTest, WatchdogAddsUpEveryTimeTheLoadingScreenShows) {
  startOnline();
  p.loop.advance(3);
  answer(realisticInfo());
  p.loop.advance(10);
  EXPECT_TRUE(p.scenes.loadHistory().empty());
  online->continueGame(12);
  p.loop.advance(2.1);
  EXPECT_THAT(p.scenes.loadHistory(), ElementsAre("intro"));
}

TEST_F(MenuOnlineTest, RefreshEverySixtySecondsNotBefore) {
  startOnline();
  answer(realisticInfo());
  const int first = countSent("loadInfo");
  // 1800 frames of a thirtieth of a second make 60 seconds, during which no refresh may be sent;
  // the frame after them has to send one. FAIL leaves the test at the first early request and
  // names its frame.
  for (int i = 0; i < 60 * 30; ++i) {
    frame();
    if (countSent("loadInfo") != first) FAIL() << "refreshed at frame " << i;
  }
  frame();
  EXPECT_EQ(countSent("loadInfo"), first + 1);
}

TEST_F(MenuOnlineTest, FocusRefreshesOnTheNextFrame) {
  startOnline();
  answer(realisticInfo());
  frame();
  const int first = countSent("loadInfo");
  // Losing the focus sends nothing; only its return asks for fresh information, and that in the
  // next frame instead of after the usual minute.
  p.device.sendFocus(false);
  frame();
  EXPECT_EQ(countSent("loadInfo"), first);
  p.device.sendFocus(true);
  frame();
  EXPECT_EQ(countSent("loadInfo"), first + 1);
}

TEST_F(MenuOnlineTest, OfflineTimeKeepsGrowingAndTheReturnRefreshes) {
  startOnline();
  answer(realisticInfo());
  p.sockets.last()->serverDisconnect();
  frame();
  ASSERT_FALSE(connection->connected);
  // Past the refresh interval, but with no connection to send on. The time is not reset by a
  // refresh that could not be made, so one is due as soon as the server is back.
  p.loop.advance(61);
  EXPECT_GT(online->timeFromLastMenuUpdate, 60);
  const int before = countSent("loadInfo");
  p.sockets.last()->serverConnect();
  frames(2);
  EXPECT_EQ(countSent("loadInfo"), before + 1);
}

// Opened offline, the menu lists nothing from the server; when the connection
// comes back its first answer is awaited behind the loading screen, not under
// the empty lists and the offline line.
TEST_F(MenuOnlineTest, AMenuOpenedOfflineShowsTheLoadingScreenUntilItsFirstAnswer) {
  // Started without connect, unlike the other tests: the menu has to exist before the connection
  // comes up.
  startMenu();
  ASSERT_FALSE(connection->connected);
  EXPECT_FALSE(menu->LoadingScreen.activeSelf());
  // Opens the socket that serverConnect is then called on.
  frame();
  p.sockets.last()->serverConnect();
  frames(2);
  ASSERT_EQ(countSent("loadInfo"), 1);
  EXPECT_TRUE(menu->LoadingScreen.activeSelf());
  answer(realisticInfo());
  EXPECT_FALSE(menu->LoadingScreen.activeSelf());
  EXPECT_FALSE(find("noInternetInListContainer").activeSelf());
  EXPECT_THAT(historyIds(), ElementsAre(14, 16));
  // The refresh of a menu that has its lists keeps them in view.
  p.loop.advance(61);
  // The second request is sent like the first, but the loading screen stays down, as there is now
  // something to look at.
  EXPECT_EQ(countSent("loadInfo"), 2);
  EXPECT_FALSE(menu->LoadingScreen.activeSelf());
}

TEST_F(MenuOnlineTest, RatingsStayFreshForTwoMinutes) {
  startOnline();
  auto withRatings = realisticInfo();
  withRatings["ratings"] = Json{{"day", Json::array()}};
  // The ratings were already 30 seconds old when the server sent them, and their age is counted
  // from there. After 61 seconds it is 91, below 120, so the refresh reports them as loaded. After
  // another 61 it is 152, so the flag is left out.
  withRatings["lastRatingsUpdate"] = 30;
  answer(withRatings);
  EXPECT_EQ(online->ratingsDataLoaded, 1);
  EXPECT_EQ(online->ratingsInfo, withRatings["ratings"]);
  p.loop.advance(61);
  EXPECT_EQ(lastSent().value("ratingsLoaded", ""), "true");
  // This answer has no ratings and must not make the old ones count as new: with the age set back
  // to zero, the next refresh would find 61 and still send the flag.
  answer(realisticInfo());
  p.loop.advance(61);
  EXPECT_EQ(lastSent().value("action", ""), "loadInfo");
  EXPECT_FALSE(lastSent().contains("ratingsLoaded"));
  EXPECT_GT(online->ratingsLastUpdate, 120);
}

// The notice opens for a level above the stored one, but not for level 1, which a player has from
// the start: 0 to 5 and 5 to 6 open it, 0 to 1 and 4 to 1 do not. The answered level is stored in
// every case, even when it is lower.
TEST_F(MenuOnlineTest, NewLevelNoticeOncePerLevel) {
  struct Case {
    int stored;  // 0: nothing stored
    int answered;
    bool opens;
  };
  for (const Case c : {Case{0, 5, true}, Case{0, 1, false}, Case{5, 5, false}, Case{5, 6, true}, Case{4, 1, false},
                       Case{3, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.stored << " -> " << c.answered);
    // Clears what the case before stored, as each answer writes the level.
    p.preferences.deleteAll();
    if (c.stored) p.preferences.setInt("playerLevel", c.stored);
    online.reset();
    menu.reset();
    // Needed in the first round only if the connection is not up; later rounds build a new menu on
    // the same one.
    if (!connection->connected) connect();
    startMenu();
    auto answerJson = realisticInfo();
    answerJson["playerLevel"] = c.answered;
    answer(answerJson);
    EXPECT_EQ(online->newLevelDialog->isShown(), c.opens);
    EXPECT_EQ(p.preferences.getInt("playerLevel"), c.answered);
    if (c.opens) {
      EXPECT_EQ(online->newLevelDialog->description.text(),
                language->getFormattedString("new_level_dialog_text", std::to_string(c.answered)));
      online->newLevelDialog->close();
      EXPECT_FALSE(online->newLevelDialog->isShown());
    }
  }
}

// Tells an update from a first run by the stored version: a missing one and "0" both count as no
// earlier version, an equal one as no update. Only "1.9" under "2.0" shows the notes.
TEST_F(MenuOnlineTest, ReleaseNotesAfterAnUpdateOnly) {
  struct Case {
    const char* stored;  // nullptr: first run
    bool shows;
  };
  p.device.setAppVersion("2.0");
  for (const Case c : {Case{nullptr, false}, Case{"0", false}, Case{"2.0", false}, Case{"1.9", true}}) {
    SCOPED_TRACE(c.stored ? c.stored : "first run");
    p.preferences.deleteAll();
    if (c.stored) p.preferences.setString("version", c.stored);
    online.reset();
    menu.reset();
    if (!connection->connected) connect();
    startMenu();
    int shown = 0;
    // Hooked after Start but before the answer, which is what brings the notes up.
    online->showReleaseNotes = [&] { ++shown; };
    answer(realisticInfo());
    EXPECT_EQ(shown, c.shows ? 1 : 0);
    // Stored on the first run too, so that the next update can announce itself.
    EXPECT_EQ(p.preferences.getString("version"), "2.0");
    // A second answer finds the version already stored, so the notes must not come up again in the
    // same menu.
    answer(realisticInfo());
    EXPECT_EQ(shown, c.shows ? 1 : 0);
  }
}

TEST_F(MenuOnlineTest, ContinueGameLocalAndInternet) {
  startOnline();
  answer(realisticInfo());
  online->continueGame(12);
  EXPECT_TRUE(menu->LoadingScreen.activeSelf());
  EXPECT_EQ(lastSent().value("action", ""), "loadGame");
  EXPECT_EQ(lastSent().value("gameId", ""), "12");

  // Id 0 stands for the game on this device: it needs no request, only the game type and the
  // scene, which is loaded in the next frame.
  online->continueGame(0);
  frame();
  EXPECT_EQ(global->gameType, "local");
  EXPECT_THAT(p.scenes.loadHistory(), ElementsAre("game"));
}

TEST_F(MenuOnlineTest, EntryButtonContinuesItsGame) {
  startOnline();
  answer(realisticInfo());
  // The second entry is game 11, because 12 was sorted ahead of it.
  online->sessionEntries[1].entry.find("continueBtn").performClick();
  EXPECT_EQ(lastSent().value("gameId", ""), "11");
  int statsOf = 0;
  online->showPlayerStats = [&](int id) { statsOf = id; };
  online->historyDialog->show();
  online->historyEntries[0].entry.find("avatar").performClick();
  // 614 is the opponent's id, 600 + 14, not the id of the game. Opening the statistics also closes
  // the history, so the two dialogs do not lie over each other.
  EXPECT_EQ(statsOf, 614);
  EXPECT_FALSE(online->historyDialog->isShown);
  // A finished game is opened with the same request as a running one.
  online->historyEntries[1].entry.find("viewButton").performClick();
  EXPECT_EQ(lastSent().value("gameId", ""), "16");
}

TEST_F(MenuOnlineTest, LoadedGameOpensTheGameSceneAsInternetGame) {
  startOnline();
  answer(realisticInfo());
  online->continueGame(12);
  answer(Json{{"action", "loadGame"},
              {"game_id", 12},
              {"youArePlayer", 2},
              {"currentPlayer", 2},
              {"board_tiles", Json::array()},
              {"letters_feed", "A,B"}});
  // The answer stores the record and asks for the scene; the frame carries out the load, so the
  // history is checked after it.
  frame();
  EXPECT_EQ(global->gameType, "internet");
  EXPECT_EQ(global->progress.game_id, 12);
  EXPECT_THAT(p.scenes.loadHistory(), ElementsAre("game"));
}

// A refresh whose answer comes in the same frame as a joined game's record,
// after it: the game scene opens with that record, not with the local save.
TEST_F(MenuOnlineTest, ARefreshAnsweredAfterTheGamesRecordLeavesTheRecord) {
  startOnline();
  answer(realisticInfo());
  // Lets a refresh fall due, so that its request is still open when the game's record arrives.
  p.loop.advance(61);
  ASSERT_EQ(lastSent().value("action", ""), "loadInfo");
  answer(Json{{"action", "joinFriendsGame"},
              {"game_id", 12},
              {"youArePlayer", 2},
              {"currentPlayer", 2},
              {"board_tiles", Json::array()},
              {"letters_feed", "A,B"}});
  // No frame runs between the two answers, so the scene change is still pending when the lists are
  // rebuilt.
  answer(realisticInfo());
  frame();
  EXPECT_EQ(global->gameType, "internet");
  EXPECT_EQ(global->progress.game_id, 12);
  EXPECT_EQ(global->progress.youArePlayer, 2);
  EXPECT_THAT(p.scenes.loadHistory(), ElementsAre("game"));
}

TEST_F(MenuOnlineTest, LabelsWithTheSessionLimitBonusesAndFormula) {
  // In the string itself this is a single backslash before the slash. It is stored before the menu
  // starts, and no answer follows that could replace it.
  p.preferences.setString("ratingFormula", "PP\\/5<b>");
  startOnline();
  menu->maxSessions = 7;
  // The labels were filled when the menu started, so the changed limit shows only after they are
  // filled again.
  online->ApplyLanguage();
  EXPECT_EQ(find("newGameDialogInternetDescr").text(),
            language->getFormattedString("newgame_dialog_internet_descr", "7"));
  EXPECT_EQ(find("newGameDialogInternetDescr").text().find("{0}"), std::string::npos);
  // Factors are written without needless decimals: 1 and not 1.0, while 1.6 keeps its one.
  EXPECT_EQ(find("newGameSettingsFewWordsBonus").text(), "Points x1");
  EXPECT_EQ(find("newGameSettingsOneLineBonus").text(), "Points x1.6");
  EXPECT_EQ(find("newGameSettingsStart2").text(), "Start!");
  // The server's formula is shown as written, its escaped slashes undone.
  const auto ratings = platform::visibleText(find("helpDialogRatingsText").text());
  // The "<b>" has to survive in the visible text, which shows that the formula was escaped and not
  // read as markup.
  EXPECT_NE(ratings.find("PP/5<b>"), std::string::npos) << ratings;
  EXPECT_EQ(ratings.find("\\/"), std::string::npos);
}

TEST_F(MenuOnlineTest, GoneMenuNoLongerReceives) {
  startOnline();
  // Only the online side goes. It has to take its receiver off the Canvas, or the answer below
  // would reach a destroyed object; the menu stays, so its session count can still be read.
  online.reset();
  EXPECT_EQ(find("Canvas").getComponent<net::MenuResponses>(), nullptr);
  answer(realisticInfo());  // dropped, no crash
  EXPECT_EQ(menu->currentSessions, 0);
}

}  // namespace
}  // namespace menu_test
