// Answers of the server: the failure rules and every row of the dispatch.
#include <functional>

#include "connection_fixture.h"
#include "receiver_fakes.h"

namespace net_test {
namespace {

using ::testing::_;
using ::testing::NiceMock;
using ::testing::StrictMock;

// Starts connected but without receivers; a test adds those it needs through withMenu, withGame
// and withDictionary. The mocks are strict, so a call that no test expected, or one that reaches
// the wrong receiver, fails the test.
class Dispatch : public ConnectionFixture {
 protected:
  void SetUp() override { connect(); }
  // The menu is found as a component of the scene object "Canvas", whereas the game screen and the
  // dictionary are announced by a registration object.
  void withMenu() { p.scenes.find("Canvas").setComponent<net::MenuResponses>(menu); }
  void withGame() { gameRegistration = std::make_unique<net::ReceiverRegistration<net::GameScreenResponses>>(&game); }
  void withDictionary() {
    dictionaryRegistration = std::make_unique<net::ReceiverRegistration<net::DictionaryResponses>>(&dictionary);
  }
  // Whether the menu scene gets loaded within the next two seconds.
  bool menuReloads() {
    // Moves the test clock, so other timers due in these two seconds run too. Call it after the
    // answer, and keep in mind that later steps start two seconds on.
    p.loop.advance(2.0);
    // The empty check must come first, since back() on an empty history is undefined.
    return !p.scenes.loadHistory().empty() && p.scenes.loadHistory().back() == "menu";
  }

