#pragma once
// Everything the core reaches of the platform, in one bundle. The app fills
// it with the Qt implementation, a test with the twin (twin/twin_platform.h).
namespace platform {

class Loop;
class Scenes;
class Input;
class Preferences;
class Resources;
class Device;
class Files;
class Audio;
class Log;
class SocketFactory;
class Ads;
class Push;
class SignIn;
class Downloads;
class Appearance;
class Jobs;

struct Services {
  Loop* loop = nullptr;
  Scenes* scenes = nullptr;
  Input* input = nullptr;
  Preferences* preferences = nullptr;
  Resources* resources = nullptr;
  Device* device = nullptr;
  Files* files = nullptr;
  Audio* audio = nullptr;
  Log* log = nullptr;
  SocketFactory* sockets = nullptr;
  Ads* ads = nullptr;
  Push* push = nullptr;
  SignIn* signIn = nullptr;
  Downloads* downloads = nullptr;    // none: pictures by address are not fetched
  Appearance* appearance = nullptr;  // none: the scenes stay light
  Jobs* jobs = nullptr;              // none: work meant for a worker runs at once (startJob)
};

// The bundle in force, for code that reaches the platform from anywhere (as
// the controllers' statics do). Set by the app at start and by each test.
Services& services();
void setServices(const Services& services);

// Sets the bundle for a scope and restores the earlier one after it.
class ServicesScope {
 public:
  explicit ServicesScope(const Services& s);
  ~ServicesScope();
  ServicesScope(const ServicesScope&) = delete;
  ServicesScope& operator=(const ServicesScope&) = delete;

 private:
  Services previous_;
};

}  // namespace platform
