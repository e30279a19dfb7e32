/*
 * Passes short messages between the two device processes as files in one folder: one side posts
 * under a name, and the other reads that name until the file appears. A failure mark carries the
 * name of the device that failed, so each side writes its own and looks for the other's.
 */
#include "handshake.h"

#include <QDir>
#include <QFile>

#include "device_hand.h"

namespace two_devices {

Handshake::Handshake(QString dir, QString me, QString other)
    : dir_(std::move(dir)), me_(std::move(me)), other_(std::move(other)) {
  QDir().mkpath(dir_);
}

QString Handshake::path(const std::string& name) const { return QDir(dir_).filePath(QString::fromStdString(name)); }

void Handshake::post(const std::string& name, const std::string& text) {
  const QString final = path(name);
  const QString temp = final + QStringLiteral(".part");
  QFile file(temp);
  require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write " + temp.toStdString());
  file.write(text.data(), static_cast<qint64>(text.size()));
  file.close();
  // QFile::rename does not replace an existing file, so an earlier post has to go first.
  QFile::remove(final);
  require(QFile::rename(temp, final), "cannot rename " + temp.toStdString());
}

// A file that cannot be opened gives nullopt; an empty one gives an empty string.
std::optional<std::string> Handshake::read(const std::string& name) const {
  QFile file(path(name));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll().toStdString();
}

void Handshake::markFailed(const std::string& reason) { post(me_.toStdString() + ".failed", reason); }

void Handshake::checkOther() const {
  if (const auto reason = read(other_.toStdString() + ".failed")) {
    throw StepFailed("device " + other_.toStdString() + " failed: " + *reason);
  }
}

}  // namespace two_devices
