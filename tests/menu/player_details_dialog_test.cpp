// The statistics dialog against a scripted server: what it asks, how it
// renders the answer (the turn-time and position texts, the flag, the level
// bar and its zero-size mend, the head-to-head block), the test-mode taps,
// and the ways it opens and closes.
#include <gmock/gmock.h>

#include "menu/player_stats_text.h"
#include "menu_fixture.h"

namespace menu_test::player_details {
namespace {

// SetUp() names kMe as the signed-in player; kOlga is somebody else. The tests rely on the two
// differing, both for the head-to-head block and for telling one player's answer from another's.
constexpr int kMe = 77;
constexpr int kOlga = 501;

// A complete answer that tests copy and alter. The level runs from 300 to 600 points, so 350
// points is 50 of 300. Zero positions stand for "not ranked", and the player ID must equal the one
// asked for or the dialog drops the answer.
Json statsAnswer(int playerId) {
  return Json{{"action", "getPlayerStats"},
              {"playerId", playerId},
              {"nickname", "Olga <b>"},
              {"avatar_id", 12},
              {"points", 350},
              {"level", 3},
              {"level_points", 300},
              {"points_to_next", 600},
              {"glass_cups", 4},
              {"bronze_cups", 3},
              {"silver_cups", 2},
              {"gold_cups", 1},
              {"wins", 7},
              {"losts", 5},
              {"draws", 1},
              {"avgTurnTime", 75},
              {"ratings_day_current", 3},
              {"ratings_week_current", 0},
              {"ratings_month_current", 12},
              {"ratings_year_current", 40},
              {"ratings_all_current", 57},
              {"ratings_day_max", 1},
              {"ratings_week_max", 0},
              {"ratings_month_max", 3},
              {"ratings_year_max", 0},
              {"bestWord", "QUIZ, ZA <color=green>48<\\/color>"},
              {"best_word_language", "en"},
              {"rating_points", 412},
              {"day_wins", 1},
              {"day_losts", 0},
              {"day_draws", 0},
              {"day_points", 30},
              {"day_rating_points", 36},
              {"week_wins", 2},
              {"week_losts", 1},
              {"week_draws", 0},
              {"week_points", 80},
              {"week_rating_points", 90},
              {"month_wins", 4},
              {"month_losts", 2},
              {"month_draws", 1},
              {"month_points", 200},
              {"month_rating_points", 230},
              {"year_wins", 7},
              {"year_losts", 5},
              {"year_draws", 1},
              {"year_points", 350},
              {"year_rating_points", 412}};
}

// Each ID ends an hour after the one before: ID 3 gives 1700000000 + 10800, which is 01:13 UTC on
// 15 November 2023. The result and myPoints are from the asking player's side.
Json headToHeadGame(int id, const char* result, int mine, int theirs) {
  return Json{{"game_id", id},
              {"ended_int", 1700000000 + id * 3600},
              {"result", result},
              {"myPoints", mine},
              {"opponentPoints", theirs}};
}

// Signs the player in as kMe and answers the first loadInfo, so that tests begin with a settled
// menu. The dialog under test belongs to the online side.
class PlayerDetails : public MenuFixture {
 protected:
  void SetUp() override {
    startOnline();
    // The menu gets a plain pointer; the fixture's online keeps the ownership.
    menu->online = online.get();
    online->ApplyLanguage();
    // The menu's first answer, without ratings: the loading screen goes, and
    // with it the watchdog that would restart a menu waiting too long.
    answer(Json{{"action", "loadInfo"}, {"playerName", "Ann"}, {"playerId", kMe}, {"games", Json::array()}});
    // Counts restarts instead of performing them, so a test can go on using the same menu after
    // test mode is switched.
    global->restartHandler = [this] { ++restarts; };
  }
  PlayerDetailsDialog& dialog() { return *online->playerDetailsDialog; }
  // Looks inside this dialog because names such as "nickName" also exist in the settings dialog.
  std::string shown(const char* name) { return find("playerDetailsDialog").find(name).text(); }
  // The request must come before the answer: an answer nobody waits for is dropped. For the same
  // reason playerId and the ID inside answerJson must agree.
  void open(int playerId, Json answerJson) {
    dialog().showPlayerInfo(playerId);
    answer(answerJson);
  }
  int restarts = 0;
};

TEST_F(PlayerDetails, OpeningAsksForThePlayerAndWaitsOnTheLoadingLine) {
  dialog().showPlayerInfo(kOlga);
  EXPECT_EQ(lastSent()["action"], "getPlayerStats");
  // The ID travels as text, hence to_string on the expected side.
  EXPECT_EQ(lastSent()["playerId"], std::to_string(kOlga));
  EXPECT_TRUE(dialog().isShown());
  EXPECT_TRUE(find("playerDetailsDialog").find("widget").isDialogOpen());
  EXPECT_TRUE(dialog().loading.activeSelf());
  // The content stays hidden until the answer comes, so figures of a player viewed earlier are not
  // taken for this one's.
  EXPECT_FALSE(dialog().content.activeSelf());
  EXPECT_EQ(dialog().content.normalizedPosition().y, 1);
}

TEST_F(PlayerDetails, TheAnswerFillsEveryBlock) {
  open(kOlga, statsAnswer(kOlga));
  EXPECT_FALSE(dialog().loading.activeSelf());
  EXPECT_TRUE(dialog().content.activeSelf());
  EXPECT_EQ(dialog().nickName.text(), "Olga &lt;b&gt;");
  EXPECT_EQ(dialog().avatar.find("avatarPicture").image(), "avatars/avatar_12");
  EXPECT_EQ(shown("levelText"), "Level 3");
  // Counted within the level: 350 - 300 = 50 scored of 600 - 300 = 300, not the player's total
  // points.
  EXPECT_EQ(shown("levelInfo"), "50 of 300 points scored");
  // The four counts differ and are joined in a fixed order, so two swapped cups would change
  // "4321".
  EXPECT_EQ(shown("glassCups") + shown("bronzeCups") + shown("silverCups") + shown("goldCups"), "4321");
  EXPECT_EQ(shown("wins"), "<color=green>7</color>");
  EXPECT_EQ(shown("losts"), "<color=red>5</color>");
  EXPECT_EQ(shown("draws"), "1");
  // The answer has no total, so the dialog adds it up: 7 + 5 + 1 = 13.
  EXPECT_EQ(shown("totalGames"), "13");
  EXPECT_EQ(shown("points"), "350");
  EXPECT_EQ(shown("ratingPoints"), "412");
  EXPECT_EQ(shown("avgTurnTime"), "1h 15m");
  EXPECT_EQ(shown("currentPositionDay"), "3");
  EXPECT_EQ(shown("currentPositionWeek"), "-");  // not ranked this week
  EXPECT_EQ(shown("currentPositionAll"), "57");
  EXPECT_EQ(shown("maxPositionDay"), "1");
  EXPECT_EQ(shown("maxPositionWeek"), "-");
  EXPECT_EQ(shown("maxPositionMonth"), "3");
  EXPECT_EQ(shown("maxPositionYear"), "-");
  // The words are the player's: escaped; the server's points tag stays.
  EXPECT_EQ(shown("bestWord"), "QUIZ, ZA <color=green>48</color>");
  EXPECT_EQ(dialog().bestWordFlagImage.image(), "flags/en_flag");
  EXPECT_EQ(shown("winsMonth"), "<color=green>4</color>");
  EXPECT_EQ(shown("lostsMonth"), "<color=red>2</color>");
  // The games of a period are a sum as well: 4 + 2 + 1 = 7 for the month.
  EXPECT_EQ(shown("gamesMonth"), "7");
  EXPECT_EQ(shown("pointsWeek"), "80");
  EXPECT_EQ(shown("ratingPointsYear"), "412");
}

// Zero and negative averages mean no figure and read "-". A part that is zero is left out (60
// gives "1h", 45 gives "45m"), and hours are not turned into days: 1500 / 60 = 25 gives "25h".
TEST_F(PlayerDetails, AverageTurnTimeReadsInHoursAndMinutes) {
  const struct {
    int minutes;
    const char* text;
  } cases[] = {{0, "-"},      {-3, "-"},      {1, "1m"},   {45, "45m"},  {60, "1h"},
               {61, "1h 1m"}, {75, "1h 15m"}, {120, "2h"}, {1500, "25h"}};
  for (const auto& c : cases) {
    EXPECT_EQ(menu::averageTurnTimeText(c.minutes, *language), c.text) << c.minutes;
  }
  // The same language object now gives the Ukrainian units, so it follows global->language at the
  // time of the call.
  global->language = "ua";
  EXPECT_EQ(menu::averageTurnTimeText(75, *language), "1г 15хв");
}

TEST_F(PlayerDetails, TheBestTurnsFlagIsRussianForAnythingButUkrainianAndEnglish) {
  const struct {
    Json language;
    const char* flag;
  } cases[] = {{"ua", "flags/ua_flag"}, {"en", "flags/en_flag"}, {"ru", "flags/ru_flag"},
               {"", "flags/ru_flag"},   {"de", "flags/ru_flag"}, {nullptr, "flags/ru_flag"}};
  for (const auto& c : cases) {
    auto a = statsAnswer(kOlga);
    // A null in the table stands for a field missing from the answer, so the key is erased instead
    // of being sent as null.
    if (c.language.is_null()) {
      a.erase("best_word_language");
    } else {
      a["best_word_language"] = c.language;
    }
    open(kOlga, a);
    EXPECT_EQ(dialog().bestWordFlagImage.image(), c.flag) << c.language.dump();
  }
  // A player without a scored turn.
  auto none = statsAnswer(kOlga);
  // With no words there is nothing to show but the dash used for missing figures elsewhere in the
  // dialog.
  none["bestWord"] = "";
  open(kOlga, none);
  EXPECT_EQ(shown("bestWord"), "-");
}

TEST_F(PlayerDetails, TheLevelBarGrowsByTwoHundredthsAFrameAndSettlesOnTheTarget) {
  open(kOlga, statsAnswer(kOlga));  // 50 of 300: one sixth
  EXPECT_FLOAT_EQ(dialog().targetFillAmount, 50.0f / 300.0f);
  // The answer sets the target alone; the bar moves in the frames that follow.
  EXPECT_EQ(dialog().fillAmount(), 0);
  frames(5);
  // Five steps of 0.02 make 0.10. The comparison has a tolerance because 0.02 has no exact binary
  // form and the error adds up.
  EXPECT_NEAR(dialog().fillAmount(), 0.10f, 1e-5);
  EXPECT_NEAR(dialog().progressBar.anchorMax().x, 0.10f, 1e-5);
  // One sixth is not a multiple of 0.02: eight steps reach 0.16 and a ninth would pass the target
  // at 0.18. The remaining frames show that the bar stops on the target itself.
  frames(30);
  EXPECT_FLOAT_EQ(dialog().fillAmount(), 50.0f / 300.0f);
  EXPECT_FLOAT_EQ(dialog().progressBar.anchorMax().x, 50.0f / 300.0f);
}

// The target is (points - start) / (next - start), held to at most 1. A size of zero or less must
// count as full: 0 / 0 would give no usable anchor. The text is not limited in this way, so it may
// read "600 of 300" or "0 of -100".
TEST_F(PlayerDetails, LevelEdges) {
  const struct {
    const char* what;
    double points, start, next;
    float target;
    const char* info;
  } cases[] = {
      {"at the level's start", 300, 300, 600, 0.0f, "0 of 300 points scored"},
      {"a level of size 0", 600, 600, 600, 1.0f, "0 of 0 points scored"},
      {"a next level below the start", 600, 600, 500, 1.0f, "0 of -100 points scored"},
      {"points past the level", 900, 300, 600, 1.0f, "600 of 300 points scored"},
  };
  for (const auto& c : cases) {
    auto a = statsAnswer(kOlga);
    a["points"] = c.points;
    a["level_points"] = c.start;
    a["points_to_next"] = c.next;
    open(kOlga, a);
    EXPECT_EQ(dialog().targetFillAmount, c.target) << c.what;
    EXPECT_EQ(shown("levelInfo"), c.info) << c.what;
    // A full bar needs 50 steps of 0.02, so 60 frames are enough for every case.
    frames(60);
    EXPECT_EQ(dialog().fillAmount(), c.target) << c.what;
    EXPECT_EQ(dialog().progressBar.anchorMax().x, c.target) << c.what;
  }
}

TEST_F(PlayerDetails, OpeningForAnotherPlayerStartsTheBarAgain) {
  open(kOlga, statsAnswer(kOlga));
  frames(30);
  dialog().showPlayerInfo(kMe);
  // Both values are reset on opening, before the new answer. With the old target left in place the
  // bar would start growing towards Olga's sixth.
  EXPECT_EQ(dialog().fillAmount(), 0);
  EXPECT_EQ(dialog().targetFillAmount, 0);
  EXPECT_TRUE(dialog().loading.activeSelf());
}

TEST_F(PlayerDetails, TenTapsSinceOpeningFlipTestModeAndRestart) {
  dialog().showPlayerInfo(kMe);
  // Nine taps must leave both the preference and the restart count alone; the next one is the
  // tenth.
  for (int i = 0; i < 9; ++i) find("testModeTarget").performClick();
  EXPECT_EQ(p.preferences.getInt("testmode", 0), 0);
  EXPECT_EQ(restarts, 0);
  find("testModeTarget").performClick();
  EXPECT_EQ(p.preferences.getInt("testmode", 0), 1);
  EXPECT_EQ(restarts, 1);

  // And back off again.
  dialog().showPlayerInfo(kMe);
  // Reopening has started the count again, so ten more taps are needed. The preference goes from 1
  // back to 0, which shows a flip and not just a switch on. These taps call the handler directly
  // instead of clicking the node.
  for (int i = 0; i < 10; ++i) dialog().testModeClick();
  EXPECT_EQ(p.preferences.getInt("testmode", 0), 0);
  EXPECT_EQ(restarts, 2);
}

// Ten taps in all, but 9 + 1 over two openings. They must not add up, or a player could switch
// test mode by stray taps over time.
TEST_F(PlayerDetails, NineTapsThenCloseAndReopenThenOneTapChangeNothing) {
  dialog().showPlayerInfo(kMe);
  for (int i = 0; i < 9; ++i) dialog().testModeClick();
  dialog().close();
  dialog().showPlayerInfo(kMe);
  EXPECT_EQ(dialog().testModeClicked, 0);
  dialog().testModeClick();
  EXPECT_EQ(p.preferences.getInt("testmode", 0), 0);
  EXPECT_EQ(restarts, 0);
}

TEST_F(PlayerDetails, LateAnswersAreDropped) {
  dialog().showPlayerInfo(kOlga);
  dialog().close();
  // The dialog is closed when this arrives, so it must not fill anything: the loading line stays
  // and the name stays empty.
  answer(statsAnswer(kOlga));
  EXPECT_TRUE(dialog().loading.activeSelf());
  EXPECT_EQ(shown("nickName"), "");

  // Olga asked for, then this player: Olga's answer is not his.
  dialog().showPlayerInfo(kOlga);
  // The second request replaces the first while that is still unanswered. Answers are told apart
  // by the playerId they carry, not by their order.
  dialog().showPlayerInfo(kMe);
  answer(statsAnswer(kOlga));
  EXPECT_TRUE(dialog().loading.activeSelf());
  answer(statsAnswer(kMe));
  EXPECT_FALSE(dialog().loading.activeSelf());
}

TEST_F(PlayerDetails, AnOpponentsStatisticsListTheLastGamesBetweenTheTwo) {
  auto a = statsAnswer(kOlga);
  // The rows keep the order of the answer, here the newest game first, with one of each result.
  a["headToHead"] = Json::array(
      {headToHeadGame(3, "win", 310, 250), headToHeadGame(2, "loss", 120, 200), headToHeadGame(1, "draw", 150, 150)});
  open(kOlga, a);
  ASSERT_TRUE(dialog().headToHead.activeSelf());
  EXPECT_EQ(dialog().headToHeadTitle.text(), "Last games with Olga &lt;b&gt;");
  // The draw is left out of the summary, though it has its own row below.
  EXPECT_EQ(dialog().headToHeadSummary.text(), "Won 1, lost 1");
  EXPECT_FALSE(dialog().headToHeadEmpty.activeSelf());
  const auto rows = dialog().headToHeadList.children();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].find("resultText").text(), "<color=green>Victory</color>");
  EXPECT_EQ(rows[0].find("scoreText").text(), "310 : 250");
  // Game 3 ended at 1700000000 + 3 * 3600 = 1700010800.
  EXPECT_EQ(rows[0].find("dateText").text(), "15.11.2023 01:13");
  EXPECT_EQ(rows[1].find("resultText").text(), "<color=red>Defeat</color>");
  EXPECT_EQ(rows[2].find("resultText").text(), "Draw");
  // Stacked from the top, 70 each; the statistics move below the block.
  EXPECT_EQ(rows[1].anchoredPosition().y, -70);
  EXPECT_EQ(rows[2].anchoredPosition().y, -140);
  // 120 above the list, three rows of 70 and 30 below make 360. With 30 more before the
  // statistics, the body starts at -1090 and the scroll container is 1090 + 2000 = 3090 tall.
  const float block = 120 + 3 * 70 + 30;
  EXPECT_EQ(dialog().headToHead.sizeDelta().y, block);
  EXPECT_EQ(dialog().statsBody.anchoredPosition().y, -(700 + block + 30));
  EXPECT_EQ(dialog().scrollContainer.sizeDelta().y, 700 + block + 30 + 2000);

