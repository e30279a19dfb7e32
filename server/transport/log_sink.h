#pragma once
#include <functional>
#include <string_view>

namespace verdano::transport {

enum class LogLevel { debug = 0, info = 1, warning = 2, error = 3 };

// Where the transport writes its own lines (connections, closes, refusals).
using LogSink = std::function<void(LogLevel, std::string_view)>;

}  // namespace verdano::transport
