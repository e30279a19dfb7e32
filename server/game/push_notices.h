#pragma once
// What the server tells a player's device while his app is closed: a notice
// per event, queued in the storage's outbox for the push delivery worker.
// Queuing never fails the request that caused it: the change is already
// stored, so a storage error here is only logged.
#include <string>
#include <string_view>

#include "storage/storage.h"
#include "transport/log_sink.h"

namespace server::game::push {

// Letters, digits and '-', 8 to 64 of them: a push identifier names an MQTT
// topic, so '/', '+' and '#' must never reach one.
bool isPushId(std::string_view id);

// The notice's text in the game's language ("ua", "ru", "en"; others read as "en").
std::string noticeText(std::string_view kind, std::string_view language, std::string_view name);

struct Event {
  std::string kind;  // "turn", "gameOver", "joined", "rematch", "chat", "reminder"
  storage::Id addressee = 0;
  storage::Id gameId = 0;
  long long ref = 0;
  std::string language;
  std::string otherName;  // the player the notice is about
  storage::UnixTime now = 0;
  storage::UnixTime expires = 0;  // 0: a day after now
};

// Queues the event's notice when the addressee has a push identifier.
void queue(storage::Storage& db, const Event& event, const verdano::transport::LogSink& log);

// The reminder before a deadline: this long ahead of it.
inline constexpr std::int64_t kReminderLead = 2 * 3600;

}  // namespace server::game::push
