/*
 * Turns libmosquitto's callback interface into blocking calls. ensureConnected() and publish()
 * start an operation, then loopFor() runs the network loop until a callback sets the flag they
 * wait on, the deadline passes or the loop fails. The callbacks run on the thread that drives the
 * client, which is why the flags they share with the methods are plain fields without a lock. The
 * connection must be up before publish(), and pump() serves it between publishes.
 */
#include "push/mqtt_publisher.h"

#include <mosquitto.h>

#include <mutex>
#include <stdexcept>

namespace server::push {

namespace {

void initLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

constexpr int kKeepAliveSeconds = 30;

}  // namespace

MqttPublisher::MqttPublisher(std::string host, int port, std::string clientId)
    : host_(std::move(host)), port_(port), where_(host_ + ":" + std::to_string(port_)) {
  initLibrary();
  // Passes this as the callbacks' self pointer, so the object must keep its address.
  client_ = mosquitto_new(clientId.c_str(), true, this);
  if (!client_) throw std::runtime_error("MQTT client not created");
  mosquitto_connect_callback_set(client_, &MqttPublisher::onConnect);
  mosquitto_disconnect_callback_set(client_, &MqttPublisher::onDisconnect);
  mosquitto_publish_callback_set(client_, &MqttPublisher::onPublish);
  mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
}

MqttPublisher::~MqttPublisher() {
  if (connected_) mosquitto_disconnect(client_);
  mosquitto_destroy(client_);
}

void MqttPublisher::onConnect(struct mosquitto*, void* self, int rc) {
  auto* p = static_cast<MqttPublisher*>(self);
  p->connectResult_ = rc;
  p->connected_ = rc == 0;
}

void MqttPublisher::onDisconnect(struct mosquitto*, void* self, int) {
  static_cast<MqttPublisher*>(self)->connected_ = false;
}

void MqttPublisher::onPublish(struct mosquitto*, void* self, int mid) {
  auto* p = static_cast<MqttPublisher*>(self);
  p->lastAcked_ = mid;
  // A late acknowledgement of an earlier, timed-out publish carries another id: with 8 awaited, 7
  // leaves acked_ false.
  if (mid == p->waitingFor_) p->acked_ = true;
}

// The until argument must refer to the field itself, because callbacks change it during the loop;
// a copy would never turn true.
bool MqttPublisher::loopFor(std::chrono::milliseconds timeout, const bool& until, std::string& error) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      error = "no answer from the broker within " + std::to_string(timeout.count()) + " ms";
      return false;
    }
    // Waits at most 100 ms a turn, and less near the deadline: with 40 ms left it waits 40.
    const int rc = mosquitto_loop(client_, static_cast<int>(std::min<long long>(left.count(), 100)), 1);
    if (rc != MOSQ_ERR_SUCCESS) {
      connected_ = false;
      error = mosquitto_strerror(rc);
      return false;
    }
  }
  return true;
}

bool MqttPublisher::ensureConnected(std::string& error, std::chrono::milliseconds timeout) {
  if (connected_) return true;
  // Cleared to -1, meaning no answer yet, so that a positive code after the wait is this attempt's
  // refusal and gives the more exact error.
  connectResult_ = -1;
  const int rc = everConnected_ ? mosquitto_reconnect(client_)
                                : mosquitto_connect(client_, host_.c_str(), port_, kKeepAliveSeconds);
  if (rc != MOSQ_ERR_SUCCESS) {
    error = rc == MOSQ_ERR_ERRNO ? std::string("cannot connect: ") + mosquitto_strerror(rc) : mosquitto_strerror(rc);
    return false;
  }
  everConnected_ = true;
  const bool& answered = connected_;
  if (!loopFor(timeout, answered, error)) {
    if (connectResult_ > 0) error = mosquitto_connack_string(connectResult_);
    mosquitto_disconnect(client_);
    return false;
  }
  return true;
}

bool MqttPublisher::publish(const std::string& topic, const std::string& payload, std::string& error,
                            std::chrono::milliseconds timeout) {
  if (!connected_) {
    error = "not connected";
    return false;
  }
  int mid = 0;
  acked_ = false;
  const int rc = mosquitto_publish(client_, &mid, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1,
                                   false);
  if (rc != MOSQ_ERR_SUCCESS) {
    if (rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST) connected_ = false;
    error = mosquitto_strerror(rc);
    return false;
  }
  waitingFor_ = mid;
  // Covers an acknowledgement handled before waitingFor_ was set, which onPublish could not match.
  if (lastAcked_ == mid) acked_ = true;
  const bool ok = loopFor(timeout, acked_, error);
  waitingFor_ = -1;
  return ok;
}

void MqttPublisher::pump() {
  if (!connected_) return;
  // With a keep-alive of 30 s, a broker drops a client it has not heard from for one and a half
  // times that, 45 s. A failure here clears connected_, so the next ensureConnected() reconnects.
  const int rc = mosquitto_loop(client_, 0, 1);
  if (rc != MOSQ_ERR_SUCCESS) connected_ = false;
}

}  // namespace server::push
