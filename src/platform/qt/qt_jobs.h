#pragma once
// Jobs on a pool of worker threads of its own; each job's call is queued
// back to the main thread's event loop. Going, it drops the jobs not yet
// begun, waits for those running, and their calls are not made.
#include <QObject>
#include <QThreadPool>
#include <memory>

#include "platform/jobs.h"

namespace platform::qt {

class QtJobs final : public Jobs {
 public:
  QtJobs();
  ~QtJobs() override;
  void start(Work work) override;

 private:
  QThreadPool pool_;
  // Lives on the main thread: the calls are delivered through it.
  std::unique_ptr<QObject> receiver_;
};

}  // namespace platform::qt
