/*
 * Two checks that work on the text alone, without asking the disk: one vets a slash-separated
 * resource name, the other turns a path into its form relative to a root, or nothing when it lies
 * elsewhere.
 */
#include <cctype>
#include <filesystem>

#include "platform/files.h"
#include "platform/resources.h"

namespace platform {

bool isSafeResourceName(std::string_view name) {
  if (name.empty() || name.size() > 512) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    // An empty part means a leading, doubled or trailing slash: for "a/" start reaches the size,
    // and the loop runs once more.
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const auto u = static_cast<unsigned char>(c);
      if (!std::isalnum(u) && c != '_' && c != '-' && c != '.') return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::string> pathInside(std::string_view root, std::string_view path) {
  namespace fs = std::filesystem;
  if (root.empty() || path.empty()) return std::nullopt;
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  const fs::path base = fs::path(root).lexically_normal();
  const fs::path full = fs::path(path).lexically_normal();
  if (base.is_absolute() != full.is_absolute()) return std::nullopt;
  const fs::path relative = full.lexically_relative(base);
  if (relative.empty() || relative == ".") return std::nullopt;
  const auto first = *relative.begin();
  // /data/x/../../etc normalises to /etc, which relative to /data is ../etc, so it is refused.
  if (first == "..") return std::nullopt;
  return relative.generic_string();
}

}  // namespace platform
