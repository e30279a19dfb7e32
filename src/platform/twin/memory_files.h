#pragma once
// Files in memory under a pretend data directory, with the same path rules.
#include <map>

#include "platform/files.h"

namespace platform::twin {

class MemoryFiles final : public Files {
 public:
  explicit MemoryFiles(std::string root = "/data") : root_(std::move(root)) {}
  const std::string& root() const { return root_; }

  std::optional<std::vector<std::uint8_t>> readBytes(std::string_view path) const override;
  bool writeBytes(std::string_view path, const std::vector<std::uint8_t>& bytes) override;
  bool exists(std::string_view path) const override;
  bool remove(std::string_view path) override;

  void setWriteFails(bool fails) { writeFails_ = fails; }

 private:
  std::string root_;
  std::map<std::string, std::vector<std::uint8_t>> files_;
  bool writeFails_ = false;
};

}  // namespace platform::twin
