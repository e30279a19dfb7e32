// The events that queue push notices: a saved turn, a game's end, a player
// joining, a chat message, a deadline two hours away. Who caused the event is
// never told of it.
#include "game/game_service.h"
#include "game/push_notices.h"

namespace server::game {

void GameService::registerPushId(const Form& form, const storage::Player& me) {
  const std::string id = form.text("oneSignalUserId");
  if (id.empty()) return;
  if (!push::isPushId(id)) {
    if (log_)
      log_(verdano::transport::LogLevel::Warning, "push identifier refused: not 8 to 64 letters, digits or '-'");
    return;
  }
  try {
    // Read first: the menu's request writes only when the identifier changed.
    auto& outbox = db().pushOutbox();
    if (outbox.pushId(me.id) != id) outbox.setPushId(me.id, id, now());
  } catch (const std::exception& e) {
    if (log_) log_(verdano::transport::LogLevel::Warning, std::string("push identifier not stored: ") + e.what());
  }
}

// Most actions know the caller by id alone: the name is read when a notice needs it.
std::string GameService::nameOf(storage::Id player) {
  try {
    const auto p = db().players().player(player);
    return p ? p->name : std::string();
  } catch (const storage::StorageError&) {
    return {};
  }
}

void GameService::notifyMove(const storage::Game& after, int moverSeat) {
  const storage::Id other = after.playerAt(3 - moverSeat);
  if (other == 0) return;  // the creating save: nobody to tell yet
  push::Event e;
  e.kind = after.isOpen() ? "turn" : "gameOver";
  e.addressee = other;
  e.gameId = after.id;
  e.ref = after.currentTurn;
  e.language = after.language;
  e.otherName = nameOf(after.playerAt(moverSeat));
  e.now = now();
  push::queue(db(), e, log_);
}

void GameService::notifyJoined(const storage::Game& game, const std::string& joinerName) {
  push::Event e;
  e.kind = "joined";
  e.addressee = game.player1;
  e.gameId = game.id;
  e.language = game.language;
  e.otherName = joinerName;
  e.now = now();
  push::queue(db(), e, log_);
}

void GameService::notifyChat(const storage::Game& game, int senderSeat, storage::Id messageId) {
  push::Event e;
  e.kind = "chat";
  e.addressee = game.playerAt(3 - senderSeat);
  e.gameId = game.id;
  e.ref = messageId;
  e.language = game.language;
  e.otherName = nameOf(game.playerAt(senderSeat));
  e.now = now();
  push::queue(db(), e, log_);
}

void GameService::notifyLapsed(const storage::Game& before) {
  if (before.player2 == 0) return;  // cancelled: nobody joined
  for (int seat = 1; seat <= 2; ++seat) {
    push::Event e;
    e.kind = "gameOver";
    e.addressee = before.playerAt(seat);
    e.gameId = before.id;
    e.ref = before.currentTurn + 1;
    e.language = before.language;
    e.otherName = nameOf(before.playerAt(3 - seat));
    e.now = now();
    push::queue(db(), e, log_);
  }
}

void GameService::queueReminders() {
  try {
    const auto t = now();
    // A deadline already past is the lapse job's; one further off waits for a later run.
    for (const auto& due : db().pushOutbox().turnsDue(t, t + push::kReminderLead, "reminder", 200)) {
      const auto opponent = db().players().player(due.opponent);
      push::Event e;
      e.kind = "reminder";
      e.addressee = due.mover;
      e.gameId = due.gameId;
      e.ref = due.turn;
      e.language = due.language;
      e.otherName = opponent ? opponent->name : std::string();
      e.now = t;
      e.expires = due.deadline;
      push::queue(db(), e, log_);
    }
  } catch (const std::exception& e) {
    if (log_) log_(verdano::transport::LogLevel::Warning, std::string("turn reminders not queued: ") + e.what());
  }
}

}  // namespace server::game
