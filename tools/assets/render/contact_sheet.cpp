// One overview picture of the built assets, for a person to look at.
// Items are PNG paths, optionally "path@#RRGGBBAA" to show a tinted copy.
#include "render.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// images[i] and labels[i] belong together. All cells of a section share one width, set by aspect;
// as that starts at 1.0, a cell is never narrower than it is high.
struct Section {
  QString title;
  std::vector<QImage> images;
  QStringList labels;
  double aspect = 1.0;  // widest width/height in the section
};

constexpr int kWidth = 1280;
constexpr int kCell = 112;  // cell height; pictures fit inside with a margin
constexpr int kLabel = 16;
constexpr int kTitle = 34;

// A section of square pictures gets cells 112 wide, one with a 2:1 picture 224.
int cellWidth(const Section& s) { return static_cast<int>(kCell * s.aspect); }

// The game colours a tile by multiplying a "#RRGGBBAA" tint over its face;
// the sheet does the same so the tints can be judged on the real face.
QImage tinted(const QImage& face, const QString& rrggbbaa) {
  // Takes the six colour digits and drops the alpha: "#FF8800CC" becomes "#FF8800". QColor would
  // read eight digits as alpha first.
  const QColor colour(QStringLiteral("#") + rrggbbaa.mid(1, 6));
  QImage out = face.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  p.setCompositionMode(QPainter::CompositionMode_Multiply);
  p.fillRect(out.rect(), colour);
  // The opaque fill also coloured the transparent pixels around the face; this step cuts the
  // result back to the face's own alpha.
  p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  p.drawImage(0, 0, face);
  return out;
}

}  // namespace

int renderContactSheet(const QString& outPath, const QStringList& sectionTexts) {
  std::vector<Section> sections;
  for (const QString& text : sectionTexts) {
    const int eq = text.indexOf('=');
    // Refuses a missing '=' (-1) and an empty title (0). Only the first '=' splits, so paths may
    // contain more.
    if (eq <= 0) {
      std::fprintf(stderr, "bad section %s\n", qPrintable(text));
      return 1;
    }
    Section s;
    s.title = text.left(eq);
    for (const QString& item : text.mid(eq + 1).split(',', Qt::SkipEmptyParts)) {
      const QString path = item.section('@', 0, 0);
      QImage img(path);
      if (img.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
      }
      const QString tint = item.section('@', 1);
      if (!tint.isEmpty()) img = tinted(img, tint);
      s.aspect = std::max(s.aspect, double(img.width()) / img.height());
      s.images.push_back(img);
      s.labels << QFileInfo(path).completeBaseName().remove("avatar_") + (tint.isEmpty() ? QString() : " " + tint);
    }
    sections.push_back(s);
  }
  // The image needs its height before drawing starts, so the rows are counted here first. The
  // drawing loop repeats the same sums; change both together, or sections run off the bottom edge.
  int height = 0;
  for (const Section& s : sections) {
    // At least one per row, or a cell wider than the sheet would cause a division by zero below.
    const int perRow = std::max(1, (kWidth - 16) / cellWidth(s));
    // Rounds up: 23 square pictures at 11 per row take (23 + 10) / 11 = 3 rows.
    const int rows = (int(s.images.size()) + perRow - 1) / perRow;
    height += kTitle + rows * (kCell + kLabel);
  }
  QImage sheet(kWidth, height + 16, QImage::Format_ARGB32);
  sheet.fill(QColor("#ECEFF1"));
  QPainter p(&sheet);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  int y = 0;
  for (const Section& s : sections) {
    QFont titleFont;
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(QColor("#263238"));
    p.drawText(QRect(8, y, kWidth - 16, kTitle), Qt::AlignLeft | Qt::AlignVCenter, s.title);
    y += kTitle;
    const int cw = cellWidth(s);
    const int perRow = std::max(1, (kWidth - 16) / cw);
    QFont labelFont;
    labelFont.setPixelSize(11);
    for (size_t i = 0; i < s.images.size(); ++i) {
      const int x = 8 + int(i % perRow) * cw;
      const int cy = y + int(i / perRow) * (kCell + kLabel);
      const QRect box(x + 4, cy + 4, cw - 8, kCell - 8);
      // Small pictures are enlarged too: 26x52 in a 104x104 box becomes 52x104, then moves 26 to
      // the right to sit centred.
      const QSize fit = s.images[i].size().scaled(box.size(), Qt::KeepAspectRatio);
      const QRect target(box.x() + (box.width() - fit.width()) / 2, box.y() + (box.height() - fit.height()) / 2,
                         fit.width(), fit.height());
      p.drawImage(target, s.images[i]);
      p.setFont(labelFont);
      p.setPen(QColor("#546E7A"));
      p.drawText(QRect(x, cy + kCell, cw, kLabel), Qt::AlignCenter, s.labels[int(i)]);
    }
    const int rows = (int(s.images.size()) + perRow - 1) / perRow;
    y += rows * (kCell + kLabel);
  }
  p.end();
  if (!sheet.save(outPath, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
    return 1;
  }
  return 0;
}
