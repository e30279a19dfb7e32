#pragma once
// Diagnostic lines; the application switches them on in development builds only.
#include <string_view>

namespace platform {

class Log {
 public:
  virtual ~Log() = default;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool enabled() const = 0;
  virtual void line(std::string_view text) = 0;  // dropped while disabled
};

}  // namespace platform
