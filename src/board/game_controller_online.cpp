#include "board/game_controller.h"
#include "board/sound_controller.h"

#include "board/chat_dialog.h"
#include "board/meanings_dialog.h"
#include "board/word_dictionary.h"
#include "net/connection.h"
#include "net/json_reader.h"
#include "net/time_line.h"
#include "platform/preferences.h"
#include "platform/services.h"
#include "views/avatar.h"

namespace board {

namespace {
// Scene data of the history panel: the list and its row template.
constexpr const char* kTimeLineContainer = "timeLineContainer";
constexpr const char* kTimeLineRow = "timeLineItem";
}  // namespace

void GameController::showTimeLineHeader(const rules::ProgressData& record) {
  const platform::Object nicks[] = {timeLinePlayer1Nick, timeLinePlayer2Nick};
  const platform::Object avatars[] = {timeLinePlayer1Avatar, timeLinePlayer2Avatar};
  for (std::size_t k = 0; k < 2; ++k) {
    // A new game knows only its creator; a restored one both players, unless
    // nobody has joined yet.
    const bool known = k == 0 || (engine.loadedGame && engine.noOpponent != 1);
    const std::string& name = engine.players[k].name;
    nicks[k].setPlainText(known && !name.empty() ? name : "???");
    Avatar avatar(avatars[k]);
    avatar.currentSprite.setActive(known);
    const int32_t index = record.avatarsId ? record.avatarsId->get(static_cast<int32_t>(k), Avatar::kDefaultIndex)
                                           : Avatar::kDefaultIndex;
    if (known) avatar.setSprite(index);
    avatarIndices[k] = index;
  }
}

void GameController::makeDialogs() {
  chat = std::make_unique<net::ChatDialog>(s_, [this] {
    net::ChatGame g;
    g.game_id = engine.game_id;
    g.you_are_player = engine.you_are_player;
    for (std::size_t k = 0; k < g.seats.size(); ++k) {
      g.seats[k].name = engine.players[k].name.empty() ? "???" : engine.players[k].name;
      g.seats[k].avatarIndex = avatarIndices[k];
    }
    g.canvasWidth = canvasWidth;
    return g;
  });
  chat->playChatMessage = [] {
    if (SoundController::data) SoundController::data->playChatMessage();
  };
  vocabulary = std::make_unique<dictionary::wordDictionary>(s_);
  meanings = std::make_unique<dictionary::MeaningsDialog>(s_, [this] {
    return dictionary::MeaningsQuery{engine.game_id, engine.lastTurnWords};
  });
}

bool GameController::chatWanted() const { return !localGame() && s_.preferences->getInt("chat", 1) == 1; }

void GameController::showChatButton() { chatButton.setActive(chatWanted() && engine.noOpponent == 0); }

void GameController::requestTimeLine() {
  // A game the server has not numbered yet has no history, and the server
  // refuses game 0 with a failure that would send the player to the menu.
  if (online && engine.game_id > 0) online->getTimeLine(engine.game_id);
}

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
  // The opponent may have just sat down: the chat is for two.
  showChatButton();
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

void GameController::OnlineAnswers::chatMessagesLoaded(const net::Json& answer) {
  // Only a chat panel that has started takes the answer.
  if (gc_.chat && gc_.chat->started && gc_.chatPanel.activeSelf()) gc_.chat->gotMessages(answer);
}

void GameController::OnlineAnswers::chatSendRefused(const std::string& reason) {
  if (gc_.chat) gc_.chat->sendRefused(reason);
}

void GameController::OnlineAnswers::rematchNotice(const std::string& result, const std::string& opponent) {
  gc_.rematchNotice(result, opponent);
}

void GameController::OnlineAnswers::chatMessageReported() {
  if (gc_.chat) gc_.chat->messageReported();
}

void GameController::OnlineAnswers::gotTimeLine(const net::Json& answer) {
  const platform::Object container = gc_.find(kTimeLineContainer);
  if (!container) return;
  net::fillTimeLine(*gc_.s_.scenes, container, kTimeLineRow, net::JsonReader(answer));
}

void GameController::OnlineAnswers::wordsChecked(const net::Json& answer) {
  // With the dictionary panel open the answer is the panel's own check.
  if (gc_.isVocabularyPanelOpen) {
    if (gc_.vocabulary) gc_.vocabulary->wordChecked(answer);
    return;
  }
  const net::JsonReader reader(answer);
  gc_.wordsChecked(reader.flag("valid"), reader.text("unknownWords"));
}

void GameController::OnlineAnswers::turnChecked(int gameTurn, bool seatTaken) {
  if (!Connection::instance) return;
  net::turnChecked(onlineGame(), gameTurn, seatTaken, *Connection::instance);
}

void GameController::OnlineAnswers::saveRefused(const std::string& reason, const std::string& detail) {
  gc_.saveRefused(reason, detail);
}

void GameController::OnlineAnswers::gotWordsWithMeanings(const net::Json& answer) {
  if (gc_.meanings) gc_.meanings->gotWordsWithMeanings(answer);
}

}  // namespace board
