// The rematch of a finished Internet game: the offer from the result card,
// the invitation's accept and decline in the opponent's menu, and what
// their answers open.
#include "net/connection.h"
#include "net/game_records.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "state/global_data.h"

void Connection::offerRematch(int finishedGameId) {
  loadData(std::move(net::RequestForm("offerRematch").add("gameId", finishedGameId)));
}

void Connection::acceptRematch(int finishedGameId) {
  rematchOf = 0;
  loadData(std::move(net::RequestForm("acceptRematch").add("gameId", finishedGameId)));
}

void Connection::declineRematch(int finishedGameId) {
  loadData(std::move(net::RequestForm("declineRematch").add("gameId", finishedGameId)));
}

void Connection::rematchAnswered(const std::string& action, const net::JsonReader& answer, const net::Json& object,
                                 net::MenuResponses* menu) {
  auto* game = receivers.game ? receivers.game() : nullptr;
  const int finished = answer.integer("gameId");
  const std::string result = answer.text("result");
  if (action == "offerRematch") {
    const int rematchGame = answer.integer("rematchGameId");
    if (result == "offered" && rematchGame == 0) {
      // The offerer hosts the friend game; his first move names the
      // finished game, and the server shows it to the opponent from then on.
      rematchOf = finished;
      if (auto* g = GlobalData::Instance) {
        g->progress = net::waitingGameRecord(answer);
        g->gameType = "internet";
      }
      if (menu) {
        menu->gameDataLoaded();
      } else {
        services_.scenes->loadScene("game");
      }
      return;
    }
    if (result == "offered") {
      loadGame(rematchGame);  // his game of an earlier offer
      return;
    }
    if (result == "offeredToYou" && rematchGame > 0) {
      // Both offered at once: the other's game is there to join.
      acceptRematch(finished);
      return;
    }
  }
  if (game) {
    game->rematchNotice(result, answer.text("opponentName"));
  } else if (menu) {
    menu->rematchAnswered(object);
  }
}
