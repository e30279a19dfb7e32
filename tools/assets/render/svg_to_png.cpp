/*
 * Draws one SVG onto a transparent canvas of the requested size and saves it as a PNG.
 */
#include "render.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int renderSvgToPng(const QString& svgPath, const QString& pngPath, int width, int height) {
  QSvgRenderer svg(svgPath);
  if (!svg.isValid()) {
    std::fprintf(stderr, "cannot read SVG %s\n", qPrintable(svgPath));
    return 1;
  }
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The drawing fills the whole canvas, so different proportions are stretched: a 100x50 SVG at
  // 64x64 comes out twice as tall.
  svg.render(&p, QRectF(0, 0, width, height));
  p.end();
  if (!img.convertToFormat(QImage::Format_ARGB32).save(pngPath, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(pngPath));
    return 1;
  }
  return 0;
}
