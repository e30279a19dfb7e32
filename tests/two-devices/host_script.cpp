/*
 * Plays the hosting device from sign-up to the list of finished games, as one straight run in
 * which a failed expectation throws. The host moves first, hands over the invite code, answers the
 * guest's chat, moves once more and then waits for the end. Posts in the shared folder keep the
 * two scripts in step: the guest holds back until invite-code, friend-seen and host-chatted
 * appear, so each is posted only after the host has checked the state that the guest's next step
 * would change.
 */
#include <QString>

#include "board/game_controller.h"
#include "menu_steps.h"
#include "panel_steps.h"
#include "scripts.h"

namespace two_devices {

void playHost(Device& d) {
  auto& hand = d.hand;
  auto& play = d.play;
  hand.note("launch: waiting for the nickname dialog");
  signUp(hand, d.nickname, true);
  hand.photograph(QStringLiteral("menu"));

  hand.note("new game: a friend game, hosted, few words");
  openNewGameDialog(hand);
  hand.photograph(QStringLiteral("new-game-dialog"));
  hand.tap("withFriendStartButton");
  hand.waitUntil([&] { return hand.shown("withFriendChoice"); }, 3000, "the host-or-join choice");
  hand.pause(300);
  hand.photograph(QStringLiteral("new-game-friend"));
  hand.tap("friendCreateButton");
  hand.waitUntil([&] { return dialogOpen(hand, "newGameSettingsDialog"); }, 3000, "the rule-variant dialog");
  hand.pause(400);
  hand.photograph(QStringLiteral("rule-variant"));
  hand.tap("fewWordsButton");

  hand.waitUntil([&] { return play.myTurn(); }, 15000, "the new game with the first turn");
  // The flag is checked again as 0 once the friend has joined, so the two checks together show
  // that joining changed it.
  require(play.game().engine.noOpponent == 1, "a new hosted game should have no opponent yet");
  play.waitForBanner();
  hand.note("shuffle: " + play.shuffleRack());
  hand.note("first word: " + play.layWordOrExchange());
  hand.photograph(QStringLiteral("first-word"));
  play.sendTurn();

  // The invite code comes with the answer to the first save.
  int code = 0;
  // The assignment inside the condition keeps the value that ended the wait, so the code is at
  // hand for the steps below. play.game() is asked anew each round because the game screen is
  // rebuilt on a reload.
  hand.waitUntil([&] { return (code = play.game().engine.inviteCode) > 0; }, 10000, "the invite code");
  // The engine having the code does not mean the panel shows it yet, so the text gets a wait of
  // its own.
  hand.waitUntil([&] { return play.game().notYourTurnText.text().find(std::to_string(code)) != std::string::npos; },
                 3000, "the invite code on the waiting panel");
  play.waitForBanner();
  hand.photograph(QStringLiteral("invite-code"));

  // Back on the menu the hosted game is listed; it is continued from there.
  hand.backKey();
  waitForMenu(hand, d.nickname);
  hand.waitUntil([&] { return !internetSessions(hand).empty(); }, 5000, "the hosted game on the menu");
  hand.photograph(QStringLiteral("menu-sessions"));
  // front() needs an entry in the list, which the wait for a non-empty list has made sure of.
  continueSession(hand, internetSessions(hand).front());
  hand.waitUntil([&] { return play.waitingForOpponent() || play.myTurn(); }, 15000, "the hosted game again");
  // Without this check, the later wait for the name could pass on a name that was there from the
  // start and would prove nothing about the poll.
  require(play.seatName(2) != "Basil", "the friend's seat is named before he has the code");

  // The code is handed over only now, so the friend joins while this screen
  // waits, and he waits in turn for this device to see his name: only the
  // poll's "seat taken" can bring it before his move.
  hand.note("invite code " + std::to_string(code) + " handed over; seat 2 reads " + play.seatName(2));
  // The guest waits at most 60 s for this post, counted from his own wrong-code step, so longer
  // steps put before it here use up his time.
  d.shake.post("invite-code", std::to_string(code));
  hand.note("waiting for the friend's name (the 5 s poll)");
  // Both conditions must hold in the same round: a name that showed up only together with the
  // guest's move would not count.
  hand.waitUntil([&] { return play.waitingForOpponent() && play.seatName(2) == "Basil"; }, kTurnWaitMs,
                 "the friend's name in his seat box");
  require(play.game().engine.noOpponent == 0, "the joined game should have an opponent");
  require(play.game().notYourTurnText.text().find(std::to_string(code)) == std::string::npos,
          "the waiting panel still offers the invite code");
  hand.settle(600);
  hand.photograph(QStringLiteral("friend-joined"));
  // Releases the guest to send his greeting. Posted before the checks above, it would let the chat
  // start while they still run.
  d.shake.post("friend-seen");

  // The friend greets before he moves: the badge rises with the chat's 7 s
  // poll; the host reads and answers, looks words up, proposes the missing
  // one and reads the board's meanings while the friend waits.
  hand.note("waiting for the friend's chat message (the 7 s poll)");
  // 20 s leaves room for two polls of 7 s, so a message that just misses one is still seen by the
  // next.
  hand.waitUntil([&] { return hand.shown("chatBottomCounter"); }, 20000, "the unread badge on the game menu's button");
  // Exactly one, because the guest sends a single greeting and then waits for host-chatted.
  require(hand.find("chatBottomCounterText").text() == "1",
          "one unread message, not " + hand.find("chatBottomCounterText").text());
  hand.settle(400);
  hand.photograph(QStringLiteral("chat-badge"), false);
  openChat(hand, play);
  require(!hand.shown("chatBottomCounter"), "the badge goes once the chat is open");
  require(chatTexts(hand) == std::vector<std::string>{kGuestGreeting}, "the chat shows the friend's greeting");
  // The guest later expects exactly the greeting followed by this reply, so another message sent
  // here would break his check.
  sendChat(hand, play, kHostReply);
  hand.photograph(QStringLiteral("chat"), false);
  closeChat(hand, play);
  openDictionary(hand, play);
  const std::string found = checkWord(hand, "cat");
  hand.note("dictionary: " + found);
  // rfind with position 0 tests only the start of the text, so the line must begin with the word
  // found, while the meaning may stand anywhere in it.
  require(found.rfind("CAT is in the dictionary", 0) == 0 && found.find("feline") != std::string::npos,
          "the check shows the word found with its meaning: " + found);
  hand.photograph(QStringLiteral("dictionary-found"), false);
  const std::string missing = checkWord(hand, "qzxv");
  require(missing == "QZXV is not in the dictionary", "the check says the word is missing: " + missing);
  sendProposal(hand, "qzxv");
  hand.photograph(QStringLiteral("dictionary-proposal-sent"), false);
  closeDictionary(hand, play);
  const std::string meanings = openMeanings(hand, play);
  hand.note("meanings: " + std::to_string(meanings.size()) + " characters");
  // A first move that was an exchange leaves the board without words: the panel says so instead.
  if (play.game().engine.board.slot(112)->free) {
    require(hand.shown("meaningsNoWordsText"), "the meanings panel of an empty board should say it has no words");
  } else {
    require(meanings.find("Meanings of the words on the board") != std::string::npos, "the meanings panel: " + meanings);
  }
  hand.photograph(QStringLiteral("meanings"), false);
  closeMeanings(hand, play);
  // The guest lays his word only after this post. Until then the board holds just the host's first
  // turn, which the meanings check above relies on.
  d.shake.post("host-chatted");

  hand.note("waiting for the guest's turn (the 5 s poll)");
  hand.waitUntil([&] { return play.myTurn(); }, kTurnWaitMs, "the guest's turn to arrive");
  hand.settle(1500);  // the banner halfway across
  hand.photograph(QStringLiteral("turn-arrived"));
  const int rows = play.openTurnHistory();
  hand.note("turn history: " + std::to_string(rows) + " rows");
  // One turn of each device so far; the guest expects 3 rows after the host's second turn.
  require(rows == 2, "the turn history should list the 2 turns played");
  hand.photograph(QStringLiteral("turn-history"));
  play.closeTurnHistory();

  // The guest's turn has arrived by now, so this looks at the jokers of the host's first word on a
  // board that has since been updated.
  hand.note("jokers on the board: " + std::to_string(play.checkJokers()));
  hand.note("shuffle: " + play.shuffleRack());
  hand.note("second word: " + play.layWordOrExchange());
  play.sendTurn();
  // Only the picture needs the banner here; the next step just waits for the game to end.
  if (hand.photographing()) play.waitForBanner();
  hand.photograph(QStringLiteral("second-word-sent"));

  hand.note("waiting for the game to end");
  // The host does nothing to bring the end about: the guest, once he has this turn, asks for the
  // clock to be moved on and sends his word too late.
  hand.waitUntil([&] { return play.gameEnded(); }, kTurnWaitMs, "the end of the game (the guest's deadline lapses)");
  hand.settle(800);
  const std::string result = play.resultText();
  hand.note("game over: " + result);
  // The winner's own card speaks to the player; the guest's card is checked for the host's name
  // instead.
  require(result.find("YOU WON") != std::string::npos, "the result card should say this device won: " + result);
  postFinalScores(d, result);
  hand.note("jokers on the board: " + std::to_string(play.checkJokers()));
  hand.photograph(QStringLiteral("game-ended"));
  hand.tap("gameOverMenuButton");
  waitForMenu(hand, d.nickname);
  // The same game must be listed as a win here and as a loss on the guest's device.
  requireFinishedGame(hand, "Basil", "history_item_win");
  hand.photograph(QStringLiteral("finished-games"));
  d.shake.post("host-done");
}

}  // namespace two_devices
