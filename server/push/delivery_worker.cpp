/*
 * Drains the push outbox to the MQTT broker in rounds. A round drops expired notices, makes sure
 * of the broker connection, then claims a batch and publishes it one notice at a time, marking a
 * notice sent after its acknowledgement. The thread from start() repeats runOnce() until stop().
 * The publisher and the outage flag have no lock, so runOnce() must not be called from elsewhere
 * while that thread runs.
 */
#include "push/delivery_worker.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace server::push {

namespace {

// Attempts 0, 1 and 2 give 30, 60 and 120 s; 7 gives 3840, cut to 3600. The clamp also keeps the
// shift in range.
int defaultRetryAfter(int attempts) { return std::min(3600, 30 << std::clamp(attempts, 0, 7)); }

// The device drops a notice whose id it has shown: a retry after a lost
// acknowledgement must not show it twice.
std::string withId(const storage::PushNotice& n) {
  // Parses without exceptions: a malformed or non-object payload becomes an empty object, so the
  // notice still goes out, carrying just its id.
  auto j = nlohmann::json::parse(n.payload, nullptr, false);
  if (!j.is_object()) j = nlohmann::json::object();
  j["id"] = n.id;
  return j.dump();
}

}  // namespace

DeliveryWorker::DeliveryWorker(std::shared_ptr<storage::Storage> db, std::shared_ptr<const storage::Clock> clock,
                               std::unique_ptr<MqttPublisher> publisher, verdano::transport::LogSink log,
                               DeliveryOptions options)
    : db_(std::move(db)),
      clock_(std::move(clock)),
      publisher_(std::move(publisher)),
      log_(std::move(log)),
      options_(std::move(options)) {
  if (!options_.retryAfter) options_.retryAfter = &defaultRetryAfter;
}

DeliveryWorker::~DeliveryWorker() { stop(); }

void DeliveryWorker::log(verdano::transport::LogLevel level, const std::string& line) const {
  if (log_) log_(level, line);
}

int DeliveryWorker::runOnce() {
  using verdano::transport::LogLevel;
  auto& outbox = db_->pushOutbox();
  const auto now = clock_->now();
  if (const auto dropped = outbox.expire(now, options_.maxAttempts); dropped > 0) {
    log(LogLevel::Warning, "push: " + std::to_string(dropped) + " notice(s) expired unsent");
  }
  std::string error;
  // Connecting comes before claiming, so a round that finds the broker away leaves the notices
  // unclaimed.
  if (!publisher_->ensureConnected(error)) {
    if (!outage_) {
      log(LogLevel::Warning,
          "push broker " + publisher_->where() + " unreachable (" + error + "): notices stay queued until it is back");
      outage_ = true;
    }
    return 0;
  }
  if (outage_) {
    log(LogLevel::Info, "push broker " + publisher_->where() + " reachable: sending the queued notices");
    outage_ = false;
  }
  publisher_->pump();
  int sent = 0;
  for (const auto& n : outbox.claimDue(now, options_.batch, options_.retryAfter)) {
    if (!publisher_->publish(topicFor(n.pushId), withId(n), error)) {
      // Claimed: it is due again after its wait; the rest of the batch too.
      log(LogLevel::Warning, "push notice " + std::to_string(n.id) + " not acknowledged (" + error + "), attempt " +
                                 std::to_string(n.attempts) + ": tried again later");
      break;
    }
    // Reads the clock again, since the publishes of this round may have waited seconds for their
    // acknowledgements.
    outbox.markSent(n.id, clock_->now());
    ++sent;
  }
  return sent;
}

void DeliveryWorker::start() {
  if (running_.exchange(true)) return;
  thread_ = std::thread([this] {
    while (running_) {
      try {
        runOnce();
      } catch (const std::exception& e) {
        // An exception leaving the thread function would end the process.
        log(verdano::transport::LogLevel::Warning, std::string("push delivery: ") + e.what());
      }
      // Sleeps in 20 ms slices so that stop() need not sit out a long interval.
      const auto until = std::chrono::steady_clock::now() + options_.interval;
      while (running_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  });
}

void DeliveryWorker::stop() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
}

}  // namespace server::push
