#pragma once
// The application-wide link to the game server. Until the Socket.IO client
// exists this connection never opens a socket: its first verdict is
// "disconnected", given at once, so the app reaches its menu offline.
#include <string>

namespace platform {
struct Services;
}

class Connection {
 public:
  explicit Connection(platform::Services& services);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  static Connection* instance;
  // False when another instance lived at creation: this one destroyed itself.
  bool alive() const { return alive_; }

  bool connected = false;
  bool connection_checked = false;

  void closeSocket() {}

 private:
  bool alive_ = false;
};
