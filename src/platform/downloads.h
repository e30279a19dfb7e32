#pragma once
// Fetching a picture from an address (the signed-in player's profile
// picture). The platform downloads it and hands it over as PNG, whatever
// format it came in, so the core never decodes pictures.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct PictureDownload {
  bool ok = false;
  std::vector<std::uint8_t> png;
  std::string error;  // when not ok
};

class Downloads {
 public:
  virtual ~Downloads() = default;
  virtual void fetchPicture(const std::string& url, std::function<void(const PictureDownload&)> done) = 0;
};

}  // namespace platform
