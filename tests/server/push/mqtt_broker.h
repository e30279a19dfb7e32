#pragma once
// A real mosquitto on a free loopback port for one test, and a subscriber
// that records what arrives on its topics.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

struct mosquitto;
struct mosquitto_message;

namespace push_test {

int freeLoopbackPort();

class Broker {
 public:
  Broker(std::filesystem::path dir, int port) : dir_(std::move(dir)), port_(port) {}
  ~Broker() { stop(); }
  // Starts mosquitto and waits until it takes connections; false when it does not.
  bool start();
  void stop();
  int port() const { return port_; }

 private:
  std::filesystem::path dir_;
  int port_;
  pid_t pid_ = -1;
};

struct Message {
  std::string topic;
  std::string payload;
};

class Subscriber {
 public:
  explicit Subscriber(int port);
  ~Subscriber();
  // Connects and subscribes; true once the broker confirmed the subscription.
  bool subscribe(const std::vector<std::string>& topics);
  // Waits until at least n messages came or the time is up; returns what came.
  std::vector<Message> waitFor(std::size_t n, std::chrono::milliseconds timeout);
  std::vector<Message> messages();

 private:
  static void onMessage(struct mosquitto*, void* self, const struct mosquitto_message* m);
  static void onSubscribe(struct mosquitto*, void* self, int mid, int count, const int* granted);
  int port_;
  struct mosquitto* client_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Message> messages_;
  int subscribed_ = 0;
};

}  // namespace push_test
