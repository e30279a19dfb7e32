// Renders each emoji of the avatar manifest once, centred on a transparent
// square, so the app never depends on the device's emoji font.
#include "render.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// An entry's index equals its place in the list; readManifest refuses a line that would break
// this.
struct Entry {
  int index = -1;
  QString text;  // the emoji as UTF-16
  QString name;
};

// Lines: "<index>\t<U+XXXX[ U+XXXX...]>\t<name>"; '#' starts a comment.
bool readManifest(const QString& path, std::vector<Entry>& entries) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
    return false;
  }
  QTextStream in(&file);
  int lineNo = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    ++lineNo;
    // Skipped lines are counted too, so the line numbers in the messages match the file.
    if (line.trimmed().isEmpty() || line.trimmed().startsWith('#')) continue;
    const QStringList cols = line.split('\t');
    bool ok = false;
    Entry e;
    e.index = cols.value(0).toInt(&ok);
    // The index must be the number of entries read so far, 0 for the first, so gaps, duplicates
    // and swapped lines are refused.
    if (!ok || cols.size() != 3 || e.index != static_cast<int>(entries.size())) {
      std::fprintf(stderr, "%s:%d: want '<next index>\\t<code points>\\t<name>'\n", qPrintable(path), lineNo);
      return false;
    }
    for (const QString& cp : cols.at(1).split(' ', Qt::SkipEmptyParts)) {
      // A part without "U+" becomes 0 and is refused by the value test, since ok is still true
      // from the index.
      const uint value = cp.startsWith("U+") ? cp.mid(2).toUInt(&ok, 16) : 0;
      if (!ok || value == 0 || value > 0x10FFFF) {
        std::fprintf(stderr, "%s:%d: bad code point %s\n", qPrintable(path), lineNo, qPrintable(cp));
        return false;
      }
      const char32_t c = value;
      // Points above U+FFFF take two UTF-16 units: U+1F600 becomes D83D DE00. All points of a line
      // join into one string, so the font can shape them as one emoji.
      e.text += QString::fromUcs4(&c, 1);
    }
    e.name = cols.at(2);
    entries.push_back(e);
  }
  return true;
}

QImage renderOne(const QFont& font, const QString& text, int size) {
  // Draw at the font's own size on a roomy canvas, then scale once into the
  // square: one resampling keeps the colour bitmap sharp.
  const int canvas = 4 * QFontMetrics(font).height();
  QImage big(canvas, canvas, QImage::Format_ARGB32_Premultiplied);
  big.fill(Qt::transparent);
  {
    QPainter p(&big);
    p.setFont(font);
    p.drawText(big.rect(), Qt::AlignCenter, text);
  }
  // Start values are inside out, so the first visible pixel sets all four edges; right stays -1 if
  // nothing was drawn.
  int left = canvas, top = canvas, right = -1, bottom = -1;
  for (int y = 0; y < canvas; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(big.constScanLine(y));
    for (int x = 0; x < canvas; ++x) {
      if (qAlpha(row[x]) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // The null image makes the caller report the entry and stop.
  if (right < 0) return {};
  // Both edges are inclusive, hence the + 1: columns 10 to 19 are 10 wide.
  const QImage glyph = big.copy(left, top, right - left + 1, bottom - top + 1);
  // For size 128 the margin is 4 on each side and inner is 120; below 32 there is no margin.
  const int inner = size - 2 * (size / 32);  // a small even margin
  const QImage scaled = glyph.scaled(inner, inner, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  // Centres the shorter side: 120x60 in a 128 square lands at (4, 34).
  p.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
  p.end();
  return out.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

int renderEmojiAvatars(const QString& manifestPath, const QString& fontPath, const QString& outDir, int size) {
  std::vector<Entry> entries;
  if (!readManifest(manifestPath, entries)) return 1;
  const int id = QFontDatabase::addApplicationFont(fontPath);
  if (id < 0) {
    std::fprintf(stderr, "cannot load font %s\n", qPrintable(fontPath));
    return 1;
  }
  QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
  font.setPixelSize(109);  // the size of the font's bitmap strike
  // A missing emoji must fail here, not be drawn from some other font.
  font.setStyleStrategy(QFont::NoFontMerging);
  const QFontMetrics metrics(font);
  QDir().mkpath(outDir);
  // The first failure ends the run; pictures already saved stay in outDir.
  for (const Entry& e : entries) {
    for (char32_t c : e.text.toUcs4()) {
      // The variation selector U+FE0F and the joiner U+200D only steer how their neighbours
      // combine, so they need no glyph of their own.
      if (c != 0xFE0F && c != 0x200D && !metrics.inFontUcs4(c)) {
        std::fprintf(stderr, "avatar %d (%s): U+%X not in the font\n", e.index, qPrintable(e.name),
                     static_cast<unsigned>(c));
        return 1;
      }
    }
    const QImage img = renderOne(font, e.text, size);
    // Padded to two digits: index 7 gives avatar_07.png.
    const QString path = QDir(outDir).filePath(QString("avatar_%1.png").arg(e.index, 2, 10, QChar('0')));
    if (img.isNull() || !img.save(path, "PNG")) {
      std::fprintf(stderr, "avatar %d (%s): cannot render %s\n", e.index, qPrintable(e.name), qPrintable(path));
      return 1;
    }
  }
  std::printf("%zu avatars in %s\n", entries.size(), qPrintable(outDir));
  return 0;
}
