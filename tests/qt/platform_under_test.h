#pragma once
// One platform implementation behind the contract tests: the same test body
// runs against each.
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/input.h"
#include "platform/loop.h"
#include "platform/preferences.h"
#include "platform/scenes.h"

namespace platform::contract {

class PlatformUnderTest {
 public:
  virtual ~PlatformUnderTest() = default;
  virtual Loop& loop() = 0;
  virtual Scenes& scenes() = 0;
  virtual Input& input() = 0;
  virtual Preferences& preferences() = 0;
  // A second store over the same storage, as the next run of the app sees it.
  virtual std::unique_ptr<Preferences> reopenPreferences() = 0;
  virtual Files& files() = 0;
  virtual std::string dataDir() const = 0;
  // Runs frames until n more have run (real time for Qt).
  virtual void runFrames(int n) = 0;
  // Lets about this much time pass (stepped for the twin, real for Qt).
  virtual void runFor(double seconds) = 0;
  // A player's tap at the object's screen point (canvas offset from its centre).
  virtual void tap(const Object& object, Vec2 canvasOffset) = 0;
  // A player types into a field and presses enter; flips a switch.
  virtual void typeAndSubmit(const Object& field, const std::string& text) = 0;
  virtual void flipToggle(const Object& toggle) = 0;
  // The primary pointer and the back key, as the window gets them.
  virtual void pressAt(Vec2 screen) = 0;
  virtual void releaseAt(Vec2 screen) = 0;
  virtual void pressBack() = 0;
  virtual bool realTime() const = 0;

  // Loads the scene of the contract tests and waits for it.
  void loadContractScene();
  Vec2 canvasToScreen(Vec2 canvas);
};

using Factory = std::unique_ptr<PlatformUnderTest> (*)();
std::unique_ptr<PlatformUnderTest> makeTwin();
std::unique_ptr<PlatformUnderTest> makeQt();

}  // namespace platform::contract
