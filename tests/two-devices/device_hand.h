#pragma once
// One device's hand on the real app window: it waits for what the screen
// shows, taps scene objects where they are drawn, drags tiles, types on the
// keyboard and photographs the window. Every failed expectation throws.
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app_main.h"
#include "platform/scene_object.h"
#include "platform/scenes.h"

class QQuickWindow;

namespace two_devices {

struct StepFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline void require(bool ok, const std::string& what) {
  if (!ok) throw StepFailed(what);
}

class DeviceHand {
 public:
  // shotsDir empty: no photographs. prefix names this device's pictures.
  DeviceHand(app::RunningApp& app, QString shotsDir, QString prefix);

  platform::Scenes& scenes();
  QQuickWindow& window();
  std::string scene();
  platform::Object find(const char* name);
  bool shown(const char* name);  // active in the hierarchy

  // Runs the event loop until done() or the time is up; abort() (the other
  // device has failed, say) ends the wait at once. Throws with what.
  void waitUntil(const std::function<bool()>& done, int milliseconds, const std::string& what);
  void pause(int milliseconds);
  // A pause of at least milliseconds that ends after the app's next frame.
  void pauseForFrame(int milliseconds);
  // A pause that only a picture needs (an animation to finish): skipped when no pictures are taken.
  void settle(int milliseconds);
  bool photographing() const { return !shotsDir_.isEmpty(); }
  // Called while waiting; throws to give up.
  std::function<void()> abortCheck;

  // Taps where the object is drawn (its canvas rect), as a finger would.
  void tap(const platform::Object& object);
  void tap(const char* name);
  void tapAt(QPoint pixel);
  void typeText(const std::string& text);
  // Selects all of the focused field's text and deletes it.
  void clearField();
  void backKey();
  // Press, move in steps, release: a drag from one window pixel to another.
  void drag(QPoint from, QPoint to);

  QPoint canvasPoint(const platform::Rect& rect);
  QPoint worldPoint(platform::Vec3 world);

  // A progress line on stderr: the device, the seconds since its start, the step.
  void note(const std::string& step);

  // <shotsDir>/<prefix>-<NN>-<step>.png, numbered in the order taken; a
  // picture that only some plays take (a notice, a failure) has no number,
  // so the others keep theirs.
  void photograph(const QString& step, bool numbered = true);

 private:
  app::RunningApp& app_;
  QString shotsDir_;
  QString prefix_;
  int shotNumber_ = 0;
  QElapsedTimer clock_;
};

}  // namespace two_devices
