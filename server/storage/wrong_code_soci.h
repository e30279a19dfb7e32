/*
 * Declares the store of wrong codes that runs its SQL over a borrowed SociConnection, with private
 * helpers for locking and counting.
 */
#pragma once
// The wrong invite codes on the storage's SOCI connection, sharing its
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
class SociConnection;

class SociWrongCodes final : public WrongCodeStore {
 public:
  explicit SociWrongCodes(SociConnection& db);

  UnixTime limitReachedAt(Id player, const std::string& deviceId, int limit, UnixTime since) override;
  WrongCodeCheck recordUnlessLimited(Id player, const std::string& deviceId, int limit, UnixTime since,
                                     UnixTime now) override;
  void forget(Id attempt) override;
  long long prune(UnixTime before) override;

 private:
  template <typename F>
  auto locked(F&& f) -> decltype(f());
  // Call inside locked(), with the hash and not the raw deviceId; returns 0 below the limit.
  UnixTime reachedAt(Id player, const std::string& deviceHash, int limit, UnixTime since);

  // These references come from the SociConnection given to the constructor, which must outlive
  // this object.
  soci::session& sql_;
  std::mutex& mutex_;
  PreparedStatements& prepared_;
  Backend backend_;
  std::function<void()> afterError_;
};

}  // namespace server::storage::detail
