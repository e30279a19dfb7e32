/*
 * Formats log lines and prepares values to go into them. Logger::write drops messages below the
 * threshold, builds the line and holds the mutex just while writing it. sink() wraps write for
 * code that takes a LogSink, while shortHash and loggable are separate helpers for callers
 * composing a message.
 */
#include "main/logger.h"

#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace verdano::server {

namespace {

const char* levelName(transport::LogLevel level) {
  switch (level) {
    case transport::LogLevel::Debug: return "debug";
    case transport::LogLevel::Info: return "info";
    case transport::LogLevel::Warning: return "warning";
    case transport::LogLevel::Error: return "error";
  }
  return "?";
}

std::string utcNow() {
  const auto now = std::chrono::system_clock::now();
  const auto secs = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  // gmtime_r fills the caller's own tm; gmtime shares one buffer, which would clash here because
  // write calls this before taking the lock.
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

}  // namespace

void Logger::write(transport::LogLevel level, std::string_view text) {
  if (!enabled(level)) return;
  std::string line = utcNow();
  line += ' ';
  line += levelName(level);
  line += ' ';
  line += text;
  line += '\n';
  // Keeps lines from different threads whole. The time was taken earlier, so neighbouring lines
  // can be slightly out of order.
  std::lock_guard lock(mutex_);
  out_ << line << std::flush;
}

transport::LogSink Logger::sink() {
  // The sink holds a bare pointer to this Logger, which must outlive it.
  return [this](transport::LogLevel level, std::string_view text) { write(level, text); };
}

std::string shortHash(std::string_view secret) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(secret.data(), secret.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // Four bytes give eight digits, high half first: 0x3F becomes "3f".
  for (int i = 0; i < 4; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

std::string loggable(std::string_view text, std::size_t limit) {
  std::string out;
  for (char c : text) {
    // Tested before adding, so a text of exactly `limit` bytes gets no dots; a longer one comes
    // out three characters over.
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    out.push_back(c == ' ' ? '_' : c >= 0x21 && c <= 0x7e ? c : '?');
  }
  // The "-" keeps an empty value visible in the line.
  return out.empty() ? std::string("-") : out;
}

}  // namespace verdano::server
