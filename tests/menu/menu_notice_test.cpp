// The menu's notices of failures the player did not see happen, against a
// scripted server: a new player refused for too many from one address, and
// a move refused after its game was left. Each is told by the menu the
// connection loads next, in the interface language, once.
#include <gmock/gmock.h>

#include "menu_fixture.h"

namespace menu_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class MenuNoticeTest : public MenuFixture {
 protected:
  // A reload builds the menu's objects again, as the scene file would.
  MenuNoticeTest() {
    p.scenes.describeScene("menu", [](const platform::Object& root) { scene::describeMenu(root); });
  }
  bool noticeOpen() { return find("menuNoticeDialog").find("widget").isDialogOpen(); }
  std::string noticeTitle() { return find("menuNoticeTitle").text(); }
  std::string noticeText() { return find("menuNoticeText").text(); }
  std::string say(const char* key) { return Language::instance->getString(key); }

  // The connection reloads the menu a second after a refusal: the next
  // menu is made as the app makes it.
  void menuReloaded() {
    const auto loads = p.scenes.loadHistory().size();
    p.loop.advance(1.1);
    ASSERT_EQ(p.scenes.loadHistory().size(), loads + 1);
    ASSERT_EQ(p.scenes.loadHistory().back(), "menu");
    online.reset();
    menu.reset();
    startMenu();
  }

  void refuseNewPlayer(const Json& refusal) {
    startOnline();
    answer(Json{{"action", "loadInfo"}, {"result", "new_user"}});
    online->nameDialog->nameText.setInputText("Newbie");
    online->nameDialog->submit();
    ASSERT_EQ(lastSent().value("action", ""), "setPlayerName");
    answer(refusal);
    menuReloaded();
  }

  // The game screen's record of an Internet game, and its save sent.
  void sendSave(int gameId, const char* opponent) {
    rules::ProgressData record;
    record.game_id = gameId;
    record.youArePlayer = 2;
    record.names.emplace();
    record.names->appendNew(0, opponent);
    record.names->appendNew(1, "Bob");
    global->progress = record;
    connection->saveProgress(record);
    ASSERT_EQ(lastSent().value("action", ""), "saveGame");
  }
};

struct NewPlayerCase {
  const char* language;
  const char* retryText;  // what the notice says of the 1500 s wait
};

class NewPlayerRefused : public MenuNoticeTest, public ::testing::WithParamInterface<NewPlayerCase> {};

TEST_P(NewPlayerRefused, TheNextMenuSaysWhyAndWhenToTryAgainOverTheNamePrompt) {
  global->language = GetParam().language;
  refuseNewPlayer(Json{{"action", "setPlayerName"},
                       {"failed", true},
                       {"reason", "tooManyNewPlayers"},
                       {"retryAfter", 1500},
                       {"detail", "too many new players from this address: try again in 1500 seconds"}});
  ASSERT_TRUE(noticeOpen());
  EXPECT_EQ(noticeTitle(), say("new_player_refused_title"));
  EXPECT_THAT(noticeText(), HasSubstr(say("new_player_refused_text")));
  EXPECT_THAT(noticeText(), HasSubstr(GetParam().retryText));
  EXPECT_THAT(noticeText(), Not(HasSubstr("seconds")));  // the server's detail is for the log
  EXPECT_EQ(find("menuNoticeCloseText").text(), say("menu_notice_close"));

  // The server still does not know the player: the prompt comes back under the notice.
  answer(Json{{"action", "loadInfo"}, {"result", "new_user"}});
  EXPECT_TRUE(online->nameDialog->isShown());
  EXPECT_TRUE(noticeOpen());
  find("menuNoticeCloseButton").performClick();
  EXPECT_FALSE(noticeOpen());
  EXPECT_TRUE(online->nameDialog->isShown());

  // Told once: a later menu does not say it again.
  online.reset();
  menu.reset();
  startMenu();
  EXPECT_FALSE(noticeOpen());
}

