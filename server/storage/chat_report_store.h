#pragma once
// Reports of chat messages, kept for the operators: which game, who sent the
// message (seat and player), its text and time, who reported it and when.
// A report also mutes the sender for the reporter in that game: the server
// refuses his further messages there (the reporter's own chat is untouched).
#include <optional>
#include <string>
#include <vector>

#include "storage/records.h"

namespace server::storage {

struct ChatReport {
  Id id = 0;
  Id gameId = 0;
  Id messageId = 0;
  int senderSeat = 0;
  Id sender = 0;
  Id reporter = 0;
  std::string text;
  UnixTime messageTime = 0;
  UnixTime created = 0;
};

class ChatReportStore {
 public:
  virtual ~ChatReportStore() = default;
  // Reports message `messageId` of the game, written from the other seat than
  // reporterSeat; nullopt when the game has no such message. Reporting it
  // again changes nothing and gives the first report back.
  virtual std::optional<ChatReport> report(Id game, int reporterSeat, Id reporter, Id messageId, UnixTime now) = 0;
  // Whether the seat's messages in the game were reported by the other seat.
  virtual bool muted(Id game, int senderSeat) = 0;
  // The newest reports first.
  virtual std::vector<ChatReport> reports(int limit) = 0;
};

}  // namespace server::storage
