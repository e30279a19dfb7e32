#pragma once
// One line per event on stderr: UTC time, level, text. Thread-safe.
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "transport/log_sink.h"

namespace verdano::server {

class Logger {
 public:
  Logger(std::ostream& out, transport::LogLevel threshold) : out_(out), threshold_(threshold) {}

  bool enabled(transport::LogLevel level) const { return level >= threshold_; }
  void write(transport::LogLevel level, std::string_view text);
  transport::LogSink sink();

 private:
  std::ostream& out_;
  transport::LogLevel threshold_;
  std::mutex mutex_;
};

// A short, stable stand-in for a value that must not be logged (device
// identifiers, tokens): the first 8 hex digits of its SHA-256.
std::string shortHash(std::string_view secret);

// Text from a client made safe for one log line: printable ASCII only
// (spaces become '_', anything else '?'), cut at `limit`.
std::string loggable(std::string_view text, std::size_t limit = 40);

}  // namespace verdano::server
