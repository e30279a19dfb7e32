#pragma once
// A Socket.IO client the test plays the server for: it records every open,
// close and emit, and delivers the events the test sends (at once, as the
// real one does between frames).
#include <map>
#include <memory>
#include <vector>

#include "platform/socket.h"

namespace platform::twin {

struct Emitted {
  std::string event;
  std::string json;
};

// How a client answers open() by itself, as with a server on loopback: at
// once, inside the call. Connect: "connect" whenever it is not open. Fail:
// "error" for the first attempt only; the client then waits its back-off,
// which the twin never ends (later attempts stay unanswered).
enum class OpenAnswer { None, Connect, Fail };

// What one created client saw; it stays readable after the client is gone.
class ScriptedSocketLog {
 public:
  OpenAnswer openAnswer = OpenAnswer::None;
  bool failedAtOnce = false;
  SocketOptions options;
  std::vector<Emitted> emitted;
  int openRequests = 0;
  int closeRequests = 0;
  bool open = false;
  bool destroyed = false;

  // The server side.
  void serverConnect();                          // "connect"
  void serverReconnect();                        // "reconnect"
  void serverDisconnect();                       // "disconnect"
  void serverError(const std::string& message);  // "error" with the message as a JSON string
  // Any event; payload is the JSON text of the arguments without brackets.
  void serverEvent(const std::string& event, const std::string& payload);
  bool hasHandler(const std::string& event) const;

 private:
  friend class ScriptedSocket;
  std::map<std::string, SocketClient::Handler> handlers_;
};

class ScriptedSocket final : public SocketClient {
 public:
  explicit ScriptedSocket(std::shared_ptr<ScriptedSocketLog> log) : log_(std::move(log)) {}
  ~ScriptedSocket() override;
  // With options.autoConnect the client opens inside its creation, as the
  // real one does, before anyone could register a handler.
  void open() override;
  void close() override;
  bool isOpen() const override { return log_->open; }
  void on(const std::string& event, Handler handler) override { log_->handlers_[event] = std::move(handler); }
  void off(const std::string& event) override { log_->handlers_.erase(event); }
  void offAll() override { log_->handlers_.clear(); }
  void emitEvent(const std::string& event, const std::string& jsonArgument) override;

 private:
  std::shared_ptr<ScriptedSocketLog> log_;
};

class ScriptedSocketFactory final : public SocketFactory {
 public:
  // Given to every client created from now on.
  OpenAnswer openAnswer = OpenAnswer::None;
  std::unique_ptr<SocketClient> create(const SocketOptions& options) override;
  const std::vector<std::shared_ptr<ScriptedSocketLog>>& created() const { return created_; }
  // The most recently created client; nullptr before the first.
  ScriptedSocketLog* last() const { return created_.empty() ? nullptr : created_.back().get(); }

 private:
  std::vector<std::shared_ptr<ScriptedSocketLog>> created_;
};

// A JSON string literal of a text, for payloads.
std::string jsonString(std::string_view text);

}  // namespace platform::twin
