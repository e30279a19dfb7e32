/*
 * Turns script steps into mouse and key events on the app's window, and spends its waits inside
 * the Qt event loop so that the app goes on drawing and polling while the script stands still. A
 * tap by name becomes an object, then the centre of its canvas rect, then a press and release at a
 * window pixel. Pauses tied to the frame count separate the mouse events, because the app reads
 * the pointer once a frame. An expectation that fails leaves as StepFailed and unwinds the script.
 */
#include "device_hand.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>

namespace two_devices {

namespace {
// Sleeps until something happens; the app's frame timer wakes it thirty times a second.
void waitForEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }
}  // namespace

DeviceHand::DeviceHand(app::RunningApp& app, QString shotsDir, QString prefix)
    : app_(app), shotsDir_(std::move(shotsDir)), prefix_(std::move(prefix)) {
  // The seconds that note() prints count from here, so each device's log has its own zero.
  clock_.start();
}

void DeviceHand::note(const std::string& step) {
  std::fprintf(stderr, "[%s %6.1f s] %s\n", qPrintable(prefix_), static_cast<double>(clock_.elapsed()) / 1000,
               step.c_str());
}

platform::Scenes& DeviceHand::scenes() { return app_.platform->scenes(); }
QQuickWindow& DeviceHand::window() { return app_.platform->window(); }
std::string DeviceHand::scene() { return scenes().currentSceneName(); }
platform::Object DeviceHand::find(const char* name) { return scenes().find(name); }
bool DeviceHand::shown(const char* name) { return find(name).activeInHierarchy(); }

// done() is tested before the time, so a condition that already holds returns at once, and one
// that comes true in the last round still passes. The limit is looked at only between batches of
// events, so the wait can overrun it a little. An exception from abortCheck passes straight
// through to the caller.
void DeviceHand::waitUntil(const std::function<bool()>& done, int milliseconds, const std::string& what) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (abortCheck) abortCheck();
    if (timer.elapsed() > milliseconds) {
      throw StepFailed("waited " + std::to_string(milliseconds) + " ms for " + what);
    }
    waitForEvents();
  }
}

void DeviceHand::pause(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) waitForEvents();
}

// Goes on while the time is short or the frame count has not moved: with 200 ms frames, a 60 ms
// pause lasts until the next frame is counted. After 10 s it returns without an error even if no
// frame came.
void DeviceHand::pauseForFrame(int milliseconds) {
  auto& loop = app_.platform->loop();
  const auto frame = loop.frameCount();
  QElapsedTimer timer;
  timer.start();
  // The app reads the pointer once a frame: a press and its release within
  // one frame (a loaded machine runs fewer) would never be seen as a drag.
  while ((timer.elapsed() < milliseconds || loop.frameCount() == frame) && timer.elapsed() < 10000) waitForEvents();
}

void DeviceHand::settle(int milliseconds) {
  if (photographing()) pause(milliseconds);
}

// Canvas y grows upwards and window y downwards, hence the flip. With scale 2 and a window 1170
// high, a rect at (10, 20) of 100 by 40 has its centre at (60, 40), which gives the pixel (120,
// 1090).
QPoint DeviceHand::canvasPoint(const platform::Rect& r) {
  const float s = scenes().canvasScale();
  const float x = (r.x + r.width / 2) * s;
  const float y = (r.y + r.height / 2) * s;
  return {static_cast<int>(x), static_cast<int>(window().height() - y)};
}

// The camera's result gets the same flip but no canvas scale.
QPoint DeviceHand::worldPoint(platform::Vec3 world) {
  const auto screen = scenes().camera().worldToScreen(world);
  return {static_cast<int>(screen.x), static_cast<int>(window().height() - screen.y)};
}

void DeviceHand::tap(const platform::Object& object) {
  require(static_cast<bool>(object), "tap on a missing object");
  require(object.activeInHierarchy(), "tap on the hidden " + object.name());
  tapAt(canvasPoint(object.rect()));
}

// Checks for the object here so that the failure can give the name asked for; the overload adds
// the check for a hidden one.
void DeviceHand::tap(const char* name) {
  const auto object = find(name);
  require(static_cast<bool>(object), std::string("no object ") + name + " on the screen");
  tap(object);
}

void DeviceHand::tapAt(QPoint p) {
  QTest::mousePress(&window(), Qt::LeftButton, {}, p);
  pauseForFrame(60);
  QTest::mouseRelease(&window(), Qt::LeftButton, {}, p);
  pauseForFrame(300);
}

void DeviceHand::typeText(const std::string& text) {
  for (const QChar c : QString::fromStdString(text)) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(&window(), static_cast<char>(c.unicode()));
    } else {
      // A letter no key of the test's keyboard names (Cyrillic): the key event carries its text.
      QTest::sendKeyEvent(QTest::Click, &window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    pause(30);
  }
  pause(200);
}

void DeviceHand::clearField() {
  QTest::keyClick(&window(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&window(), Qt::Key_Backspace);
  pause(200);
}

void DeviceHand::backKey() {
  QTest::keyClick(&window(), Qt::Key_Escape);
  pauseForFrame(300);
}

void DeviceHand::drag(QPoint from, QPoint to) {
  auto* w = &window();
  QTest::mousePress(w, Qt::LeftButton, {}, from);
  pauseForFrame(80);
  for (int i = 1; i <= 6; ++i) {
    // Multiplied before it is divided, so the sixth step lands exactly on the target and the
    // release happens where the last move was. From x 100 to 400 the steps are 150, 200, 250, 300,
    // 350 and 400.
    const QPoint p = from + (to - from) * i / 6;
    // The left button is passed as held, not as the cause of the event, which marks the move as
    // part of a drag.
    QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &move);
    pauseForFrame(50);
  }
  QTest::mouseRelease(w, Qt::LeftButton, {}, to);
  pauseForFrame(450);
}

void DeviceHand::photograph(const QString& step, bool numbered) {
  if (numbered) ++shotNumber_;
  if (shotsDir_.isEmpty()) return;
  const QImage image = window().grabWindow();
  require(!image.isNull(), "the window could not be photographed");
  QDir().mkpath(shotsDir_);
  // Prefix a, third picture, step menu gives a-03-menu.png; an unnumbered failure gives
  // a-failure.png.
  const QString file = numbered
                           ? QStringLiteral("%1-%2-%3.png").arg(prefix_).arg(shotNumber_, 2, 10, QLatin1Char('0')).arg(step)
                           : QStringLiteral("%1-%2.png").arg(prefix_, step);
  require(image.save(QDir(shotsDir_).filePath(file)), "cannot write " + file.toStdString());
}

}  // namespace two_devices