  // A player never met: the block says so.
  a["headToHead"] = Json::array();
  // An empty list differs from a missing one: the block stays, with its empty line instead of a
  // summary. The three rows of the previous answer must be gone too.
  open(kOlga, a);
  EXPECT_TRUE(dialog().headToHead.activeSelf());
  EXPECT_TRUE(dialog().headToHeadList.children().empty());
  EXPECT_TRUE(dialog().headToHeadEmpty.activeSelf());
  EXPECT_FALSE(dialog().headToHeadSummary.activeSelf());

  // One's own statistics have no such block.
  open(kMe, statsAnswer(kMe));
  // This answer has no headToHead field at all, so the block is hidden and the statistics return
  // to their place at -700, without the extra gap of 30.
  EXPECT_FALSE(dialog().headToHead.activeSelf());
  EXPECT_TRUE(dialog().headToHeadList.children().empty());
  EXPECT_EQ(dialog().statsBody.anchoredPosition().y, -700);
  EXPECT_EQ(dialog().scrollContainer.sizeDelta().y, 2700);
}

// Two games in one list, separated by ended_int: game 11 with 0 becomes a session, game 12 with a
// time goes to the history. The opponents have different IDs (501 and 602), so the request shows
// whose avatar was clicked.
Json infoWithOneSession() {
  return Json{{"action", "loadInfo"},
              {"ratingsFormula", "PP"},
              {"numberOfWords", 1},
              {"playerName", "Ann"},
              {"playerId", kMe},
              {"playerAvatar", 9},
              {"playerLevel", 2},
              {"games", Json::array({Json{{"id", 11},
                                          {"ended_int", 0},
                                          {"youArePlayer", 1},
                                          {"currentPlayer", 1},
                                          {"language", "en"},
                                          {"lastTurnWords", "CAT"},
                                          {"inviteCode", 0},
                                          {"unknownOpponent", 0},
                                          {"myPoints", 12},
                                          {"opponentPoints", 7},
                                          {"opponentName", "Olga"},
                                          {"opponentAvatar", 3},
                                          {"opponentLevel", 2},
                                          {"opponentId", kOlga},
                                          {"timeout", 600}},
                                     Json{{"id", 12},
                                          {"ended_int", 1700000000},
                                          {"youArePlayer", 2},
                                          {"currentPlayer", 1},
                                          {"lastTurnWords", "#gameOver#"},
                                          {"opponentName", "Carl"},
                                          {"opponentAvatar", 4},
                                          {"opponentLevel", 6},
                                          {"opponentId", 602},
                                          {"winner", kMe},
                                          {"draw", 0},
                                          {"history_read", 1}}})}};
}

