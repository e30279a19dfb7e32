#pragma once
// Work off the main thread (the computer player's search, which may take
// half a second): `work` runs on a worker and must touch nothing the main
// thread uses; the call it returns runs afterwards on the main thread, from
// the loop. A call whose owner has gone meanwhile must find that out itself
// (a weak token): the platform does not know the owners.
#include <functional>

namespace platform {

class Jobs {
 public:
  using Done = std::function<void()>;
  using Work = std::function<Done()>;

  virtual ~Jobs() = default;
  virtual void start(Work work) = 0;
};

// Without a Jobs service the work runs at once, on the caller's thread.
inline void startJob(Jobs* jobs, Jobs::Work work) {
  if (jobs) {
    jobs->start(std::move(work));
    return;
  }
  if (auto done = work()) done();
}

}  // namespace platform
