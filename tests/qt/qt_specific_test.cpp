// What only the Qt side has: command-line options, scene files that fail,
// items that QML deletes behind the core's back, the scroll view's mapping.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/qt/qt_node.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/scene_item.h"

namespace platform::qt {
namespace {

// A size that cannot be read or is out of range, such as wide, 10x10 or 99999x2, falls back as a
// whole to 450 by 800; it is not clamped side by side.
TEST(QtOptions, WindowSizeAndPathsComeFromTheCommandLine) {
  struct Case {
    QStringList args;
    QSize size;
    bool silent;
  } cases[] = {
      {{"app"}, QSize(450, 800), false},
      {{"app", "--window=540x960", "--silent"}, QSize(540, 960), true},
      {{"app", "--window=1080x1920"}, QSize(1080, 1920), false},
      {{"app", "--window=10x10"}, QSize(450, 800), false},
      {{"app", "--window=wide"}, QSize(450, 800), false},
      {{"app", "--window=99999x2"}, QSize(450, 800), false},
  };
  for (const auto& c : cases) {
    const auto o = QtPlatformOptions::fromArguments(c.args);
    EXPECT_EQ(o.windowSize, c.size) << c.args.join(' ').toStdString();
    EXPECT_EQ(o.silent, c.silent) << c.args.join(' ').toStdString();
  }
  const auto o = QtPlatformOptions::fromArguments({"app", "--settings=/tmp/a.ini", "--data-dir=/tmp/d"});
  EXPECT_EQ(o.settingsPath, "/tmp/a.ini");
  EXPECT_EQ(o.dataPath, "/tmp/d");
  const auto insets = QtPlatformOptions::fromArguments({"app", "--safe-bottom=3", "--safe-top=-5"});
  EXPECT_EQ(insets.safeBottom, 3);
  EXPECT_EQ(insets.safeTop, 0) << "a negative inset is ignored";
}

// The area starts above the bottom inset, as y runs up: y is 3 and the height 800 - 3 - 20 = 777.
// The screen size still counts the whole window.
TEST(QtDevice, SafeAreaLeavesTheInsetsOut) {
  QTemporaryDir dir;
  QtPlatformOptions options;
  options.settingsPath = dir.filePath("p.ini");
  options.dataPath = dir.filePath("data");
  options.silent = true;
  options.windowSize = QSize(450, 800);
  options.safeBottom = 3;
  options.safeTop = 20;
  QtPlatform p(options);
  EXPECT_EQ(p.device().safeArea(), (Rect{0, 3, 450, 777}));
  EXPECT_EQ(p.device().screenSize(), (Vec2{450, 800}));
  EXPECT_EQ(p.device().persistentDataPath(), dir.filePath("data").toStdString());
  // Asked for before the file is read again, so that the second store below can only match if the
  // identifier was written under its key.
  const std::string id = p.device().uniqueIdentifier();
  EXPECT_EQ(QtPreferences(options.settingsPath).getString(kDeviceIdentifierKey), id) << "kept in the preferences file";
}

// Starts each test with the contract scene loaded but the loop not started; tests that depend on
// frames call start themselves.
class QtScenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QtPlatformOptions options;
    options.settingsPath = dir.filePath("p.ini");
    options.dataPath = dir.filePath("data");
    options.silent = true;
    const QString scenes = QUrl::fromLocalFile(QStringLiteral(VERDANO_TEST_SCENES)).toString();
    options.sceneUrlPattern = scenes + "/{name}.qml";
    options.templateUrlPattern = scenes + "/templates/{name}.qml";
    p = std::make_unique<QtPlatform>(options);
    p->scenes().loadScene("contract");
    // Completes the load at once, without waiting for frames. If the scene did not come up, the
    // assertion below keeps the test body from running.
    p->scenes().finishPendingLoad();
    ASSERT_EQ(p->scenes().currentSceneName(), "contract");
  }
  // Processes events for at least this long, with no promise that a frame runs in that time.
  void spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // Spins at least ms and until the loop has run a frame: input is read once
  // a frame, and a loaded machine may run none in a short spin.
  void spinFrame(int ms) {
    // The loop has to be running: with a counter that stands still, the wait lasts the full ten
    // seconds and then ends without a failure.
    const auto frame = p->loop().frameCount();
    QElapsedTimer t;
    t.start();
    while ((t.elapsed() < ms || p->loop().frameCount() == frame) && t.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // Checks the condition before processing any events, so one that already holds returns at once.
  // False means ten seconds passed without it.
  bool spinUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > 10000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }
  // Declared before the platform, so the directory is removed only after the platform is gone.
  QTemporaryDir dir;
  std::unique_ptr<QtPlatform> p;
};

TEST_F(QtScenesTest, ASceneFileThatFailsLeavesTheCurrentSceneRunning) {
  // Taken before the failed load: a live handle afterwards shows that the old objects survived,
  // not just the scene's name.
  const Object title = p->scenes().find("title");
  p->scenes().loadScene("noSuchScene");
  p->scenes().finishPendingLoad();
  EXPECT_EQ(p->scenes().currentSceneName(), "contract");
  EXPECT_FALSE(p->scenes().lastError().isEmpty());
  EXPECT_TRUE(title);
}

TEST_F(QtScenesTest, HandlesOfItemsDeletedByQmlGoDead) {
  const Object list = p->scenes().find("list");
  const Object clone = p->scenes().instantiate("bubble", list);
  ASSERT_TRUE(clone);
  // Delete the item the way a Repeater does: behind the core's back.
  QQuickItem* raw = nullptr;
  // The search goes through all levels below the root. The test makes a single clone, so the one
  // match is the item behind the handle.
  for (QQuickItem* child : p->scenes().sceneRootItem()->findChildren<QQuickItem*>())
    if (child->objectName() == "bubble") raw = child;
  ASSERT_NE(raw, nullptr);
  // A direct delete takes effect immediately, so the handle has to be dead on the next line
  // without any events being processed. The parent's child count must drop as well, and reading
  // text from the dead handle gives an empty string.
  delete raw;
  EXPECT_FALSE(clone);
  EXPECT_EQ(list.childCount(), 0);
  EXPECT_EQ(clone.text(), "");
}

TEST_F(QtScenesTest, ActiveIsTheFlagAndVisibleTheEffectiveValue) {
  const Object hidden = p->scenes().find("hiddenThing");
  const Object inside = p->scenes().find("insideHidden");
  auto* insideItem = qobject_cast<SceneItem*>(p->scenes().sceneRootItem()->findChild<QQuickItem*>("insideHidden"));
  ASSERT_NE(insideItem, nullptr);
  EXPECT_FALSE(insideItem->isVisible());
  EXPECT_TRUE(inside.activeSelf());
  // Sets up the opposite case: first the parent was off and the child on, now the parent is on and
  // the child off. The item is invisible both times and shows only once both flags are on.
  inside.setActive(false);
  hidden.setActive(true);
  EXPECT_FALSE(insideItem->isVisible());
  EXPECT_FALSE(inside.activeSelf());
  inside.setActive(true);
  EXPECT_TRUE(insideItem->isVisible());
}

TEST_F(QtScenesTest, DestroyInsideItsOwnClickIsSafe) {
  p->loop().start();
  const Object button = p->scenes().find("applyButton");
  int clicks = 0;
  // The listener destroys the button while its click is still being delivered. The second click
  // then goes through a handle to a destroyed object and must not reach the listener, so the count
  // stays at 1.
  button.addClickListener([&] {
    ++clicks;
    button.destroy();
  });
  button.performClick();
  button.performClick();
  spin(20);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // as the event loop does
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button);
  // The QML item has to be gone as well, not only the handle.
  EXPECT_EQ(p->scenes().sceneRootItem()->findChild<QQuickItem*>("applyButton"), nullptr);
}