INSTANTIATE_TEST_SUITE_P(Languages, NewPlayerRefused,
                         ::testing::Values(NewPlayerCase{"en", "try again in 25 min."},
                                           NewPlayerCase{"ua", "Спробуйте ще раз за 25 хв."},
                                           NewPlayerCase{"ru", "Попробуйте ещё раз через 25 мин."}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_F(MenuNoticeTest, ANewPlayerRefusalWithoutAWaitSaysTryLaterAndABriefWaitRoundsUp) {
  refuseNewPlayer(Json{{"action", "setPlayerName"}, {"failed", true}, {"reason", "tooManyNewPlayers"}});
  ASSERT_TRUE(noticeOpen());
  EXPECT_THAT(noticeText(), HasSubstr(say("new_player_retry_later")));

  find("menuNoticeCloseButton").performClick();
  answer(Json{{"action", "loadInfo"}, {"result", "new_user"}});
  online->nameDialog->nameText.setInputText("Newbie");
  online->nameDialog->submit();
  answer(Json{{"action", "setPlayerName"}, {"failed", true}, {"reason", "tooManyNewPlayers"}, {"retryAfter", 20}});
  menuReloaded();
  EXPECT_THAT(noticeText(), HasSubstr("try again in 1 min."));
}

TEST_F(MenuNoticeTest, OtherRefusalsOfANameStillOnlyReloadTheMenu) {
  refuseNewPlayer(Json{{"action", "setPlayerName"}, {"failed", true}, {"reason", "badName"}});
  EXPECT_FALSE(noticeOpen());
}

struct AwayCase {
  const char* name;
  int gameId;
  const char* reason;
  const char* detail;
  std::vector<const char*> keys;  // the texts the notice holds, in order
  const char* missing;            // a text it must not hold
};

class SaveRefusedAway : public MenuNoticeTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(SaveRefusedAway, TheMenuNamesTheGameSaysWhyAndWhatToDo) {
  const auto& c = GetParam();
  startOnline();
  sendSave(c.gameId, c.gameId ? "Olena" : "");
  // The player went back to the menu before the answer came.
  online.reset();
  menu.reset();
  startMenu();
  answer(Json{{"action", "saveGame"}, {"failed", true}, {"reason", c.reason}, {"detail", c.detail}});
  menuReloaded();
  ASSERT_TRUE(noticeOpen());
  EXPECT_EQ(noticeTitle(), say("game_save_refused"));
  std::size_t at = 0;
  for (const char* key : c.keys) {
    const std::string expected = std::string(key) == "game"
                                     ? Language::instance->getFormattedString("menu_save_refused_game", "Olena")
                                 : std::string(key) == "words"
                                     ? Language::instance->getFormattedString("game_save_refused_words", c.detail)
                                     : say(key);
    const auto found = noticeText().find(expected, at);
    ASSERT_NE(found, std::string::npos) << expected << " in " << noticeText();
    at = found + expected.size();
  }
  if (*c.missing) {
    EXPECT_THAT(noticeText(), Not(HasSubstr(say(c.missing))));
  }
  EXPECT_FALSE(connection->saveAwaitingAnswer());  // a refusal is an answer: not sent again
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveRefusedAway,
    ::testing::Values(
        AwayCase{"illegal",
                 42,
                 "illegalTurn",
                 "placement",
                 {"game", "game_save_refused_illegal", "menu_save_refused_open"},
                 ""},
        AwayCase{"unknown_words", 42, "unknownWords", "QAT, ZUX", {"game", "words", "menu_save_refused_open"}, ""},
        AwayCase{"no_such_game", 42, "noSuchGame", "", {"game", "game_save_refused_no_game"}, "menu_save_refused_open"},
        AwayCase{"unexplained", 42, "badForm", "x", {"game", "menu_save_refused_open"}, ""},
        AwayCase{"first_move",
                 0,
                 "tooManySessions",
                 "",
                 {"menu_save_refused_new_game", "game_save_refused_sessions", "menu_save_refused_not_created"},
                 "menu_save_refused_open"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menu_test
