#include "asset_paths.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Loads a shipped font and gives a QFont that draws only from it, so a
// missing character is not quietly taken from some system font.
QFont loadOnly(const QString& file, QString& family, QString& error) {
  const int id = QFontDatabase::addApplicationFont(assetPath(file));
  if (id < 0) {
    error = file + " does not load";
    return {};
  }
  family = QFontDatabase::applicationFontFamilies(id).value(0);
  QFont font(family);
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

struct TextFontCase {
  const char* file;
  bool bold;
};

const TextFontCase kTextFonts[] = {{"fonts/Roboto-Regular.ttf", false}, {"fonts/Roboto-Bold.ttf", true}};

// Every letter of the three alphabets, the letters that set Ukrainian and
// Russian apart, both apostrophes, digits and the score and markup signs.
const char32_t kText[] =
    U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    U"АБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯабвгґдеєжзиіїйклмнопрстуфхцчшщьюя"
    U"ЁЪЫЭёъыэ'’ʼ«»—–+−×:!?.,%№";

void PrintTo(const TextFontCase& c, std::ostream* os) { *os << c.file; }

class TextFont : public ::testing::TestWithParam<TextFontCase> {};

TEST_P(TextFont, CoversLatinUkrainianAndRussian) {
  const TextFontCase& c = GetParam();
  QString family, error;
  QFont font = loadOnly(c.file, family, error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(family, "Roboto");
  font.setBold(c.bold);
  const QFontMetrics metrics(font);
  for (const char32_t* p = kText; *p; ++p)
    EXPECT_TRUE(metrics.inFontUcs4(*p)) << c.file << ": U+" << std::hex << unsigned(*p);
}

INSTANTIATE_TEST_SUITE_P(Assets, TextFont, ::testing::ValuesIn(kTextFonts),
                         [](const auto& info) { return std::string(info.param.bold ? "bold" : "regular"); });

TEST(TextFont, BoldIsItsOwnFile) {
  // Two files of one family: one must really be heavier, or the bold texts
  // of the game come out regular.
  QString family, error;
  loadOnly("fonts/Roboto-Regular.ttf", family, error);
  loadOnly("fonts/Roboto-Bold.ttf", family, error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const QStringList styles = QFontDatabase::styles("Roboto");
  EXPECT_TRUE(styles.contains("Regular")) << styles.join(",").toStdString();
  EXPECT_TRUE(styles.contains("Bold")) << styles.join(",").toStdString();
}

TEST(IconFont, HasEveryButtonIconTheAppNames) {
  QString family, error;
  const QFont font = loadOnly("fonts/MaterialIcons-Regular.ttf", family, error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const QFontMetrics metrics(font);

  QFile f(assetPath("ui/icons.json"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QJsonObject icons = QJsonDocument::fromJson(f.readAll()).object();
  ASSERT_FALSE(icons.isEmpty());
  for (const char* button :
       {"apply", "recall", "shuffle", "swap", "menu", "chat", "history", "dictionary", "settings", "help"})
    EXPECT_TRUE(icons.contains(button)) << button;
  for (auto it = icons.begin(); it != icons.end(); ++it) {
    const QString cp = it.value().toObject().value("codepoint").toString();
    bool ok = false;
    const uint value = cp.startsWith("U+") ? cp.mid(2).toUInt(&ok, 16) : 0;
    ASSERT_TRUE(ok) << it.key().toStdString() << ": " << cp.toStdString();
    EXPECT_TRUE(metrics.inFontUcs4(value)) << it.key().toStdString() << " " << cp.toStdString();
  }
}

}  // namespace
