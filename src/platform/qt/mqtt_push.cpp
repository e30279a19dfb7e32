/*
 * Turns messages on one MQTT topic per device into desktop notifications. launch() settles the
 * identifier and topic, then starts the library's network thread, on which onConnect and onMessage
 * run; onMessage queues each payload to receive() on this object's own thread. receive() filters
 * it and hands title and body to notify, by default desktopNotify(). A click returns through
 * onAction(), which leaves the game in openedGame_ until takeOpenedGame() collects it.
 */
#include "mqtt_push.h"

#include <mosquitto.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QVariantMap>
#include <QWindow>
#include <nlohmann/json.hpp>

namespace platform::qt {

namespace {

constexpr const char* kPushId = "platform.pushId";

// Gives "desk-" and 24 hex digits, 29 characters in all; at 4 bits a digit that is 96 random bits,
// enough to keep devices apart without a registry.
std::string newPushId() {
  static const char* hex = "0123456789abcdef";
  std::string id = "desk-";
  for (int i = 0; i < 24; ++i) id += hex[QRandomGenerator::system()->bounded(16)];
  return id;
}

}  // namespace

MqttPush::MqttPush(Preferences& preferences, Log& log, QWindow& window, MqttPushConfig config)
    : prefs_(preferences), log_(log), window_(window), config_(std::move(config)) {
  notify = [this](const QString& title, const QString& body) { return desktopNotify(title, body); };
}

// The network thread calls back into this object, so it is stopped before the client is destroyed
// and the members go.
MqttPush::~MqttPush() {
  if (!client_) return;
  mosquitto_disconnect(client_);
  mosquitto_loop_stop(client_, true);
  mosquitto_destroy(client_);
}

bool MqttPush::launch(const std::string&, std::string& error) {
  if (launched_) return true;
  if (config_.broker.isEmpty()) {
    error = "no push broker set (--push-broker=host:port)";
    return false;
  }
  id_ = prefs_.getString(kPushId, "");
  if (id_.empty()) {
    id_ = newPushId();
    prefs_.setString(kPushId, id_);
    prefs_.save();
  }
  topic_ = config_.topicPrefix.toStdString() + id_;
  // Split at the last colon: "host:8883" gives host "host" and port 8883, while "host" alone gets
  // MQTT's usual port 1883.
  const int colon = config_.broker.lastIndexOf(QLatin1Char(':'));
  const std::string host = (colon < 0 ? config_.broker : config_.broker.left(colon)).toStdString();
  const int port = colon < 0 ? 1883 : config_.broker.mid(colon + 1).toInt();
  mosquitto_lib_init();
  // A persistent session under the identifier: the broker keeps the notices
  // that come while the app is closed.
  client_ = mosquitto_new(("verdano-" + id_).c_str(), false, this);
  if (!client_) {
    error = "push client not created";
    return false;
  }
  mosquitto_connect_callback_set(client_, &MqttPush::onConnect);
  mosquitto_message_callback_set(client_, &MqttPush::onMessage);
  mosquitto_reconnect_delay_set(client_, 1, 30, true);
  int rc = mosquitto_connect_async(client_, host.c_str(), port, 60);
  // MOSQ_ERR_ERRNO is a system-level network failure, such as being offline at start. It does not
  // fail the launch: the loop thread keeps trying, with waits that grow from 1 to 30 seconds.
  if (rc == MOSQ_ERR_SUCCESS || rc == MOSQ_ERR_ERRNO) rc = mosquitto_loop_start(client_);
  if (rc != MOSQ_ERR_SUCCESS) {
    error = std::string("push broker: ") + mosquitto_strerror(rc);
    return false;
  }
  launched_ = true;
  return true;
}

void MqttPush::onConnect(struct mosquitto* m, void* self, int rc) {
  auto* push = static_cast<MqttPush*>(self);
  // Subscribing here repeats it after each reconnect. Quality of service 1 delivers at least once,
  // so receive() must expect repeats.
  if (rc == 0) mosquitto_subscribe(m, nullptr, push->topic_.c_str(), 1);
}

void MqttPush::onMessage(struct mosquitto*, void* self, const struct mosquitto_message* m) {
  auto* push = static_cast<MqttPush*>(self);
  // The library frees the message once the callback returns, so the bytes are copied before they
  // are queued.
  const QByteArray payload(static_cast<const char*>(m->payload), m->payloadlen);
  // From libmosquitto's thread to the main thread.
  QMetaObject::invokeMethod(
      push, [push, payload] { push->receive(payload); }, Qt::QueuedConnection);
}

void MqttPush::receive(const QByteArray& payload) {
  const auto n = nlohmann::json::parse(payload.toStdString(), nullptr, false);
  if (!n.is_object()) {
    log_.line("push notice not readable");
    return;
  }
  // A missing id reads as 0 and is not checked for repeats. A positive one is recorded before the
  // in-front check, so a notice held back there counts as seen too.
  const long long id = n.value("id", 0LL);
  if (id > 0 && !shown_.insert(id).second) return;  // a repeat after a lost acknowledgement
  const QString title = QString::fromStdString(n.value("title", "Verdano"));
  const QString body = QString::fromStdString(n.value("body", ""));
  const bool inFront = QGuiApplication::applicationState() == Qt::ApplicationActive && window_.isActive();
  if (inFront) {
    log_.line("push notice while the app is in front: not shown");
    return;
  }
  // notify takes only title and body, so the game travels beside the call, set just before it and
  // cleared just after.
  pendingGame_ = static_cast<int>(n.value("gameId", 0LL));
  notify(title, body);
  pendingGame_ = 0;
}

void MqttPush::onAction(uint notification, const QString&) {
  // The signal also tells of other programs' notifications, so a number not in the map is ignored.
  const auto it = gameOfNotification_.find(notification);
  if (it == gameOfNotification_.end()) return;
  openedGame_ = it->second;
  gameOfNotification_.erase(it);
  window_.show();
  window_.requestActivate();
}

bool MqttPush::desktopNotify(const QString& title, const QString& body) {
  auto bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // "default": a click on the notification itself opens its game.
    call << QStringLiteral("Verdano") << 0u << QString() << title << body
         << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << QVariantMap{} << -1;
    static bool listening = false;
    if (!listening) {
      listening = bus.connect(QStringLiteral("org.freedesktop.Notifications"),
                              QStringLiteral("/org/freedesktop/Notifications"),
                              QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"), this,
                              SLOT(onAction(uint, QString)));
    }
    // Waits up to 2 seconds, because only the answer carries the notification's number, under
    // which onAction() finds the game.
    const QDBusReply<unsigned> reply = bus.call(call, QDBus::Block, 2000);
    if (reply.isValid()) {
      if (pendingGame_ > 0) gameOfNotification_[reply.value()] = pendingGame_;
      log_.line("notification shown: " + title.toStdString() + ": " + body.toStdString());
      return true;
    }
  }
  log_.line("notification request (no notification daemon): " + title.toStdString() + ": " + body.toStdString());
  return false;
}

}  // namespace platform::qt
