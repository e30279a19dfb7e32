/*
 * Runs mosquitto as a child process and listens to it through libmosquitto. The broker writes a
 * config file, forks, and polls its port until a connection succeeds; stopping it signals the
 * child and waits for its exit. The subscriber's callbacks run on the library's network thread,
 * where they store messages and confirmations under a mutex and wake the waiting test. The broker
 * must be up before subscribe is called.
 */
#include "mqtt_broker.h"

#include <arpa/inet.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace push_test {

int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname then reads back. The socket is
  // closed before returning so that mosquitto can bind the port itself.
  a.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  const int port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

namespace {

bool accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool Broker::start() {
  const auto conf = dir_ / ("mosquitto-" + std::to_string(port_) + ".conf");
  {
    // The inner block closes the file, so the config is fully written before the child reads it.
    std::ofstream out(conf);
    out << "listener " << port_ << " 127.0.0.1\nallow_anonymous true\npersistence false\nlog_dest none\n";
    // As root mosquitto would switch to its own user; stay the test's user.
    if (::geteuid() == 0) out << "user root\n";
  }
  pid_ = ::fork();
  // exec returns only on failure, such as no mosquitto on the PATH. _exit then ends the child
  // without running the test program's exit handlers.
  if (pid_ == 0) {
    const std::string c = conf.string();
    ::execlp("mosquitto", "mosquitto", "-c", c.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Up to 100 tries with 50 ms between them, about five seconds.
  for (int i = 0; i < 100; ++i) {
    if (accepts(port_)) return true;
    int status = 0;
    // The child has ended by itself and is now reaped; clearing pid_ keeps stop() from signalling
    // a process that is gone.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The child may still be running here: pid_ stays set, so stop() or the destructor ends it.
  return false;
}

void Broker::stop() {
  // Makes a second stop harmless. kill would take 0 or -1 as a whole group of processes.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Waiting for the exit reaps the child and frees the port.
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

Subscriber::Subscriber(int port) : port_(port) {
  mosquitto_lib_init();
  // Without a client id the library makes one up, which requires a clean session. The last
  // argument comes back to the callbacks as self.
  client_ = mosquitto_new(nullptr, true, this);
  mosquitto_message_callback_set(client_, &Subscriber::onMessage);
  mosquitto_subscribe_callback_set(client_, &Subscriber::onSubscribe);
}

Subscriber::~Subscriber() {
  mosquitto_disconnect(client_);
  // The network thread must end before the client it uses is destroyed.
  mosquitto_loop_stop(client_, true);
  mosquitto_destroy(client_);
}

void Subscriber::onMessage(struct mosquitto*, void* self, const struct mosquitto_message* m) {
  auto* s = static_cast<Subscriber*>(self);
  std::lock_guard lock(s->mutex_);
  // The library frees the message after the callback, so both parts are copied. The payload is
  // copied by length because it has no terminating zero.
  s->messages_.push_back({m->topic, std::string(static_cast<const char*>(m->payload), m->payloadlen)});
  s->changed_.notify_all();
}

void Subscriber::onSubscribe(struct mosquitto*, void* self, int, int, const int*) {
  auto* s = static_cast<Subscriber*>(self);
  std::lock_guard lock(s->mutex_);
  ++s->subscribed_;
  s->changed_.notify_all();
}

bool Subscriber::subscribe(const std::vector<std::string>& topics) {
  if (mosquitto_connect(client_, "127.0.0.1", port_, 30) != MOSQ_ERR_SUCCESS) return false;
  if (mosquitto_loop_start(client_) != MOSQ_ERR_SUCCESS) return false;
  // One request per topic, so one confirmation each: subscribed_ has to reach the number of
  // topics.
  for (const auto& t : topics) mosquitto_subscribe(client_, nullptr, t.c_str(), 1);
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return subscribed_ >= static_cast<int>(topics.size()); });
}

std::vector<Message> Subscriber::waitFor(std::size_t n, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Counts everything received since the subscriber was made, so messages that came before this
  // call count too.
  changed_.wait_for(lock, timeout, [&] { return messages_.size() >= n; });
  return messages_;
}

std::vector<Message> Subscriber::messages() {
  std::lock_guard lock(mutex_);
  return messages_;
}

}  // namespace push_test
