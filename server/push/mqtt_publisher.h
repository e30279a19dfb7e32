#pragma once
// Publishes push notices to an MQTT broker with libmosquitto, at QoS 1: a
// notice counts as delivered to the broker once it acknowledged it (PUBACK).
// Driven by one thread (the delivery worker's): every call pumps the client
// itself, no thread of libmosquitto's runs.
#include <chrono>
#include <string>

struct mosquitto;

namespace server::push {

class MqttPublisher {
 public:
  MqttPublisher(std::string host, int port, std::string clientId);
  ~MqttPublisher();
  MqttPublisher(const MqttPublisher&) = delete;
  MqttPublisher& operator=(const MqttPublisher&) = delete;

  // Connects (or reconnects) when not connected; false with the reason.
  bool ensureConnected(std::string& error, std::chrono::milliseconds timeout = std::chrono::seconds(2));
  bool connected() const { return connected_; }
  // True once the broker acknowledged the message within the timeout.
  bool publish(const std::string& topic, const std::string& payload, std::string& error,
               std::chrono::milliseconds timeout = std::chrono::seconds(2));
  // Keeps the connection alive (pings) between publishes.
  void pump();

  const std::string& where() const { return where_; }

 private:
  static void onConnect(struct mosquitto*, void* self, int rc);
  static void onDisconnect(struct mosquitto*, void* self, int rc);
  static void onPublish(struct mosquitto*, void* self, int mid);
  bool loopFor(std::chrono::milliseconds timeout, const bool& until, std::string& error);

  std::string host_;
  int port_;
  std::string where_;
  struct mosquitto* client_ = nullptr;
  bool connected_ = false;
  bool everConnected_ = false;
  int connectResult_ = -1;
  int lastAcked_ = -1;
  bool acked_ = false;
  int waitingFor_ = -1;
};

}  // namespace server::push
