#pragma once
// The device and the application around the core.
#include <functional>
#include <string>

#include "platform/subscription.h"
#include "platform/types.h"

namespace platform {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Device {
 public:
  virtual ~Device() = default;
  virtual std::string model() const = 0;
  // Random, made once and kept across runs.
  virtual std::string uniqueIdentifier() const = 0;
  virtual std::string name() const = 0;
  // ISO 639-1 code of the system language, as "uk", "ru", "en".
  virtual std::string systemLanguage() const = 0;
  virtual Reachability reachability() const = 0;
  virtual std::string appVersion() const = 0;
  virtual std::string appIdentifier() const = 0;
  virtual std::string persistentDataPath() const = 0;
  // Pixels, y up, like the screen.
  virtual Vec2 screenSize() const = 0;
  virtual Rect safeArea() const = 0;
  // The system's text size against its standard one (1; 1.3 for 30 % larger
  // text), which the user-interface texts follow.
  virtual float fontScale() const = 0;
  virtual void openUrl(const std::string& url) = 0;
  virtual void quit() = 0;
  // paused: true on pause, false on resume; focused likewise.
  virtual Subscription onPause(std::function<void(bool paused)> handler) = 0;
  virtual Subscription onFocus(std::function<void(bool focused)> handler) = 0;
};

class Preferences;
// The identifier kept under a platform key of the preferences, made with a
// random source the first time (and saved at once).
std::string persistentDeviceIdentifier(Preferences& preferences);
inline constexpr const char* kDeviceIdentifierKey = "platform.deviceUniqueIdentifier";

}  // namespace platform
