/*
 * Stores file contents in a map. Each operation first resolves its path with pathInside against
 * the root, and the result is the map key; a path it refuses reads as missing and cannot be
 * written or removed.
 */
#include "platform/twin/memory_files.h"

namespace platform::twin {

std::optional<std::vector<std::uint8_t>> MemoryFiles::readBytes(std::string_view path) const {
  const auto key = pathInside(root_, path);
  if (!key) return std::nullopt;
  const auto it = files_.find(*key);
  if (it == files_.end()) return std::nullopt;
  // Returns a copy; a stored empty file gives an empty vector, not nullopt.
  return it->second;
}

bool MemoryFiles::writeBytes(std::string_view path, const std::vector<std::uint8_t>& bytes) {
  const auto key = pathInside(root_, path);
  if (!key || writeFails_) return false;
  files_[*key] = bytes;
  return true;
}

bool MemoryFiles::exists(std::string_view path) const {
  const auto key = pathInside(root_, path);
  return key && files_.count(*key) > 0;
}

bool MemoryFiles::remove(std::string_view path) {
  const auto key = pathInside(root_, path);
  return key && files_.erase(*key) > 0;
}

}  // namespace platform::twin
