/*
 * Declares the PushOutboxStore that works through references to a SociConnection, its session and
 * its mutex, so the connection must outlive it.
 */
#pragma once
// The push outbox on the storage's SOCI connection, sharing its lock so
// that calls on one connection never overlap.
#include <functional>
#include <mutex>
#include <utility>

#include "storage/push_outbox_store.h"
#include "storage/storage.h"

namespace soci {
class session;
}

namespace server::storage::detail {

class SociConnection;

class SociPushOutbox final : public PushOutboxStore {
 public:
  explicit SociPushOutbox(SociConnection& db);

  void setPushId(Id player, const std::string& pushId, UnixTime now) override;
  std::string pushId(Id player) override;
  bool enqueue(const NoticeDraft& notice) override;
  std::vector<TurnDue> turnsDue(UnixTime from, UnixTime until, const std::string& kind, int limit) override;
  std::vector<PushNotice> claimDue(UnixTime now, int limit, int (*retryAfter)(int attempts)) override;
  void markSent(Id notice, UnixTime at) override;
  long long expire(UnixTime now, int maxAttempts) override;
  long long queuedCount() override;
  std::vector<PushNotice> noticesOf(Id player) override;

 private:
  // The body is in the .cpp file, so only code there can use this template. What f returns becomes
  // the caller's result.
  template <typename F>
  auto locked(F&& f) -> decltype(f());

  SociConnection& db_;
  soci::session& sql_;
  std::mutex& mutex_;
  // Copied in the constructor, like afterError_ below, so a later change of either on the
  // connection does not reach this object.
  Backend backend_;
  std::function<void()> afterError_;
};

}  // namespace server::storage::detail
