#include "board/game_controller.h"

#include "net/connection.h"
#include "net/json_reader.h"
#include "net/time_line.h"
#include "platform/services.h"

namespace board {

namespace {
// Scene data of the history panel: the list and its row template.
constexpr const char* kTimeLineContainer = "timeLineContainer";
constexpr const char* kTimeLineRow = "timeLineItem";
}  // namespace

void GameController::shareOnlineState() {
  onlineState_.game_id = engine.game_id;
  onlineState_.you_are_player = engine.you_are_player;
  onlineState_.currentPlayer = engine.currentPlayer;
  onlineState_.currentTurn = engine.currentTurn;
  onlineState_.timeout = engine.timeout;
  onlineState_.inviteCode = engine.inviteCode;
  onlineState_.noOpponent = engine.noOpponent;
  onlineState_.winnerId = engine.winnerId;
  onlineState_.notYourTurnPanelInvalid = notYourTurnPanelInvalid;
  onlineState_.timeFromLastTurnCheck = timeFromLastTurnCheck;
  onlineStateShared_ = true;
}

void GameController::takeOnlineState() {
  if (!onlineStateShared_) return;
  onlineStateShared_ = false;
  engine.game_id = onlineState_.game_id;
  engine.currentTurn = onlineState_.currentTurn;
  engine.timeout = onlineState_.timeout;
  engine.inviteCode = onlineState_.inviteCode;
  engine.noOpponent = onlineState_.noOpponent;
  notYourTurnPanelInvalid = onlineState_.notYourTurnPanelInvalid;
  // The waiting panel rewrites its text only when the whole seconds change;
  // after the loading text it must show the time again even if they did not.
  lastTimeout = -1;
}

platform::Subscription GameController::takeOnlineStateEachFrame() {
  return s_.loop->onFrame([this](double) { takeOnlineState(); });
}

net::OnlineGameState& GameController::OnlineAnswers::onlineGame() {
  // Two answers in one frame: the first one's changes come in before the
  // screen's fields are shared again.
  gc_.takeOnlineState();
  gc_.shareOnlineState();
  return gc_.onlineState_;
}

void GameController::OnlineAnswers::chatMessagesLoaded(const net::Json&) {
  // The game screen has no chat list yet: the answer is dropped.
}

void GameController::OnlineAnswers::gotTimeLine(const net::Json& answer) {
  const platform::Object container = gc_.find(kTimeLineContainer);
  if (!container) return;
  net::fillTimeLine(*gc_.s_.scenes, container, kTimeLineRow, net::JsonReader(answer));
}

void GameController::OnlineAnswers::wordsChecked(const net::Json& answer) {
  const net::JsonReader reader(answer);
  gc_.wordsChecked(reader.flag("valid"), reader.text("unknownWords"));
}

void GameController::OnlineAnswers::turnChecked(int gameTurn) {
  if (!Connection::instance) return;
  net::turnChecked(onlineGame(), gameTurn, *Connection::instance);
}

void GameController::OnlineAnswers::gotWordsWithMeanings(const net::Json&) {
  // The meanings panel has no dialog yet: the answer is dropped.
}

}  // namespace board
