// The new-game dialog's Internet paths and the rule-variant dialog, with the
// requests they send and the answers that come back. (Its one-device paths
// are driven with the rest of the offline menu in menu_offline_test.cpp.)
#include <gmock/gmock.h>

#include "menu/new_game_dialog.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

using ::testing::ElementsAre;

// Every test starts online with no sessions, the loading screen gone and the dialog not yet shown.
// Tests then click as a player would, read the request with lastSent() and play the server with
// answer().
class NewGameDialogTest : public MenuFixture {
 protected:
  void SetUp() override {
    startOnline();
    // The empty games list keeps the session count below the limit, so the Internet blocks are
    // available unless a test changes that.
    answer(Json{{"action", "loadInfo"}, {"playerId", 1}, {"playerLevel", 1}, {"games", Json::array()}});
    // Later tests take an active loading screen as the sign of a request under way, which proves
    // nothing if it was never hidden. A fatal failure here also skips the test body.
    ASSERT_FALSE(menu->LoadingScreen.activeSelf());
  }
  // This dialog is reached through the menu and the variant dialog through the online side. After
  // online.reset() dialog() can still be used, but variants() cannot.
  NewGameDialog& dialog() { return *menu->newGameDialog; }
  NewGameSettingsDialog& variants() { return *online->newGameSettingsDialog; }
  // Searches inside the dialog, so a node of the same name elsewhere in the menu is not clicked by
  // mistake.
  void click(const char* button) { find("newGameDialog").find(button).performClick(); }
};

// The last three fields are the expected picture, and in each case exactly one of them is true.
// internetBlocks covers both the friend and the random-opponent container.
struct BlocksCase {
  const char* name;
  bool connected;
  int currentSessions;
  bool internetBlocks;
  bool maxSessionsText;
  bool noInternetText;
};

class Blocks : public NewGameDialogTest, public ::testing::WithParamInterface<BlocksCase> {};

TEST_P(Blocks, FirstStateByConnectionAndSessionLimit) {
  const auto& c = GetParam();
  if (!c.connected) {
    // The connection has to drop before show(), because the test reads the state the dialog opens
    // in. The assertion after the frame makes sure that the loss was noticed.
    p.sockets.last()->serverDisconnect();
    frame();
    ASSERT_FALSE(connection->connected);
  }
  // Written straight into the menu to test the limit alone; the way from a server answer to this
  // count has its own test below.
  menu->currentSessions = c.currentSessions;
  dialog().show();
  EXPECT_TRUE(dialog().isShown());
  // Playing on one device needs neither a connection nor a free session, so this block is expected
  // in all four cases.
  EXPECT_TRUE(dialog().oneDeviceContainer.activeSelf());
  EXPECT_EQ(dialog().withFriendContainer.activeSelf(), c.internetBlocks);
  EXPECT_EQ(dialog().randomOpponentContainer.activeSelf(), c.internetBlocks);
  EXPECT_EQ(dialog().maximumSessionsErrorMessage.activeSelf(), c.maxSessionsText);
  EXPECT_EQ(dialog().noInternetErrorMessage.activeSelf(), c.noInternetText);
}

