#pragma once
// Pictures from an address over Qt's network access (http, https, file),
// decoded with Qt's image readers and handed over as PNG.
#include <QNetworkAccessManager>

#include "platform/downloads.h"

namespace platform::qt {

class QtDownloads final : public Downloads {
 public:
  void fetchPicture(const std::string& url, std::function<void(const PictureDownload&)> done) override;

 private:
  QNetworkAccessManager network_;
};

}  // namespace platform::qt
