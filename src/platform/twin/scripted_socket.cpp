/*
 * Plays both ends of a socket in memory. The client and its factory share a log object: the client
 * records its calls and handlers there, and the test's server methods set the open state and call
 * those handlers directly, inside the same call. An event without a handler is lost, not queued.
 */
#include "platform/twin/scripted_socket.h"

#include <cstdio>

namespace platform::twin {

void ScriptedSocketLog::serverEvent(const std::string& event, const std::string& payload) {
  if (destroyed) return;
  const auto it = handlers_.find(event);
  if (it == handlers_.end()) return;
  const auto handler = it->second;  // the handler may replace itself
  handler(payload);
}

void ScriptedSocketLog::serverConnect() {
  // Set before the event goes out, so the handler already sees isOpen() as true.
  open = true;
  serverEvent("connect", "");
}

void ScriptedSocketLog::serverReconnect() {
  open = true;
  serverEvent("reconnect", "");
}

void ScriptedSocketLog::serverDisconnect() {
  open = false;
  serverEvent("disconnect", jsonString("transport close"));
}

void ScriptedSocketLog::serverError(const std::string& message) {
  open = false;
  serverEvent("error", jsonString(message));
}

bool ScriptedSocketLog::hasHandler(const std::string& event) const { return handlers_.count(event) > 0; }

ScriptedSocket::~ScriptedSocket() {
  log_->destroyed = true;
  log_->open = false;
  // The factory still holds the log, so the handlers and whatever they captured are released here.
  log_->handlers_.clear();
}

void ScriptedSocket::open() {
  ++log_->openRequests;
  if (log_->open) return;
  switch (log_->openAnswer) {
    case OpenAnswer::None: return;
    case OpenAnswer::Connect: log_->serverConnect(); return;
    case OpenAnswer::Fail:
      // The flag is set before the error is delivered, so a handler that calls open() again
      // returns here instead of recursing.
      if (log_->failedAtOnce) return;
      log_->failedAtOnce = true;
      log_->serverError("connection refused");
      return;
  }
}

void ScriptedSocket::close() {
  ++log_->closeRequests;
  // No "disconnect" event is sent for the client's own close.
  log_->open = false;
}

void ScriptedSocket::emitEvent(const std::string& event, const std::string& jsonArgument) {
  log_->emitted.push_back(Emitted{event, jsonArgument});
}

std::unique_ptr<SocketClient> ScriptedSocketFactory::create(const SocketOptions& options) {
  auto log = std::make_shared<ScriptedSocketLog>();
  log->options = options;
  log->openAnswer = openAnswer;
  // Stored before opening, so the log is listed even while autoConnect opens the client. That open
  // finds no handlers: its event is lost, and with Fail it uses up the single failure.
  created_.push_back(log);
  auto client = std::make_unique<ScriptedSocket>(log);
  if (options.autoConnect) client->open();
  return client;
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Remaining control bytes become a four-digit hex escape, so byte 1 ends in 0001. Bytes
        // from 0x20 up, UTF-8 included, pass unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace platform::twin
