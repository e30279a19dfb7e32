#include "main/metrics.h"

#include <cstdio>

namespace verdano::server {

namespace {

// Label values are escaped as the text format asks: backslash, quote, newline.
std::string escaped(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

}  // namespace

std::string Metrics::bounded(const std::string& value, std::size_t& distinct, std::map<std::string, bool>& seen) {
  if (seen.count(value)) return value;
  if (distinct >= kMaxLabelValues) return "other";
  ++distinct;
  seen[value] = true;
  return value;
}

void Metrics::recordRequest(const std::string& action, const std::string& outcome, double seconds) {
  std::lock_guard lock(mutex_);
  const std::string a = bounded(action.empty() ? "none" : action, actionCount_, actions_);
  const std::string o = bounded(outcome, outcomeCount_, outcomes_);
  ++requests_[{a, o}];
  Latency& l = latency_[a];
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    if (seconds <= kBuckets[i]) ++l.buckets[i];
  }
  ++l.count;
  l.sum += seconds;
}

void Metrics::recordHealth(bool ok) {
  std::lock_guard lock(mutex_);
  ++(ok ? healthOk_ : healthFailed_);
}

std::string Metrics::render(std::size_t connections) const {
  std::lock_guard lock(mutex_);
  std::string out;
  out += "# HELP verdano_requests_total Requests answered, by action and outcome (ok, or failed:<reason>).\n";
  out += "# TYPE verdano_requests_total counter\n";
  for (const auto& [key, count] : requests_) {
    out += "verdano_requests_total{action=\"" + escaped(key.first) + "\",outcome=\"" + escaped(key.second) + "\"} " +
           std::to_string(count) + "\n";
  }
  out += "# HELP verdano_request_duration_seconds Time from a request's arrival to its answer, by action.\n";
  out += "# TYPE verdano_request_duration_seconds histogram\n";
  for (const auto& [action, l] : latency_) {
    const std::string label = "action=\"" + escaped(action) + "\"";
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
      out += "verdano_request_duration_seconds_bucket{" + label + ",le=\"" + number(kBuckets[i]) + "\"} " +
             std::to_string(l.buckets[i]) + "\n";
    }
    out += "verdano_request_duration_seconds_bucket{" + label + ",le=\"+Inf\"} " + std::to_string(l.count) + "\n";
    out += "verdano_request_duration_seconds_sum{" + label + "} " + number(l.sum) + "\n";
    out += "verdano_request_duration_seconds_count{" + label + "} " + std::to_string(l.count) + "\n";
  }
  out += "# HELP verdano_database_waits_total Requests answered tryAgain: a database statement waited beyond db-timeout-ms.\n";
  out += "# TYPE verdano_database_waits_total counter\n";
  std::uint64_t waits = 0;
  for (const auto& [key, count] : requests_) {
    if (key.second == "failed:tryAgain") waits += count;
  }
  out += "verdano_database_waits_total " + std::to_string(waits) + "\n";
  out += "# HELP verdano_health_checks_total Health checks, by result.\n";
  out += "# TYPE verdano_health_checks_total counter\n";
  out += "verdano_health_checks_total{result=\"ok\"} " + std::to_string(healthOk_) + "\n";
  out += "verdano_health_checks_total{result=\"failed\"} " + std::to_string(healthFailed_) + "\n";
  out += "# HELP verdano_connections Socket.IO connections open now.\n";
  out += "# TYPE verdano_connections gauge\n";
  out += "verdano_connections " + std::to_string(connections) + "\n";
  return out;
}

}  // namespace verdano::server
