/*
 * Keeps the game state in step with the server: a save answer updates it, a timed poll asks for
 * turn changes, and the poll's answer decides on a reload. The state belongs to the caller;
 * requests go out through the connection.
 */
#include "net/online_game_sync.h"

#include "net/connection.h"
#include "platform/loop.h"

namespace net {

void applySaveAnswer(OnlineGameState& game, const JsonReader& answer, Connection& connection) {
  const int gameId = answer.integer("game_id");
  const std::string state = answer.text("game");
  if (state == "new") {
    game.game_id = gameId;
    game.inviteCode = answer.integer("invite_code");
    game.noOpponent = 1;
  } else {
    game.inviteCode = 0;
  }
  if (state == "end") {
    // The reload replaces taking the turn and deadline from this answer.
    connection.loadGame(gameId);
    return;
  }
  // A missing deadline reads as NaN, which would stop the countdown for
  // good: the old deadline stays then.
  const double timeout = answer.number("timeout");
  if (timeout == timeout) game.timeout = timeout - 1;
  game.currentTurn = answer.integer("currentTurn");
  game.notYourTurnPanelInvalid = false;
  // For a new game this is the id stored above.
  connection.getTimeLine(game.game_id);
}

void pollForChangedTurn(OnlineGameState& game, double dt, std::string_view gameType, Connection& connection) {
  if (!game.waitingForOpponent(gameType)) return;
  game.timeFromLastTurnCheck += dt;
  if (game.timeFromLastTurnCheck > kTurnPollInterval + platform::kTimeTolerance) {
    game.timeFromLastTurnCheck = 0;
    connection.checkForChangedTurn(game.game_id);
  }
}

bool turnChecked(OnlineGameState& game, int gameTurn, bool seatTaken, Connection& connection) {
  // The joined friend's name and avatar come with the whole game.
  const bool joined = seatTaken && game.noOpponent == 1;
  // At turn 7, an answer of 7 or less reloads nothing unless the seat was just taken.
  if (game.currentTurn >= gameTurn && !joined) return false;
  const double between = connection.timeBetweenInterstitials;
  // With between at 180, a value of 200 drops to 90, while 180 or 360 stays.
  if (connection.lastInterstitialShown > between && connection.lastInterstitialShown < 2 * between) {
    connection.lastInterstitialShown = between / 2;
  }
  connection.loadGame(game.game_id);
  return true;
}

}  // namespace net