// The values surround the limit: 4 is allowed, 5 is blocked, and 7 shows that the check is not for
// equality. Offline with 0 sessions must give the connection message, not the limit message.
INSTANTIATE_TEST_SUITE_P(Cases, Blocks,
                         ::testing::Values(BlocksCase{"below_limit", true, 4, true, false, false},
                                           BlocksCase{"at_limit", true, 5, false, true, false},
                                           BlocksCase{"above_limit", true, 7, false, true, false},
                                           BlocksCase{"offline", false, 0, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewGameDialogTest, SessionLimitComesFromTheLastAnswer) {
  auto games = Json::array();
  // Makes exactly as many unfinished games (ended_int 0) as the limit allows. Languages alternate
  // from "en" for i = 0 to "ru" for i = 1, so the count must run across languages.
  for (int i = 0; i < menu->maxSessions; ++i) {
    games.push_back(Json{
        {"id", i + 1}, {"ended_int", 0}, {"youArePlayer", 1}, {"currentPlayer", 2}, {"language", i % 2 ? "ru" : "en"}});
  }
  // A second loadInfo after the one in SetUp(): its full list must replace the earlier count of
  // none.
  answer(Json{{"action", "loadInfo"}, {"playerLevel", 1}, {"games", games}});
  dialog().show();
  EXPECT_FALSE(dialog().withFriendContainer.activeSelf());
  EXPECT_TRUE(dialog().maximumSessionsErrorMessage.activeSelf());
}

// A null hostFriendsGame means that the field must be absent from the request, which is not the
// same as empty or "false".
struct StartCase {
  const char* name;
  const char* opponentButton;   // on the new-game dialog
  const char* variantButton;    // on the rule-variant dialog
  const char* hostFriendsGame;  // expected field, or nullptr
  const char* gameRulesType;
};

class Start : public NewGameDialogTest, public ::testing::WithParamInterface<StartCase> {};

// Follows one start through both dialogs. The opponent is chosen in the first and the variant in
// the second, yet both must arrive in a single request, so the first choice has to survive the
// change of dialog.
TEST_P(Start, VariantDialogSendsTheRequest) {
  const auto& c = GetParam();
  dialog().show();
  // The friend's route has one step more: its create button belongs to the choice that replaces
  // the first friend block. The std::string makes this a comparison of text, not of pointers.
  if (std::string(c.opponentButton) == "friendCreateButton") {
    click("withFriendStartButton");
    EXPECT_TRUE(dialog().withFriendChoice.activeSelf());
    EXPECT_FALSE(dialog().withFriendContainer.activeSelf());
  }
  click(c.opponentButton);
  EXPECT_FALSE(dialog().isShown());
  EXPECT_TRUE(variants().isShown());

  find("newGameSettingsDialog").find(c.variantButton).performClick();
  EXPECT_FALSE(variants().isShown());
  EXPECT_TRUE(menu->LoadingScreen.activeSelf());
  const auto form = lastSent();
  EXPECT_EQ(form.value("action", ""), "joinOrLoadGame");
  EXPECT_EQ(form.value("gameRulesType", ""), c.gameRulesType);
  // The expected value is the text "true", not a JSON boolean.
  if (c.hostFriendsGame) {
    EXPECT_EQ(form.value("hostFriendsGame", ""), c.hostFriendsGame);
  } else {
    EXPECT_FALSE(form.contains("hostFriendsGame"));
  }
}

// Two opponents times two variants, so neither choice can be tied to the other unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Start,
    ::testing::Values(StartCase{"friend_few_words", "friendCreateButton", "fewWordsButton", "true", "fewWords"},
                      StartCase{"friend_one_line", "friendCreateButton", "oneLineButton", "true", "oneLine"},
                      StartCase{"random_few_words", "randomOpponentStartButton", "fewWordsButton", nullptr, "fewWords"},
                      StartCase{"random_one_line", "randomOpponentStartButton", "oneLineButton", nullptr, "oneLine"}),
    [](const auto& info) { return std::string(info.param.name); });

// "joined": "no" means that nobody is at the other side yet. The game scene opens all the same,
// with noOpponent set to 1.
TEST_F(NewGameDialogTest, WaitingSessionAnswerOpensTheGame) {
  dialog().show();
  click("randomOpponentStartButton");
  find("newGameSettingsDialog").find("fewWordsButton").performClick();
  answer(Json{
      {"action", "joinOrLoadGame"}, {"joined", "no"}, {"gameRulesType", "fewWords"}, {"host_friend_game", "false"}});
  frame();
  EXPECT_EQ(global->gameType, "internet");
  EXPECT_EQ(global->progress.noOpponent, 1);
  EXPECT_THAT(p.scenes.loadHistory(), ElementsAre("game"));
}

TEST_F(NewGameDialogTest, JoinWithAWrongCodeShowsTheErrorLine) {
  dialog().show();
  click("withFriendStartButton");
  click("friendJoinButton");
  EXPECT_TRUE(dialog().withFriendCode.activeSelf());
  EXPECT_FALSE(dialog().withFriendChoice.activeSelf());
  EXPECT_FALSE(dialog().wrongCodeErrorMessage.activeSelf());

  dialog().withFriendCodeInput.setInputText("1234");
  click("codeJoinButton");
  EXPECT_EQ(lastSent().value("action", ""), "joinFriendsGame");
  EXPECT_EQ(lastSent().value("code", ""), "1234");
  EXPECT_TRUE(menu->LoadingScreen.activeSelf());
  // The panel hides while the request is out, but the dialog still counts as shown. That lets a
  // wrong-code answer bring the same panel back with the typed code.
  EXPECT_FALSE(dialog().panel.activeSelf());
  EXPECT_TRUE(dialog().isShown());

  answer(Json{{"action", "joinFriendsGame"}, {"wrongCode", true}});
  EXPECT_TRUE(dialog().panel.activeSelf());
  EXPECT_TRUE(dialog().wrongCodeErrorMessage.activeSelf());
  EXPECT_FALSE(menu->LoadingScreen.activeSelf());

  // Typing another code clears the line; a wrong answer brings it back.
  dialog().withFriendCodeInput.setInputText("4321");
  // Checked before the click, so it is the change of text that clears the line and not the next
  // request.
  EXPECT_FALSE(dialog().wrongCodeErrorMessage.activeSelf());
  click("codeJoinButton");
  EXPECT_FALSE(dialog().wrongCodeErrorMessage.activeSelf());
  answer(Json{{"action", "joinFriendsGame"}, {"wrongCode", true}});
  EXPECT_TRUE(dialog().wrongCodeErrorMessage.activeSelf());
  // Pressing join again with the same code clears it until the answer.
  click("codeJoinButton");
  // The text has not changed since the last answer, so here the click itself must clear the line.
  EXPECT_FALSE(dialog().wrongCodeErrorMessage.activeSelf());
  answer(Json{{"action", "joinFriendsGame"}, {"wrongCode", true}});
  EXPECT_TRUE(dialog().wrongCodeErrorMessage.activeSelf());
  click("codeCancelButton");
  click("friendJoinButton");
  // The line was lit when the code step was cancelled, so leaving and entering again must reset
  // it.
  EXPECT_FALSE(dialog().wrongCodeErrorMessage.activeSelf());
}

TEST_F(NewGameDialogTest, EmptyCodeSendsNothing) {
  dialog().show();
  click("withFriendStartButton");
  click("friendJoinButton");
  // The number of messages is compared because lastSent() would go on returning an earlier request
  // and could not show that nothing was sent.
  const auto before = sent().size();
  click("codeJoinButton");
  EXPECT_EQ(sent().size(), before);
  // An empty code gets the same line as a wrong one, but at once and without the loading screen,
  // as no answer will come to take that down.
  EXPECT_TRUE(dialog().wrongCodeErrorMessage.activeSelf());
  EXPECT_FALSE(menu->LoadingScreen.activeSelf());
}

// The answer to a right code is the game itself, with no wrongCode field. The joining player takes
// seat 2 while seat 1 is to move.
TEST_F(NewGameDialogTest, RightCodeLoadsTheGame) {
  dialog().show();
  click("withFriendStartButton");
  click("friendJoinButton");
  dialog().withFriendCodeInput.setInputText("777");
  click("codeJoinButton");
  answer(Json{{"action", "joinFriendsGame"}, {"game_id", 31}, {"youArePlayer", 2}, {"currentPlayer", 1}});
  frame();
  EXPECT_EQ(global->progress.game_id, 31);
  EXPECT_EQ(global->gameType, "internet");
  EXPECT_THAT(p.scenes.loadHistory(), ElementsAre("game"));
}

TEST_F(NewGameDialogTest, ShowReturnsToTheFirstState) {
  dialog().show();
  click("withFriendStartButton");
  click("friendJoinButton");
  click("codeJoinButton");  // empty: error line
  dialog().close();
  dialog().show();
  // The dialog was closed two steps deep with the error lit. Each of these would fail if show()
  // merely made the old state visible again.
  EXPECT_TRUE(dialog().withFriendContainer.activeSelf());
  EXPECT_FALSE(dialog().withFriendCode.activeSelf());
  EXPECT_FALSE(dialog().wrongCodeErrorMessage.activeSelf());
}

TEST_F(NewGameDialogTest, TheOnlineSideReachesTheSameDialog) {
  // Code that came through the online side before the two were one.
  EXPECT_EQ(online->newGameOnline, &dialog());
}

TEST_F(NewGameDialogTest, InternetStartsDoNothingOnceTheOnlineSideIsGone) {
  dialog().show();
  // Destroys the online side while the dialog, which belongs to the menu, stays open. The clicks
  // below must cope with its absence: they may neither send nor close the dialog.
  online.reset();
  const auto before = sent().size();
  click("randomOpponentStartButton");
  click("withFriendStartButton");
  click("friendCreateButton");
  EXPECT_TRUE(dialog().isShown());
  EXPECT_EQ(sent().size(), before);
}

}  // namespace
}  // namespace menu_test
