/*
 * Checks the avatar set from two sides: the manifest text and the PNG files themselves. Both sides
 * are held to the same count, and a picture's file name is derived from its index, so manifest
 * line, index and file stay in step. The picture tests decode through loadPng, which gives them
 * one pixel format to sample, count and hash.
 */
#include "asset_paths.h"
#include "image_checks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

constexpr int kAvatars = 78;  // indices 0..77 are stored by the server
constexpr int kSize = 256;

// Pads the index to two digits, so 7 gives avatars/avatar_07.png and sorting by name is also
// sorting by index.
QString avatarFile(int index) { return QString("avatars/avatar_%1.png").arg(index, 2, 10, QChar('0')); }

struct ManifestLine {
  int index;
  QString codePoints;
};

// Stops at the first bad line and returns what was read so far, so callers must look at error
// before they use the list.
QList<ManifestLine> readManifest(QString& error) {
  QList<ManifestLine> lines;
  QFile f(assetPath("avatars/manifest.txt"));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    error = "no manifest";
    return lines;
  }
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
    const QStringList cols = line.split('\t');
    bool ok = false;
    const int index = cols.value(0).toInt(&ok);
    // The column count is tested before cols[1] and cols[2] are touched; a short line would
    // otherwise index past the end.
    if (!ok || cols.size() != 3 || !cols[1].startsWith("U+") || cols[2].isEmpty()) {
      error = "bad line: " + line;
      return lines;
    }
    lines.append({index, cols[1]});
  }
  return lines;
}

TEST(AvatarManifest, ListsEachIndexOnceInOrderWithDistinctEmoji) {
  QString error;
  const QList<ManifestLine> lines = readManifest(error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  ASSERT_EQ(lines.size(), kAvatars);
  QSet<QString> seen;
  for (int i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].index, i);
    EXPECT_FALSE(seen.contains(lines[i].codePoints)) << lines[i].codePoints.toStdString();
    seen.insert(lines[i].codePoints);
  }
}

TEST(AvatarPictures, EachIndexIsATransparentColourPictureOfTheSameSize) {
  for (int i = 0; i < kAvatars; ++i) {
    SCOPED_TRACE(avatarFile(i).toStdString());
    QString error;
    const QImage img = loadPng(assetPath(avatarFile(i)), &error);
    ASSERT_FALSE(img.isNull()) << error.toStdString();
    EXPECT_EQ(img.size(), QSize(kSize, kSize));
    ASSERT_TRUE(img.hasAlphaChannel());
    for (const auto& [fx, fy] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}})
      EXPECT_EQ(pixelAt(img, fx, fy).alpha(), 0) << "corner " << fx << "," << fy;

    // A missing glyph would leave the square empty or draw a one-colour box
    // or outline from a fallback font; a colour emoji covers much of the
    // square in many shades (even the grey animals).
    int opaque = 0;
    QSet<QRgb> shades;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb c = img.pixel(x, y);
        if (qAlpha(c) < 128) continue;
        ++opaque;
        // Only fully opaque pixels count as shades, since the soft edge of a one-colour glyph
        // would add many half-transparent ones.
        if (qAlpha(c) == 255) shades.insert(c);
      }
    // At 256 by 256 this asks for more than 10922 pixels that are at least half opaque.
    EXPECT_GT(opaque, kSize * kSize / 6);
    EXPECT_GT(shades.size(), 64);
  }
}

TEST(AvatarPictures, AreAllDifferentAndNoneIsLeftOver) {
  QSet<QByteArray> hashes;
  for (int i = 0; i < kAvatars; ++i) {
    const QImage img = loadPng(assetPath(avatarFile(i)));
    ASSERT_FALSE(img.isNull()) << i;
    // Hashes the decoded pixels, not the file, so the same picture saved with other compression
    // still counts as a repeat.
    const QByteArray hash = QCryptographicHash::hash(QByteArrayView(img.constBits(), img.sizeInBytes()),
                                                     QCryptographicHash::Sha256);
    EXPECT_FALSE(hashes.contains(hash)) << "avatar " << i << " repeats an earlier one";
    hashes.insert(hash);
  }
  // A picture outside the manifest would be an index no client agrees on.
  const QStringList files = QDir(assetPath("avatars")).entryList({"*.png"}, QDir::Files, QDir::Name);
  QStringList expected;
  // Drops the folder, leaving avatar_00.png and so on; comparing whole lists then shows missing
  // files as well as extra ones.
  for (int i = 0; i < kAvatars; ++i) expected << avatarFile(i).section('/', 1);
  EXPECT_EQ(files, expected);
}

}  // namespace
