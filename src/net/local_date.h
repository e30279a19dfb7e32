#pragma once
// Server dates are whole seconds since 1970-01-01 00:00 UTC; the player sees
// them in the device's local time as "dd.MM.yyyy HH:mm".
#include <cstdint>
#include <string>

namespace net {

// Empty when the time cannot be represented on this device.
std::string localDateText(std::int64_t unixSeconds);

}  // namespace net
