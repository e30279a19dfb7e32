#pragma once
// A Unix time as the operator tools print it: ISO 8601 in UTC, "-" for none.
#include <ctime>
#include <string>

#include "storage/clock.h"

namespace server::game {

inline std::string utcText(storage::UnixTime t) {
  if (t <= 0) return "-";
  const std::time_t time = static_cast<std::time_t>(t);
  std::tm tm{};
  gmtime_r(&time, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace server::game
