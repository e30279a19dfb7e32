// What a screen reader finds on the real scenes, offscreen: every button,
// field, switch, tile and cell of the menu and the game screen has a name
// and a role, in the interface language, and the names follow the game (a
// tile laid renames its cell). And the texts follow the system's text size
// without being cut.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>
#include <cmath>

#include "board/game_controller.h"
#include "platform/markup.h"
#include "platform/qt/qt_node.h"
#include "platform/qt/scene_item.h"
#include "platform/qt/system_font.h"
#include "scene_fixture.h"
#include "state/global_data.h"
#include "two_player_record.h"

namespace {

using board::GameController;
using platform::qt::SceneItem;
using scene::waitFor;

void walk(QQuickItem* item, const std::function<void(QQuickItem*)>& visit) {
  visit(item);
  for (QQuickItem* child : item->childItems()) walk(child, visit);
}

// Set where the item leaves itself out (Accessible.ignored): the attached
// object lives as a child of its item.
bool ignored(QQuickItem* item) {
  for (QObject* child : item->children())
    if (child->inherits("QQuickAccessibleAttached")) return child->property("ignored").toBool();
  return false;
}

// A player can press or type into it: a scene button (its tap handler), a
// control of the toolkit, a mouse area.
bool interactive(QQuickItem* item) {
  if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") || item->inherits("QQuickMouseArea"))
    return true;
  if (!qobject_cast<SceneItem*>(item)) return false;
  for (QObject* child : item->children())
    if (child->inherits("QQuickTapHandler")) return true;
  return false;
}

bool tileOrCell(QQuickItem* item) {
  const QString name = item->objectName();
  return name == QLatin1String("UITile") || name == QLatin1String("BoardTile") || name == QLatin1String("BoardSlot");
}

QString describe(QQuickItem* item) {
  QString path;
  for (QQuickItem* i = item; i; i = i->parentItem()) {
    if (!i->objectName().isEmpty()) path = i->objectName() + (path.isEmpty() ? QString() : QStringLiteral("/") + path);
  }
  return path + QStringLiteral(" (") + QString::fromLatin1(item->metaObject()->className()) + QStringLiteral(")");
}

// What a screen reader gets of the item: its name and role; an item that
// leaves itself out (the switch inside a settings row) is said by the scene
// object around it.
struct Spoken {
  QString name;
  QAccessible::Role role = QAccessible::NoRole;
};
Spoken spoken(QQuickItem* item) {
  QQuickItem* target = item;
  while (target && ignored(target)) {
    target = target->parentItem();
    while (target && !qobject_cast<SceneItem*>(target)) target = target->parentItem();
  }
  if (!target) return {};
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(target);
  if (!a) return {};
  return {a->text(QAccessible::Name).trimmed(), a->role()};
}

class AccessibilityTest : public scene::SceneFixture {
 protected:
  GameController& gc() { return *GameController::data; }

  // Every interactive item, tile and cell shown that a screen reader would
  // find without a name or role.
  std::string unnamed() {
    QStringList out;
    walk(window().contentItem(), [&](QQuickItem* item) {
      if (!item->isVisible()) return;
      if (!interactive(item) && !tileOrCell(item)) return;
      const Spoken s = spoken(item);
      if (s.name.isEmpty() || s.role == QAccessible::NoRole) out << describe(item);
    });
    return out.join(QStringLiteral("\n")).toStdString();
  }
  QString nameOf(const char* objectName) {
    auto* item = window().contentItem()->findChild<QQuickItem*>(QString::fromLatin1(objectName));
    return item ? spoken(item).name : QStringLiteral("<none>");
  }
  static QQuickItem* itemOf(const platform::Object& object) {
    auto* node = dynamic_cast<platform::qt::QtNode*>(object.node().get());
    return node ? node->item() : nullptr;
  }
  int shown(const char* objectName) {
    int n = 0;
    walk(window().contentItem(),
         [&](QQuickItem* item) { n += item->isVisible() && item->objectName() == QLatin1String(objectName); });
    return n;
  }
  std::string rackName(int i) { return gc().UITiles.at(static_cast<std::size_t>(i))->object.accessibleName(); }
  std::string cellName(int cell) { return gc().BoardSlots.at(static_cast<std::size_t>(cell)).object.accessibleName(); }