// The width stays at 1080, so a window 540 wide gives the scale 540 / 1080 = 0.5, and its height
// of 1170 becomes 1170 / 0.5 = 2340 canvas units.
TEST_F(QtScenesTest, TheCanvasKeepsItsWidthAndTakesTheWindowsShape) {
  p->window().resize(540, 1170);
  // The new size reaches the canvas through events, so the test waits for it before measuring.
  ASSERT_TRUE(spinUntil([&] { return std::abs(p->scenes().canvasSize().y - 2340) < 0.5; }))
      << "the canvas takes the new shape: " << p->scenes().canvasSize().y;
  const Vec2 canvas = p->scenes().canvasSize();
  EXPECT_FLOAT_EQ(canvas.x, 1080);
  EXPECT_NEAR(canvas.y, 2340, 0.5);
  EXPECT_NEAR(p->scenes().canvasScale(), 0.5, 1e-6);
  const Rect title = p->scenes().find("title").rect();
  EXPECT_NEAR(title.y + title.height / 2, 2340 / 2 + 800, 0.5) << "laid out again for the new height";
}

TEST_F(QtScenesTest, TouchesReachInputAndDriveThePointer) {
  p->loop().start();
  // Static, so repeated runs in one process share a single touch device.
  static QPointingDevice* device = QTest::createTouchDevice();
  std::vector<std::vector<Touch>> touches;
  std::vector<bool> downs;
  Vec2 pointer;
  // Declared after the vectors that the callback writes to, so it is destroyed before them.
  auto frame = p->loop().onFrame([&](double) {
    touches.push_back(p->input().touches());
    downs.push_back(p->input().pointerDown());
    if (p->input().pointerDown()) pointer = p->input().pointerPosition();
  });
  QTest::touchEvent(&p->window(), device).press(0, QPoint(100, 700));
  // Each touch step gets a frame of its own; without that, press, move and release could fall into
  // one frame and the phases could not be told apart.
  spinFrame(80);
  QTest::touchEvent(&p->window(), device).move(0, QPoint(120, 650));
  spinFrame(80);
  QTest::touchEvent(&p->window(), device).release(0, QPoint(120, 650));
  spinFrame(80);
  ASSERT_FALSE(touches.empty());
  // The pointer counts as down only in the frame of the press, not for as long as the finger
  // stays.
  EXPECT_EQ(std::count(downs.begin(), downs.end(), true), 1);
  EXPECT_NEAR(pointer.x, 100, 1);
  // The touch was given from the top: 700 down in a window 800 high is 100 up from the bottom.
  EXPECT_NEAR(pointer.y, p->window().height() - 700, 1) << "y up";
  bool began = false, moved = false, ended = false;
  for (const auto& frameTouches : touches)
    for (const Touch& t : frameTouches) {
      began |= t.phase == TouchPhase::Began;
      moved |= t.phase == TouchPhase::Moved;
      ended |= t.phase == TouchPhase::Ended;
    }
  EXPECT_TRUE(began && moved && ended);
  // A finished touch is reported as ended and then dropped, so the last frame holds none.
  EXPECT_TRUE(touches.back().empty());
}

