// Chat between the two players of a game.
#include "game/game_service.h"
#include "game/text_checks.h"

namespace server::game {

Json GameService::sendChatMessage(const Form& form, Caller& caller) {
  Json refusal;
  const auto seated = seatedGame(form, caller, false, refusal);
  if (!seated) return refusal;
  const std::string text = form.text("message");
  if (auto why = refuseText(text, kMaxChatChars, true)) return failed("sendChatMessage", "badMessage", *why);
  // The other seat reported this sender in this game: his chat stops there.
  if (db().chatReports().muted(seated->game.id, seated->seat)) {
    return failed("sendChatMessage", reason::kChatMuted, "the opponent reported a message and muted the chat");
  }
  // The sender's seat is the server's, whatever "player" the form claims.
  const storage::ChatLimits limits{settings_.chatBurst, settings_.chatWindowSeconds, settings_.chatKeep};
  const auto outcome = db().chat().addChatMessage(seated->game.id, seated->seat, text, limits);
  if (outcome.status == storage::ChatStatus::TooFast) {
    return failed(
        "sendChatMessage", reason::kTooManyMessages,
        "at most " + std::to_string(limits.burst) + " messages in " + std::to_string(limits.windowSeconds) + " seconds");
  }
  if (outcome.status != storage::ChatStatus::Added) return failed("sendChatMessage", reason::kNoGame);
  notifyChat(seated->game, seated->seat, outcome.message.id);
  Json a = Json::object();
  a["action"] = "sendChatMessage";
  a["game_id"] = seated->game.id;
  a["id"] = outcome.message.id;
  return a;
}

Json GameService::getChatMessages(const Form& form, Caller& caller) {
  Json refusal;
  const auto seated = seatedGame(form, caller, false, refusal);
  if (!seated) return refusal;
  const auto after = form.integer("lastMessageId").value_or(0);
  // After its first poll the client has drawn its own messages already.
  const int fromSeat = after > 0 ? 3 - seated->seat : 0;
  // One more than an answer carries tells whether older ones were left out.
  const int cap = settings_.chatAnswerMessages;
  auto messages = db().chat().chatMessages(seated->game.id, after < 0 ? 0 : after, fromSeat, cap + 1);
  const bool leftOut = messages.size() > std::size_t(cap);
  if (leftOut) messages.erase(messages.begin());
  Json list = Json::array();
  for (const auto& m : messages) {
    Json item = Json::object();
    item["id"] = m.id;
    item["game_id"] = m.gameId;
    item["player"] = m.seat;
    item["message"] = m.text;
    item["time_u"] = m.created;
    item["read"] = m.read ? 1 : 0;
    list.push_back(std::move(item));
  }
  Json a = Json::object();
  a["action"] = "getChatMessages";
  a["game_id"] = seated->game.id;
  a["chatMessages"] = std::move(list);
  // The newest ones only: the client's next poll, from its highest id, goes on from there.
  a["olderLeftOut"] = leftOut;
  a["unread"] = db().chat().unreadChatCount(seated->game.id, seated->seat);
  return a;
}

Json GameService::readChatMessages(const Form& form, Caller& caller) {
  Json refusal;
  const auto seated = seatedGame(form, caller, false, refusal);
  if (!seated) return refusal;
  Json a = Json::object();
  a["action"] = "readChatMessages";
  a["game_id"] = seated->game.id;
  a["marked"] = db().chat().markChatRead(seated->game.id, seated->seat);
  return a;
}

Json GameService::reportChatMessage(const Form& form, Caller& caller) {
  Json refusal;
  const auto seated = seatedGame(form, caller, false, refusal);
  if (!seated) return refusal;
  const auto messageId = form.integer("messageId");
  if (!messageId || *messageId < 2) return failed("reportChatMessage", reason::kBadRequest, "messageId");
  // Only the opponent's messages of this game can be reported.
  const auto report = db().chatReports().report(seated->game.id, seated->seat, caller.player->id, *messageId, now());
  if (!report) return failed("reportChatMessage", reason::kNoMessage);
  if (log_) {
    log_(verdano::transport::LogLevel::Info,
         "chat report " + std::to_string(report->id) + ": game " + std::to_string(report->gameId) + ", message " +
             std::to_string(report->messageId) + " of player " + std::to_string(report->sender));
  }
  Json a = Json::object();
  a["action"] = "reportChatMessage";
  a["game_id"] = seated->game.id;
  a["reported"] = true;
  a["muted"] = true;
  return a;
}

}  // namespace server::game
