// The statistics and ratings dialogs on the real menu scene, offscreen and
// without a server: the menu's answers are handed to the connection as the
// server would send them, the buttons and avatars are pressed for real.
// Screenshots (VERDANO_SCREENSHOT_DIR) of this player's statistics, an
// opponent's with the games between the two, and the ratings with the gap
// strip and this player's row, in the three languages.
#include <gtest/gtest.h>

#include <QTest>

#include "menu/menu_online.h"
#include "net/connection.h"
#include "scene_fixture.h"
#include "state/global_data.h"

namespace {

using scene::waitFor;
using Json = nlohmann::ordered_json;

// Walks through the menu's dialogs in one long run per language. photograph fills the menu with
// loadInfo's answer, then presses its way through the player's own statistics, the opponent's and
// the ratings, and ends on the statistics of a player from the ratings. A statistics answer is
// handed over only after the press that asks for it, so the request can be checked first. The
// numbers in loadInfo, stats and withHeadToHead belong together with the values expected in
// photograph and the tests: change one side and the other has to follow.
constexpr int kMe = 77;
constexpr int kOlga = 501;

// The avatar follows from the place and stays within 0 to 77: place 57 gives 399 % 78 = 9, the
// same as playerAvatar in loadInfo.
Json ratingsRow(int n, int userId, const std::string& name, int points, int level) {
  return Json{{"N", n},       {"avatar_id", (n * 7) % 78}, {"level", level}, {"user_id", userId},
              {"name", name}, {"points", points}};
}

// The ratings dialog lives on this answer too, as photograph hands over none for it. A single game
// is listed, with this player in the first seat, so the opponent's avatar is the second one in its
// entry.
Json loadInfo(const std::string& language) {
  const char* names[] = {"Maximilian", "Olga",   "Taras", "Ivanna",    "Bartholomew",
                         "Sofiia",     "Dmytro", "Zoe",   "Oleksandr", "Li"};
  // Json is ordered_json here, so the places stay in insertion order; a sorted object would put
  // "10", "11" and "12" between "1" and "2".
  Json day = Json::object();
  // Place 1 gets id 501, 2230 points and level 11; place 10 gets id 510, 700 points and level 2.
  for (int n = 1; n <= 10; ++n) day[std::to_string(n)] = ratingsRow(n, 500 + n, names[n - 1], 2400 - n * 170, 12 - n);
  // An entry with N 0 and no player is expected to become the gap strip.
  day["11"] = Json{{"N", 0}};
  Json me = ratingsRow(57, kMe, "Ann", 140, 3);
  me["me"] = 1;
  day["12"] = me;
  return Json{{"action", "loadInfo"},
              {"ratingsFormula", "PP+(PP/5*(WP/LP))"},
              {"numberOfWords", 1},
              {"playerName", "Ann"},
              {"playerId", kMe},
              {"playerAvatar", 9},
              {"playerLevel", 1},
              {"ratings", Json{{"day_new", day}}},
              {"lastRatingsUpdate", 125},
              {"games", Json::array({Json{{"id", 11},
                                          {"ended_int", 0},
                                          {"youArePlayer", 1},
                                          {"currentPlayer", 1},
                                          {"language", language},
                                          {"lastTurnWords", "CAT"},
                                          {"inviteCode", 0},
                                          {"unknownOpponent", 0},
                                          {"myPoints", 112},
                                          {"opponentPoints", 97},
                                          {"opponentName", "Olga"},
                                          {"opponentAvatar", 21},
                                          {"opponentLevel", 9},
                                          {"opponentId", kOlga},
                                          {"timeout", 19800}}})}};
}

// The expected fill of the bar hangs on these numbers: points 450 lies halfway between
// level_points 300 and points_to_next 600, and photograph expects 0.5. The doubled backslash in
// bestWord leaves one real backslash in the value. Without headToHead in the answer, the block of
// common games has to stay hidden.
Json stats(int playerId, const std::string& name, int avatar) {
  return Json{{"action", "getPlayerStats"},
              {"playerId", playerId},
              {"nickname", name},
              {"avatar_id", avatar},
              {"points", 450},
              {"level", 3},
              {"level_points", 300},
              {"points_to_next", 600},
              {"glass_cups", 4},
              {"bronze_cups", 2},
              {"silver_cups", 1},
              {"gold_cups", 0},
              {"wins", 31},
              {"losts", 24},
              {"draws", 2},
              {"avgTurnTime", 75},
              {"ratings_day_current", 57},
              {"ratings_week_current", 12},
              {"ratings_month_current", 0},
              {"ratings_year_current", 140},
              {"ratings_all_current", 233},
              {"ratings_day_max", 3},
              {"ratings_week_max", 0},
              {"ratings_month_max", 8},
              {"ratings_year_max", 0},
              {"bestWord", "QUIZZES, ZA <color=green>96<\\/color>"},
              {"best_word_language", "en"},
              {"rating_points", 5120},
              {"day_wins", 1},
              {"day_losts", 1},
              {"day_draws", 0},
              {"day_points", 130},
              {"day_rating_points", 140},
              {"week_wins", 3},
              {"week_losts", 2},
              {"week_draws", 0},
              {"week_points", 610},
              {"week_rating_points", 660},
              {"month_wins", 9},
              {"month_losts", 6},
              {"month_draws", 1},
              {"month_points", 1900},
              {"month_rating_points", 2050},
              {"year_wins", 31},
              {"year_losts", 24},
              {"year_draws", 2},
              {"year_points", 6100},
              {"year_rating_points", 5120}};
}

// Works on its own copy of the answer and adds three wins, two losses and a draw, each result
// agreeing with its two scores.
Json withHeadToHead(Json answer) {
  const struct {
    const char* result;
    int mine, theirs;
  } games[] = {{"win", 212, 180},  {"loss", 150, 233}, {"win", 301, 240},
               {"draw", 190, 190}, {"win", 175, 160},  {"loss", 98, 260}};
  Json list = Json::array();
  // Counts back from the newest game: ids run from 90 down to 85 and ended_int drops by 90000 each
  // time, so the list is ordered newest first.
  int k = 0;
  for (const auto& g : games) {
    list.push_back(Json{{"game_id", 90 - k},
                        {"ended_int", 1767000000 - k * 90000},
                        {"result", g.result},
                        {"myPoints", g.mine},
                        {"opponentPoints", g.theirs}});
    ++k;
  }
  answer["headToHead"] = list;
  return answer;
}

class StatsScreens : public scene::SceneFixture {
 protected:
  void toMenu(const QString& language) {
    startAtMenu(language, QStringLiteral("540x1170"));
    serverSays(loadInfo(language.toStdString()));
    // As online: without a server the list also says the menu is offline.
    scenes().find("noInternetInListContainer").setActive(false);
    runAppTime(0.3);
  }
  // An answer as the server sends it. Without a server each request raises
  // the offline overlay; an answer means the server was there, so it goes.
  MenuOnline& online() {
    // Works only while the menu scene is loaded, because the result of the cast is dereferenced at
    // once. The reference must not be kept beyond that scene.
    auto receiver = scenes().find("Canvas").getComponent<net::MenuResponses>();
    return *dynamic_cast<MenuOnline*>(receiver.get());
  }
  // The click goes to the window at the object's place, not to the object itself, so the object
  // has to be in view. The app time afterwards lets a dialog open or close before the next check.
  void press(const platform::Object& o, double settle = 0.5) {
    QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(o.rect()));
    runAppTime(settle);
  }
  std::string textOf(const char* name) { return scenes().find(name).text(); }
  QString suffix(const QString& language) { return QStringLiteral("-") + language; }

