/*
 * Gives the contract tests two platforms with one set of player actions: a twin driven by direct
 * calls and a Qt platform driven by events sent to its window. The twin's scene and templates are
 * described in code, while the Qt side loads QML files, so both descriptions have to agree.
 * Actions on the Qt side turn canvas positions into screen points and then into window points
 * before a mouse event is sent. Time is stepped on the twin but passes for real on Qt, where
 * waiting means processing events. Each fixture owns its platform, so references and handles taken
 * from it are good only while it lives.
 */
#include "platform_under_test.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QUrl>

#include "platform/qt/qt_platform.h"
#include "platform/twin/twin_platform.h"

namespace platform::contract {

// The frame after the request gives the load its turn, so callers look objects up after that frame
// and not straight after asking.
void PlatformUnderTest::loadContractScene() {
  scenes().loadScene("contract");
  runFrames(1);
}

// One factor serves both axes and nothing is added, so canvas and screen share their origin at the
// bottom left. With a canvas 1080 wide in a window 450 wide, canvas (540, 960) becomes screen
// (225, 400).
Vec2 PlatformUnderTest::canvasToScreen(Vec2 canvas) {
  const float s = scenes().canvasScale();
  return Vec2{canvas.x * s, canvas.y * s};
}

namespace {

using twin::addChild;

// The twin's copy of scenes/contract.qml.
void describeContractScene(const Object& root) {
  // Names, sizes and flags have to match the QML scene, because one test body finds the same
  // objects on both platforms.
  const Object canvas = addChild(root, "Canvas");
  canvas.setRectTransform(RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
  const Object title = addChild(canvas, "title");
  // Positions count from the parent's centre with y up: on a canvas 1920 high the title's centre
  // is at 960 + 800 = 1760.
  title.setAnchoredPosition(Vec2{0, 800});
  title.setSizeDelta(Vec2{600, 100});
  title.setText("Hello");
  const Object panel = addChild(canvas, "panel");
  panel.setTag("UIPanel");
  panel.setRaycastTarget(true);
  panel.setRectTransform(RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
  const Object button = addChild(panel, "applyButton");
  button.setSizeDelta(Vec2{300, 150});
  button.setRaycastTarget(true);
  const Object list = addChild(panel, "list");
  list.setAnchoredPosition(Vec2{0, -500});
  list.setSizeDelta(Vec2{800, 400});
  const Object input = addChild(panel, "nameInput");
  input.setAnchoredPosition(Vec2{0, 400});
  input.setSizeDelta(Vec2{600, 100});
  input.setRaycastTarget(true);
  const Object toggle = addChild(panel, "soundToggle");
  toggle.setAnchoredPosition(Vec2{0, 600});
  toggle.setSizeDelta(Vec2{200, 100});
  toggle.setRaycastTarget(true);
  const Object tile = addChild(panel, "dragTile");
  tile.setAnchoredPosition(Vec2{-300, 0});
  tile.setSizeDelta(Vec2{100, 100});
  tile.setColliderSize(Vec2{100, 100});
  // Like applyButton it sets no position, but it is smaller, 100 by 100 against 300 by 150, which
  // is where a tap's offset matters.
  const Object overlay = addChild(canvas, "overlay");
  overlay.setRaycastTarget(true);
  overlay.setSizeDelta(Vec2{100, 100});
  const Object hidden = addChild(canvas, "hiddenThing");
  // Only the parent is switched off; insideHidden keeps its own flag, so tests can tell an
  // object's flag from its effective state.
  hidden.setActive(false);
  addChild(hidden, "insideHidden");
  const Object world = addChild(root, "world", false);  // the world sits at the origin
  const Object cell = addChild(world, "cell", false);
  cell.setLocalPosition(Vec3{1, 2, 0});
  cell.setColliderSize(Vec2{1, 1});
  cell.setLayer(9);
}

class TwinUnderTest final : public PlatformUnderTest {
 public:
  TwinUnderTest() {
    p_.scenes.setCreateMissing(false);
    p_.scenes.describeScene("contract", describeContractScene);
    // Each callback fills in the clone it is given. The names have to match the QML files in the
    // Qt side's templates directory.
    p_.scenes.registerTemplate("bubble", [](const Object& clone) {
      clone.setSizeDelta(Vec2{200, 80});
      addChild(clone, "label").setSizeDelta(Vec2{180, 60});
    });
    p_.scenes.registerTemplate(
        "tile",
        [](const Object& clone) {
          clone.setColliderSize(Vec2{1, 1});
          clone.setLayer(9);
        },
        false);
  }
  Loop& loop() override { return p_.loop; }
  Scenes& scenes() override { return p_.scenes; }
  Input& input() override { return p_.input; }
  Preferences& preferences() override { return p_.preferences; }
  // The returned store only refers to the twin's own, so it must not outlive this object, and
  // writes or deletions through it change the original too.
  std::unique_ptr<Preferences> reopenPreferences() override {
    // Memory is its own storage: the same store is what a later reader sees.
    struct Same final : Preferences {
      explicit Same(Preferences& p) : p(p) {}
      int getInt(std::string_view k, int f) const override { return p.getInt(k, f); }
      float getFloat(std::string_view k, float f) const override { return p.getFloat(k, f); }
      std::string getString(std::string_view k, std::string_view f) const override { return p.getString(k, f); }
      void setInt(std::string_view k, int v) override { p.setInt(k, v); }
      void setFloat(std::string_view k, float v) override { p.setFloat(k, v); }
      void setString(std::string_view k, std::string_view v) override { p.setString(k, v); }
      bool hasKey(std::string_view k) const override { return p.hasKey(k); }
      void deleteKey(std::string_view k) override { p.deleteKey(k); }
      void deleteAll() override { p.deleteAll(); }
      bool save() override { return p.save(); }
      Preferences& p;
    };
    return std::make_unique<Same>(p_.preferences);
  }
  Files& files() override { return p_.files; }
  std::string dataDir() const override { return p_.files.root(); }
  void runFrames(int n) override { p_.loop.runFrames(n); }
  void runFor(double seconds) override { p_.loop.advance(seconds); }
  // No frame runs here, whereas the Qt side runs one after its click; a test that relies on a
  // frame has to ask for it.
  void tap(const Object& object, Vec2 offset) override {
    // The twin has no pointer routing to buttons: a tap is a click.
    (void)offset;
    object.performClick();
  }
  // Goes straight to the node, so the field needs no tap for focus first.
  void typeAndSubmit(const Object& field, const std::string& text) override {
    twin::TwinNode::of(field)->typeText(text);
    twin::TwinNode::of(field)->submit();
  }
  void flipToggle(const Object& toggle) override { twin::TwinNode::of(toggle)->clickToggle(); }
  void pressAt(Vec2 screen) override { p_.input.pointerPressed(screen); }
  void releaseAt(Vec2 screen) override { p_.input.pointerReleased(screen); }
  void pressBack() override { p_.input.backKeyPressed(); }
  bool realTime() const override { return false; }

 private:
  twin::TwinPlatform p_;
};

class QtUnderTest final : public PlatformUnderTest {
 public:
  QtUnderTest() {
    qt::QtPlatformOptions options;
    options.windowSize = QSize(450, 800);
    // All paths lie in this object's temporary directory, so no settings or data carry over from
    // one test to the next.
    options.settingsPath = dir_.filePath(QStringLiteral("preferences.ini"));
    options.dataPath = dir_.filePath(QStringLiteral("data"));
    options.resourceRoot = dir_.filePath(QStringLiteral("resources"));
    options.silent = true;
    const QString scenes = QUrl::fromLocalFile(QStringLiteral(VERDANO_TEST_SCENES)).toString();
    // The name asked for replaces {name}: "contract" leads to contract.qml, "bubble" to
    // templates/bubble.qml.
    options.sceneUrlPattern = scenes + QStringLiteral("/{name}.qml");
    options.templateUrlPattern = scenes + QStringLiteral("/templates/{name}.qml");
    p_ = std::make_unique<qt::QtPlatform>(options);
    // runFrames waits on the loop's frame counter; if that stood still, each wait would last until
    // its time limit.
    p_->loop().start();
  }
  // The platform goes while its directory still exists. The order of the members below would give
  // the same result.
  ~QtUnderTest() override { p_.reset(); }
  Loop& loop() override { return p_->loop(); }
  Scenes& scenes() override { return p_->scenes(); }
  Input& input() override { return p_->input(); }
  Preferences& preferences() override { return p_->preferences(); }
  std::unique_ptr<Preferences> reopenPreferences() override {
    return std::make_unique<qt::QtPreferences>(p_->options().settingsPath);
  }
  Files& files() override { return p_->files(); }
  std::string dataDir() const override { return p_->options().dataPath.toStdString(); }
  // Counts from the current frame: at frame 12, n = 2 waits for frame 14, and more may have run by
  // then. After five seconds it returns without reporting a failure.
  void runFrames(int n) override {
    const auto target = p_->loop().frameCount() + n;
    QElapsedTimer guard;
    guard.start();
    while (p_->loop().frameCount() < target && guard.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // processEvents leaves deferred deletes to the event loop; run them as it would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Waits by the clock, not by frames, and can overrun by the last round of events. Unlike
  // runFrames it sends no deferred deletes.
  void runFor(double seconds) override {
    QElapsedTimer t;
    t.start();
    while (t.nsecsElapsed() < static_cast<qint64>(seconds * 1e9))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // The centre is taken in canvas units, scaled, then flipped for the window. A centre at canvas
  // (540, 1760) in a 450 by 800 window is screen (225, 733.3) and window point (225, 67).
  void tap(const Object& object, Vec2 offset) override {
    const Rect r = object.rect();
    const Vec2 screen = canvasToScreen(Vec2{r.x + r.width / 2 + offset.x, r.y + r.height / 2 + offset.y});
    QTest::mouseClick(&p_->window(), Qt::LeftButton, Qt::NoModifier, windowPoint(screen));
    runFrames(1);
  }
  void typeAndSubmit(const Object& field, const std::string& text) override {
    // The tap gives the field the focus; the keys below go to the window, which passes them to the
    // focused item.
    tap(field, Vec2{});
    // Key clicks are for widgets; a window takes one key event per character.
    for (const QChar c : QString::fromStdString(text))
      QTest::sendKeyEvent(QTest::Click, &p_->window(), Qt::Key_unknown, c, Qt::NoModifier);
    QTest::keyClick(&p_->window(), Qt::Key_Return);
    runFrames(1);
  }
  void flipToggle(const Object& toggle) override { tap(toggle, Vec2{}); }
  // Neither press nor release runs a frame, so a test that wants them seen apart runs one in
  // between.
  void pressAt(Vec2 screen) override {
    QTest::mousePress(&p_->window(), Qt::LeftButton, Qt::NoModifier, windowPoint(screen));
  }
  void releaseAt(Vec2 screen) override {
    QTest::mouseRelease(&p_->window(), Qt::LeftButton, Qt::NoModifier, windowPoint(screen));
  }
  void pressBack() override { QTest::keyClick(&p_->window(), Qt::Key_Escape); }
  bool realTime() const override { return true; }

 private:
  // Screen points have y up from the bottom, window points y down from the top. The height is read
  // on each call, so a resized window still maps correctly.
  QPoint windowPoint(Vec2 screen) const { return QPoint(qRound(screen.x), qRound(p_->window().height() - screen.y)); }
  QTemporaryDir dir_;
  std::unique_ptr<qt::QtPlatform> p_;
};

}  // namespace

std::unique_ptr<PlatformUnderTest> makeTwin() { return std::make_unique<TwinUnderTest>(); }
std::unique_ptr<PlatformUnderTest> makeQt() { return std::make_unique<QtUnderTest>(); }

}  // namespace platform::contract