  std::shared_ptr<StrictMock<MockMenu>> menu = std::make_shared<StrictMock<MockMenu>>();
  StrictMock<MockGame> game;
  StrictMock<MockDictionary> dictionary;
  // Declared after the mocks, so the registrations are destroyed before the objects they point to.
  // Null until withGame or withDictionary is called.
  std::unique_ptr<net::ReceiverRegistration<net::GameScreenResponses>> gameRegistration;
  std::unique_ptr<net::ReceiverRegistration<net::DictionaryResponses>> dictionaryRegistration;
};

struct FailureCase {
  const char* name;
  const char* payload;
  bool reloads;
};

class Failures : public Dispatch, public ::testing::WithParamInterface<FailureCase> {};

// Menu and game are both present, so a quiet result cannot come from a missing receiver.
TEST_P(Failures, ReloadTheMenuOneSecondLaterUnlessNoPlayer) {
  withMenu();
  withGame();
  answer(GetParam().payload);  // strict mocks: no receiver may be called
  EXPECT_EQ(menuReloads(), GetParam().reloads);
}

// Unreadable text, JSON that is no object and failed answers all reload. 1e400 fits the grammar
// but no double, and the byte 0xff never occurs in UTF-8. A failed value of 1 counts like true.
// Only the reason noPlayer keeps a failed answer from reloading, and an answer without any
// receiver is no failure.
INSTANTIATE_TEST_SUITE_P(
    Table, Failures,
    ::testing::Values(FailureCase{"not_json", "{\"action\":", true}, FailureCase{"empty", "", true},
                      FailureCase{"array", "[1,2]", true}, FailureCase{"string", "\"loadInfo\"", true},
                      FailureCase{"number_too_large", R"({"action":"loadInfo","x":1e400})", true},
                      FailureCase{"invalid_utf8", "{\"action\":\"loadInfo\",\"x\":\"\xff\"}", true},
                      FailureCase{"nested_deeply",
                                  "{\"a\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]"
                                  "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
                                  true},
                      FailureCase{"failed", R"({"action":"loadInfo","failed":true})", true},
                      FailureCase{"failed_other_reason", R"({"action":"loadGame","failed":1,"reason":"noGame"})", true},
                      FailureCase{"failed_no_player", R"({"action":"loadInfo","failed":true,"reason":"noPlayer"})", false},
                      FailureCase{"unknown_action", R"({"action":"sendChatMessage","ok":true})", false}),
    [](const auto& info) { return std::string(info.param.name); });

// No game screen is registered here, so the reload is the only way out. The strict menu also shows
// that it is not told directly.
TEST_F(Dispatch, ARefusedSaveGoesToTheGameScreenOrElseReloadsTheMenu) {
  withMenu();
  answer(R"({"action":"saveGame","failed":true,"reason":"illegalTurn"})");
  EXPECT_TRUE(menuReloads());
}

struct OpenScreenCase {
  const char* name;
  // 0 is a new game that has no number yet.
  int savedGame;      // the game of the save sent
  int screenGame;     // the game of the screen open when the refusal comes
  // Needed because the number alone is not enough: a new internet game and a game on one device
  // can both have number 0, and only the first may receive the refusal.
  const char* kind;   // GlobalData::gameType of that screen
  bool toldByScreen;  // else the notice waits for the menu
};

class RefusedSaveWithAScreenOpen : public Dispatch, public ::testing::WithParamInterface<OpenScreenCase> {};

TEST_P(RefusedSaveWithAScreenOpen, GoesToTheScreenOfItsGameOnly) {
  const auto& c = GetParam();
  rules::ProgressData record;
  record.game_id = c.savedGame;
  // Players count from 1 but names from 0, so this player is Bob and the opponent is Olena, the
  // name the notice has to show.
  record.youArePlayer = 1;
  record.names.emplace();
  record.names->appendNew(0, "Bob");
  record.names->appendNew(1, "Olena");
  global->progress = record;
  // The refusal below carries no game number, so the client has to know by itself which game it
  // belongs to.
  connection->saveProgress(record);
  // The player may have left that game and opened another before the answer came.
  global->gameType = c.kind;
  // Set before the answer, because the screen's number is compared when the refusal arrives: 42
  // against 42 tells the screen, 42 against 7 leaves a notice.
  game.state.game_id = c.screenGame;
  withGame();
  if (c.toldByScreen) EXPECT_CALL(game, saveRefused("notYourTurn", ""));  // strict: otherwise never
  answer(R"({"action":"saveGame","failed":true,"reason":"notYourTurn"})");
  EXPECT_FALSE(menuReloads()) << "the open screen stays";
  // The wait ends whether the screen or the notice takes the refusal.
  EXPECT_FALSE(connection->saveAwaitingAnswer());
  // Exactly one of the two ways is used. It is an ASSERT because the lines below read the notice's
  // text.
  ASSERT_EQ(global->menuNotice.has_value(), !c.toldByScreen);
  if (!c.toldByScreen) {
    // A numbered game is described by its opponent, a new one by a general phrase; the reason
    // follows in both cases.
    EXPECT_NE(global->menuNotice->text.find(c.savedGame ? "Olena" : language->getString("menu_save_refused_new_game")),
              std::string::npos)
        << global->menuNotice->text;
    EXPECT_NE(global->menuNotice->text.find(language->getString("game_save_refused_not_your_turn")), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedSaveWithAScreenOpen,
                         ::testing::Values(OpenScreenCase{"its_game", 42, 42, "internet", true},
                                           OpenScreenCase{"another_game", 42, 7, "internet", false},
                                           OpenScreenCase{"its_new_game", 0, 0, "internet", true},
                                           OpenScreenCase{"a_one_device_game", 0, 0, "local", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dispatch, FacebookIdIsStoredUnlessTheAnswerFailed) {
  answer(R"({"action":"loadInfo","failed":true,"facebookId":"fb-1"})");
  EXPECT_EQ(connection->facebook_id, "");
  // Asks for the key itself, so storing an empty id would fail as well.
  EXPECT_FALSE(p.preferences.hasKey("facebookId"));
  // This action has no receiver, which shows that the id is taken from the answer apart from the
  // dispatch.
  answer(R"({"action":"sendChatMessage","facebookId":"fb-2"})");
  EXPECT_EQ(connection->facebook_id, "fb-2");
  EXPECT_EQ(p.preferences.getString("facebookId"), "fb-2");
}

// The payload is two objects with a comma between them. Were the second handled, infoLoaded would
// hit the strict menu without an expectation and fail.
TEST_F(Dispatch, PayloadWithSeveralArgumentsUsesTheFirst) {
  withMenu();
  EXPECT_CALL(*menu, readAllHistoryItemsComplete());
  answer(R"({"action":"readAllHistoryItems"},{"action":"loadInfo"})");
}

struct RouteCase {
  const char* name;
  const char* answer;
  // Takes the base class because RouteCase has to be complete before Routes, which is
  // parameterised by it, can be declared. The rows cast back to Routes.
  std::function<void(Dispatch&)> expect;  // sets the one call this answer must cause
};

// The table's lambdas stand outside the class and cannot reach the protected mocks, hence these
// public accessors.
class Routes : public Dispatch, public ::testing::WithParamInterface<RouteCase> {
 public:
  MockMenu& menuMock() { return *menu; }
  MockGame& gameMock() { return game; }
  MockDictionary& dictionaryMock() { return dictionary; }
};

// All three receivers are present, so each row proves both that the right one is called and that
// the others are not. A row with an empty lambda expects no call at all.
TEST_P(Routes, ReachTheirReceiver) {
  withMenu();
  withGame();
  withDictionary();
  // Expectations must be set before the answer arrives, as gmock checks each call when it happens.
  GetParam().expect(*this);
  answer(GetParam().answer);
}

// Matches on the key's presence only, enough to show that the answer's content is handed on. The
// lambda keeps the bare pointer, so pass string literals.
auto has(const char* key) {
  return ::testing::Truly([key](const net::Json& j) { return j.contains(key); });
}

// Missing fields have fixed results: without currentTurn the turn is 0, and without seatTaken the
// flag is false. A refused save passes on its reason and detail as two texts.
INSTANTIATE_TEST_SUITE_P(
    Table, Routes,
    ::testing::Values(
        RouteCase{"loadInfo", R"({"action":"loadInfo","sessions":[]})",
                  [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).menuMock(), infoLoaded(has("sessions"))); }},
        RouteCase{
            "getChatMessages", R"({"action":"getChatMessages","messages":[]})",
            [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).gameMock(), chatMessagesLoaded(has("messages"))); }},
        RouteCase{"getTimeLine", R"({"action":"getTimeLine","logs":[]})",
                  [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).gameMock(), gotTimeLine(has("logs"))); }},
        RouteCase{"setPlayerName", R"({"action":"setPlayerName"})",
                  [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).menuMock(), reloadMenuInOneSecond()); }},
        RouteCase{"readAllHistoryItems", R"({"action":"readAllHistoryItems"})",
                  [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).menuMock(), readAllHistoryItemsComplete()); }},
        RouteCase{"checkForChangedTurn", R"({"action":"checkForChangedTurn","currentTurn":12})",
                  [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).gameMock(), turnChecked(12, false)); }},
        RouteCase{"checkForChangedTurn_seat_taken", R"({"action":"checkForChangedTurn","currentTurn":1,"seatTaken":true})",
                  [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).gameMock(), turnChecked(1, true)); }},
        RouteCase{"checkForChangedTurn_missing_turn", R"({"action":"checkForChangedTurn"})",
                  [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).gameMock(), turnChecked(0, false)); }},
        RouteCase{
            "saveGame_refused", R"({"action":"saveGame","failed":true,"reason":"unknownWords","detail":"QAT"})",
            [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).gameMock(), saveRefused("unknownWords", "QAT")); }},
        RouteCase{"getPlayerStats", R"({"action":"getPlayerStats","level":3})",
                  [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).menuMock(), dataReceived(has("level"))); }},
        RouteCase{"sendProposal", R"({"action":"sendProposal"})",
                  [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).dictionaryMock(), proposalSentSuccess()); }},
        RouteCase{
            "getBoardMeanings", R"({"action":"getBoardMeanings","words":[]})",
            [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).gameMock(), gotWordsWithMeanings(has("words"))); }},
        RouteCase{"joinFriendsGame_wrong_code", R"({"action":"joinFriendsGame","wrongCode":true})",
                  [](Dispatch& d) { EXPECT_CALL(static_cast<Routes&>(d).menuMock(), wrongCodeError()); }},
        RouteCase{"sendChatMessage_nothing", R"({"action":"sendChatMessage"})", [](Dispatch&) {}},
        RouteCase{"readChatMessages_nothing", R"({"action":"readChatMessages"})", [](Dispatch&) {}},
        RouteCase{"no_action_nothing", R"({"x":1})", [](Dispatch&) {}}),
    [](const auto& info) { return std::string(info.param.name); });

