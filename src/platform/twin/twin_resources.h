#pragma once
// Resources from memory, falling back to a directory (the repository's
// assets, for tests that want the real word lists).
#include <map>
#include <set>

#include "platform/resources.h"

namespace platform::twin {

class TwinResources final : public Resources {
 public:
  explicit TwinResources(std::string directory = {}) : directory_(std::move(directory)) {}
  void setDirectory(std::string directory) { directory_ = std::move(directory); }
  void addText(std::string path, std::string text) { texts_[std::move(path)] = std::move(text); }
  void addPicture(std::string name) { pictures_.insert(std::move(name)); }

  std::optional<std::string> loadText(std::string_view path) const override;
  bool hasPicture(std::string_view name) const override;

 private:
  std::string directory_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::set<std::string, std::less<>> pictures_;
};

}  // namespace platform::twin
