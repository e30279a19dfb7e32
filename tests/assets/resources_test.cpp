// The app reaches the assets as Qt resources by name; check the names resolve.
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The pictures are decoded rather than just looked up, because QImage is null both for a name that
// does not resolve and for data it cannot read.
TEST(AssetResources, NamesTheAppUsesResolve) {
  const char* pictures[] = {":/avatars/avatar_00.png", ":/avatars/avatar_77.png", ":/flags/ua_flag.png",
                            ":/flags/ru_flag.png",     ":/flags/en_flag.png",     ":/board/tile.png",
                            ":/board/cell_centre.png", ":/ui/app_icon_512.png"};
  for (const char* name : pictures) EXPECT_FALSE(QImage(name).isNull()) << name;
  for (const char* name :
       {":/sounds/tap.wav", ":/sounds/apply.wav", ":/sounds/finish.wav", ":/sounds/chat_message.wav", ":/LICENSES.md"})
    EXPECT_TRUE(QFile::exists(name)) << name;
  // Guards the resource list itself: a pattern wide enough to take in the SVG would still pass the
  // checks above.
  EXPECT_FALSE(QFile::exists(":/flags/ua_flag.svg")) << "sources stay out of the app";
}

TEST(AssetResources, FontsLoadFromResources) {
  // addApplicationFont returns -1 when a font cannot be loaded, and ids count from 0, so 0 is
  // already a success.
  for (const char* name : {":/fonts/Roboto-Regular.ttf", ":/fonts/Roboto-Bold.ttf", ":/fonts/MaterialIcons-Regular.ttf"})
    EXPECT_GE(QFontDatabase::addApplicationFont(name), 0) << name;
}

TEST(AssetResources, LicencesPageDataParses) {
  QFile f(":/licenses.json");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  // object() is empty when the top level is an array, so that shape fails here too.
  EXPECT_TRUE(doc.object().contains("entries"));
}

}  // namespace