  void toMenu(const QString& language) {
    start(language);
    ASSERT_TRUE(waitFor([&] { return scene() == "menu" && !scenes().find("LoadingScreen").activeSelf(); }, 20000));
    runAppTime(0.3);
  }
  void toGame() {
    GlobalData::Instance->gameType = "local";
    GlobalData::Instance->progress = scene::twoPlayerRecord({"C", "*", "T", "E", "E", "R", "S"},
                                                            {"D", "O", "G", "N", "I", "L", "U"});
    scenes().loadScene("game");
    ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
    runAppTime(0.5);
    scenes().find("handOffCover").performClick();  // player 1 takes the device
    runAppTime(0.5);
  }
  // The back key closes the dialog on top.
  void backKey() {
    QTest::keyClick(&window(), Qt::Key_Escape);
    runAppTime(0.4);
  }
};

// --- Names everywhere --------------------------------------------------------

TEST_F(AccessibilityTest, NoButtonTileOrCellOfTheMenuOrTheGameGoesUnnamed) {
  toMenu(QStringLiteral("en"));
  EXPECT_EQ(unnamed(), "") << "the menu";
  // The dialogs, opened one after the other (their clones too: the avatar grid).
  for (const char* button : {"avatarsButton", "settingsButton", "startNewGameButton", "helpButton"}) {
    scenes().find(button).performClick();
    runAppTime(0.5);
    EXPECT_EQ(unnamed(), "") << button;
    if (std::string(button) == "avatarsButton") {
      EXPECT_GT(shown("avatarChoice"), 10) << "the grid is open";
    }
    backKey();
  }

  GlobalData::Instance->gameType = "local";
  GlobalData::Instance->progress = {};
  scenes().loadScene("game");
  ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
  runAppTime(0.5);
  ASSERT_TRUE(scenes().find("mainMenu").activeSelf());
  EXPECT_EQ(unnamed(), "") << "the game's set-up";
  scenes().find("playersCountPlusButton").performClick();
  scenes().find("startGameButton").performClick();
  ASSERT_TRUE(waitFor([&] { return !scenes().find("mainMenu").activeSelf(); }, 20000));
  runAppTime(0.5);
  EXPECT_EQ(unnamed(), "") << "the hand-off cover";
  scenes().find("handOffCover").performClick();  // player 1 takes the device
  runAppTime(1.0);
  EXPECT_EQ(unnamed(), "") << "the game screen";
  EXPECT_EQ(shown("BoardSlot"), 225);
  EXPECT_EQ(shown("UITile"), 7);
  scenes().find("leftMenuButton").performClick();
  runAppTime(0.5);
  EXPECT_EQ(unnamed(), "") << "the game menu";
}

// --- What the names say, in two languages ------------------------------------

struct LanguageCase {
  const char* language;
  const char* settings;    // the menu's settings button
  const char* flagPrefix;  // a flag button: the language it switches to
  const char* apply;       // the game's apply button
  const char* centre;      // H8, empty
  const char* joker;       // the joker on the rack
  const char* tile;        // "{0}, points: {1}" with C and 4
  const char* laidNow;     // the cell's description while the tile is this turn's
  const char* onCell;      // the board tile: "C, points: 4, on H8"
  const char* toMove;      // the seat of the player to move
  const char* unseen;      // the letters-left counter, a button to the unseen tiles
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.language; }

class AccessibleNames : public AccessibilityTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(AccessibleNames, SayTheButtonsTheRackTheBoardAndTheScoresInTheInterfaceLanguage) {
  const LanguageCase& c = GetParam();
  toMenu(QString::fromLatin1(c.language));
  EXPECT_EQ(nameOf("settingsButton"), QString::fromUtf8(c.settings));
  EXPECT_TRUE(nameOf("ActiveLanguageButton").startsWith(QString::fromUtf8(c.flagPrefix)))
      << nameOf("ActiveLanguageButton").toStdString();
  // A button with a label says the label.
  EXPECT_EQ(nameOf("startNewGameButton"),
            QString::fromStdString(platform::visibleText(scenes().find("startNewGameText").text())).trimmed());

