/*
 * Keeps the server's request, worker-wait and health counts in memory and turns them into one text
 * page on demand. The record calls and render take the same mutex, so a page never shows a
 * half-counted request. A request's action and outcome first pass through bounded, which decides
 * the key they are counted under, and are escaped when the page is written. Latencies go into
 * cumulative buckets as they arrive, so rendering just prints them.
 */
#include "main/metrics.h"

#include <cstdio>

namespace verdano::server {

namespace {

// Label values are escaped as the text format asks: backslash, quote, newline.
std::string escaped(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '\\' || c == '"') out += '\\';
    // A raw newline would end the sample line in the middle of a label, so it becomes a backslash
    // and the letter n, and the continue keeps the newline itself out.
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

// Nine significant digits without trailing zeros: 0.0005 stays "0.0005" and 10.0 becomes "10",
// where std::to_string would give "0.000500" and "10.000000".
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

// The sample lines of one histogram; label: "" or `name="value"`.
template <class L>
std::string histogram(const std::string& name, const std::string& label, const L& l) {
  std::string out;
  // With a label the bucket lines read {action="x",le="0.1"} and the sum and count lines carry
  // {action="x"}. Without one the comma and the outer braces vanish, leaving {le="0.1"} and bare
  // names.
  const std::string sep = label.empty() ? "" : ",";
  const std::string own = label.empty() ? "" : "{" + label + "}";
  for (std::size_t i = 0; i < l.buckets.size(); ++i) {
    out += name + "_bucket{" + label + sep + "le=\"" + number(Metrics::kBuckets[i]) + "\"} " +
           std::to_string(l.buckets[i]) + "\n";
  }
  // The +Inf bucket must equal the total count, so it is printed from count; samples above the
  // last bound show up here alone.
  out += name + "_bucket{" + label + sep + "le=\"+Inf\"} " + std::to_string(l.count) + "\n";
  out += name + "_sum" + own + " " + number(l.sum) + "\n";
  out += name + "_count" + own + " " + std::to_string(l.count) + "\n";
  return out;
}

}  // namespace

// Call with mutex_ held, as it changes seen and distinct. The returned reference points at a map
// key or at the static "other"; std::map never moves its nodes, so it stays valid through later
// inserts.
const std::string& Metrics::bounded(const std::string& value, std::size_t& distinct, ByName<bool>& seen) {
  static const std::string kOther = "other";
  // Looked up before the limit is tested, so a value already known keeps its own count after the
  // label is full. With 64 values stored, a 65th new one is counted as "other".
  if (const auto it = seen.find(value); it != seen.end()) return it->first;
  if (distinct >= kMaxLabelValues) return kOther;
  ++distinct;
  return seen.emplace(value, true).first->first;
}

void Metrics::recordRequest(const std::string& action, const std::string& outcome, double seconds) {
  static const std::string kNone = "none";
  std::lock_guard lock(mutex_);
  // A request without an action is counted as "none", which takes one of the action label's places
  // like any other value.
  const std::string& a = bounded(action.empty() ? kNone : action, actionCount_, actions_);
  const std::string& o = bounded(outcome, outcomeCount_, outcomes_);
  auto byAction = requests_.find(a);
  if (byAction == requests_.end()) byAction = requests_.emplace(a, ByName<std::uint64_t>{}).first;
  auto count = byAction->second.find(o);
  if (count == byAction->second.end()) count = byAction->second.emplace(o, 0).first;
  ++count->second;
  auto latency = latency_.find(a);
  if (latency == latency_.end()) latency = latency_.emplace(a, Latency{}).first;
  latency->second.add(seconds);
}

// Takes no lock itself; the record methods call it with mutex_ held. Each bucket whose bound is at
// least the sample goes up: 0.03 s raises the eight from 0.05 to 10.0, while 12 s raises none and
// shows in count and sum.
void Metrics::Latency::add(double seconds) {
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    if (seconds <= kBuckets[i]) ++buckets[i];
  }
  ++count;
  sum += seconds;
}

void Metrics::recordPoolWait(double seconds) {
  std::lock_guard lock(mutex_);
  poolWait_.add(seconds);
}

void Metrics::recordHealth(bool ok) {
  std::lock_guard lock(mutex_);
  ++(ok ? healthOk_ : healthFailed_);
}

// The gauges arrive as plain numbers, so the lock is not held while their sources are asked. It is
// held for the whole page, and record calls wait that long.
std::string Metrics::render(const Gauges& gauges) const {
  std::lock_guard lock(mutex_);
  std::string out;
  out += "# HELP verdano_requests_total Requests answered, by action and outcome (ok, or failed:<reason>).\n";
  out += "# TYPE verdano_requests_total counter\n";
  for (const auto& [action, outcomes] : requests_) {
    for (const auto& [outcome, count] : outcomes) {
      out += "verdano_requests_total{action=\"" + escaped(action) + "\",outcome=\"" + escaped(outcome) + "\"} " +
             std::to_string(count) + "\n";
    }
  }
  out += "# HELP verdano_request_duration_seconds Time from a request's arrival to its answer, by action.\n";
  out += "# TYPE verdano_request_duration_seconds histogram\n";
  for (const auto& [action, l] : latency_) {
    out += histogram("verdano_request_duration_seconds", "action=\"" + escaped(action) + "\"", l);
  }
  out +=
      "# HELP verdano_database_waits_total Requests answered tryAgain: a database statement waited beyond "
      "db-timeout-ms.\n";
  out += "# TYPE verdano_database_waits_total counter\n";
  // Added up from the request counts instead of kept as a counter of its own. The key must match
  // in full, so the outcome text built in request_log.cpp and this literal have to change
  // together.
  std::uint64_t waits = 0;
  for (const auto& [action, outcomes] : requests_) {
    if (const auto it = outcomes.find("failed:tryAgain"); it != outcomes.end()) waits += it->second;
  }
  out += "verdano_database_waits_total " + std::to_string(waits) + "\n";
  out +=
      "# HELP verdano_database_pool_wait_seconds Time a request waited for a worker thread and its database "
      "connection.\n";
  out += "# TYPE verdano_database_pool_wait_seconds histogram\n";
  out += histogram("verdano_database_pool_wait_seconds", "", poolWait_);
  out += "# HELP verdano_database_pool_waiting Requests waiting for a worker thread and its database connection now.\n";
  out += "# TYPE verdano_database_pool_waiting gauge\n";
  out += "verdano_database_pool_waiting " + std::to_string(gauges.waitingForWorker) + "\n";
  out += "# HELP verdano_queued_notices Notices waiting to be pushed to devices.\n";
  out += "# TYPE verdano_queued_notices gauge\n";
  out += "verdano_queued_notices " + std::to_string(gauges.queuedNotices) + "\n";
  out += "# HELP verdano_health_checks_total Health checks, by result.\n";
  out += "# TYPE verdano_health_checks_total counter\n";
  out += "verdano_health_checks_total{result=\"ok\"} " + std::to_string(healthOk_) + "\n";
  out += "verdano_health_checks_total{result=\"failed\"} " + std::to_string(healthFailed_) + "\n";
  out += "# HELP verdano_connections Socket.IO connections open now.\n";
  out += "# TYPE verdano_connections gauge\n";
  out += "verdano_connections " + std::to_string(gauges.connections) + "\n";
  return out;
}

}  // namespace verdano::server
