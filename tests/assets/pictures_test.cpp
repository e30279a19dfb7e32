// Flags, board and tile pictures: the colours the game relies on.
#include "asset_paths.h"
#include "image_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Sample {
  double fx, fy;
  const char* colour;
};

struct FlagCase {
  const char* code;
  std::vector<Sample> samples;
};

// Looked up by the menu as "flags/" + code + "_flag".
const FlagCase kFlags[] = {
    {"ua", {{0.5, 0.25, "#0057B7"}, {0.5, 0.75, "#FFD700"}}},  // blue above yellow
    {"ru", {{0.5, 0.16, "#FFFFFF"}, {0.5, 0.5, "#0039A6"}, {0.5, 0.84, "#D52B1E"}}},
    // The red saltire is counterchanged: in the hoist's upper quarter it runs
    // below the white's middle line, so the flag turns, it does not mirror.
    {"en",
     {{0.5, 0.5, "#C8102E"},
      {0.25, 0.08, "#012169"},
      {0.5, 0.05, "#C8102E"},
      {0.37, 0.5, "#C8102E"},
      {0.1444, 0.1067, "#FFFFFF"},
      {0.1222, 0.1667, "#C8102E"},
      {0.8778, 0.8333, "#C8102E"},
      {0.8778, 0.1667, "#FFFFFF"}}},
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.code; }

class Flag : public ::testing::TestWithParam<FlagCase> {};

TEST_P(Flag, ShowsItsColoursInPlace) {
  const FlagCase& c = GetParam();
  QString error;
  const QImage img = loadPng(assetPath(QString("flags/%1_flag.png").arg(c.code)), &error);
  ASSERT_FALSE(img.isNull()) << error.toStdString();
  EXPECT_EQ(img.width() * 2, img.height() * 3) << "3:2 like its neighbours";
  for (const Sample& s : c.samples) {
    const QColor got = pixelAt(img, s.fx, s.fy);
    EXPECT_TRUE(near(got, QColor(s.colour)))
        << c.code << " at " << s.fx << "," << s.fy << ": " << got.name().toStdString() << " instead of " << s.colour;
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, Flag, ::testing::ValuesIn(kFlags),
                         [](const auto& info) { return std::string(info.param.code); });

TEST(TileFace, IsLightAndNeutralWithRoundedCorners) {
  QString error;
  const QImage img = loadPng(assetPath("board/tile.png"), &error);
  ASSERT_FALSE(img.isNull()) << error.toStdString();
  EXPECT_EQ(img.width(), img.height());
  EXPECT_EQ(pixelAt(img, 0, 0).alpha(), 0) << "rounded corner";
  EXPECT_EQ(pixelAt(img, 0.5, 0.5).alpha(), 255);
  // The tints are multiplied over the face: any colour of its own would
  // shift them, a dark face would dull them.
  double valueSum = 0;
  int opaque = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.alpha() < 255) continue;
      ++opaque;
      valueSum += c.valueF();
      ASSERT_LT(c.hsvSaturationF(), 0.08) << "tinted pixel at " << x << "," << y;
    }
  ASSERT_GT(opaque, img.width() * img.height() / 2);
  EXPECT_GT(valueSum / opaque, 0.9);
}

struct CellCase {
  const char* name;
  int hueFrom, hueTo;  // degrees, may wrap through 0
  double lightFrom, lightTo;
  double minSaturation;
};

// Classic grounds: triple word red, double word pink, triple letter blue,
// double letter light blue; plain cells a light neutral.
const CellCase kCells[] = {
    {"cell_triple_word", 345, 15, 0.35, 0.65, 0.5},   {"cell_double_word", 330, 10, 0.7, 0.92, 0.3},
    {"cell_centre", 330, 10, 0.7, 0.92, 0.3},         {"cell_triple_letter", 195, 230, 0.3, 0.65, 0.4},
    {"cell_double_letter", 190, 230, 0.7, 0.92, 0.3},
};

bool hueIn(int hue, int from, int to) { return from <= to ? hue >= from && hue <= to : hue >= from || hue <= to; }

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class PremiumCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(PremiumCell, HasItsClassicGround) {
  const CellCase& c = GetParam();
  QString error;
  const QImage img = loadPng(assetPath(QString("board/%1.png").arg(c.name)), &error);
  ASSERT_FALSE(img.isNull()) << error.toStdString();
  const QColor ground = pixelAt(img, 0.15, 0.15);  // clear of the centre star
  EXPECT_TRUE(hueIn(ground.hslHue(), c.hueFrom, c.hueTo)) << ground.hslHue();
  EXPECT_GE(ground.lightnessF(), c.lightFrom);
  EXPECT_LE(ground.lightnessF(), c.lightTo);
  EXPECT_GE(ground.hslSaturationF(), c.minSaturation);
}

INSTANTIATE_TEST_SUITE_P(Assets, PremiumCell, ::testing::ValuesIn(kCells),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardCell, IsALightNeutralGroundInsideAThinDarkerLine) {
  const QImage img = loadPng(assetPath("board/cell.png"));
  ASSERT_FALSE(img.isNull());
  const QColor ground = pixelAt(img, 0.5, 0.5);
  EXPECT_GT(ground.valueF(), 0.85);
  EXPECT_LT(ground.hsvSaturationF(), 0.12);
  EXPECT_LT(pixelAt(img, 0.0, 0.5).valueF(), ground.valueF() - 0.05) << "grid line";
  EXPECT_TRUE(near(pixelAt(img, 0.05, 0.5), ground, 16)) << "the line is thin";
}

TEST(BoardCell, CentreCarriesAStar) {
  const QImage img = loadPng(assetPath("board/cell_centre.png"));
  ASSERT_FALSE(img.isNull());
  EXPECT_TRUE(near(pixelAt(img, 0.5, 0.5), QColor("#FFFFFF"))) << "star in the middle";
  EXPECT_FALSE(near(pixelAt(img, 0.15, 0.15), QColor("#FFFFFF"))) << "ground around it";
}

TEST(AppIcon, IsSquareAtLauncherSizes) {
  for (int size : {512, 192}) {
    QString error;
    const QImage img = loadPng(assetPath(QString("ui/app_icon_%1.png").arg(size)), &error);
    ASSERT_FALSE(img.isNull()) << error.toStdString();
    EXPECT_EQ(img.size(), QSize(size, size));
    EXPECT_EQ(pixelAt(img, 0.5, 0.5).alpha(), 255);
  }
}

}  // namespace
