#pragma once
// Files under the persistent data directory (the local save files). Paths
// are given in full, as the core builds them from Device::persistentDataPath;
// anything outside that directory is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Files {
 public:
  virtual ~Files() = default;
  virtual std::optional<std::vector<std::uint8_t>> readBytes(std::string_view path) const = 0;
  virtual bool writeBytes(std::string_view path, const std::vector<std::uint8_t>& bytes) = 0;
  virtual bool exists(std::string_view path) const = 0;
  virtual bool remove(std::string_view path) = 0;
};

// The path relative to root, when path lies inside root ("a/b", never "..").
std::optional<std::string> pathInside(std::string_view root, std::string_view path);

}  // namespace platform
