#pragma once
// A turn on the game screen, played with the hand: the move finder picks real
// words for the rack on the board, the tiles are dragged from the rack to
// their cells (a joker gets its letter in its dialog), and the move is
// applied and confirmed once the server has checked the words.
#include <string>
#include <vector>

#include "device_hand.h"
#include "support/move_finder.h"

namespace board {
class GameController;
}

namespace two_devices {

class BoardPlay {
 public:
  BoardPlay(DeviceHand& hand, const test_support::MoveFinder& finder);

  // The game screen of the running scene (it is rebuilt on every reload).
  board::GameController& game();
  bool gameShown();
  // It is this device's turn in the Internet game on screen, racks dealt.
  bool myTurn();
  bool waitingForOpponent();

  // Lays a move the finder found and returns its words as the engine reads
  // them; a rack that makes no word is exchanged whole instead, as a player would.
  std::string layWordOrExchange();
  // Sends the turn: apply, the server's word check and the confirmation (an
  // exchange is sent already); returns once the save is answered.
  void sendTurn();
  // The game menu, then its history button: the turn history beside the board.
  int openTurnHistory();
  void closeTurnHistory();
  void openGameMenu();
  // The banner "X'S TURN" slides across the board after a change of player.
  void waitForBanner();
  // Sends a turn the server must refuse: returns the alert's text once the
  // screen shows the stored game again behind it.
  std::string sendRefusedTurn();
  void closeAlert();
  // The shuffle button, as a player presses it before laying; returns the
  // rack's letters before and after. The rack keeps its letters.
  std::string shuffleRack();
  // A finished Internet game: the result card with the winner and the final scores.
  bool gameEnded();
  // The result card's headline and scores, one line each.
  std::string resultText();
  // Every joker on the board scores 0, and the jokers this device laid are
  // still jokers (a reload rebuilds the board from the server's record);
  // returns how many jokers lie on the board.
  int checkJokers();
  // The cells where this device laid a joker in a move the server kept.
  const std::vector<int>& jokersLaid() const { return jokersLaid_; }
  // The seat box of a player of the Internet game on screen (1 or 2).
  std::string seatName(int seat);

 private:
  void applyAndConfirm();
  void exchangeRack();
  void waitForSaveAnswer();
  void layTile(int rackIndex, int cell, const std::string& jokerLetter);
  void chooseJokerLetter(const std::string& letter);

  DeviceHand& hand_;
  const test_support::MoveFinder& finder_;
  bool exchanged_ = false;
  std::vector<int> jokersLaid_;
  std::vector<int> layingJokers_;  // of the move on the board, until the server keeps it
};

}  // namespace two_devices
