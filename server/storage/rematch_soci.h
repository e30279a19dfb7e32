/*
 * Declares a RematchStore that works over an already open SOCI connection. It owns no session: the
 * session, the mutex and the prepared statements are held by reference, so what they refer to must
 * outlive this object.
 */
#pragma once
// The rematch offers on the storage's SOCI connection, sharing its lock
// and its prepared statements.
#include <functional>
#include <mutex>

#include "storage/rematch_store.h"
#include "storage/storage.h"

namespace soci {
class session;
}

namespace server::storage::detail {

class PreparedStatements;
class SociConnection;

class SociRematches final : public RematchStore {
 public:
  explicit SociRematches(SociConnection& db);

  OfferOutcome offer(Id finishedGame, Id offerer, Id addressee, const std::string& language,
                     const std::string& rulesType, UnixTime now, UnixTime expires) override;
  std::optional<RematchOffer> offerOf(Id finishedGame) override;
  bool attachGame(Id finishedGame, Id offerer, Id game, const std::string& language, const std::string& rulesType,
                  UnixTime expires) override;
  std::optional<RematchOffer> answer(Id finishedGame, Id addressee, RematchState to, UnixTime now) override;
  std::vector<RematchInvitation> invitationsFor(Id addressee, UnixTime now, int limit) override;
  std::vector<RematchInvitation> declinedOffersOf(Id offerer, UnixTime since, int limit) override;

 private:
  // The return type is that of f() itself, so one helper serves callables that give a value and
  // those that give void. It is only declared here, so calls belong in the source file that
  // defines it.
  template <typename F>
  auto locked(F&& f) -> decltype(f());
  std::optional<RematchOffer> read(Id finishedGame);

  soci::session& sql_;
  std::mutex& mutex_;
  PreparedStatements& prepared_;
  Backend backend_;
  std::function<void()> afterError_;
};

}  // namespace server::storage::detail
