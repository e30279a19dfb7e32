#pragma once
#include <functional>
#include <string_view>

namespace verdano::transport {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Where the transport writes its own lines (connections, closes, refusals).
using LogSink = std::function<void(LogLevel, std::string_view)>;

}  // namespace verdano::transport
