/*
 * Fetches a picture from an address, decodes it and passes it on re-encoded as PNG. A refused
 * address is reported through done before fetchPicture() returns; other results come later, from
 * the reply's finished signal.
 */
#include "platform/qt/qt_downloads.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

namespace platform::qt {

namespace {
// A profile picture is small; anything far larger is not one.
constexpr qint64 kMaxBytes = 4 << 20;
// Counts time without any data moving, not the length of the whole transfer.
constexpr int kTimeoutMs = 15000;
}  // namespace

void QtDownloads::fetchPicture(const std::string& url, std::function<void(const PictureDownload&)> done) {
  const QUrl address(QString::fromStdString(url));
  const QString scheme = address.scheme();
  if (!address.isValid() ||
      (scheme != QLatin1String("https") && scheme != QLatin1String("http") && scheme != QLatin1String("file"))) {
    if (done) done(PictureDownload{false, {}, "not a picture address: " + url});
    return;
  }
  QNetworkRequest request(address);
  request.setTransferTimeout(kTimeoutMs);
  QNetworkReply* reply = network_.get(request);
  // Checked against the bytes that have really arrived. abort() makes the reply finish with an
  // error, so an oversized picture is reported by the finished handler below.
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    if (received > kMaxBytes) reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
    // This runs inside the reply's own signal, so the reply may only be deleted after control is
    // back in the event loop.
    reply->deleteLater();
    if (!done) return;
    if (reply->error() != QNetworkReply::NoError) {
      done(PictureDownload{false, {}, reply->errorString().toStdString()});
      return;
    }
    QImage image;
    if (!image.loadFromData(reply->readAll())) {
      done(PictureDownload{false, {}, "the answer is not a picture"});
      return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    done(PictureDownload{true, std::vector<std::uint8_t>(png.begin(), png.end()), {}});
  });
}

}  // namespace platform::qt
