/*
 * Runs several app cores in one process by swapping their static instance pointers. activate()
 * saves the pointers of the device that was active, then installs this device's pointers and
 * services; construction, launch, stepping and destruction go through it first. step() hands over
 * the socket's events before the twin clock moves, and busy() decides whether that clock keeps to
 * real time or runs ahead.
 */
#include "device.h"

#include <unistd.h>

#include <chrono>

#include "board/game_controller.h"
#include "board/sound_controller.h"
#include "board/swiper.h"
#include "device_scenes.h"
#include "dictionary/vocabulary_cache.h"
#include "locale/language.h"
#include "net/connection.h"
#include "net/response_receivers.h"
#include "state/global_data.h"

namespace online_test {
namespace {

Device* activeDevice = nullptr;

}  // namespace

AppInstances AppInstances::current() {
  AppInstances s;
  s.global = GlobalData::Instance;
  s.language = Language::instance;
  s.connection = Connection::instance;
  s.game = board::GameController::data;
  s.sound = board::SoundController::data;
  s.swiper = board::Swiper::instance;
  s.gameResponses = net::GameScreenResponses::data;
  s.dictionaryResponses = net::DictionaryResponses::data;
  s.cache = dictionary::VocabularyCache::instance;
  return s;
}

// Nulls are written too, so nothing of the previous device stays behind. A field added to
// AppInstances belongs both in current() and here, or devices would share that instance.
void AppInstances::install() const {
  GlobalData::Instance = global;
  Language::instance = language;
  Connection::instance = connection;
  board::GameController::data = game;
  board::SoundController::data = sound;
  board::Swiper::instance = swiper;
  net::GameScreenResponses::data = gameResponses;
  net::DictionaryResponses::data = dictionaryResponses;
  dictionary::VocabularyCache::instance = cache;
}

Device::Device(std::string name, const LocalServer& server, uint64_t seed) : random(seed), name_(std::move(name)) {
  // Pid 500, name hostA and seed 31 give verdano-online-500-hostA-31, so devices that differ in
  // name or seed keep separate saves.
  dataDir_ = std::filesystem::temp_directory_path() /
             ("verdano-online-" + std::to_string(::getpid()) + "-" + name_ + "-" + std::to_string(seed));
  std::filesystem::remove_all(dataDir_);
  std::filesystem::create_directories(dataDir_);
  p.device.setPersistentDataPath(dataDir_.string());
  p.preferences.setString("language", "en");
  describeScenes(p);
  services = p.services();
  services.sockets = &sockets;
  AppSettings settings;
  settings.connection.endpoint = server.endpoint();
  settings.connection.clientId = server.clientId();
  settings.connection.clientSecret = server.clientSecret();
  settings.connection.caFile = server.caFile();
  // instances_ is still all null, so this clears the statics and the new Application does not meet
  // another device's instances.
  activate();
  app = std::make_unique<Application>(services, std::move(settings));
  app->setGameRandom(&random);
}

Device::~Device() {
  activate();
  p.scenes.loadScene("none");
  p.scenes.finishPendingLoad();
  app.reset();
  instances_ = AppInstances::current();
  // With the statics nulled and activeDevice cleared, the next activate() does not save into a
  // destroyed device.
  AppInstances{}.install();
  activeDevice = nullptr;
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void Device::activate() {
  // While this device is active the statics are newer than instances_; installing the saved copy
  // would bring back old pointers.
  if (activeDevice == this) return;
  if (activeDevice) activeDevice->instances_ = AppInstances::current();
  instances_.install();
  platform::setServices(services);
  activeDevice = this;
}

void Device::launch() {
  activate();
  app->launch();
  // A release build turns the app's log off; a failure message reads it.
  p.log.setEnabled(true);
}

bool Device::busy() {
  activate();
  if (auto* socket = sockets.live(); socket && (socket->hasPending() || socket->unanswered() > 0)) return true;
  const auto* c = Connection::instance;
  if (!c) return false;
  return c->socketRequestInProgress || c->saveAwaitingAnswer() || c->wordCheckInProgress || !c->socketConnected;
}

void Device::step(int maxFrames) {
  activate();
  if (auto* socket = sockets.live()) socket->deliver();
  if (busy()) {
    // The server and the socket run in real time: the twin clock may not
    // run ahead of it, or a request would time out before its answer came.
    const auto now = std::chrono::steady_clock::now();
    // Events are delivered on every call, but a call 10 ms after the last busy frame returns
    // without a new frame.
    if (now - lastBusyFrame_ < std::chrono::milliseconds(33)) return;
    lastBusyFrame_ = now;
    p.loop.runFrames(1);
    return;
  }
  // busy() is asked before each frame: if the third of 20 frames sends a request, the loop stops
  // after 3.
  for (int i = 0; i < maxFrames && !busy(); ++i) p.loop.runFrames(1);
}

std::string Device::identifier() const { return p.device.uniqueIdentifier(); }

}  // namespace online_test
