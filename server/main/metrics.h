#pragma once
// Counters of the requests by action and outcome and their latency, written in
// the Prometheus text format for GET /metrics. Label values come from clients
// (the action) or from the server (the reason); each label keeps at most
// kMaxLabelValues distinct values, later ones count as "other", so a client
// sending made-up actions cannot grow the page without bound.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace verdano::server {

class Metrics {
 public:
  static constexpr std::size_t kMaxLabelValues = 64;
  // Upper bounds of the latency buckets, in seconds.
  static constexpr std::array<double, 14> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                   0.1,    0.25,  0.5,    1.0,   2.5,  5.0,   10.0};

  // Read by the caller at the moment of the page.
  struct Gauges {
    std::size_t connections = 0;
    std::size_t waitingForWorker = 0;  // requests queued for a worker and its database connection
    std::size_t queuedNotices = 0;     // notices waiting to be pushed to devices
  };

  // outcome: "ok" or "failed:<reason>" as in the request log.
  void recordRequest(const std::string& action, const std::string& outcome, double seconds);
  void recordHealth(bool ok);
  // How long a request waited for a worker thread, which holds the database connection.
  void recordPoolWait(double seconds);
  std::string render(const Gauges& gauges) const;

 private:
  struct Latency {
    std::array<std::uint64_t, kBuckets.size()> buckets{};
    std::uint64_t count = 0;
    double sum = 0;
    void add(double seconds);
  };
  // Maps found by a string without copying it: a request is counted on
  // every answer, and its action's name is longer than a string keeps inline.
  template <class T>
  using ByName = std::map<std::string, T, std::less<>>;
  // The value as counted: itself, or "other" once the label has its fill.
  const std::string& bounded(const std::string& value, std::size_t& distinct, ByName<bool>& seen);

  mutable std::mutex mutex_;
  ByName<ByName<std::uint64_t>> requests_;  // by action, then outcome
  ByName<Latency> latency_;                 // by action
  Latency poolWait_;
  ByName<bool> actions_, outcomes_;
  std::size_t actionCount_ = 0, outcomeCount_ = 0;
  std::uint64_t healthOk_ = 0, healthFailed_ = 0;
};

}  // namespace verdano::server
