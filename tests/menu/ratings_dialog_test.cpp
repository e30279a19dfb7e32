// The ratings dialog over the menu's kept "ratings": the period buttons, the
// "_new" member and its fallback, the gap strip, this player's row, the
// footer's age, and the answers without ratings.
#include <gmock/gmock.h>

#include "menu_fixture.h"

namespace menu_test::ratings {
namespace {

// SetUp announces this id as playerId and the row in place 57 carries it as user_id, so both name
// the same player.
constexpr int kMe = 77;

// The "me" member is added only when asked for; other rows lack it altogether instead of carrying
// a 0.
Json row(int n, int userId, const char* name, int points, bool me = false) {
  Json r{{"N", n}, {"avatar_id", n % 78}, {"level", 4}, {"user_id", userId}, {"name", name}, {"points", points}};
  if (me) r["me"] = 1;
  return r;
}

// The top ten, a gap and this player in place 57.
Json periodWithGap() {
  Json period = Json::object();
  for (int n = 1; n <= 10; ++n) period[std::to_string(n)] = row(n, 100 + n, "Player", 1000 - n);
  // Keys count the rows while N holds the place, so the two part here: key 11 has N 0 and nothing
  // else, which makes the gap, and key 12 holds place 57.
  period["11"] = Json{{"N", 0}};
  period["12"] = row(57, kMe, "Ann", 40, true);
  return period;
}

Json onlyRow(const char* name) {
  Json period = Json::object();
  period["1"] = row(1, 300, name, 10);
  return period;
}

class Ratings : public MenuFixture {
 protected:
  void SetUp() override {
    startOnline();
    menu->online = online.get();
    online->ApplyLanguage();
    // The menu's first answer, without ratings: the loading screen goes, and
    // with it the watchdog that would restart a menu waiting too long.
    answer(Json{{"action", "loadInfo"}, {"playerName", "Ann"}, {"playerId", kMe}, {"games", Json::array()}});
  }
  RatingsDialog& dialog() { return *online->ratingsDialog; }
  // Writes the menu's kept answer directly, with the age in seconds. Nothing here redraws the
  // dialog, so a test calls show() or presses a button afterwards.
  void keep(Json ratings, double age = 0) {
    online->ratingsInfo = std::move(ratings);
    online->ratingsLastUpdate = age;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& item : dialog().items) out.push_back(item.gap ? "-" : item.nickName.text());
    return out;
  }
};

TEST_F(Ratings, AJumpInPlacesIsAnEmptyStripOfHeightTwenty) {
  keep(Json{{"day_new", periodWithGap()}});
  find("ratingsButton").performClick();
  EXPECT_TRUE(dialog().isShown());
  const auto& items = dialog().items;
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[9].place.text(), "10");
  const auto& gap = items[10];
  EXPECT_TRUE(gap.gap);
  EXPECT_EQ(gap.row.sizeDelta().y, 20);
  EXPECT_EQ(gap.row.color().a, 0);
  EXPECT_FALSE(gap.place.activeSelf());
  EXPECT_FALSE(gap.avatar.activeSelf());
  EXPECT_FALSE(gap.nickName.activeSelf());
  EXPECT_EQ(gap.place.text(), "");
  // Rows of 130 stacked from the top; the strip between 10 and 57.
  EXPECT_EQ(gap.row.anchoredPosition().y, -1300);
  // Ten rows of 130 and the strip of 20 put the last row at -1320; its own 130 brings the
  // container to 1450.
  EXPECT_EQ(items[11].row.anchoredPosition().y, -1320);
  EXPECT_EQ(items[11].place.text(), "57");
  EXPECT_EQ(dialog().listContainer.sizeDelta().y, 1450);
  EXPECT_FALSE(dialog().emptyText.activeSelf());
}

TEST_F(Ratings, ThisPlayersRowIsHighlighted) {
  keep(Json{{"day_new", periodWithGap()}});
  dialog().show();
  const auto& items = dialog().items;
  EXPECT_EQ(items[11].row.color().hex(), "#FFCC32FF");
  EXPECT_NE(items[0].row.color().hex(), "#FFCC32FF");
  EXPECT_EQ(items[11].nickName.text(), "Ann");
  EXPECT_EQ(items[11].points.text(), "40");
  EXPECT_EQ(items[11].avatar.find("level").text(), "4");
}

TEST_F(Ratings, TheNewMemberIsPreferredAndThePlainOneIsTheFallback) {
  // The names differ so that the single row tells which member was read. The week has only the
  // plain member although the day has both, so the fallback is decided for each period separately.
  keep(Json{{"day", onlyRow("old day")}, {"day_new", onlyRow("new day")}, {"week", onlyRow("old week")}});
  dialog().show();
  EXPECT_THAT(names(), ::testing::ElementsAre("new day"));
  find("weekBtn").performClick();
  EXPECT_THAT(names(), ::testing::ElementsAre("old week"));
}

