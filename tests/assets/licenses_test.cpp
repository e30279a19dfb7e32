// Every shipped asset must be traceable to a source and a licence the app can show.
#include "asset_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, which the tests then catch by asserting that their
// data is not empty.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Missing or malformed JSON ends up as an empty object here, not as an error.
QJsonObject licences() { return QJsonDocument::fromJson(readAll(assetPath("licenses.json"))).object(); }

QStringList coveredPaths(const QJsonObject& doc) {
  QStringList paths;
  for (const QJsonValue& e : doc.value("entries").toArray())
    for (const QJsonValue& p : e.toObject().value("paths").toArray()) paths << p.toString();
  return paths;
}

// A listed path ending in a slash covers everything below it, while one without must match the
// file exactly: "fonts/" covers "fonts/a.ttf", but "fonts" does not.
bool covers(const QStringList& paths, const QString& file) {
  for (const QString& p : paths)
    if (p == file || (p.endsWith('/') && file.startsWith(p))) return true;
  return false;
}

TEST(Licences, EveryEntryNamesItsSourceAndLicence) {
  const QJsonObject doc = licences();
  const QJsonArray entries = doc.value("entries").toArray();
  ASSERT_FALSE(entries.isEmpty()) << "licenses.json missing or empty";
  const QJsonObject texts = doc.value("licenses").toObject();
  for (const QJsonValue& v : entries) {
    const QJsonObject e = v.toObject();
    SCOPED_TRACE(QJsonDocument(e).toJson(QJsonDocument::Compact).left(80).toStdString());
    EXPECT_FALSE(e.value("paths").toArray().isEmpty());
    for (const char* key : {"what", "source", "copyright", "license"})
      EXPECT_FALSE(e.value(key).toString().trimmed().isEmpty()) << key;
    const QString licence = e.value("license").toString();
    // Without notices, the licence value must itself be a key of the shared texts. An entry with
    // notices may word its licence freely, but each notice must then lead to a text that is not
    // empty.
    if (!e.contains("notices")) {
      EXPECT_TRUE(texts.contains(licence)) << licence.toStdString() << " has no text";
    }
    for (const QJsonValue& n : e.value("notices").toArray())
      EXPECT_FALSE(texts.value(n.toString()).toObject().value("text").toString().isEmpty()) << n.toString().toStdString();
  }
  // Licences that require their text to travel with the work carry it.
  for (const char* id : {"OFL-1.1", "Apache-2.0", "CC0-1.0"}) {
    const QString text = texts.value(id).toObject().value("text").toString();
    // The length bound rejects an entry that holds just a title or a short summary in place of the
    // full text.
    EXPECT_GT(text.size(), 1000) << id;
  }
  EXPECT_TRUE(texts.value("OFL-1.1").toObject().value("text").toString().contains("SIL OPEN FONT LICENSE Version 1.1"));
  EXPECT_TRUE(texts.value("Apache-2.0").toObject().value("text").toString().contains("Apache License"));
}

TEST(Licences, CoverEveryFolderAndFileOfTheAssets) {
  const QStringList paths = coveredPaths(licences());
  ASSERT_FALSE(paths.isEmpty());
  const QDir root(assetPath(""));
  // A folder passes if it is listed as a whole or if some path inside it is listed. This also
  // reaches folders without files, which the file walk below never sees.
  for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    EXPECT_TRUE(covers(paths, folder + "/") ||
                std::any_of(paths.begin(), paths.end(), [&](const QString& p) { return p.startsWith(folder + "/"); }))
        << "folder " << folder.toStdString() << " has no licence entry";
  QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = root.relativeFilePath(it.next());
    // Paths are relative to the assets folder, so one without a slash lies at its top level.
    if (!file.contains('/')) continue;  // the licence files themselves
    EXPECT_TRUE(covers(paths, file)) << file.toStdString() << " has no licence entry";
  }
}

TEST(Licences, MarkdownTellsTheSameEntries) {
  const QString markdown = QString::fromUtf8(readAll(assetPath("LICENSES.md")));
  ASSERT_FALSE(markdown.isEmpty());
  // Looks for each JSON path as plain text anywhere in the Markdown, so a path added to the JSON
  // must be written there with the same spelling, including a closing slash.
  for (const QString& p : coveredPaths(licences())) EXPECT_TRUE(markdown.contains(p)) << p.toStdString();
}

}  // namespace