// No receiver is added, so each of these answers finds nobody. They must neither crash nor count
// as failures, which would reload the menu.
TEST_F(Dispatch, AnswersWhoseReceiverIsGoneAreDropped) {
  for (const char* a : {R"({"action":"loadInfo"})", R"({"action":"getTimeLine"})", R"({"action":"sendProposal"})",
                        R"({"action":"getBoardMeanings"})", R"({"action":"checkForChangedTurn","currentTurn":3})",
                        R"({"action":"joinFriendsGame","wrongCode":1})", R"({"action":"saveGame","game":"new"})",
                        R"({"action":"setPlayerName"})", R"({"action":"getChatMessages"})"}) {
    answer(a);
  }
  EXPECT_FALSE(menuReloads());
}

TEST_F(Dispatch, SetPlayerAvatarAsksForTheInformationAgain) {
  answer(R"({"action":"setPlayerAvatar"})");
  // The test itself sent nothing, so the single loadInfo can only come from handling the answer.
  // It carries ratingsLoaded, as loadInfo(1) does.
  ASSERT_EQ(sentActions(), (std::vector<std::string>{"loadInfo"}));
  EXPECT_EQ(lastSent()["ratingsLoaded"], "true");
}

TEST_F(Dispatch, WaitingGameGoesToTheMenu) {
  withMenu();
  EXPECT_CALL(*menu, gameDataLoaded());
  answer(R"({"action":"joinOrLoadGame","joined":"no","player1_name":"Оля","host_friend_game":"true",
             "gameRulesType":"oneLine","board_tiles":["A"]})");
  EXPECT_EQ(global->progress.noOpponent, 1);
  // player1_name lands at index 0, since the names are counted from 0.
  EXPECT_EQ(global->progress.names->get(0), "Оля");
  EXPECT_EQ(global->progress.hostFriendsGame, "true");
  // The answer does hold board_tiles, but a game still waiting for an opponent gets no board.
  EXPECT_FALSE(global->progress.hasBoard());
}