TEST_F(QtScenesTest, ScrollViewsMapTheNormalisedPositionToTheirContent) {
  const Object view = p->scenes().find("history");
  QQuickItem* content = p->scenes().sceneRootItem()->findChild<QQuickItem*>("content");
  ASSERT_NE(content, nullptr);
  ASSERT_GT(content->height(), 900) << "the content's height comes from its children";
  const Rect viewRect = view.rect();
  // Measured anew on each call, because setting the position moves the content.
  const auto contentTop = [&] { return p->scenes().nodeFor(content)->rect(); };
  // Position 1 shows the top of the content and 0 its end. Content 1000 high in a view of 200 can
  // move by 800, so 0 puts its top 800 above the view's and 0.5 puts it 400 above.
  struct Case {
    float y;
    float expectedTopAboveView;  // how far the content's top lies above the view's top
  } cases[] = {{1, 0}, {0, 1000 - 200}, {0.5f, (1000 - 200) / 2.0f}};
  for (const auto& c : cases) {
    view.setNormalizedPosition(Vec2{0, c.y});
    const Rect r = contentTop();
    EXPECT_NEAR(r.y + r.height - (viewRect.y + viewRect.height), c.expectedTopAboveView, 1) << c.y;
    EXPECT_EQ(view.normalizedPosition(), (Vec2{0, c.y}));
  }
}

