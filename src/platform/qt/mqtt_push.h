#pragma once
// The desktop's push service: the device's push identifier (made once, kept
// in the preferences) names its MQTT topic; the service stays subscribed to
// it (libmosquitto on its own thread, a persistent session so that the broker
// keeps what comes while the app is closed) and shows each notice as a system
// notification (org.freedesktop.Notifications over D-Bus) only while the app
// is not in front. Without a notification daemon the request is logged.
// Notices arrive on the main thread; one whose "id" was shown is dropped.
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/push.h"

struct mosquitto;
struct mosquitto_message;
class QWindow;

namespace platform::qt {

struct MqttPushConfig {
  QString broker;  // host:port (--push-broker=, VERDANO_PUSH_BROKER); empty: no push
  QString topicPrefix = QStringLiteral("verdano/push/");
};

class MqttPush final : public QObject, public Push {
  Q_OBJECT
 public:
  MqttPush(Preferences& preferences, Log& log, QWindow& window, MqttPushConfig config);
  ~MqttPush() override;
  bool launch(const std::string& appId, std::string& error) override;
  std::string userId() const override { return launched_ ? id_ : std::string(); }
  int takeOpenedGame() override { return std::exchange(openedGame_, 0); }

  // A notice as it came from the broker (tests feed it directly).
  void receive(const QByteArray& payload);
  // Where a shown notice goes (default: D-Bus, else the log); tests replace it.
  std::function<bool(const QString& title, const QString& body)> notify;

 private:
  static void onConnect(struct mosquitto*, void* self, int rc);
  static void onMessage(struct mosquitto*, void* self, const struct mosquitto_message* m);
  bool desktopNotify(const QString& title, const QString& body);
 private slots:
  void onAction(uint notification, const QString& key);

 private:
  Preferences& prefs_;
  Log& log_;
  QWindow& window_;
  MqttPushConfig config_;
  std::string id_;
  std::string topic_;
  bool launched_ = false;
  struct mosquitto* client_ = nullptr;
  std::set<long long> shown_;
  int pendingGame_ = 0;  // the game of the notice being shown
  std::map<uint, int> gameOfNotification_;
  int openedGame_ = 0;
};

}  // namespace platform::qt
