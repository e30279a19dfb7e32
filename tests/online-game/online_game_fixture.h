#pragma once
// The scenarios' shared server (with a probe for the test's own questions and
// the move finder on the English list) and what a player does with the menu
// and the game screen of a device. Buttons are pressed with the twin's click
// on the named object (the twin lays out no buttons to tap at); tiles are
// dragged with the pointer (player_moves.h).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/game_controller.h"
#include "net/connection.h"
#include "platform/twin/twin_node.h"
#include "player_moves.h"
#include "server_probe.h"
#include "support/move_finder.h"
#include "world.h"

namespace online_test {

class OnlineGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<LocalServer>();
    probe = std::make_unique<ServerProbe>(*server);
    std::ifstream in(std::string(VERDANO_SOURCE_DIR) + "/assets/WordLists/en", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    finder = std::make_unique<test_support::MoveFinder>(test_support::MoveFinder::fromListText("en", text.str()));
  }
  static void TearDownTestSuite() {
    probe.reset();
    server.reset();
    finder.reset();
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << "server log:\n" << server->log() << "\n";
  }

  static bool dialogOpen(Device& d, const char* panel) { return d.find(panel).find("widget").isDialogOpen(); }

  // A new device starts, is asked for its nickname and gives it.
  void startNamed(World& world, Device& d, const std::string& nickname) {
    d.launch();
    ASSERT_TRUE(world.runUntil(d, [&] { return d.scene() == "menu" && dialogOpen(d, "nameDialog"); }))
        << d.name() << " is asked for a nickname (scene " << d.scene() << ")";
    platform::twin::TwinNode::of(d.find("nameInput"))->typeText(nickname);
    d.find("nameDialogButton").performClick();
    ASSERT_TRUE(world.runUntil(d, [&] { return d.scene() == "menu" && d.find("playerName").text() == nickname; }))
        << d.name() << " shows its nickname, not '" << d.find("playerName").text() << "'";
  }

  static board::GameController* screen() { return board::GameController::data; }

  // The new-game dialog's friend or random start with a rule variant.
  void startOnline(World& world, Device& d, const char* opponentButton, const char* rulesButton) {
    d.activate();
    d.find("startNewGameButton").performClick();
    ASSERT_TRUE(dialogOpen(d, "newGameDialog"));
    ASSERT_TRUE(d.find("withFriendContainer").activeSelf()) << d.name() << " is online with a free session";
    if (std::string(opponentButton) == "friendCreateButton") d.find("withFriendStartButton").performClick();
    d.find(opponentButton).performClick();
    ASSERT_TRUE(dialogOpen(d, "newGameSettingsDialog"));
    d.find(rulesButton).performClick();
    ASSERT_TRUE(world.runUntil(d, [&] { return d.scene() == "game" && screen(); })) << d.name() << " opens the game";
    world.runFor(d, 1);
  }

  // Types a code into the join field and presses join.
  void joinWithCode(Device& d, const std::string& code) {
    d.activate();
    if (!dialogOpen(d, "newGameDialog") || !d.find("newGameDialog").activeSelf()) {
      d.find("startNewGameButton").performClick();
      d.find("withFriendStartButton").performClick();
    }
    d.find("friendJoinButton").performClick();
    ASSERT_TRUE(d.find("withFriendCode").activeSelf());
    auto input = platform::twin::TwinNode::of(d.find("withFriendCodeInput"));
    input->setInputText("");
    input->typeText(code);
    d.find("codeJoinButton").performClick();
  }

  static bool myTurn() {
    auto* gc = screen();
    return gc && gc->engine.currentPlayer == gc->engine.you_are_player && !gc->engine.gameOver &&
           !gc->notYourTurnPanel.activeSelf() && !gc->loading.activeSelf();
  }

  // One turn of the device: the finder's move, or a skip when none exists.
  void playTurn(World& world, Device& d) {
    ASSERT_TRUE(world.runUntil(d, myTurn, 30)) << describe(d, 20) << "\n gets the turn";
    const auto move = layFoundMove(world, d, *finder);
    ASSERT_FALSE(HasFailure());
    if (move.cells.empty()) {
      d.find("menuSkipBtn").performClick();
      ASSERT_TRUE(screen() && screen()->confirmationDialog.activeSelf());
    }
    ASSERT_TRUE(confirmAndWaitForSave(world, d)) << d.name() << "'s save is answered";
    moves.push_back(move);
  }

  void giveUp(World& world, Device& d) {
    ASSERT_TRUE(world.runUntil(d, myTurn, 30)) << d.name() << " gets the turn";
    d.find("menuGiveUpBtn").performClick();
    ASSERT_TRUE(screen() && screen()->confirmationDialog.activeSelf());
    ASSERT_TRUE(confirmAndWaitForSave(world, d));
  }

  // Back to the menu from the game screen; waits until the menu has handled
  // the answer to its "loadInfo": the loading screen alone is no proof, a
  // menu that opens offline hides it at once and lists the games only when
  // the connection is back.
  void toMenu(World& world, Device& d) {
    d.activate();
    const int answersBefore = countAnswers(d, "loadInfo");
    d.find("menuMainMenuBtn").performClick();
    ASSERT_TRUE(world.runUntil(
        d,
        [&] {
          return d.scene() == "menu" && !d.find("LoadingScreen").activeSelf() &&
                 countAnswers(d, "loadInfo") > answersBefore;
        },
        30))
        << describe(d) << " shows the menu with the server's answer";
  }

