#pragma once
// Sends the queued push notices through the broker, each once: a notice is
// claimed in the outbox (so two server processes never both send it), published
// at QoS 1 and marked sent when the broker acknowledged it. A failed attempt
// is tried again later (30 s doubling); a notice past its expiry or its
// attempts is dropped. Without a broker notices stay queued, and the log says so
// once per outage. Topics: the prefix and the addressee's push identifier.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "push/mqtt_publisher.h"
#include "storage/storage.h"
#include "transport/log_sink.h"

namespace server::push {

struct DeliveryOptions {
  std::string topicPrefix = "verdano/push/";
  int batch = 50;
  std::chrono::milliseconds interval{500};
  int maxAttempts = 10;
  int (*retryAfter)(int attempts) = nullptr;  // nullptr: 30 s doubling, at most an hour
};

class DeliveryWorker {
 public:
  DeliveryWorker(std::shared_ptr<storage::Storage> db, std::shared_ptr<const storage::Clock> clock,
                 std::unique_ptr<MqttPublisher> publisher, verdano::transport::LogSink log, DeliveryOptions options = {});
  ~DeliveryWorker();

  // One round: expire, connect if needed, send what is due. Returns how many were sent.
  int runOnce();
  // Runs rounds on a thread of its own until stop() or destruction.
  void start();
  void stop();

  std::string topicFor(const std::string& pushId) const { return options_.topicPrefix + pushId; }

 private:
  void log(verdano::transport::LogLevel level, const std::string& line) const;

  std::shared_ptr<storage::Storage> db_;
  std::shared_ptr<const storage::Clock> clock_;
  std::unique_ptr<MqttPublisher> publisher_;
  verdano::transport::LogSink log_;
  DeliveryOptions options_;
  bool outage_ = false;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

}  // namespace server::push
