#pragma once
// Push notices on their way to the players' devices. A notice is queued in
// the database (the outbox) when something happens that the addressee should
// hear of, and a delivery worker sends it later: a broker that is down loses
// nothing, and every server process sharing the database sees the same queue.
// Each device registers one push identifier; a notice names the identifier
// its addressee had when it was queued.
#include <string>
#include <vector>

#include "storage/records.h"

namespace server::storage {

struct NoticeDraft {
  Id player = 0;     // the addressee
  std::string kind;  // "turn", "gameOver", "joined", "chat", "reminder"
  Id gameId = 0;
  // With kind, game and player: what makes the notice unique (a turn number,
  // a chat message id); a second draft with the same four is not queued.
  long long ref = 0;
  std::string payload;  // JSON text for the device
  UnixTime created = 0;
  UnixTime expires = 0;  // not sent from then on
};

struct PushNotice {
  Id id = 0;
  Id player = 0;
  std::string pushId;
  std::string kind;
  Id gameId = 0;
  long long ref = 0;
  std::string payload;
  UnixTime created = 0;
  UnixTime expires = 0;
  int attempts = 0;  // counting the claim that returned it
  UnixTime sentAt = 0;
  std::string state;  // "queued", "sent", "expired"
};

// A running game whose mover's deadline falls in the reminder window.
struct TurnDue {
  Id gameId = 0;
  int turn = 0;  // the turn the mover has not made yet is turn + 1
  Id mover = 0;
  Id opponent = 0;
  std::string language;
  UnixTime deadline = 0;
};

class PushOutboxStore {
 public:
  virtual ~PushOutboxStore() = default;
  // Registers the player's push identifier (taken from any other player who
  // had it: one device, one addressee); empty forgets it.
  virtual void setPushId(Id player, const std::string& pushId, UnixTime now) = 0;
  virtual std::string pushId(Id player) = 0;
  // Queues the notice for the addressee's push identifier; false when he has
  // none or the same notice was queued before.
  virtual bool enqueue(const NoticeDraft& notice) = 0;
  // Running games whose deadline lies in (from, until] and whose mover has no
  // notice of this kind for that turn yet.
  virtual std::vector<TurnDue> turnsDue(UnixTime from, UnixTime until, const std::string& kind, int limit) = 0;
  // Queued notices due at now, oldest first, each claimed by this caller: its
  // attempt is counted and it is not due again before now + retryAfter(attempts
  // made before), so two workers never send one at once and a worker that
  // died leaves it to the next.
  virtual std::vector<PushNotice> claimDue(UnixTime now, int limit, int (*retryAfter)(int attempts)) = 0;
  virtual void markSent(Id notice, UnixTime at) = 0;
  // Queued notices past their expiry, or with maxAttempts made and the last
  // one's wait over, become "expired"; returns how many.
  virtual long long expire(UnixTime now, int maxAttempts) = 0;
  virtual long long queuedCount() = 0;
  // Every notice of a player, oldest first (tests, operators).
  virtual std::vector<PushNotice> noticesOf(Id player) = 0;
};

}  // namespace server::storage
