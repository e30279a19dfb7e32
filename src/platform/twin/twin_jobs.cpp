/*
 * Queues jobs and, at each frame end unless held, swaps the queue out before running it, so jobs
 * started by callbacks wait for the next run.
 */
#include "platform/twin/twin_jobs.h"

namespace platform::twin {

TwinJobs::TwinJobs(Loop& loop) {
  frameEnd_ = loop.onFrameEnd([this] {
    if (!hold) runWaiting();
  });
}

void TwinJobs::start(Work work) {
  ++started;
  waiting_.push_back(std::move(work));
}

void TwinJobs::runWaiting() {
  std::deque<Work> now;
  now.swap(waiting_);
  for (auto& work : now) {
    if (auto done = work()) done();
  }
}

}  // namespace platform::twin
