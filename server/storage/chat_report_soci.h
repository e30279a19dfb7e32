#pragma once
// The chat reports on the storage's SOCI connection, sharing its lock
// and its prepared statements.
#include <functional>
#include <mutex>

#include "storage/chat_report_store.h"
#include "storage/storage.h"

namespace soci {
class session;
}

namespace server::storage::detail {

class PreparedStatements;
class SociConnection;

class SociChatReports final : public ChatReportStore {
 public:
  explicit SociChatReports(SociConnection& db);

  std::optional<ChatReport> report(Id game, int reporterSeat, Id reporter, Id messageId, UnixTime now) override;
  bool muted(Id game, int senderSeat) override;
  std::vector<ChatReport> reports(int limit) override;

 private:
  template <typename F>
  auto locked(F&& f) -> decltype(f());

  soci::session& sql_;
  std::mutex& mutex_;
  PreparedStatements& prepared_;
  Backend backend_;
  std::function<void()> afterError_;
};

}  // namespace server::storage::detail
