#pragma once
// The draw-luck review's storage on the storage's SOCI connection,
// sharing its lock so that calls on one connection never overlap.
#include <functional>
#include <mutex>
#include <utility>

#include "storage/luck_review_store.h"
#include "storage/storage.h"

namespace soci {
class session;
}

namespace server::storage::detail {

class SociConnection;

class SociLuckReview final : public LuckReviewStore {
 public:
  explicit SociLuckReview(SociConnection& db);

  std::vector<PendingDraw> pendingDraws(int limit) override;
  int scoreDraws(const std::vector<DrawScore>& scores) override;
  LuckTotals luckTotals(Id player) override;
  std::vector<JokerChance> jokerChances(Id player) override;
  void storeReview(const LuckReview& review) override;
  std::optional<LuckReview> review(Id player) override;
  std::vector<LuckReview> reviews(bool flaggedOnly, int limit) override;
  bool clearFlag(Id player) override;

 private:
  template <typename F>
  auto locked(F&& f) -> decltype(f());

  soci::session& sql_;
  std::mutex& mutex_;
  Backend backend_;
  std::function<void()> afterError_;
};

}  // namespace server::storage::detail
