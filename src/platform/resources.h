#pragma once
// Read-only resources shipped with the app: texts by path ("WordLists/ua")
// and pictures by name ("flags/ua_flag"), without file extensions.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Resources {
 public:
  virtual ~Resources() = default;
  virtual std::optional<std::string> loadText(std::string_view path) const = 0;
  virtual bool hasPicture(std::string_view name) const = 0;
};

// Resource names are relative paths of letters, digits, '_', '-', '.' and '/'
// with no empty, "." or ".." part: nothing can reach outside the resources.
bool isSafeResourceName(std::string_view name);

}  // namespace platform
