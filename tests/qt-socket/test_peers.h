#pragma once
// Peers for the socket client's tests, all on loopback: server processes
// (our echo server, the reference Node server), a scripted Engine.IO server
// and a TCP server that never says a word. Plus a recorder of client events.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/socket.h"

namespace socket_test {

// Runs the event loop until done() or ms have passed; the last done().
bool waitFor(const std::function<bool()>& done, int ms);
void runFor(int ms);

// Options for a test: no connection on creation, a quick timeout.
platform::SocketOptions optionsFor(const std::string& url);

// Every event of the client, in order, with the time it came.
class Recorder {
 public:
  struct Entry {
    std::string event;
    std::string payload;
    std::chrono::steady_clock::time_point at;
  };
  explicit Recorder(platform::SocketClient& client, std::vector<std::string> extra = {});
  int count(const std::string& event) const;
  std::optional<std::string> last(const std::string& event) const;
  std::vector<Entry> of(const std::string& event) const;
  std::string summary() const;
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// A server process that prints its ports on stdout. Stopped on destruction.
class ServerProcess {
 public:
  // Waits for pattern (groups: the ports) on the output; null when it never comes.
  static std::unique_ptr<ServerProcess> start(const QString& program, const QStringList& arguments,
                                              const QString& pattern, const QProcessEnvironment& env);
  ~ServerProcess();
  int port(int index = 0) const { return ports_.at(static_cast<std::size_t>(index)); }
  QString output() const { return output_; }

 private:
  QProcess process_;
  QString output_;
  std::vector<int> ports_;
};

// Our echo server: plain on port(0); with TLS files, TLS on port(1).
// Null with a reason when the binary was not built, null without one when
// it did not start (a failure).
std::unique_ptr<ServerProcess> startEchoServer(const QStringList& extra, std::string* whyNot);
// The reference server with the given ping timing; null with a reason when
// node or its modules are missing, null without one when it did not start.
std::unique_ptr<ServerProcess> startReferenceServer(int pingIntervalMs, int pingTimeoutMs, std::string* whyNot);

// A throw-away authority and a server certificate for 127.0.0.1 and localhost.
struct LocalCertificates {
  QTemporaryDir dir;
  QString ca, cert, key;
  bool ok = false;
  LocalCertificates();
};

// A port on 127.0.0.1 that nobody listens on.
int closedPort();

// Accepts TCP connections and never answers.
class SilentServer {
 public:
  SilentServer();
  int port() const { return server_.serverPort(); }
  int accepted() const { return accepted_; }

 private:
  QTcpServer server_;
  std::vector<QTcpSocket*> sockets_;
  int accepted_ = 0;
};

// An Engine.IO server that follows a script: it sends `handshake` on every
// new connection (nothing when empty) and answers "40" with `joinAnswer`
// (nothing when empty). Everything it receives is recorded.
class ScriptedServer {
 public:
  ScriptedServer();
  ~ScriptedServer();
  int port() const { return server_.serverPort(); }
  std::string url() const;

  std::string handshake = R"(0{"sid":"engine-sid","upgrades":[],"pingInterval":25000,"pingTimeout":20000})";
  std::string joinAnswer = R"(40{"sid":"socket-sid"})";

  int connections() const { return static_cast<int>(sockets_.size()); }
  const std::vector<std::string>& received() const { return received_; }
  QString lastRequestQuery() const { return lastQuery_; }
  QString lastRequestPath() const { return lastPath_; }
  // To the newest connection.
  void send(const std::string& frame);
  void sendBinary(const QByteArray& data);
  void closeNewest();
  bool newestClosed() const;

 private:
  QWebSocketServer server_;
  std::vector<QWebSocket*> sockets_;
  std::vector<std::string> received_;
  QString lastQuery_;
  QString lastPath_;
  std::vector<bool> closed_;
};

}  // namespace socket_test
