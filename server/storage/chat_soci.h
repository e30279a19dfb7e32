/*
 * Declares the ChatStore implementation that is built on a SociConnection.
 */
#pragma once
// The chat on the storage's SOCI connection.
#include "storage/chat_store.h"

namespace server::storage::detail {

class SociConnection;

class SociChat final : public ChatStore {
 public:
  explicit SociChat(SociConnection& db) : db_(db) {}

  ChatOutcome addChatMessage(Id game, int seat, const std::string& text, const ChatLimits& limits) override;
  std::vector<ChatMessage> chatMessages(Id game, Id afterId, int fromSeat, int newest) override;
  int markChatRead(Id game, int readerSeat) override;
  int unreadChatCount(Id game, int readerSeat) override;

 private:
  bool sentTooFast(long long gid, long long seat, const ChatLimits& limits);

  // A reference, not owned: the connection must outlive this object, and an object of this class
  // cannot be reassigned to another connection.
  SociConnection& db_;
};

}  // namespace server::storage::detail