// Four ways into the same dialog. The ID in each request tells whose statistics were asked for,
// and the dialog is closed between them so that every opening starts afresh.
TEST_F(PlayerDetails, TheStatisticsButtonBothAvatarsOfASessionAndAFinishedGamesAvatarOpenIt) {
  answer(infoWithOneSession());
  find("statsButton").performClick();
  EXPECT_TRUE(dialog().isShown());
  EXPECT_EQ(lastSent()["playerId"], std::to_string(kMe));
  dialog().close();

  // at() makes a missing session fail with an exception here instead of reading past the end of
  // the list.
  const auto entry = online->sessionEntries.at(0).entry;
  entry.find("Player2Avatar").performClick();
  EXPECT_EQ(lastSent()["playerId"], std::to_string(kOlga));
  dialog().close();
  entry.find("Player1Avatar").performClick();
  EXPECT_EQ(lastSent()["playerId"], std::to_string(kMe));
  dialog().close();

  // A finished game's avatar closes the history first.
  online->historyDialog->show();
  // The first history entry is game 12, so the request must carry its opponent, 602.
  online->historyEntries.at(0).entry.find("avatar").performClick();
  EXPECT_FALSE(online->historyDialog->isShown);
  EXPECT_TRUE(dialog().isShown());
  EXPECT_EQ(lastSent()["playerId"], "602");
}

TEST_F(PlayerDetails, TheBackKeyClosesItFirst) {
  dialog().showPlayerInfo(kMe);
  // The key press is checked after a frame has run.
  p.input.backKeyPressed();
  frame();
  EXPECT_FALSE(dialog().isShown());
  EXPECT_FALSE(find("playerDetailsDialog").find("curtain").activeSelf());
  // The key must be used up by the statistics dialog; if it also reached the menu, the question
  // about leaving would open in the same press.
  EXPECT_FALSE(find("exitConfirmDialog").find("widget").isDialogOpen());
}

}  // namespace
}  // namespace menu_test::player_details
