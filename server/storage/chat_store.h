#pragma once
// The chat of a game. Message ids start at 2 and only grow.
#include <string>
#include <vector>

#include "storage/records.h"

namespace server::storage {

class ChatStore {
 public:
  virtual ~ChatStore() = default;
  // noSeat when the game has nobody in that seat; tooFast when the seat has
  // sent limits.burst messages within the last limits.windowSeconds.
  virtual ChatOutcome addChatMessage(Id game, int seat, const std::string& text, const ChatLimits& limits) = 0;
  // The newest `newest` messages with id above afterId, oldest first; fromSeat
  // 0 means both seats.
  virtual std::vector<ChatMessage> chatMessages(Id game, Id afterId, int fromSeat, int newest) = 0;
  // Marks the messages addressed to readerSeat as read; returns how many changed.
  virtual int markChatRead(Id game, int readerSeat) = 0;
  virtual int unreadChatCount(Id game, int readerSeat) = 0;
};

}  // namespace server::storage