  static std::vector<std::string> historyStatuses(Device& d) {
    std::vector<std::string> out;
    for (const auto& item : d.find("GamesHistoryList").children()) out.push_back(item.find("statusText").text());
    return out;
  }

  // The finished games the menu lists, waited for: a refresh of the menu
  // renders the list again from the next answer.
  void expectHistory(World& world, Device& d, const std::vector<std::string>& statuses) {
    EXPECT_TRUE(world.runUntil(
        d, [&] { return historyStatuses(d) == statuses; }, 10))
        << d.name() << " lists " << ::testing::PrintToString(historyStatuses(d)) << ", not "
        << ::testing::PrintToString(statuses);
  }

  // The host opens a friend game and plays the first turn; the guest joins
  // with the code the save's answer brought.
  void hostAndJoin(World& world, Device& host, Device& guest) {
    startOnline(world, host, "friendCreateButton", "fewWordsButton");
    playTurn(world, host);
    ASSERT_TRUE(world.runUntil(host, [&] { return screen() && screen()->engine.inviteCode > 0; }));
    const std::string code = std::to_string(screen()->engine.inviteCode);
    joinWithCode(guest, code);
    ASSERT_TRUE(world.runUntil(guest, [&] { return guest.scene() == "game" && screen(); }));
    world.runFor(guest, 1);
  }

  static int countSent(Device& d, const std::string& action) {
    int n = 0;
    for (const auto& form : d.sockets.sentForms()) {
      n += Json::parse(form, nullptr, false).value("action", std::string()) == action;
    }
    return n;
  }

  // The answers that reached the app: a JSON object, or a string holding one.
  static std::vector<Json> answersOf(Device& d) {
    std::vector<Json> out;
    for (const auto& text : d.sockets.answers()) {
      auto answer = Json::parse(text, nullptr, false);
      if (answer.is_string()) answer = Json::parse(answer.get<std::string>(), nullptr, false);
      if (answer.is_object()) out.push_back(std::move(answer));
    }
    return out;
  }

  static int countAnswers(Device& d, const std::string& action) {
    int n = 0;
    for (const auto& answer : answersOf(d)) n += answer.value("action", std::string()) == action;
    return n;
  }

  // What a failure message needs to tell a lost answer from a slow one: the
  // scene, the connection's flags and the last requests and answers.
  static std::string describe(Device& d, std::size_t last = 8) {
    d.activate();
    std::ostringstream out;
    out << d.name() << ": scene " << d.scene();
    if (const auto* c = Connection::instance) {
      out << ", connected " << c->connected << ", socket " << c->socketConnected << ", request in progress "
          << c->socketRequestInProgress << ", save unanswered " << c->saveAwaitingAnswer();
    }
    // The last actions, a run of one action written once with its count.
    auto tail = [&out, last](const char* what, const std::vector<std::string>& actions) {
      std::vector<std::pair<std::string, int>> runs;
      for (const auto& action : actions) {
        if (!runs.empty() && runs.back().first == action) {
          ++runs.back().second;
        } else {
          runs.emplace_back(action, 1);
        }
      }
      out << "; " << what << ":";
      for (std::size_t i = runs.size() > last ? runs.size() - last : 0; i < runs.size(); ++i) {
        out << " " << runs[i].first;
        if (runs[i].second > 1) out << " x" << runs[i].second;
      }
    };
    std::vector<std::string> sent, answered;
    for (const auto& form : d.sockets.sentForms()) {
      sent.push_back(Json::parse(form, nullptr, false).value("action", std::string("?")));
    }
    for (const auto& answer : answersOf(d)) {
      answered.push_back(answer.value("action", std::string("?")) + (answer.contains("failed") ? "(failed)" : ""));
    }
    tail("last sent", sent);
    tail("last answered", answered);
    out << "\nlast lines of its log:";
    const auto& lines = d.p.log.lines();
    for (std::size_t i = lines.size() > last ? lines.size() - last : 0; i < lines.size(); ++i) {
      out << "\n  " << lines[i].substr(0, 200);
    }
    return out.str();
  }

  static bool finished() { return screen() && screen()->notYourTurnText.text().rfind("The game is finished", 0) == 0; }

  // Some save of the device was answered with "game" "end".
  static bool saveAnsweredWithGameEnd(Device& d) {
    for (const auto& answer : answersOf(d)) {
      if (answer.value("action", std::string()) == "saveGame" && answer.value("game", std::string()) == "end") {
        return true;
      }
    }
    return false;
  }

  Json statsOf(Device& d) {
    const auto info = probe->request({{"action", "loadInfo"}}, d.identifier());
    return probe->request({{"action", "getPlayerStats"}, {"playerId", info.value("playerId", 0)}}, d.identifier());
  }

  std::vector<PlayedMove> moves;

  static std::unique_ptr<LocalServer> server;
  static std::unique_ptr<ServerProbe> probe;
  static std::unique_ptr<test_support::MoveFinder> finder;
};

}  // namespace online_test
