// The rematch in the menu against a scripted server: an opponent's
// invitation (who, the language and variant; play joins, decline answers),
// an accept that joins nothing, and a declined offer told once.
#include <gmock/gmock.h>

#include "menu_fixture.h"

namespace menu_test {
namespace {

using ::testing::ElementsAre;

Json menuInfo(Json offers, Json declines = Json::array()) {
  return Json{{"action", "loadInfo"},
              {"ratingsFormula", "PP+WP"},
              {"numberOfWords", 1},
              {"games", Json::array()},
              {"playerName", "Bob"},
              {"playerId", 8},
              {"playerAvatar", 9},
              {"playerLevel", 1},
              {"rematchOffers", std::move(offers)},
              {"rematchDeclines", std::move(declines)}};
}

Json offer(int finished, const char* name, const char* language, const char* rules) {
  return Json{{"gameId", finished},     {"rematchGameId", finished + 100},
              {"playerId", 7},          {"playerName", name},
              {"playerAvatar", 3},      {"language", language},
              {"gameRulesType", rules}, {"timeout", 86000}};
}

class MenuRematchTest : public MenuFixture {
 protected:
  bool invitationOpen() { return find("rematchDialog").find("widget").isDialogOpen(); }
  bool noticeOpen() { return find("rematchNoticeDialog").find("widget").isDialogOpen(); }
  std::string invitationText() { return find("rematchDialogText").text(); }
  std::string noticeText() { return find("rematchNoticeText").text(); }
};

TEST_F(MenuRematchTest, AnInvitationNamesTheOffererAndTheGameAndPlayJoinsIt) {
  startOnline();
  answer(menuInfo(Json::array({offer(41, "Ann <b>", "ru", "oneLine")})));
  ASSERT_TRUE(invitationOpen());
  // The name is the player's own: never read as markup.
  EXPECT_EQ(invitationText(), "Ann &lt;b&gt; offers you a rematch.\nin Russian · One line");
  EXPECT_EQ(find("rematchAcceptText").text(), "Play");

  find("rematchAcceptButton").performClick();
  EXPECT_FALSE(invitationOpen());
  EXPECT_EQ(lastSent().value("action", ""), "acceptRematch");
  EXPECT_EQ(lastSent().value("gameId", ""), "41");
  EXPECT_TRUE(menu->LoadingScreen.activeSelf());
  // The joined game comes whole, as a friend game's join.
  answer(Json{{"action", "acceptRematch"},
              {"game_id", 141},
              {"youArePlayer", 2},
              {"currentPlayer", 1},
              {"board_tiles", Json::array()},
              {"letters_feed", "A,B"},
              {"language", "ru"}});
  frame();
  EXPECT_EQ(global->gameType, "internet");
  EXPECT_EQ(global->progress.game_id, 141);
  EXPECT_THAT(p.scenes.loadHistory(), ElementsAre("game"));
}

TEST_F(MenuRematchTest, DeclineAnswersTheOfferAndARefreshDoesNotAskAgain) {
  startOnline();
  answer(menuInfo(Json::array({offer(41, "Ann", "en", "fewWords")})));
  EXPECT_EQ(invitationText(), "Ann offers you a rematch.\nin English · Several words");
  find("rematchDeclineButton").performClick();
  EXPECT_FALSE(invitationOpen());
  EXPECT_EQ(lastSent().value("action", ""), "declineRematch");
  EXPECT_EQ(lastSent().value("gameId", ""), "41");
  answer(Json{{"action", "declineRematch"}, {"gameId", 41}, {"result", "declined"}});
  EXPECT_FALSE(noticeOpen());
  EXPECT_THAT(p.scenes.loadHistory(), ElementsAre()) << "a decline opens nothing";

  // A refresh answered before the server saw the decline lists the offer
  // again: this menu asked once. A second offer is shown.
  answer(menuInfo(Json::array({offer(41, "Ann", "en", "fewWords")})));
  EXPECT_FALSE(invitationOpen());
  answer(menuInfo(Json::array({offer(41, "Ann", "en", "fewWords"), offer(52, "Cid", "ua", "fewWords")})));
  EXPECT_TRUE(invitationOpen());
  EXPECT_EQ(invitationText(), "Cid offers you a rematch.\nin Ukrainian · Several words");
  // The back key closes it, like any menu dialog.
  menu->online = online.get();
  p.input.backKeyPressed();
  frame();
  EXPECT_FALSE(invitationOpen());
}

TEST_F(MenuRematchTest, AnAcceptThatJoinsNothingSaysSoAndLeavesTheMenu) {
  startOnline();
  answer(menuInfo(Json::array({offer(41, "Ann", "en", "fewWords")})));
  find("rematchAcceptButton").performClick();
  answer(Json{{"action", "acceptRematch"}, {"gameId", 41}, {"result", "gone"}});
  EXPECT_FALSE(menu->LoadingScreen.activeSelf());
  EXPECT_TRUE(noticeOpen());
  EXPECT_EQ(noticeText(), "This rematch is no longer open.");
  find("rematchNoticeCloseButton").performClick();
  EXPECT_FALSE(noticeOpen());
  EXPECT_THAT(p.scenes.loadHistory(), ElementsAre());
}

TEST_F(MenuRematchTest, ADeclinedOfferIsToldOnceAndTheNextMenuAsksOnlyForNewerOnes) {
  startOnline();
  EXPECT_EQ(lastSent().value("rematchDeclinesAfter", ""), "0");
  const Json declines = Json::array({Json{{"gameId", 41}, {"playerName", "Ann"}, {"answered", 1772618460}},
                                     Json{{"gameId", 39}, {"playerName", "Cid"}, {"answered", 1772618400}}});
  answer(menuInfo(Json::array(), declines));
  ASSERT_TRUE(noticeOpen());
  EXPECT_EQ(noticeText(), "Ann declined the rematch.") << "the newest decline";
  find("rematchNoticeCloseButton").performClick();
  // The same list again (the server has not seen the newer time yet): told already.
  answer(menuInfo(Json::array(), declines));
  EXPECT_FALSE(noticeOpen());
  p.loop.advance(61);
  EXPECT_EQ(lastSent().value("action", ""), "loadInfo");
  EXPECT_EQ(lastSent().value("rematchDeclinesAfter", ""), "1772618460");
}

}  // namespace
}  // namespace menu_test
