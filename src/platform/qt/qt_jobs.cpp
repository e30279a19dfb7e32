#include "platform/qt/qt_jobs.h"

#include <QMetaObject>

namespace platform::qt {

// Two: a search gone stale (its game left) may still be running when the
// next one starts; the work cannot be stopped midway.
constexpr int kWorkers = 2;

QtJobs::QtJobs() : receiver_(std::make_unique<QObject>()) { pool_.setMaxThreadCount(kWorkers); }

QtJobs::~QtJobs() {
  pool_.clear();
  pool_.waitForDone();
  // Calls still queued for the receiver go with it.
  receiver_.reset();
}

void QtJobs::start(Work work) {
  QObject* receiver = receiver_.get();
  // The receiver outlives every running job: the destructor waits for them first.
  pool_.start([receiver, work = std::move(work)] {
    Done done = work();
    if (done) QMetaObject::invokeMethod(receiver, std::move(done), Qt::QueuedConnection);
  });
}

}  // namespace platform::qt
