#pragma once
// The real app on Qt, offscreen: started with its own settings and data
// directory, driven by the event loop, photographed on request.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "app_main.h"
#include "net/connection.h"
#include "platform/qt/qt_services.h"
#include "platform/scenes.h"
#include "state/global_data.h"

namespace scene {

// Runs the event loop until done() or the time is up.
inline bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

inline void processFor(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class SceneFixture : public ::testing::Test {
 protected:
  // The window size comes from VERDANO_SCENE_WINDOW (e.g. 540x1170) or 540x960.
  // A window size overrides VERDANO_SCENE_WINDOW (small windows render faster).
  void start(const QString& language, const QString& window = {}) {
    window_ = window;
    ASSERT_TRUE(dir_.isValid());
    settings_ = dir_.filePath(QStringLiteral("settings.ini"));
    if (!language.isEmpty()) {
      platform::qt::QtPreferences prefs(settings_);
      prefs.setString("language", language.toStdString());
      ASSERT_TRUE(prefs.save());
    }
    launch();
  }
  // Closes the app and opens it again on the same settings and data.
  void restart() {
    app_.reset();
    processFor(100);
    launch();
  }
  std::string scene() const { return app_->platform->scenes().currentSceneName(); }
  // Started, on the menu, and loaded.
  void startAtMenu(const QString& language, const QString& window = {}) {
    start(language, window);
    ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }, 15000));
    ASSERT_TRUE(waitFor([&] { return !scenes().find("LoadingScreen").activeSelf(); }));
  }
  // An answer as the server sends it; it means the server was there.
  void serverSays(const net::Json& answer) {
    GlobalData::Instance->switchInternetWarning(false);
    Connection::instance->processResponse(std::string(), answer.dump());
  }

  // Runs the event loop until the app's own clock has moved on by seconds:
  // what its tweens and delayed calls count. A loaded machine runs fewer
  // frames, each of a quarter second at most, so real time is no measure.
  void runAppTime(double seconds) {
    const auto& loop = app_->platform->loop();
    const double until = loop.time() + seconds;
    const std::int64_t frame = loop.frameCount();
    // At least one frame: the app reads input once a frame.
    ASSERT_TRUE(waitFor([&] { return loop.time() >= until && loop.frameCount() > frame; }, 60000))
        << "the app's clock stood still";
  }
  // Waits for what the screen shows, with a bound in real time.
  bool appShows(const std::function<bool()>& done) { return waitFor(done, 20000); }
  platform::Scenes& scenes() { return app_->platform->scenes(); }
  QQuickWindow& window() { return app_->platform->window(); }

  // Window pixels (y down) of the centre of a canvas rect (y up), and of a world point.
  QPoint canvasPoint(const platform::Rect& r) {
    const float s = scenes().canvasScale();
    const float x = (r.x + r.width / 2) * s;
    const float y = (r.y + r.height / 2) * s;
    return {static_cast<int>(x), static_cast<int>(window().height() - y)};
  }
  QPoint worldPoint(platform::Vec3 world) {
    const auto screen = scenes().camera().worldToScreen(world);
    return {static_cast<int>(screen.x), static_cast<int>(window().height() - screen.y)};
  }

  // Press, move in steps (as a hand does), release; then let the tile settle.
  void dragWithMouse(QPoint from, QPoint to) {
    auto* w = &window();
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    runAppTime(0.08);
    for (int i = 1; i <= 6; ++i) {
      const QPoint p = from + (to - from) * i / 6;
      QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
      QCoreApplication::sendEvent(w, &move);
      runAppTime(0.05);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    runAppTime(0.6);
  }

  // Written to VERDANO_SCREENSHOT_DIR (with VERDANO_SCREENSHOT_SUFFIX) when set.
  void screenshot(const QString& name) {
    const QImage image = window().grabWindow();
    EXPECT_FALSE(image.isNull());
    const QString outDir = qEnvironmentVariable("VERDANO_SCREENSHOT_DIR");
    if (outDir.isEmpty()) return;
    QDir().mkpath(outDir);
    const QString file = name + qEnvironmentVariable("VERDANO_SCREENSHOT_SUFFIX") + QStringLiteral(".png");
    EXPECT_TRUE(image.save(QDir(outDir).filePath(file)));
  }
  void TearDown() override { app_.reset(); }

  QTemporaryDir dir_;
  QString settings_;
  QString window_;
  bool withAds_ = false;  // the house ads; off where taps drive the screens
  std::unique_ptr<app::RunningApp> app_;

 private:
  void launch() {
    QString size = window_.isEmpty() ? qEnvironmentVariable("VERDANO_SCENE_WINDOW") : window_;
    if (size.isEmpty()) size = QStringLiteral("540x960");
    QStringList args{QStringLiteral("verdano"), QStringLiteral("--silent"), QStringLiteral("--window=") + size,
                     QStringLiteral("--settings=") + settings_,
                     QStringLiteral("--data-dir=") + dir_.filePath(QStringLiteral("data"))};
    if (!withAds_) args << QStringLiteral("--no-ads");
    app_ = app::startApp(args);
  }
};

}  // namespace scene