  toGame();
  EXPECT_EQ(nameOf("applyButton"), QString::fromUtf8(c.apply));
  EXPECT_TRUE(nameOf("lettersLeftButton").endsWith(QString::fromUtf8(c.unseen)))
      << nameOf("lettersLeftButton").toStdString();
  ASSERT_EQ(gc().engine.alphabet.GetLetterScore("C"), 4);
  EXPECT_EQ(rackName(0), c.tile);
  EXPECT_EQ(rackName(1), c.joker);
  EXPECT_EQ(cellName(rules::kCentreCell), c.centre);
  EXPECT_EQ(cellName(0).substr(0, 4), "A1, ") << "the top left cell";
  EXPECT_EQ(cellName(224).substr(0, 5), "O15, ") << "the bottom right cell";
  const std::string seat = gc().players[0].localSeat.accessibleName();
  EXPECT_NE(seat.find(c.toMove), std::string::npos) << seat;
  EXPECT_EQ(gc().players[1].localSeat.accessibleName().find(c.toMove), std::string::npos);

  // C laid on H8: the cell says it, the tile says where it lies; played back, the cell is empty again.
  dragWithMouse(canvasPoint(gc().UITiles.at(0)->object.rect()),
                worldPoint(gc().BoardSlots.at(rules::kCentreCell).object.position()));
  ASSERT_FALSE(gc().engine.board.BoardSlots[rules::kCentreCell].free) << "the tile landed";
  runAppTime(0.1);
  const std::string centre = cellName(rules::kCentreCell);
  EXPECT_EQ(centre.substr(0, 4), "H8, ");
  EXPECT_TRUE(centre.ends_with(c.tile)) << centre;
  EXPECT_EQ(gc().BoardSlots[rules::kCentreCell].object.accessibleDescription(), c.laidNow);
  std::string onBoard;
  for (auto* bt : gc().BoardTiles)
    if (bt->currentslot == rules::kCentreCell) onBoard = bt->object.accessibleName();
  EXPECT_EQ(onBoard, c.onCell);
  // What the reader gets from the window is what the core wrote.
  QQuickItem* cellItem = itemOf(gc().BoardSlots[rules::kCentreCell].object);
  ASSERT_NE(cellItem, nullptr);
  EXPECT_EQ(spoken(cellItem).name.toStdString(), centre);
  EXPECT_EQ(spoken(cellItem).role, QAccessible::Cell);

  QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(scenes().find("recallButton").rect()));
  runAppTime(0.6);
  EXPECT_EQ(cellName(rules::kCentreCell), c.centre) << "taken back";
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNames,
                         ::testing::Values(LanguageCase{"en", "Settings", "English", "Play the move",
                                                        "H8, centre, double word, empty", "joker", "C, points: 4",
                                                        "laid this turn", "C, points: 4, on H8", "this player's turn",
                                                        "95 in the bag, show the unseen tiles"},
                                           LanguageCase{"ua", "Налаштування", "Українська", "Зробити хід",
                                                        "H8, центр, подвійне слово, порожня", "джокер", "C, очок: 4",
                                                        "покладено в цьому ході", "C, очок: 4, клітинка H8",
                                                        "зараз хід цього гравця", "показати невідомі фішки"}),
                         [](const auto& info) { return std::string(info.param.language); });

// A flag pressed switches the interface language: the app starts again
// through the intro, and the names with it.
TEST_F(AccessibilityTest, AFlagPressedRenamesTheButtons) {
  toMenu(QStringLiteral("en"));
  EXPECT_EQ(nameOf("settingsButton"), QStringLiteral("Settings"));
  platform::Object ukrainian;
  for (const auto& button : scenes().root().findAll("languageButton"))
    if (button.find("flag").image() == "flags/ua_flag") ukrainian = button;
  ASSERT_TRUE(ukrainian);
  EXPECT_EQ(spoken(itemOf(ukrainian)).name, QStringLiteral("Ukrainian language"));
  QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(ukrainian.rect()));
  ASSERT_TRUE(waitFor([&] { return GlobalData::Instance && GlobalData::Instance->language == "ua"; }, 15000));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu" && !scenes().find("LoadingScreen").activeSelf(); }, 15000));
  runAppTime(0.3);
  EXPECT_EQ(nameOf("settingsButton"), QStringLiteral("Налаштування"));
  EXPECT_EQ(nameOf("ActiveLanguageButton"), QStringLiteral("Українська мова"));
}

