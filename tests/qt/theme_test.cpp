// The palette (qml/platform/Theme.qml) in both sets: the main text and
// background pairs hold their WCAG contrast, the board's cells stay apart,
// the core's colours show as the scheme wants, and the platform's scheme
// reaches the palette. The system's setting as the portal gives it.
#include <gtest/gtest.h>

#include <QColor>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_appearance.h"
#include "platform/qt/qt_platform.h"
#include "rules/board.h"

namespace platform::qt {
namespace {

// Turns an sRGB channel from 0 to 1 into linear light: a straight line near black, a power curve
// above it. A channel of 0.5 gives about 0.214.
double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The weights add up to 1, so white has luminance 1 and black 0.
double luminance(const QColor& c) {
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
// WCAG 2 contrast ratio, 1 to 21.
double contrast(const QColor& a, const QColor& b) {
  // The lighter colour always goes on top, so the order of the arguments does not matter. The 0.05
  // keeps black from dividing by zero: white against black is 1.05 / 0.05 = 21.
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// CIE76 distance in L*a*b*: above about 10 two fills read as different at a glance.
double labDistance(const QColor& a, const QColor& b) {
  // X and Z are divided by the white point, while Y already reaches 1 for white. White therefore
  // comes out at about (100, 0, 0) and black at (0, 0, 0), a distance of about 100. Very small
  // values take the straight line instead of the cube root.
  const auto lab = [](const QColor& c) {
    const double r = channel(c.redF()), g = channel(c.greenF()), bl = channel(c.blueF());
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return std::vector<double>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
  };
  const auto p = lab(a), q = lab(b);
  return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}
// The core writes its colours with the alpha last, while QColor reads eight digits with the alpha
// first. Cutting the last two characters turns "#FFCC32FF" into "#FFCC32". The text must therefore
// end in an alpha pair.
QColor coreColour(std::string_view hex) { return QColor(QString::fromLatin1(hex.data(), hex.size() - 2)); }

// Runs the palette inside a platform without a shown window, so the tests read the same QML object
// that follows the platform's scheme.
class ThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QtPlatformOptions o;
    o.settingsPath = dir.filePath("p.ini");
    o.dataPath = dir.filePath("data");
    o.silent = true;
    o.noAds = true;
    o.showWindow = false;
    platform = std::make_unique<QtPlatform>(o);
    QQmlComponent component(&platform->engine());
    // The small wrapper object exposes the palette through a property, which is how the C++ side
    // gets hold of it.
    component.setData("import QtQuick\nimport Verdano.Platform\nQtObject { property QtObject theme: Theme }", QUrl());
    holder.reset(component.create());
    ASSERT_TRUE(holder) << component.errorString().toStdString();
    theme = holder->property("theme").value<QObject*>();
    ASSERT_TRUE(theme);
  }
  // Looks a role up by its property name. A misspelt role records a failure and yields an invalid
  // colour, and the test goes on with the next one.
  QColor colour(const char* role) const {
    const QVariant v = theme->property(role);
    EXPECT_TRUE(v.isValid()) << "no role " << role;
    return v.value<QColor>();
  }
  // Functions written in QML take and return QVariant when called through the meta-object, hence
  // the wrapping on both sides.
  QColor shown(const QColor& c) const {
    QVariant out;
    QMetaObject::invokeMethod(theme, "shown", Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, QVariant(c)));
    return out.value<QColor>();
  }
  // Switches through the platform, not the palette, so each call also checks that the scheme
  // reaches QML at once. A failed assertion here ends only this helper, not the calling test.
  void setDark(bool dark) {
    platform->appearance().setScheme(dark ? ColourScheme::Dark : ColourScheme::Light);
    ASSERT_EQ(theme->property("dark").toBool(), dark);
  }

