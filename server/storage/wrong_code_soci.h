#pragma once
// The wrong invite codes on the SOCI session of a SociStorage, sharing its
// lock and its prepared statements.
#include <functional>
#include <mutex>

#include "storage/storage.h"
#include "storage/wrong_code_store.h"

namespace soci {
class session;
}

namespace server::storage::detail {

class PreparedStatements;

class SociWrongCodes final : public WrongCodeStore {
 public:
  // afterError runs under the lock when a database call failed (the
  // storage's reconnect).
  SociWrongCodes(soci::session& sql, std::mutex& mutex, PreparedStatements& prepared, Backend backend,
                 std::function<void()> afterError)
      : sql_(sql), mutex_(mutex), prepared_(prepared), backend_(backend), afterError_(std::move(afterError)) {}

  UnixTime limitReachedAt(Id player, const std::string& deviceId, int limit, UnixTime since) override;
  WrongCodeCheck recordUnlessLimited(Id player, const std::string& deviceId, int limit, UnixTime since,
                                     UnixTime now) override;
  void forget(Id attempt) override;
  long long prune(UnixTime before) override;

 private:
  template <typename F>
  auto locked(F&& f) -> decltype(f());
  UnixTime reachedAt(Id player, const std::string& deviceHash, int limit, UnixTime since);

  soci::session& sql_;
  std::mutex& mutex_;
  PreparedStatements& prepared_;
  Backend backend_;
  std::function<void()> afterError_;
};

}  // namespace server::storage::detail
