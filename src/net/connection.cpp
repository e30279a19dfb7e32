#include "net/connection.h"

#include "platform/ads.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "platform/sign_in.h"
#include "platform/socket.h"
#include "state/global_data.h"

Connection* Connection::instance = nullptr;

namespace {

constexpr const char* kReloadMenuScene = "reloadMenuScene";

void showOfflineOverlay(bool state) {
  if (GlobalData::Instance) GlobalData::Instance->switchInternetWarning(state);
}

}  // namespace

Connection::Connection(platform::Services& services, net::ConnectionSettings settings)
    : services_(services), settings_(std::move(settings)), invoker_(*services.loop) {
  if (instance) return;  // the first instance stays
  instance = this;
  alive_ = true;
  // A restart takes the banner down first.
  GlobalData::beforeRestart = [this] { destroyBanner(); };

  receivers.menu = [this]() -> net::MenuResponses* {
    return services_.scenes->find("Canvas").getComponent<net::MenuResponses>().get();
  };
  receivers.game = [] { return net::GameScreenResponses::data; };
  receivers.dictionary = [] { return net::DictionaryResponses::data; };

  platform::SocketOptions options;  // the client's defaults: 10 s timeout, 1 s to 5 s back-off
  // The first attempt is made here, once the handlers are in place: a socket
  // that opened itself could report its "connect" or "error" to nobody, and
  // the first verdict would then wait for the 10 s limit or the next attempt.
  options.autoConnect = false;
  options.url = settings_.endpointFor(GlobalData::Instance && GlobalData::Instance->testMode);
  options.caFile = settings_.caFile;
  if (services_.sockets && !options.url.empty()) {
    socketManager = services_.sockets->create(options);
  }
  if (socketManager) {
    reconnect_.emplace(options);
    registerHandlers();
    openSocketIfAllowed();
  } else {
    // Nothing to connect to: the verdict needs no waiting.
    socketChecked = true;
    socketConnected = false;
    changeConnected(false);
  }

  initFB();
  if (services_.ads) services_.ads->initialize(settings_.adAppId);

  frame_ = services_.loop->onFrame([this](double dt) { Update(dt); });
  pause_ = services_.device->onPause([this](bool) { OnApplicationPause(); });
}

Connection::~Connection() {
  if (instance != this) return;
  banner.reset();
  interstitial.reset();
  if (socketManager) {
    socketManager->offAll();
    socketManager->close();
  }
  GlobalData::beforeRestart = nullptr;
  instance = nullptr;
}

void Connection::log(const std::string& line) const {
  if (services_.log) services_.log->line(line);
}

void Connection::Update(double dt) {
  lastInterstitialShown += dt;

  if (socketManager && !socketManager->isOpen()) {
    socketManager->offAll();
    registerHandlers();
    openSocketIfAllowed();
  }

  if (socketRequestInProgress) {
    socketRequestTime += dt;
    if (socketRequestTime > socketRequestTimeout + platform::kTimeTolerance) {
      socketRequestTime = 0;
      reloadMenuSceneInSeconds(1);
      return;
    }
  }

  if (services_.device->reachability() == platform::Reachability::NotReachable) {
    changeConnected(false);
    return;
  }
  if (socketChecked) {
    changeConnected(socketConnected);
    return;
  }
  socketTimeoutTimer -= dt;
  if (socketTimeoutTimer <= platform::kTimeTolerance) {
    socketChecked = true;
    socketConnected = false;
    changeConnected(false);
  }
}

void Connection::registerHandlers() {
  socketManager->on("connect", [this](const std::string&) { OnSocketOpen(); });
  socketManager->on("reconnect", [this](const std::string&) { OnSocketOpen(); });
  socketManager->on("error", [this](const std::string& payload) { OnSocketError(payload); });
  socketManager->on("reconnect_failed", [this](const std::string&) { OnSocketClose(); });
  socketManager->on("disconnect", [this](const std::string&) { OnSocketClose(); });
  socketManager->on("response", [this](const std::string& payload) { OnSocketResponse(payload); });
}

void Connection::openSocketIfAllowed() {
  const double now = services_.loop->time();
  if (!reconnect_->mayAttempt(now)) return;
  reconnect_->attempted(now);
  socketManager->open();
}

