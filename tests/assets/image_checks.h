/*
 * Helpers for tests that look into pictures: loading a PNG, sampling a pixel by its relative
 * position and comparing colours with some slack.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QString>

// Loads a file that must be a PNG by its content, not only by its name.
inline QImage loadPng(const QString& path, QString* error = nullptr) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  if (reader.format() != "png") {
    if (error) *error = path + ": not a PNG (" + reader.errorString() + ")";
    return {};
  }
  QImage img = reader.read();
  if (img.isNull() && error) *error = path + ": " + reader.errorString();
  // A failed read stays a null image through the conversion, so callers can test isNull.
  return img.convertToFormat(QImage::Format_ARGB32);
}

inline QColor pixelAt(const QImage& img, double fx, double fy) {
  // Fractions run from 0 to 1, and 1.0 lands on the last pixel: 255 for a width of 256.
  return img.pixelColor(int(fx * (img.width() - 1)), int(fy * (img.height() - 1)));
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 10) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}
