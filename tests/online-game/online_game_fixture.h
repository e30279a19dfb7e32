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
    ASSERT_TRUE(world.runUntil(d, myTurn, 30)) << d.name() << " gets the turn";
    const auto move = layFoundMove(world, d, *finder);
    ASSERT_FALSE(HasFailure());
    if (move.cells.empty()) {
      d.find("menuSkipBtn").performClick();
      ASSERT_TRUE(screen()->confirmationDialog.activeSelf());
    }
    ASSERT_TRUE(confirmAndWaitForSave(world, d)) << d.name() << "'s save is answered";
    moves.push_back(move);
  }

  void giveUp(World& world, Device& d) {
    ASSERT_TRUE(world.runUntil(d, myTurn, 30)) << d.name() << " gets the turn";
    d.find("menuGiveUpBtn").performClick();
    ASSERT_TRUE(screen()->confirmationDialog.activeSelf());
    ASSERT_TRUE(confirmAndWaitForSave(world, d));
  }

  // Back to the menu from the game screen; waits until the games are listed.
  void toMenu(World& world, Device& d) {
    d.activate();
    d.find("menuMainMenuBtn").performClick();
    ASSERT_TRUE(world.runUntil(d, [&] { return d.scene() == "menu" && !d.find("LoadingScreen").activeSelf(); }))
        << d.name() << " shows the menu";
  }

  static std::vector<std::string> historyStatuses(Device& d) {
    std::vector<std::string> out;
    for (const auto& item : d.find("GamesHistoryList").children()) out.push_back(item.find("statusText").text());
    return out;
  }

  // The host opens a friend game and plays the first turn; the guest joins
  // with the code the save's answer brought.
  void hostAndJoin(World& world, Device& host, Device& guest) {
    startOnline(world, host, "friendCreateButton", "fewWordsButton");
    playTurn(world, host);
    ASSERT_TRUE(world.runUntil(host, [&] { return screen()->engine.inviteCode > 0; }));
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

  static bool finished() {
    return screen() && screen()->notYourTurnText.text().rfind("The game is finished", 0) == 0;
  }

  // Some save of the device was answered with "game" "end".
  static bool saveAnsweredWithGameEnd(Device& d) {
    for (const auto& text : d.sockets.answers()) {
      auto answer = Json::parse(text, nullptr, false);
      if (answer.is_string()) answer = Json::parse(answer.get<std::string>(), nullptr, false);
      if (answer.is_object() && answer.value("action", std::string()) == "saveGame" &&
          answer.value("game", std::string()) == "end") {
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
