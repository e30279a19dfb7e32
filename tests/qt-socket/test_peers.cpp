/*
 * Provides the other end of the socket tests and the means to wait for it: child-process servers,
 * in-process servers that follow a script or stay silent, a local certificate set and a log of
 * client events. The in-process servers share the test's thread and event loop with the client, so
 * nothing moves unless waitFor() or runFor() is running. A test usually starts a peer, builds
 * options with optionsFor(), attaches a Recorder, opens the client and waits on the recorded
 * counts. The child servers choose their own ports, which are read from their output.
 */
#include "test_peers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

namespace socket_test {

// Checks the condition before the clock, so one that already holds returns at once, even with ms
// at 0. The condition is called many times and once more at the deadline, so any side effects in
// it must bear repeating.
bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() >= ms) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents() returns as soon as nothing is pending, so without this pause the loop would
    // keep a core busy.
    QTest::qSleep(1);
  }
  return true;
}

void runFor(int ms) {
  // The condition never holds, so the full time passes while events are still handled. A plain
  // sleep would stall the client and the in-process servers.
  waitFor([] { return false; }, ms);
}

platform::SocketOptions optionsFor(const std::string& url) {
  platform::SocketOptions o;
  o.url = url;
  o.timeout = 5;
  // Lets a test attach its Recorder before it calls open(), so no early event is missed.
  o.autoConnect = false;
  return o;
}

// The handlers keep a pointer to this object, so it must stay in place for as long as the client
// can deliver events.
Recorder::Recorder(platform::SocketClient& client, std::vector<std::string> extra) {
  std::vector<std::string> events = {"connect", "reconnect", "error", "disconnect", "reconnect_failed", "response"};
  events.insert(events.end(), extra.begin(), extra.end());
  for (const auto& e : events) {
    client.on(e, [this, e](const std::string& payload) {
      entries_.push_back({e, payload, std::chrono::steady_clock::now()});
    });
  }
}

int Recorder::count(const std::string& event) const { return static_cast<int>(of(event).size()); }

// Keeps "never happened" apart from "happened with an empty payload": nullopt for the first, ""
// for the second, as with "connect".
std::optional<std::string> Recorder::last(const std::string& event) const {
  const auto all = of(event);
  if (all.empty()) return std::nullopt;
  return all.back().payload;
}

std::vector<Recorder::Entry> Recorder::of(const std::string& event) const {
  std::vector<Entry> out;
  for (const auto& e : entries_)
    if (e.event == event) out.push_back(e);
  return out;
}

std::string Recorder::summary() const {
  std::string s;
  // Cuts long payloads, such as the 200000-character echo, so that a failure message stays
  // readable.
  for (const auto& e : entries_) s += e.event + "(" + e.payload.substr(0, 200) + ") ";
  return s;
}

// Launches the program and reads its output until the pattern matches. Each capture group becomes
// a port, in order: "plain port 4001, TLS port -1" gives {4001, -1}.
std::unique_ptr<ServerProcess> ServerProcess::start(const QString& program, const QStringList& arguments,
                                                    const QString& pattern, const QProcessEnvironment& env) {
  auto p = std::unique_ptr<ServerProcess>(new ServerProcess);
  p->process_.setProcessEnvironment(env);
  // With both streams merged, the port line is found on either one, and the warning below includes
  // what the program wrote as errors.
  p->process_.setProcessChannelMode(QProcess::MergedChannels);
  p->process_.start(program, arguments);
  if (!p->process_.waitForStarted(5000)) return nullptr;
  const QRegularExpression re(pattern);
  const bool found = waitFor(
      [&] {
        // Output can arrive in pieces that split the port line, so it is gathered and the whole
        // text is matched again each time.
        p->output_ += QString::fromUtf8(p->process_.readAll());
        const auto m = re.match(p->output_);
        // A process that has already exited ends the wait early instead of using up the 10
        // seconds. ports_ is then still empty, which the check below treats as a failure.
        if (!m.hasMatch()) return p->process_.state() == QProcess::NotRunning;
        for (int i = 1; i <= m.lastCapturedIndex(); ++i) p->ports_.push_back(m.captured(i).toInt());
        return true;
      },
      10000);
  if (!found || p->ports_.empty()) {
    qWarning("server did not start: %s", qPrintable(p->output_));
    return nullptr;
  }
  return p;
}

ServerProcess::~ServerProcess() {
  // Asks politely first and kills only after 5 seconds. Waiting for the end keeps servers from
  // outliving the test that started them.
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(5000)) {
    process_.kill();
    process_.waitForFinished(2000);
  }
}

std::unique_ptr<ServerProcess> startEchoServer(const QStringList& extra, std::string* whyNot) {
#ifdef VERDANO_ECHO_SERVER
  (void)whyNot;
  QStringList args = extra;
  // Adds a default only where the caller did not pass that flag. The TLS fixture gives "--bind"
  // and "--port", so it gains just "--log-level warning". Port 0 lets the system choose a free
  // one.
  for (const auto& [flag, value] : {std::pair{"--bind", "127.0.0.1"}, {"--port", "0"}, {"--log-level", "warning"}}) {
    if (!extra.contains(QLatin1String(flag))) args << flag << value;
  }
  // A failed start returns null and leaves whyNot alone, which is how callers tell a failure from
  // a reason to skip.
  auto p = ServerProcess::start(QStringLiteral(VERDANO_ECHO_SERVER), args,
                                QStringLiteral("plain port (-?\\d+), TLS port (-?\\d+)"),
                                QProcessEnvironment::systemEnvironment());
  return p;
#else
  (void)extra;
  *whyNot = "the echo server is not built in this tree";
  return nullptr;
#endif
}

