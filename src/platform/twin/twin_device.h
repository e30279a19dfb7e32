/*
 * Answers device queries from plain fields that start with usable defaults and that a test
 * overwrites through setters. Setters change the answer silently; handlers hear something when the
 * test calls sendPause or sendFocus. Requests such as opening a link or quitting are recorded and
 * have no other effect.
 */
#pragma once
// A device whose every answer a test can set, and which records what the
// application asked of it (links opened, quit).
#include <memory>
#include <vector>

#include "platform/device.h"
#include "platform/preferences.h"

namespace platform::twin {

class TwinDevice final : public Device {
 public:
  // Keeps a reference, so the preferences must outlive the device.
  explicit TwinDevice(Preferences& preferences) : preferences_(preferences) {}

  std::string model() const override { return model_; }
  // Has no setter: the identifier is obtained through the preferences given at construction, so a
  // test influences it there.
  std::string uniqueIdentifier() const override { return persistentDeviceIdentifier(preferences_); }
  std::string name() const override { return name_; }
  std::string systemLanguage() const override { return language_; }
  Reachability reachability() const override { return reachability_; }
  std::string appVersion() const override { return version_; }
  std::string appIdentifier() const override { return identifier_; }
  std::string persistentDataPath() const override { return dataPath_; }
  Vec2 screenSize() const override { return screen_; }
  // Until a test sets an area with positive width, the whole screen is safe: by default 0, 0,
  // 1080, 1920. The fallback follows later changes of the screen size.
  Rect safeArea() const override { return safeArea_.width > 0 ? safeArea_ : Rect{0, 0, screen_.x, screen_.y}; }
  float fontScale() const override { return fontScale_; }
  void openUrl(const std::string& url) override { opened_.push_back(url); }
  // Returns normally, so the code after a quit request still runs.
  void quit() override { ++quits_; }
  Subscription onPause(std::function<void(bool)> handler) override;
  Subscription onFocus(std::function<void(bool)> handler) override;

  void setModel(std::string v) { model_ = std::move(v); }
  void setName(std::string v) { name_ = std::move(v); }
  void setSystemLanguage(std::string v) { language_ = std::move(v); }
  void setReachability(Reachability v) { reachability_ = v; }
  void setAppVersion(std::string v) { version_ = std::move(v); }
  void setAppIdentifier(std::string v) { identifier_ = std::move(v); }
  void setPersistentDataPath(std::string v) { dataPath_ = std::move(v); }
  void setScreenSize(Vec2 v) { screen_ = v; }
  void setSafeArea(Rect v) { safeArea_ = v; }
  void setFontScale(float v) { fontScale_ = v; }
  void sendPause(bool paused);
  void sendFocus(bool focused);

  const std::vector<std::string>& openedUrls() const { return opened_; }
  int quitRequests() const { return quits_; }

 private:
  using Handlers = std::vector<std::pair<int, std::function<void(bool)>>>;
  // Appends the handler under a fresh id and returns the Subscription that erases that id from the
  // same list.
  Subscription add(const std::shared_ptr<Handlers>& list, std::function<void(bool)> handler);
  // Calls the handlers in the order they were added.
  static void send(const std::shared_ptr<Handlers>& list, bool value);

  Preferences& preferences_;
  std::string model_ = "Twin Phone";
  std::string name_ = "twin";
  std::string language_ = "en";
  Reachability reachability_ = Reachability::ViaLocalAreaNetwork;
  std::string version_ = "1.0.0";
  std::string identifier_ = "app.verdano";
  std::string dataPath_ = "/data";
  Vec2 screen_{1080, 1920};
  Rect safeArea_{};
  float fontScale_ = 1;
  std::vector<std::string> opened_;
  int quits_ = 0;
  // Shared by both lists, so an id is not reused between pause and focus.
  int nextId_ = 0;
  // Held by shared pointer so that a Subscription can watch the list weakly and do nothing if it
  // ends after the device.
  std::shared_ptr<Handlers> pause_ = std::make_shared<Handlers>();
  std::shared_ptr<Handlers> focus_ = std::make_shared<Handlers>();
};

}  // namespace platform::twin