  QTemporaryDir dir;
  std::unique_ptr<QtPlatform> platform;
  // Declared after the platform, so the object is destroyed before the engine that made it. The
  // plain pointer below owns nothing.
  std::unique_ptr<QObject> holder;
  QObject* theme = nullptr;
};

TEST_F(ThemeTest, TheMainTextAndBackgroundPairsHoldTheirContrastInBothSets) {
  // Dark: WCAG AA, 4.5 for text, 3 for bold labels and marks. Light: the set
  // drawn so far, with its few pairs that hold only the large-text level.
  struct Pair {
    // Both names are palette roles; the two numbers are the lowest ratios accepted in each set.
    // The hint in a field, for example, may go down to 2.9 in light but needs 4.5 in dark.
    const char* text;
    const char* ground;
    double light;
    double dark;
  };
  const Pair pairs[] = {
      {"ink", "card", 4.5, 4.5},
      {"ink", "ground", 4.5, 4.5},
      {"inkSoft", "card", 4.5, 4.5},
      {"inkSoft", "ground", 4.5, 4.5},
      {"ink", "row", 4.5, 4.5},
      {"inkSoft", "row", 4.5, 4.5},
      {"ink", "rowSunken", 4.5, 4.5},
      {"ink", "statsBlock", 4.5, 4.5},
      {"inkSoft", "statsBlock", 4.5, 4.5},
      {"ink", "sectionPlay", 4.5, 4.5},
      {"inkSoft", "sectionPlay", 4.5, 4.5},
      {"ink", "sectionWarning", 4.5, 4.5},
      {"inkSoft", "sectionInfo", 4.5, 4.5},
      {"inkSoft", "sectionInternet", 4.5, 4.5},
      {"inkSoft", "sectionMuted", 4.5, 4.5},
      {"dangerInk", "sectionError", 4.5, 4.5},
      {"sectionInfoInk", "sectionInfo", 4.5, 4.5},
      {"primaryInk", "card", 4.5, 4.5},
      {"primaryInk", "sectionPlay", 4.5, 4.5},
      {"primaryInkStrong", "statsBlock", 4.5, 4.5},
      {"dangerInk", "card", 4.5, 4.5},
      {"ink", "playerOne", 4.5, 4.5},
      {"ink", "playerTwo", 4.5, 4.5},
      {"ink", "field", 4.5, 4.5},
      {"fieldHint", "field", 2.9, 4.5},
      {"ink", "tabIdle", 4.5, 4.5},
      {"inkOnFill", "reviewPlayed", 4.5, 4.5},
      {"inkOnFill", "reviewBest", 4.5, 4.5},
      {"inkOnFill", "primary", 4.5, 4.5},
      {"inkOnFill", "neutral", 4.5, 4.5},
      {"inkOnFill", "danger", 4.5, 4.5},
      {"inkOnFill", "signInButton", 4.5, 4.5},
      {"inkOnFill", "toast", 4.5, 4.5},
      {"inkOnAccent", "accent", 4.5, 4.5},
      {"tileInk", "tileFace", 4.5, 4.5},
      {"premiumTripleInk", "premiumTripleWord", 3.0, 4.5},
      {"premiumTripleInk", "premiumTripleLetter", 3.0, 4.5},
      {"premiumDoubleInk", "premiumDoubleWord", 4.5, 4.5},
      {"premiumDoubleInk", "premiumDoubleLetter", 4.5, 4.5},
      {"adTitle", "adGround", 4.5, 4.5},
      {"adText", "adGround", 4.5, 4.5},
  };
  for (const bool dark : {false, true}) {
    setDark(dark);
    for (const auto& p : pairs) {
      // Read after the switch, since the same role gives a different colour in each set.
      const double ratio = contrast(colour(p.text), colour(p.ground));
      EXPECT_GE(ratio, dark ? p.dark : p.light) << p.text << " on " << p.ground << (dark ? " (dark)" : " (light)");
    }
  }
}

TEST_F(ThemeTest, TilesReadOnEveryTintAndTheBoardsCellsStayApart) {
  const std::string_view tints[] = {rules::kAppliedTileColour, rules::kLastWordTileColour, rules::kNewTileColour,
                                    "#A5D6A7FF" /* the best move in the review */,
                                    "#FFFFFFFF" /* untinted, on the rack */};
  const char* cells[] = {"cell", "premiumDoubleLetter", "premiumTripleLetter", "premiumDoubleWord", "premiumTripleWord"};
  // Dark has to come last: the check after this loop reads the cells without switching again and
  // relies on the dark set still being active.
  for (const bool dark : {false, true}) {
    setDark(dark);
    SCOPED_TRACE(dark ? "dark" : "light");
    for (const auto tint : tints) {
      // The tile templates draw the core's tint as it is, in both sets.
      EXPECT_GE(contrast(colour("tileInk"), coreColour(tint)), 4.5) << tint;
    }
    // Compares each pair of cells once, so five kinds give ten pairs in each set. The limit of 15
    // leaves some room above the distance at which fills start to look different.
    for (std::size_t i = 0; i < std::size(cells); ++i)
      for (std::size_t j = i + 1; j < std::size(cells); ++j)
        EXPECT_GE(labDistance(colour(cells[i]), colour(cells[j])), 15) << cells[i] << " and " << cells[j];
  }
  // On the dark board a laid tile stands out from the cell under it.
  for (const auto tint : tints)
    for (const char* cell : cells) EXPECT_GE(contrast(coreColour(tint), colour(cell)), 3.0) << tint << " on " << cell;
}

TEST_F(ThemeTest, TheCoresRowColoursTurnDarkInTheDarkSetOnly) {
  const QColor highlight = coreColour("#FFCC32FF");  // own row, own bubble, unread entry
  const QColor read = coreColour("#FFFFFFFF");
  // In the light set the core's colours have to pass through unchanged.
  setDark(false);
  EXPECT_EQ(shown(highlight), highlight);
  EXPECT_EQ(shown(read), read);
  setDark(true);
  // White rows become exactly the card's colour, so they blend in. The highlight has no fixed dark
  // value; it only has to carry the light text and differ from the card.
  EXPECT_EQ(shown(read), colour("card"));
  EXPECT_GE(contrast(colour("ink"), shown(highlight)), 4.5) << "the light text reads on the marked row";
  EXPECT_GE(labDistance(shown(highlight), colour("card")), 15) << "and the row still stands out";
}

TEST_F(ThemeTest, TheMarkupsColoursReadOnADarkCardAndStayAsNamedInLight) {
  const auto inMarkup = [this](const QString& html) {
    QVariant out;
    QMetaObject::invokeMethod(theme, "inMarkup", Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, QVariant(html)));
    return out.toString();
  };
  const QString word = QStringLiteral("<font color=\"black\">word</font> <font color=\"yellow\">!</font>");
  setDark(false);
  // The light set returns the markup as it came, character for character.
  EXPECT_EQ(inMarkup(word), word);
  setDark(true);
  // Black would vanish on a dark card, so it turns into the ink colour, written as a hex value.
  // Yellow reads well there already and keeps its name, which shows that only some names are
  // replaced.
  EXPECT_EQ(inMarkup(word), QStringLiteral("<font color=\"") + colour("ink").name() +
                                QStringLiteral("\">word</font> <font color=\"yellow\">!</font>"));
  // Every colour the core's markup names (time line, statistics, meanings, the offline note).
  for (const char* name : {"black", "grey", "green", "red", "purple", "magenta", "darkblue", "teal", "yellow"}) {
    const QString html = inMarkup(QStringLiteral("<font color=\"%1\">x</font>").arg(QLatin1String(name)));
    // Takes the text between the first two quotation marks, which is the value of the color
    // attribute. It may be a hex value or a name left as it was; QColor accepts both.
    const QString shownName = html.section(QLatin1Char('"'), 1, 1);
    EXPECT_GE(contrast(QColor(shownName), colour("card")), 4.5) << name << " shown as " << shownName.toStdString();
  }
}

// Only 1 and 2 name a scheme. An unknown number such as 7 counts the same as 0: the result is
// empty and the choice falls to the caller's fallback.
TEST(QtAppearancePortal, ThePortalsValueGivesTheSchemeOrLeavesItToTheFallback) {
  EXPECT_EQ(QtAppearance::fromPortalValue(1), ColourScheme::Dark);
  EXPECT_EQ(QtAppearance::fromPortalValue(2), ColourScheme::Light);
  EXPECT_EQ(QtAppearance::fromPortalValue(0), std::nullopt) << "no preference";
  EXPECT_EQ(QtAppearance::fromPortalValue(7), std::nullopt);
}

}  // namespace
}  // namespace platform::qt