std::unique_ptr<ServerProcess> startReferenceServer(int pingIntervalMs, int pingTimeoutMs, std::string* whyNot) {
#if defined(VERDANO_NODE) && defined(VERDANO_NODE_MODULES)
  if (!QFile::exists(QStringLiteral(VERDANO_NODE_MODULES "/socket.io"))) {
    *whyNot = "the reference server is not installed (qt_socket_node_setup)";
    return nullptr;
  }
  auto env = QProcessEnvironment::systemEnvironment();
  // Node looks in NODE_PATH for modules it does not find near the script, so the script need not
  // sit beside the installed packages.
  env.insert(QStringLiteral("NODE_PATH"), QStringLiteral(VERDANO_NODE_MODULES));
  auto p = ServerProcess::start(
      QStringLiteral(VERDANO_NODE),
      {QStringLiteral(VERDANO_NODE_SERVER_SCRIPT), QString::number(pingIntervalMs), QString::number(pingTimeoutMs)},
      QStringLiteral("port (\\d+)"), env);
  return p;
#else
  (void)pingIntervalMs;
  (void)pingTimeoutMs;
  *whyNot = "node is not installed";
  return nullptr;
#endif
}

LocalCertificates::LocalCertificates() {
  if (!dir.isValid()) return;
  QProcess script;
  script.start(QStringLiteral("bash"), {QStringLiteral(VERDANO_CERT_SCRIPT), dir.path()});
  // Covers a shell that cannot be started, a script that runs over 30 seconds and one that reports
  // failure. The paths stay unset in these cases.
  if (!script.waitForFinished(30000) || script.exitCode() != 0) return;
  ca = dir.filePath(QStringLiteral("ca.pem"));
  cert = dir.filePath(QStringLiteral("server.pem"));
  key = dir.filePath(QStringLiteral("server.key"));
  // Set last, after all three files are found, so a true value means that the paths can be used.
  ok = QFile::exists(ca) && QFile::exists(cert) && QFile::exists(key);
}

int closedPort() {
  QTcpServer probe;
  // Port 0 makes the system pick a free port. After close() nothing listens there, so a connection
  // attempt should be refused.
  probe.listen(QHostAddress::LocalHost, 0);
  const int port = probe.serverPort();
  probe.close();
  return port;
}

SilentServer::SilentServer() {
  server_.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      ++accepted_;
      sockets_.push_back(s);  // kept open, never read
    }
  });
}

ScriptedServer::ScriptedServer() : server_(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode) {
  server_.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&server_, &QWebSocketServer::newConnection, &server_, [this] {
    while (QWebSocket* s = server_.nextPendingConnection()) {
      // The index stays valid as the vectors grow with later connections, whereas a reference into
      // closed_ might not. Entries are not removed, so it keeps naming the same socket.
      const std::size_t index = sockets_.size();
      sockets_.push_back(s);
      closed_.push_back(false);
      lastQuery_ = s->requestUrl().query();
      lastPath_ = s->requestUrl().path();
      QObject::connect(s, &QWebSocket::textMessageReceived, s, [this, s](const QString& text) {
        const std::string frame = text.toStdString();
        received_.push_back(frame);
        if (frame == "40" && !joinAnswer.empty()) s->sendTextMessage(QString::fromStdString(joinAnswer));
      });
      QObject::connect(s, &QWebSocket::disconnected, s, [this, index] { closed_[index] = true; });
      // Sent after the handlers are attached, so the client's reply to it cannot be missed. An
      // empty handshake sends nothing.
      if (!handshake.empty()) s->sendTextMessage(QString::fromStdString(handshake));
    }
  });
}

ScriptedServer::~ScriptedServer() {
  for (QWebSocket* s : sockets_) {
    // abort() can emit disconnected, and the handlers write to members of this object, so they are
    // detached first.
    QObject::disconnect(s, nullptr, nullptr, nullptr);
    s->abort();
    delete s;
  }
}

std::string ScriptedServer::url() const { return "ws://127.0.0.1:" + std::to_string(port()) + "/socket.io/"; }

void ScriptedServer::send(const std::string& frame) {
  // Goes to the latest connection only, which after a reconnect is the new one. Before any client
  // has connected, the call does nothing.
  if (!sockets_.empty()) sockets_.back()->sendTextMessage(QString::fromStdString(frame));
}

void ScriptedServer::sendBinary(const QByteArray& data) {
  if (!sockets_.empty()) sockets_.back()->sendBinaryMessage(data);
}

void ScriptedServer::closeNewest() {
  if (!sockets_.empty()) sockets_.back()->close();
}

// False until someone connects, and false again once a new connection arrives, even if the earlier
// one has closed.
bool ScriptedServer::newestClosed() const { return !closed_.empty() && closed_.back(); }

}  // namespace socket_test
