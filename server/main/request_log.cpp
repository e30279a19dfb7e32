#include "main/request_log.h"

#include <chrono>
#include <cstdio>

namespace verdano::server {

namespace {

std::string textMember(const transport::Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

transport::Json RequestLog::handle(const transport::Request& request) {
  const auto started = std::chrono::steady_clock::now();
  std::string outcome = "ok";
  transport::Json answer;
  try {
    answer = inner_->handle(request);
    if (answer.is_object() && (answer.contains("failed") || textMember(answer, "result") == "failed")) {
      outcome = "failed:" + loggable(textMember(answer, "reason"));
    }
  } catch (...) {
    outcome = "exception";
    logLine(request, outcome, started);
    throw;
  }
  logLine(request, outcome, started);
  return answer;
}

void RequestLog::logLine(const transport::Request& request, const std::string& outcome,
                         std::chrono::steady_clock::time_point started) {
  if (!logger_.enabled(transport::LogLevel::info)) return;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.1fms", ms);
  logger_.write(transport::LogLevel::info, "request action=" + loggable(textMember(request.message, "action")) +
                                               " conn=" + request.connectionId.substr(0, 6) + " " + outcome +
                                               " " + duration);
}

}  // namespace verdano::server
