/*
 * Reads, writes and removes files below root_. Every operation first sends its path through
 * resolve, and a path that pathInside refuses ends the call before the disk is touched. The
 * filesystem calls take an error_code, so their failures reach the caller as false or nullopt, not
 * as exceptions.
 */
#include "platform/disk_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::optional<std::string> DiskFiles::resolve(std::string_view path) const {
  const auto relative = pathInside(root_, path);
  if (!relative) return std::nullopt;
  return (fs::path(root_) / *relative).string();
}

std::optional<std::vector<std::uint8_t>> DiskFiles::readBytes(std::string_view path) const {
  const auto file = resolve(path);
  if (!file) return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(*file, ec)) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses keep this from being parsed as a function declaration. An empty file
  // gives an empty vector, not nullopt.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool DiskFiles::writeBytes(std::string_view path, const std::vector<std::uint8_t>& bytes) {
  const auto file = resolve(path);
  if (!file) return false;
  std::error_code ec;
  // A failure here is not checked, because opening the temporary file then fails below.
  fs::create_directories(fs::path(*file).parent_path(), ec);
  // Write beside, then rename over: a crash never leaves half a save file.
  const std::string temporary = *file + ".tmp";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes the buffered bytes out, so that a failed write shows in the test that follows.
    out.flush();
    if (!out) {
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, *file, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

bool DiskFiles::exists(std::string_view path) const {
  const auto file = resolve(path);
  std::error_code ec;
  return file && fs::is_regular_file(*file, ec);
}

bool DiskFiles::remove(std::string_view path) {
  const auto file = resolve(path);
  if (!file) return false;
  std::error_code ec;
  // The first test matters because fs::remove would also delete an empty directory.
  return fs::is_regular_file(*file, ec) && fs::remove(*file, ec);
}

}  // namespace platform
