#pragma once
// The Socket.IO client of the Qt platform: Engine.IO 4 over one QWebSocket,
// the default namespace only. Every handler runs from the Qt event loop of the
// thread that made the client (the main thread). See docs/socket-client.md.
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/socket.h"

class QWebSocket;

namespace platform::qt {

class QtSocketIoClient final : public QObject, public SocketClient {
 public:
  using Clock = std::chrono::steady_clock;

  // random() gives numbers in [0, 1) for the spread of the back-off delays.
  QtSocketIoClient(const SocketOptions& options, std::function<double()> random);
  explicit QtSocketIoClient(const SocketOptions& options);
  ~QtSocketIoClient() override;

  void open() override;
  void close() override;
  bool isOpen() const override { return state_ == State::Open; }
  void on(const std::string& event, Handler handler) override;
  void off(const std::string& event) override;
  void offAll() override;
  void emitEvent(const std::string& event, const std::string& jsonArgument) override;

  // The earliest time open() may start the next attempt.
  Clock::time_point nextAttemptAt() const { return nextAttemptAt_; }

 private:
  enum class State { Closed, Waiting, Connecting, Open };

  void startAttempt();
  void onFrame(const QString& text);
  void onEnginePacket(char type, std::string_view data);
  void onSocketPacket(std::string_view data);
  void onTransportEnded();
  // The attempt or the open connection is over: tell the handlers, tear the
  // transport down and, unless told not to, come back after the delay.
  void fail(const std::string& message);
  void drop(const std::string& reason, bool comeBack);
  void teardown(bool sayGoodbye);
  // Sets the earliest next attempt; true when the attempts are used up.
  bool scheduleNext();
  void armReconnect();
  void restartPingWatch();
  void send(std::string_view frame);
  void deliver(const std::string& event, const std::string& payload);
  double nextDelaySeconds();

  SocketOptions options_;
  std::function<double()> random_;
  std::map<std::string, Handler> handlers_;
  State state_ = State::Closed;
  QWebSocket* socket_ = nullptr;
  QTimer connectTimer_;
  QTimer pingWatch_;
  QTimer reconnectTimer_;
  std::chrono::milliseconds pingAllowance_{0};
  bool handshaken_ = false;
  bool everOpened_ = false;
  bool wantOpen_ = false;   // reconnect on its own until close()
  int failedAttempts_ = 0;  // since the last open
  Clock::time_point nextAttemptAt_{};
  std::string transportError_;  // the socket's own message for the current attempt
  // With a CA file, the authorities a wss:// attempt trusts: the system's and
  // the file's, read at the first attempt (parsing the system's store takes
  // a good part of the app's start, and an offline client tries again every
  // few seconds). Without one, OpenSSL looks up the system's roots itself,
  // only those a handshake needs.
  std::optional<QList<QSslCertificate>> authorities_;
  std::string authoritiesRefusal_;
  std::uint64_t attempt_ = 0;  // tells a late report of an earlier attempt apart
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class QtSocketFactory final : public SocketFactory {
 public:
  std::unique_ptr<SocketClient> create(const SocketOptions& options) override;
};

}  // namespace platform::qt
