#pragma once
// One phone: the client core's Application on its own in-memory platform
// (preferences, files, stepped time), whose socket is the real Qt Socket.IO
// client behind a buffer. The core keeps a few application-wide instances;
// activate() switches them to this device, so several devices share one
// process and one thread, each stepped in turn.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/application.h"
#include "buffered_socket.h"
#include "local_server.h"
#include "platform/services.h"
#include "platform/twin/twin_platform.h"
#include "rules/random_source.h"

class GlobalData;
class Language;
class Connection;
namespace board {
class GameController;
class SoundController;
class Swiper;
}  // namespace board
namespace net {
class GameScreenResponses;
class DictionaryResponses;
}  // namespace net
namespace dictionary {
class VocabularyCache;
}

namespace online_test {

// The application-wide instances of one device.
struct AppInstances {
  GlobalData* global = nullptr;
  Language* language = nullptr;
  Connection* connection = nullptr;
  board::GameController* game = nullptr;
  board::SoundController* sound = nullptr;
  board::Swiper* swiper = nullptr;
  net::GameScreenResponses* gameResponses = nullptr;
  net::DictionaryResponses* dictionaryResponses = nullptr;
  dictionary::VocabularyCache* cache = nullptr;

  static AppInstances current();
  void install() const;
};

class Device {
 public:
  Device(std::string name, const LocalServer& server, uint64_t seed);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Makes this device's instances the application-wide ones.
  void activate();
  // Loads "intro"; the steps do the rest.
  void launch();
  // One step: the events that came in are handled, then the twin clock
  // moves one frame while a request is on the wire (the server answers in
  // real time), or up to maxFrames when nothing is in flight.
  void step(int maxFrames);
  // A request is on the wire (any request not answered yet, not only the
  // last), the socket is not up yet, or events wait.
  bool busy();

  const std::string& name() const { return name_; }
  std::string identifier() const;
  std::string scene() const { return p.scenes.currentSceneName(); }
  platform::Object find(const std::string& objectName) const { return p.scenes.find(objectName); }

  platform::twin::TwinPlatform p;
  platform::Services services;
  BufferedSocketFactory sockets;
  rules::SeededRandom random;
  std::unique_ptr<Application> app;

 private:
  std::string name_;
  std::filesystem::path dataDir_;  // the app's data folder (its local save)
  AppInstances instances_;
  std::chrono::steady_clock::time_point lastBusyFrame_{};
};

}  // namespace online_test