TEST_F(Dispatch, WaitingGameWithoutMenuLeavesTheRecordAlone) {
  // With no menu to show the waiting game, the record in use must survive; 77 would be lost if the
  // answer were applied first.
  global->progress.game_id = 77;
  answer(R"({"action":"joinOrLoadGame","joined":"no"})");
  EXPECT_EQ(global->progress.game_id, 77);
}

struct LoadCase {
  const char* name;
  const char* answer;
};

class LoadsTheGame : public Dispatch, public ::testing::WithParamInterface<LoadCase> {};

// The menu is only told here; the strict mock demands that gameDataLoaded be its single call.
TEST_P(LoadsTheGame, InTheMenuThroughGameDataLoaded) {
  withMenu();
  EXPECT_CALL(*menu, gameDataLoaded());
  answer(GetParam().answer);
  EXPECT_EQ(global->progress.game_id, 57);
  // The answers hold little more than game_id, so the board and the count of two players are
  // filled in even when the server leaves them out.
  EXPECT_TRUE(global->progress.hasBoard());
  EXPECT_EQ(global->progress.playersCount, 2);
}

TEST_P(LoadsTheGame, ElsewhereByLoadingTheGameScene) {
  answer(GetParam().answer);
  EXPECT_EQ(global->progress.game_id, 57);
  // The record is filled as soon as the answer is handled, but the scene is checked only after
  // another frame.
  frame();
  EXPECT_EQ(p.scenes.currentSceneName(), "game");
}

// Only the text "no" marks a waiting game. A missing joined, or the boolean false, loads the game
// just like "yes".
INSTANTIATE_TEST_SUITE_P(
    Table, LoadsTheGame,
    ::testing::Values(LoadCase{"loadGame", R"({"action":"loadGame","game_id":57})"},
                      LoadCase{"joined_yes", R"({"action":"joinOrLoadGame","joined":"yes","game_id":57})"},
                      LoadCase{"joined_missing", R"({"action":"joinOrLoadGame","game_id":57})"},
                      LoadCase{"joined_not_a_text", R"({"action":"joinOrLoadGame","joined":false,"game_id":57})"},
                      LoadCase{"friend_joined", R"({"action":"joinFriendsGame","game_id":57})"}),
    [](const auto& info) { return std::string(info.param.name); });

