/*
 * Joins a path below the assets folder to that folder, whose macro must be a string literal.
 */
#pragma once

#include <QString>

inline QString assetPath(const QString& relative) { return QStringLiteral(VERDANO_ASSETS_DIR "/") + relative; }