// --- The system's text size --------------------------------------------------

// The shown texts a larger font would cut: wider or taller than their box.
std::string cutTexts(QQuickItem* root) {
  QStringList out;
  walk(root, [&](QQuickItem* item) {
    if (!item->isVisible() || !item->property("shownPixelSize").isValid()) return;
    auto* label = item->property("label").value<QQuickItem*>();
    if (!label || label->property("text").toString().isEmpty()) return;
    const double w = label->property("contentWidth").toDouble(), h = label->property("contentHeight").toDouble();
    if (label->property("truncated").toBool() || w > label->width() + 1 || h > label->height() + 1)
      out << describe(item) + QStringLiteral(" %1x%2 in %3x%4").arg(w).arg(h).arg(label->width()).arg(label->height());
  });
  return out.join(QStringLiteral("\n")).toStdString();
}

int pixelSizeOf(QQuickItem* text) {
  return text->property("label").value<QQuickItem*>()->property("font").value<QFont>().pixelSize();
}

class FontScaleTest : public AccessibilityTest, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override { qputenv("VERDANO_FONT_SCALE", QByteArray::number(GetParam())); }
  void TearDown() override {
    AccessibilityTest::TearDown();
    qunsetenv("VERDANO_FONT_SCALE");
  }
};

TEST_P(FontScaleTest, TextsGrowWithTheSystemFontAndFitTheirBoxes) {
  const double scale = GetParam();
  for (const char* language : {"en", "ua"}) {
    toMenu(QString::fromLatin1(language));
    EXPECT_NEAR(platform::qt::SystemFont::scale(), scale, 1e-6);
    auto* newGame = window().contentItem()->findChild<QQuickItem*>(QStringLiteral("startNewGameText"));
    ASSERT_NE(newGame, nullptr);
    EXPECT_EQ(pixelSizeOf(newGame), static_cast<int>(std::lround(58 * scale))) << "the new game label has room";
    EXPECT_EQ(cutTexts(window().contentItem()), "") << language << " menu";
    const bool pictured = scale == 1.3 && std::string(language) == "en";
    if (pictured) screenshot(QStringLiteral("menu-font-1.3-en"));
    toGame();
    // The letters left line grows; the rack's letters keep the tile's proportions.
    auto* left = window().contentItem()->findChild<QQuickItem*>(QStringLiteral("letterLeftTxt"));
    ASSERT_NE(left, nullptr);
    EXPECT_GT(pixelSizeOf(left), 32);
    EXPECT_EQ(cutTexts(window().contentItem()), "") << language << " game";
    if (pictured) {
      runAppTime(1.5);  // the turn banner slides away
      screenshot(QStringLiteral("game-font-1.3-en"));
    }
    app_.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, FontScaleTest, ::testing::Values(1.3, 1.5),
                         [](const auto& info) { return info.param == 1.3 ? std::string("x1_3") : std::string("x1_5"); });

// On the desktop the system's text size is the application font's against
// the one it started with; a change rescales the scenes' texts.
TEST_F(AccessibilityTest, TheDesktopScaleIsTheApplicationFontAgainstItsSizeAtStart) {
  toMenu(QStringLiteral("en"));
  EXPECT_DOUBLE_EQ(platform::qt::SystemFont::scale(), 1.0);
  auto* newGame = window().contentItem()->findChild<QQuickItem*>(QStringLiteral("startNewGameText"));
  ASSERT_NE(newGame, nullptr);
  EXPECT_EQ(pixelSizeOf(newGame), 58);
  const QFont original = QGuiApplication::font();
  QFont larger = original;
  larger.setPointSizeF(original.pointSizeF() * 1.3);
  QGuiApplication::setFont(larger);
  EXPECT_NEAR(platform::qt::SystemFont::scale(), 1.3, 0.01);
  EXPECT_EQ(pixelSizeOf(newGame), 75);
  QGuiApplication::setFont(original);
  EXPECT_DOUBLE_EQ(platform::qt::SystemFont::scale(), 1.0);
  EXPECT_EQ(pixelSizeOf(newGame), 58);
}

}  // namespace
