#pragma once
// Files on disk under one directory (the app's data directory, or a
// temporary one in tests). A write lands whole or not at all.
#include "platform/files.h"

namespace platform {

class DiskFiles final : public Files {
 public:
  explicit DiskFiles(std::string root) : root_(std::move(root)) {}
  const std::string& root() const { return root_; }

  std::optional<std::vector<std::uint8_t>> readBytes(std::string_view path) const override;
  bool writeBytes(std::string_view path, const std::vector<std::uint8_t>& bytes) override;
  bool exists(std::string_view path) const override;
  bool remove(std::string_view path) override;

 private:
  std::optional<std::string> resolve(std::string_view path) const;
  std::string root_;
};

}  // namespace platform