void Connection::OnSocketOpen() {
  socketChecked = true;
  socketConnected = true;
  if (reconnect_) reconnect_->succeeded();
  log("socket OPEN");
}

void Connection::OnSocketError(const std::string& payload) {
  socketChecked = true;
  socketConnected = false;
  // The message comes as a JSON string; shown as it is when it is not one.
  const auto message = net::Json::parse(payload, nullptr, false);
  log("socket ERROR " + (message.is_string() ? message.get<std::string>() : payload));
}

void Connection::OnSocketClose() {
  socketChecked = true;
  socketConnected = false;
  log("socket CLOSE");
}

void Connection::changeConnected(bool isConnected) {
  if (isConnected != connected) {
    if (!isConnected) {
      socketRequestTime = 0;
      socketRequestInProgress = false;
      closeSocket();
      connected = false;
      connection_checked = true;
      return;
    }
    if (auto* menu = receivers.menu ? receivers.menu() : nullptr) menu->setTimeFromLastMenuUpdate(61);
    connected = true;
    connection_checked = true;
    showOfflineOverlay(false);
    sendQueuedOnConnect();
    return;
  }
  connection_checked = true;
  connected = isConnected;
  if (!isConnected) return;
  showOfflineOverlay(false);
  if (formDataToBeLoaded) {
    auto pending = std::move(*formDataToBeLoaded);
    formDataToBeLoaded.reset();
    loadData(std::move(pending));
  }
}

void Connection::sendQueuedOnConnect() {
  std::optional<net::RequestForm> pending = std::move(formDataToBeLoaded);
  formDataToBeLoaded.reset();
  // A save whose answer never came goes again first: the server takes a
  // repeat as the same save, and a lost move is worse than a double one.
  if (unansweredSave_ && !(pending && *pending == *unansweredSave_)) loadData(*unansweredSave_);
  if (pending) loadData(std::move(*pending));
}

void Connection::loadData(net::RequestForm form) {
  log("CALL ACTION = " + form.action());
  if (connected) {
    formDataToBeLoaded.reset();
    loadDataFromSocket(std::move(form));
    return;
  }
  if (form.action() == "getChatMessages") return;  // the chat polls again anyway
  showOfflineOverlay(true);
  closeSocket();
  // The first request made offline waits, except that a save outranks
  // whatever waits (a newer save included): a lost move cannot be asked for again.
  if (!formDataToBeLoaded || form.action() == "saveGame") {
    formDataToBeLoaded = std::move(form);
  }
}

void Connection::loadDataFromSocket(net::RequestForm form) {
  if (!socketManager) return;
  socketRequestInProgress = true;
  auto& device = *services_.device;
  form.add("deviceModel", device.model());
  form.add("deviceUniqueIdentifier", device.uniqueIdentifier());
  form.add("deviceName", device.name());
  form.add("facebookId", facebook_id);
  form.add("language", GlobalData::Instance ? GlobalData::Instance->language : std::string());
  form.add("version", device.appVersion());
  form.add("auth", settings_.authorization());
  if (services_.signIn) {
    if (auto token = services_.signIn->accessToken()) form.add("accessToken", *token);
  }
  log("emit to socket");
  // One argument: a string holding the form's JSON, as the server reads fastest.
  socketManager->emitEvent("message", net::Json(form.toJson()).dump());
}

void Connection::reloadMenuSceneInSeconds(int seconds) {
  invoker_.invoke(kReloadMenuScene, seconds, [this] { reloadMenuScene(); });
}

void Connection::reloadMenuScene() { services_.scenes->loadScene("menu"); }

void Connection::closeSocket() {
  if (!socketManager) return;
  socketManager->close();
  // A closed socket is not connected, whether or not the client reports its
  // own close: only the next open event may bring the verdict back.
  socketConnected = false;
}

void Connection::OnApplicationPause() {
  auto& prefs = *services_.preferences;
  if (prefs.getInt("gameRated", 0) == 0) {
    const double now = services_.loop->time();
    prefs.setFloat("timePlayed", static_cast<float>(prefs.getFloat("timePlayed", 0) + (now - lastPauseTime)));
    lastPauseTime = now;
  }
  changeConnected(false);
}
