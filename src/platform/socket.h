#pragma once
// A Socket.IO client over WebSocket (the only transport). Handlers run on the
// main thread, between frames. Event payloads are handed over undecoded: the
// JSON text of the event's arguments without the enclosing array brackets.
// Events of the client itself: "connect", "reconnect", "error" (payload: the
// message as a JSON string), "disconnect", "reconnect_failed".
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct SocketOptions {
  std::string url;      // "wss://host/socket.io/" or with a port
  double timeout = 10;  // seconds until a connection attempt fails
  bool reconnection = true;
  int reconnectionAttempts = INT_MAX;
  double reconnectionDelay = 1;  // seconds, growing to reconnectionDelayMax
  double reconnectionDelayMax = 5;
  double randomizationFactor = 0.5;
  bool autoConnect = true;
  std::string caFile;  // extra certificate authority (PEM), for a local server
};

class SocketClient {
 public:
  using Handler = std::function<void(const std::string& payload)>;

  virtual ~SocketClient() = default;
  // Harmless while a connection attempt is already running.
  virtual void open() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual void on(const std::string& event, Handler handler) = 0;
  virtual void off(const std::string& event) = 0;
  virtual void offAll() = 0;
  // Emits one event with one argument, jsonArgument being its JSON text
  // (not named emit: that is a macro wherever Qt headers are included).
  virtual void emitEvent(const std::string& event, const std::string& jsonArgument) = 0;
};

class SocketFactory {
 public:
  virtual ~SocketFactory() = default;
  virtual std::unique_ptr<SocketClient> create(const SocketOptions& options) = 0;
};

}  // namespace platform