class WordChecks : public Dispatch {};

TEST_F(WordChecks, RetryEveryThreeSecondsUntilTheMatchingAnswer) {
  withGame();
  connection->checkWords("кіт,пес");
  EXPECT_TRUE(connection->wordCheckInProgress);
  // 2.9 seconds is just short of the retry and the next 0.2 go past it, so the two counts pin the
  // interval near three seconds.
  p.loop.advance(2.9);
  EXPECT_EQ(sentActions().size(), 1u);
  p.loop.advance(0.2);
  EXPECT_EQ(sentActions().size(), 2u);
  EXPECT_EQ(lastSent()["words"], "кіт,пес");
  EXPECT_CALL(game, wordsChecked(has("valid")));
  // The server echoes the words in capitals, so the match with "кіт,пес" has to ignore case, for
  // Cyrillic letters too.
  answer(R"({"action":"checkWords","wordsToCheck":"КІТ,ПЕС","valid":true})");
  EXPECT_FALSE(connection->wordCheckInProgress);
  EXPECT_EQ(connection->wordsToCheck, "");
  // Long enough for two more retries, so an unchanged count shows that the timer has stopped.
  p.loop.advance(7.0);
  EXPECT_EQ(sentActions().size(), 2u);
}

TEST_F(WordChecks, AnswerForEarlierWordsIsStale) {
  withGame();
  connection->checkWords("кіт");
  connection->checkWords("пес");  // replaces the unfinished check
  // "КІТ" does not match the current "пес". No expectation is set yet, so delivering this answer
  // would fail on the strict mock, and the newer check must stay open.
  answer(R"({"action":"checkWords","wordsToCheck":"КІТ","valid":true})");
  EXPECT_TRUE(connection->wordCheckInProgress);
  EXPECT_EQ(connection->wordsToCheck, "пес");
  // Set only now, so it covers the matching answer alone. A result of false is delivered just like
  // true.
  EXPECT_CALL(game, wordsChecked(_));
  answer(R"({"action":"checkWords","wordsToCheck":"Пес","valid":false})");
}

TEST_F(WordChecks, AnswerAfterTheGameScreenWentEndsTheCheckWithoutDelivery) {
  connection->checkWords("ґанок");
  // A matching answer closes the check even with no game screen registered; otherwise the retries
  // would go on.
  answer(R"({"action":"checkWords","wordsToCheck":"ҐАНОК"})");
  EXPECT_FALSE(connection->wordCheckInProgress);
  // At one retry every three seconds, ten seconds would have room for three.
  p.loop.advance(10.0);
  EXPECT_EQ(sentActions().size(), 1u);  // no retries for a screen that is gone
}

TEST_F(WordChecks, AnswerWithNoCheckUnderWayIsDropped) {
  withGame();
  answer(R"({"action":"checkWords"})");  // empty words echoed, none asked: strict mock sees nothing
  // These words were never asked for, so the answer may neither reach the game nor start a check.
  answer(R"({"action":"checkWords","wordsToCheck":"кіт"})");
  EXPECT_FALSE(connection->wordCheckInProgress);
}

TEST_F(WordChecks, OfflineCheckWaitsAsThePendingRequest) {
  server().serverDisconnect();
  // The frame lets the connection notice the disconnect before the check is asked for.
  frame();
  connection->checkWords("dog");
  // Offline, the request is kept instead of sent, and the overlay shows the player that the
  // connection is missing.
  EXPECT_TRUE(overlayShown());
  // An ASSERT, since the next line reads the kept request.
  ASSERT_TRUE(connection->formDataToBeLoaded.has_value());
  EXPECT_EQ(connection->formDataToBeLoaded->action(), "checkWords");
}

}  // namespace
}  // namespace net_test
