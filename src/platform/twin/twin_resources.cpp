/*
 * Answers from memory first and then from an optional directory, once the name has passed
 * isSafeResourceName. A miss is an ordinary result, nullopt or false, not an error.
 */
#include "platform/twin/twin_resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::twin {

namespace {
// Tried in order, the bare path first: "words/en" opens a file of exactly that name if there is
// one, otherwise "words/en.txt".
constexpr const char* kTextSuffixes[] = {"", ".txt"};
constexpr const char* kPictureSuffixes[] = {".png", ".svg", ".jpg"};
}  // namespace

std::optional<std::string> TwinResources::loadText(std::string_view path) const {
  if (!isSafeResourceName(path)) return std::nullopt;
  if (const auto it = texts_.find(path); it != texts_.end()) return it->second;
  if (directory_.empty()) return std::nullopt;
  for (const char* suffix : kTextSuffixes) {
    const auto file = std::filesystem::path(directory_) / (std::string(path) + suffix);
    // With an error_code, a path that can't be examined counts as a miss instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return std::nullopt;
}

bool TwinResources::hasPicture(std::string_view name) const {
  if (!isSafeResourceName(name)) return false;
  if (pictures_.count(name) > 0) return true;
  if (directory_.empty()) return false;
  for (const char* suffix : kPictureSuffixes) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::path(directory_) / (std::string(name) + suffix), ec))
      return true;
  }
  return false;
}

}  // namespace platform::twin