TEST_F(QtScenesTest, ATapOnASwitchReachesTheListenersAndTheCodeStillSetsIt) {
  p->loop().start();
  const Object toggle = p->scenes().find("soundToggle");
  QQuickItem* item = p->scenes().sceneRootItem()->findChild<QQuickItem*>("soundToggle");
  ASSERT_NE(item, nullptr);
  // The switch is found by its checked property among the item's direct children, so the test does
  // not depend on its name or type.
  QObject* control = nullptr;
  for (QQuickItem* child : item->childItems())
    if (child->property("checked").isValid()) control = child;
  ASSERT_NE(control, nullptr);
  std::vector<bool> heard;
  toggle.addToggleListener([&](bool on) { heard.push_back(on); });
  // The second argument keeps the listeners quiet. Were this change reported, heard would hold
  // true ahead of the tap's false and the comparison below would fail.
  toggle.setIsOn(true, false);
  EXPECT_TRUE(control->property("checked").toBool());
  // These are window coordinates with y down already, so no flip is needed.
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(&p->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  // The result is not checked here; after a timeout heard is still empty and the next expectation
  // fails.
  spinUntil([&] { return !heard.empty(); });
  EXPECT_EQ(heard, std::vector<bool>{false}) << "the tap reached the listeners";
  EXPECT_FALSE(toggle.isOn());
  // The tap has changed the control from its own side, so this checks that a value set by code
  // still gets through afterwards.
  toggle.setIsOn(true, false);
  EXPECT_TRUE(control->property("checked").toBool()) << "the code's value still reaches the switch";
}

// While the loop runs, Qt Quick's animations step with its frames (so the
// window changes at most once a frame); stopped, Qt's own driver takes over.
TEST_F(QtScenesTest, AnimationsStepWithTheLoopsFramesWhileItRuns) {
  QQmlComponent component(&p->engine());
  // Moves x by one unit per millisecond for 100 seconds, so the animation is far from its end
  // during both waits.
  component.setData("import QtQuick\nItem { NumberAnimation on x { from: 0; to: 100000; duration: 100000 } }", QUrl());
  std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
  ASSERT_NE(item, nullptr) << component.errorString().toStdString();
  // Sets only the visual parent; the unique_ptr still owns the item.
  item->setParentItem(p->scenes().sceneRootItem());
  std::vector<std::int64_t> framesOfSteps;
  // Notes the frame number at each change of x. Strictly rising numbers mean no frame made two
  // steps.
  QObject::connect(item.get(), &QQuickItem::xChanged, [&] { framesOfSteps.push_back(p->loop().frameCount()); });
  p->loop().start();
  spin(400);
  p->loop().stop();
  // Without a minimum, the loop below would pass with nothing to compare.
  ASSERT_GE(framesOfSteps.size(), 5u) << "the animation ran";
  for (std::size_t i = 1; i < framesOfSteps.size(); ++i)
    EXPECT_LT(framesOfSteps[i - 1], framesOfSteps[i]) << "two steps in one frame, at step " << i;
  // Taken after the loop has stopped, so steps beyond this count came without it.
  const auto stepsWithTheLoop = framesOfSteps.size();
  const double x = item->x();
  spin(100);
  EXPECT_GT(item->x(), x) << "without the loop the animation goes on";
  EXPECT_GT(framesOfSteps.size(), stepsWithTheLoop);
}

}  // namespace
}  // namespace platform::qt
