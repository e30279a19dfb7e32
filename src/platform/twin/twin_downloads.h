#pragma once
// Pictures by address for tests: a known address answers its bytes at once,
// any other fails as a network error would.
#include <map>
#include <string>
#include <vector>

#include "platform/downloads.h"

namespace platform::twin {

class TwinDownloads final : public Downloads {
 public:
  void fetchPicture(const std::string& url, std::function<void(const PictureDownload&)> done) override {
    requested.push_back(url);
    if (!done) return;
    const auto it = pictures.find(url);
    if (it == pictures.end()) {
      done(PictureDownload{false, {}, "cannot reach " + url});
      return;
    }
    done(PictureDownload{true, it->second, {}});
  }

  std::map<std::string, std::vector<std::uint8_t>> pictures;
  std::vector<std::string> requested;
};

}  // namespace platform::twin
