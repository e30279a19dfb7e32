#pragma once
// The game screen's side of an Internet game: its synchronisation fields,
// the handling of the save answer, the opponent's-turn poll and the answer
// to it. The game screen owns an OnlineGameState and calls these.
#include <string_view>

#include "net/json_reader.h"

class Connection;

namespace net {

inline constexpr double kTurnPollInterval = 5.0;

struct OnlineGameState {
  int game_id = 0;
  int you_are_player = 0;
  int currentPlayer = 0;
  int currentTurn = 0;
  double timeout = 0;  // seconds left for the current turn
  int inviteCode = 0;
  int noOpponent = 0;
  bool notYourTurnPanelInvalid = false;  // a save is sent and not yet answered
  double timeFromLastTurnCheck = 0;
  int winnerId = 0;

  bool waitingForOpponent(std::string_view gameType) const {
    return gameType == "internet" && you_are_player != currentPlayer && winnerId == 0;
  }
};

// The "saveGame" answer: a new game gets its id and invite code, a finished
// one is loaded again, otherwise the new turn and deadline are taken and the
// time line is asked for.
void applySaveAnswer(OnlineGameState& game, const JsonReader& answer, Connection& connection);

// One frame of waiting for the opponent: asks the server whether the turn
// changed once more than 5 s have passed since the last poll. Does nothing
// unless it is the opponent's turn in a running Internet game.
void pollForChangedTurn(OnlineGameState& game, double dt, std::string_view gameType, Connection& connection);

// The poll's answer: a higher turn number than ours, or the seat taken in a
// game still waiting for its opponent, loads the game again (and keeps an
// interstitial from interrupting right after the reload). True when the game
// is being reloaded.
bool turnChecked(OnlineGameState& game, int gameTurn, bool seatTaken, Connection& connection);

}  // namespace net
