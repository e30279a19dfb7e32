#pragma once

#include <QString>
#include <QStringList>

// Each returns 0 on success and prints its own error otherwise.
int renderEmojiAvatars(const QString& manifestPath, const QString& fontPath, const QString& outDir, int size);
int renderSvgToPng(const QString& svgPath, const QString& pngPath, int width, int height);
int renderContactSheet(const QString& outPath, const QStringList& sections);
