#include <QString>

#include "board/game_controller.h"
#include "menu_steps.h"
#include "panel_steps.h"
#include "scripts.h"

namespace two_devices {

void playGuest(Device& d) {
  auto& hand = d.hand;
  auto& play = d.play;
  hand.note("launch: waiting for the nickname dialog");
  signUp(hand, d.nickname, false);
  hand.photograph(QStringLiteral("menu"));

  hand.note("new game: join a friend's game");
  openNewGameDialog(hand);
  hand.photograph(QStringLiteral("new-game-dialog"));
  hand.tap("withFriendStartButton");
  hand.waitUntil([&] { return hand.shown("withFriendChoice"); }, 3000, "the host-or-join choice");
  hand.pause(300);
  hand.tap("friendJoinButton");
  hand.waitUntil([&] { return hand.shown("withFriendCode"); }, 3000, "the code field");
  // A mistyped code first: no game has it, the dialog says so under the field.
  hand.tap("withFriendCodeInput");
  hand.typeText("12345");
  hand.tap("codeJoinButton");
  hand.waitUntil([&] { return hand.shown("wrongCodeErrorMessage"); }, 10000, "the wrong-code line");
  hand.note("wrong code: " + hand.find("newGameDialogCodeError").text());
  hand.photograph(QStringLiteral("wrong-code"));
  hand.clearField();
  const std::string code = awaitPosted(hand, d.shake, "invite-code", 60000);
  hand.note("joining with code " + code);
  hand.typeText(code);
  require(hand.find("withFriendCodeInput").inputText() == code,
          "the code field reads " + hand.find("withFriendCodeInput").inputText());
  hand.photograph(QStringLiteral("join-code"));
  hand.tap("codeJoinButton");

  hand.waitUntil([&] { return play.myTurn(); }, 15000, "the joined game with the guest's turn");
  play.waitForBanner();
  hand.photograph(QStringLiteral("joined-game"));
  // The host must see this device's name before it moves.
  awaitPosted(hand, d.shake, "friend-seen", kTurnWaitMs);
  // A greeting in the chat before the first move; the host answers it and
  // looks words up before this device moves.
  openChat(hand, play);
  sendChat(hand, play, kGuestGreeting);
  hand.photograph(QStringLiteral("chat-sent"), false);
  closeChat(hand, play);
  awaitPosted(hand, d.shake, "host-chatted", kTurnWaitMs);
  hand.note("jokers on the board: " + std::to_string(play.checkJokers()));
  hand.note("word: " + play.layWordOrExchange());
  play.sendTurn();
  if (hand.photographing()) play.waitForBanner();
  hand.photograph(QStringLiteral("word-sent"));

  // The menu lists the game as the host's turn; it is continued from there.
  hand.backKey();
  waitForMenu(hand, d.nickname);
  hand.waitUntil([&] { return !internetSessions(hand).empty(); }, 5000, "the joined game on the menu");
  hand.photograph(QStringLiteral("menu-sessions"));
  continueSession(hand, internetSessions(hand).front());
  hand.waitUntil([&] { return play.waitingForOpponent() || play.myTurn(); }, 15000, "the joined game again");

  hand.note("waiting for the host's second turn (the 5 s poll)");
  hand.waitUntil([&] { return play.myTurn(); }, kTurnWaitMs, "the host's second turn to arrive");
  hand.settle(1500);  // the banner halfway across
  hand.photograph(QStringLiteral("turn-arrived"));
  hand.note("jokers on the board: " + std::to_string(play.checkJokers()));
  const int rows = play.openTurnHistory();
  hand.note("turn history: " + std::to_string(rows) + " rows");
  require(rows == 3, "the turn history should list the 3 turns played");
  hand.photograph(QStringLiteral("turn-history"));
  play.closeTurnHistory();

  // The host's answer came while this device was elsewhere: the badge tells,
  // and the chat holds both sides in order.
  hand.waitUntil([&] { return hand.shown("chatBottomCounter"); }, 15000, "the host's answer as an unread badge");
  hand.photograph(QStringLiteral("chat-badge"), false);
  openChat(hand, play);
  require(chatTexts(hand) == std::vector<std::string>{kGuestGreeting, kHostReply},
          "the chat shows both messages in order");
  hand.photograph(QStringLiteral("chat"), false);
  closeChat(hand, play);

  // A day passes before this device moves: the server ends the game on the
  // deadline (the host wins), and the save that comes too late is refused.
  d.shake.post("lapse-clock", "90000");
  hand.note("clock moved on: " + awaitPosted(hand, d.shake, "clock-lapsed", 15000));
  hand.note("late word: " + play.layWordOrExchange());
  const std::string alert = play.sendRefusedTurn();
  hand.note("refused: " + alert);
  require(alert.find("NOT ACCEPTED") != std::string::npos && alert.find("already ended") != std::string::npos,
          "the alert should say the move was not accepted because the game is over: " + alert);
  hand.settle(400);
  hand.photograph(QStringLiteral("move-refused"));
  play.closeAlert();
  hand.waitUntil([&] { return play.gameEnded(); }, 15000, "the result card after the refusal");
  hand.settle(800);
  const std::string result = play.resultText();
  hand.note("game over: " + result);
  require(result.find("AMBER WON") != std::string::npos || result.find("Amber WON") != std::string::npos,
          "the result card should name the host as the winner: " + result);
  postFinalScores(d, result);
  hand.note("jokers on the board: " + std::to_string(play.checkJokers()));
  hand.photograph(QStringLiteral("game-ended"));
  hand.tap("gameOverMenuButton");
  waitForMenu(hand, d.nickname);
  requireFinishedGame(hand, "Amber", "history_item_lose");
  hand.photograph(QStringLiteral("finished-games"));
  d.shake.post("guest-done");
}

}  // namespace two_devices
