/*
 * Formats server seconds as local time text, or gives empty text when the conversion fails.
 */
#include "net/local_date.h"

#include <cstdio>
#include <ctime>

namespace net {

std::string localDateText(std::int64_t unixSeconds) {
  const auto t = static_cast<std::time_t>(unixSeconds);
  if (static_cast<std::int64_t>(t) != unixSeconds) return {};
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  char text[64];
  // tm_mon counts from 0 and tm_year from 1900.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                local.tm_hour, local.tm_min);
  return text;
}

}  // namespace net