  // A failed ASSERT leaves just this function; the calling test still goes on to its text checks.
  // The last dialog stays open so that the tests can read its title.
  void photograph(const QString& language) {
    toMenu(language);
    const QString lang = suffix(language);

    // This player's statistics from the menu's button.
    press(scenes().find("statsButton"));
    auto& details = *online().playerDetailsDialog;
    ASSERT_TRUE(details.isShown());
    EXPECT_EQ(details.requestedPlayer(), kMe);
    serverSays(stats(kMe, "Ann", 9));
    // At that pace 0.5 takes 25 frames; a shorter run could measure the bar on its way.
    runAppTime(1.0);  // the bar fills 0.02 a frame
    EXPECT_FALSE(details.headToHead.activeSelf());
    EXPECT_FLOAT_EQ(details.fillAmount(), 0.5f);
    screenshot(QStringLiteral("stats-own") + lang);
    details.content.setNormalizedPosition({0, 0});
    runAppTime(0.3);
    screenshot(QStringLiteral("stats-own-bottom") + lang);
    press(scenes().find("playerDetailsCloseButton"));
    EXPECT_FALSE(details.isShown());

    // The opponent's, from his avatar in the session entry.
    const auto entries = scenes().find("GamesList").findAll("GameInList");
    ASSERT_EQ(entries.size(), 1u);
    press(entries[0].find("Player2Avatar"));
    ASSERT_TRUE(details.isShown());
    EXPECT_EQ(details.requestedPlayer(), kOlga);
    serverSays(withHeadToHead(stats(kOlga, "Olga", 21)));
    runAppTime(1.0);
    EXPECT_TRUE(details.headToHead.activeSelf());
    // One child for each game that withHeadToHead adds.
    EXPECT_EQ(details.headToHeadList.childCount(), 6);
    screenshot(QStringLiteral("stats-opponent") + lang);
    press(scenes().find("playerDetailsCloseButton"));

    // The ratings: ten rows, the strip, this player in place 57.
    press(scenes().find("ratingsButton"));
    auto& ratings = *online().ratingsDialog;
    ASSERT_TRUE(ratings.isShown());
    // Ten places, the strip and this player's row make 12, so index 10 is the strip and index 11
    // the own row.
    ASSERT_EQ(ratings.items.size(), 12u);
    EXPECT_TRUE(ratings.items[10].gap);
    EXPECT_EQ(ratings.items[11].row.color().hex(), "#FFCC32FF");
    // The day's table is the one on show, so its button is not offered.
    EXPECT_FALSE(ratings.dayBtn.interactable());
    screenshot(QStringLiteral("ratings") + lang);

    // A tap on a row's avatar: that player's statistics.
    press(ratings.items[1].avatar);
    EXPECT_FALSE(ratings.isShown());
    EXPECT_TRUE(details.isShown());
    // Index 1 is place 2, whose id is 500 + 2. No answer follows; the request alone is checked.
    EXPECT_EQ(details.requestedPlayer(), 502);
  }
};

TEST_F(StatsScreens, English) {
  photograph(QStringLiteral("en"));
  EXPECT_EQ(textOf("playerDetailsDialogTitle"), "Player statistics");
  // The 125 in lastRatingsUpdate comes out as 3 m., which fits seconds rounded up to whole
  // minutes. The label can be read although the ratings dialog is closed by now.
  EXPECT_EQ(textOf("lastUpdateText"), "Last update: 3 m. ago");
}

TEST_F(StatsScreens, Ukrainian) {
  photograph(QStringLiteral("ua"));
  EXPECT_EQ(textOf("playerDetailsDialogTitle"), "Статистика гравця");
}

TEST_F(StatsScreens, Russian) {
  photograph(QStringLiteral("ru"));
  EXPECT_EQ(textOf("playerDetailsDialogTitle"), "Статистика игрока");
}

}  // namespace