TEST_F(Ratings, SwitchingPeriodsRebuildsTheRowsAndFreesTheOtherButtons) {
  keep(Json{{"day_new", periodWithGap()}, {"week_new", onlyRow("week")}});
  dialog().show();
  EXPECT_FALSE(dialog().dayBtn.interactable());
  EXPECT_TRUE(dialog().weekBtn.interactable());
  find("weekBtn").performClick();
  EXPECT_TRUE(dialog().dayBtn.interactable());
  EXPECT_FALSE(dialog().weekBtn.interactable());
  // The day put twelve rows into the container. One child now, and twelve after going back, shows
  // that old rows are removed and not added to.
  EXPECT_EQ(dialog().listContainer.childCount(), 1);
  find("dayBtn").performClick();
  EXPECT_EQ(dialog().listContainer.childCount(), 12);
  EXPECT_FALSE(dialog().dayBtn.interactable());
  EXPECT_TRUE(dialog().weekBtn.interactable());
}

TEST_F(Ratings, TheFootersAgeIsInMinutesRoundedUp) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0, "Last update: 0 m. ago"},  {1, "Last update: 1 m. ago"},   {60, "Last update: 1 m. ago"},
               {61, "Last update: 2 m. ago"}, {120, "Last update: 2 m. ago"}, {121, "Last update: 3 m. ago"}};
  // The dialog stays open between cases, so show() must rewrite the footer of a dialog already
  // shown. The text is the ceiling of seconds / 60: 60 gives 1, while 61 already gives 2.
  for (const auto& c : cases) {
    keep(Json{{"day_new", onlyRow("a")}}, c.seconds);
    dialog().show();
    EXPECT_EQ(dialog().lastUpdateText.text(), c.text) << c.seconds;
  }
}

TEST_F(Ratings, TheAgeGrowsWithTheFramesBetweenAnswers) {
  keep(Json{{"day_new", onlyRow("a")}}, 50);
  // The starting 50 s alone would read as 1 m., so the expected 2 appears only if the frames were
  // added to the age.
  frames(30 * 15);  // 15 s: 65 s in all
  dialog().show();
  EXPECT_EQ(dialog().lastUpdateText.text(), "Last update: 2 m. ago");
}

TEST_F(Ratings, NoRatingsOrAPeriodInNeitherFormShowAnEmptyList) {
  // No answer with "ratings" has come: the menu keeps nothing.
  dialog().show();
  EXPECT_TRUE(dialog().isShown());
  EXPECT_TRUE(dialog().items.empty());
  EXPECT_TRUE(dialog().emptyText.activeSelf());
  EXPECT_EQ(dialog().emptyText.text(), "No ratings yet.");
  EXPECT_EQ(dialog().listContainer.sizeDelta().y, 0);

  keep(Json{{"day_new", onlyRow("a")}, {"month", "not an object"}});
  dialog().show();
  // A filled period comes first, so the empty text is hidden and has to come back when the year,
  // which has no member at all, is chosen.
  EXPECT_FALSE(dialog().emptyText.activeSelf());
  find("yearBtn").performClick();
  EXPECT_TRUE(dialog().items.empty());
  EXPECT_TRUE(dialog().emptyText.activeSelf());
  find("monthBtn").performClick();
  EXPECT_TRUE(dialog().items.empty());

  // Rows that are not objects read as gaps, never as a crash.
  keep(Json{{"day_new", Json{{"1", 5}, {"2", nullptr}}}});
  dialog().show();
  // A number and a null each still take up an item, so malformed rows are kept in the list and not
  // skipped.
  EXPECT_EQ(dialog().items.size(), 2u);
  EXPECT_TRUE(dialog().items[0].gap);
}

TEST_F(Ratings, AnAvatarClosesTheRatingsAndOpensThatPlayersStatistics) {
  keep(Json{{"day_new", periodWithGap()}});
  dialog().show();
  // Items count from zero: index 2 is place 3, whose user_id is 100 + 3. The request carries it as
  // the string "103".
  dialog().items[2].avatar.performClick();
  EXPECT_FALSE(dialog().isShown());
  EXPECT_TRUE(online->playerDetailsDialog->isShown());
  EXPECT_EQ(lastSent()["action"], "getPlayerStats");
  EXPECT_EQ(lastSent()["playerId"], "103");
}

TEST_F(Ratings, TheBackKeyClosesIt) {
  keep(Json{{"day_new", onlyRow("a")}});
  dialog().show();
  p.input.backKeyPressed();
  // The key press is acted on in a frame, so one has to run before the checks.
  frame();
  EXPECT_FALSE(dialog().isShown());
  // The ratings use up the key press: the same press must not also bring up the menu's exit
  // confirmation.
  EXPECT_FALSE(find("exitConfirmDialog").find("widget").isDialogOpen());
}

}  // namespace
}  // namespace menu_test::ratings
