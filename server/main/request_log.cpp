/*
 * Times each request on its way through the inner handler, then counts it in the metrics and logs
 * it as one line. Immediate and deferred requests both end in logLine; a deferred one gets there
 * from a callback wrapped around the caller's own. The outcome text serves as the end of the log
 * line and as the metrics label, so a change of its wording changes both.
 */
#include "main/request_log.h"

#include <chrono>
#include <cstdio>

namespace verdano::server {

namespace {

// A missing member and one that is not a string both read as empty, so a malformed message can
// still be logged.
std::string textMember(const transport::Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Recognises a refusal in two shapes: a "failed" member, or a "result" equal to "failed". Whatever
// else comes back, even an answer that is no object, counts as "ok".
std::string outcomeOf(const transport::Json& answer) {
  if (answer.is_object() && (answer.contains("failed") || textMember(answer, "result") == "failed")) {
    // The codes only: a refusal's detail may quote what the player sent.
    std::string out = "failed:" + loggable(textMember(answer, "reason"));
    if (const auto check = textMember(answer, "check"); !check.empty()) out += " check=" + loggable(check);
    return out;
  }
  return "ok";
}

void logLine(Logger& logger, Metrics* metrics, const std::string& action, const std::string& connectionId,
             const std::string& outcome, std::chrono::steady_clock::time_point started) {
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  // Counted before the level test, so a quieter log loses no metrics. The buckets are in seconds:
  // 12.34 ms is recorded as 0.01234 and logged as "12.3ms".
  if (metrics) metrics->recordRequest(action, outcome, ms / 1000.0);
  if (!logger.enabled(transport::LogLevel::Info)) return;
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.1fms", ms);
  logger.write(transport::LogLevel::Info, "request action=" + loggable(action) + " conn=" + connectionId.substr(0, 6) +
                                              " " + outcome + " " + duration);
}

}  // namespace

transport::Json RequestLog::handle(const transport::Request& request) {
  const auto started = std::chrono::steady_clock::now();
  const std::string action = textMember(request.message, "action");
  transport::Json answer;
  try {
    answer = inner_->handle(request);
  } catch (...) {
    // A throwing handler is still counted and logged, under the outcome "exception", and the
    // caller then gets the same exception.
    logLine(logger_, metrics_, action, request.connectionId, "exception", started);
    throw;
  }
  logLine(logger_, metrics_, action, request.connectionId, outcomeOf(answer), started);
  return answer;
}

bool RequestLog::handleDeferred(const transport::Request& request, std::function<void(transport::Json)> answer) {
  const auto started = std::chrono::steady_clock::now();
  // The answer may come on another thread after this wrapper is gone: the
  // callback holds only the logger and the metrics, which outlive the server.
  Logger& logger = logger_;
  Metrics* metrics = metrics_;
  // The action and the shortened connection id are copied into the callback, so it does not need
  // the request to exist any more when the answer comes. No line is written unless the inner
  // handler calls it.
  return inner_->handleDeferred(request, [&logger, metrics, action = textMember(request.message, "action"),
                                          connectionId = request.connectionId.substr(0, 6),  // what the line shows
                                          started, answer = std::move(answer)](transport::Json a) {
    // Must come before the answer is passed on, because the next line moves it away.
    logLine(logger, metrics, action, connectionId, outcomeOf(a), started);
    answer(std::move(a));
  });
}

}  // namespace verdano::server
