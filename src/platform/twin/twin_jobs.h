#pragma once
// Jobs for tests: nothing runs on another thread. A started job waits for
// the end of the next frame the test steps, then its work and its call run
// there, one after the other; `hold` keeps them waiting (a search still
// running) until the test lets them go.
#include <deque>

#include "platform/jobs.h"
#include "platform/loop.h"
#include "platform/subscription.h"

namespace platform::twin {

class TwinJobs final : public Jobs {
 public:
  explicit TwinJobs(Loop& loop);
  void start(Work work) override;

  bool hold = false;
  std::size_t waiting() const { return waiting_.size(); }
  // The jobs waiting now (not those their calls start), in order.
  void runWaiting();
  std::size_t started = 0;

 private:
  std::deque<Work> waiting_;
  Subscription frameEnd_;
};

}  // namespace platform::twin
