/*
 * Runs one connection as a state machine around a single QWebSocket and three single-shot timers.
 * open() starts an attempt or waits for the earliest allowed time; incoming text then passes
 * through the Engine.IO layer to the Socket.IO layer and ends in a handler. A failed attempt ends
 * in fail() and a lost connection in drop(): both tear the transport down, schedule the next
 * attempt and call the handlers last, because a handler may destroy the client. Transport errors
 * are settled from the event loop, so open() itself reports no failure.
 */
#include "platform/qt/socket_io_client.h"

#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>
#include <QtDebug>
#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

#include "platform/socket_io_packets.h"

namespace platform::qt {
namespace {

namespace sio = platform::socket_io;
using std::chrono::milliseconds;

// Our answers stay far below this; a peer sending more is cut off.
constexpr qint64 kMaxIncoming = 16 * 1024 * 1024;

// The clamp comes before the cast so that a huge setting cannot overflow the integer: 0.25 gives
// 250 ms, a negative number 0, and nothing exceeds one day.
milliseconds toMilliseconds(double seconds) {
  return milliseconds(static_cast<long long>(std::clamp(seconds, 0.0, 86400.0) * 1000.0));
}

// "<url>?EIO=4&transport=websocket", the scheme mapped to ws/wss; empty when
// the URL is unusable.
QUrl engineUrl(const std::string& text) {
  QUrl url(QString::fromStdString(text), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return {};
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("ws")) {
    url.setScheme(QStringLiteral("ws"));
  } else if (scheme == QLatin1String("https") || scheme == QLatin1String("wss")) {
    url.setScheme(QStringLiteral("wss"));
  } else {
    return {};
  }
  if (url.path().isEmpty()) url.setPath(QStringLiteral("/socket.io/"));
  QUrlQuery query(url);
  // Removing both keys first leaves each of them once in the query; other items of the URL are
  // kept.
  query.removeAllQueryItems(QStringLiteral("EIO"));
  query.removeAllQueryItems(QStringLiteral("transport"));
  query.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
  query.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
  url.setQuery(query);
  return url;
}

// The engine sits behind a shared_ptr because a lambda's call operator is const and could not
// advance an engine held by value. Copies of the function draw from the same sequence.
std::function<double()> deviceRandom() {
  return [engine = std::make_shared<std::mt19937>(std::random_device{}())] {
    return std::uniform_real_distribution<double>(0.0, 1.0)(*engine);
  };
}

}  // namespace

QtSocketIoClient::QtSocketIoClient(const SocketOptions& options) : QtSocketIoClient(options, deviceRandom()) {}

// nextAttemptAt_ starts at the present time, so the first open() has no delay to wait out.
QtSocketIoClient::QtSocketIoClient(const SocketOptions& options, std::function<double()> random)
    : options_(options), random_(std::move(random)), nextAttemptAt_(Clock::now()) {
  for (QTimer* t : {&connectTimer_, &pingWatch_, &reconnectTimer_}) {
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
  }
  QObject::connect(&connectTimer_, &QTimer::timeout, this, [this] { fail("timeout"); });
  // The watch already runs between the handshake and the joining of the namespace, so it can
  // expire in Connecting as well as in Open.
  QObject::connect(&pingWatch_, &QTimer::timeout, this, [this] {
    if (state_ == State::Open) {
      drop("ping timeout", true);
    } else {
      fail("ping timeout");
    }
  });
  QObject::connect(&reconnectTimer_, &QTimer::timeout, this, [this] {
    if (state_ == State::Waiting) startAttempt();
  });
  // Handlers registered right after construction still hear how this attempt ends, since its
  // outcome arrives through the event loop.
  if (options_.autoConnect) open();
}

// alive_ goes first: when a handler destroys the client, the fail() or drop() further up the stack
// sees it expired and touches no member again. Clearing the handlers keeps the teardown silent.
QtSocketIoClient::~QtSocketIoClient() {
  alive_.reset();
  handlers_.clear();
  teardown(true);
}

// A call that comes too early is postponed, not refused, even with automatic reconnection switched
// off. Calling it again while waiting changes nothing until the time is reached.
void QtSocketIoClient::open() {
  if (state_ == State::Connecting || state_ == State::Open) return;
  wantOpen_ = true;
  if (Clock::now() < nextAttemptAt_) {
    state_ = State::Waiting;
    armReconnect();
    return;
  }
  startAttempt();
}

// Handlers are not told of a close() made here. After an open connection nextAttemptAt_ still
// holds the moment it opened, so open() may follow at once. For an abandoned attempt wantOpen_ is
// already false, so scheduleNext() moves the earliest time but arms no timer.
void QtSocketIoClient::close() {
  wantOpen_ = false;
  reconnectTimer_.stop();
  const State was = state_;
  state_ = State::Closed;
  teardown(was == State::Open);
  // An abandoned attempt counts as one: close() and open() in a loop must
  // not get round the delay.
  if (was == State::Connecting) scheduleNext();
}

void QtSocketIoClient::on(const std::string& event, Handler handler) { handlers_[event] = std::move(handler); }

void QtSocketIoClient::off(const std::string& event) { handlers_.erase(event); }

void QtSocketIoClient::offAll() { handlers_.clear(); }

// Nothing is queued: an event emitted while the client is closed, waiting or connecting is dropped
// with a warning.
void QtSocketIoClient::emitEvent(const std::string& event, const std::string& jsonArgument) {
  if (state_ != State::Open) {
    qWarning("socket: \"%s\" not sent, the socket is not open", event.c_str());
    return;
  }
  const auto frame = sio::encodeEvent(event, jsonArgument);
  if (!frame) {
    qWarning("socket: \"%s\" not sent, its argument is not one JSON value", event.c_str());
    return;
  }
  send(*frame);
}

// The new attempt number makes reports still queued from an earlier attempt void. teardown() must
// run before connectTimer_ starts, because it stops that timer. The timeout covers the whole way
// to the server's Connect packet, not just the opening of the WebSocket.
void QtSocketIoClient::startAttempt() {
  reconnectTimer_.stop();
  teardown(false);
  ++attempt_;
  state_ = State::Connecting;
  handshaken_ = false;
  transportError_.clear();
  connectTimer_.start(toMilliseconds(options_.timeout));

  const QUrl url = engineUrl(options_.url);
  QSslConfiguration tls;
  std::string refusal;
  if (url.isEmpty()) {
    refusal = "invalid server address";
  } else if (url.scheme() == QLatin1String("wss")) {
    if (!QSslSocket::supportsSsl()) {
      refusal = "TLS is not available";
    } else {
      tls = QSslConfiguration::defaultConfiguration();
      if (!options_.caFile.empty()) {
        // The list and the refusal are kept together for the life of the client: after an
        // unreadable file each later wss attempt fails with the same message, without reading the
        // file again.
        if (!authorities_) {
          auto authorities = QSslConfiguration::systemCaCertificates();
          const auto extra = QSslCertificate::fromPath(QString::fromStdString(options_.caFile), QSsl::Pem,
                                                       QSslCertificate::PatternSyntax::FixedString);
          if (extra.isEmpty()) authoritiesRefusal_ = "cannot read the certificate authority file " + options_.caFile;
          authorities += extra;
          authorities_ = std::move(authorities);
        }
        refusal = authoritiesRefusal_;
        tls.setCaCertificates(*authorities_);
      }
      tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    }
  }
  if (!refusal.empty()) {
    // Reported from the event loop like every other failure, never from
    // inside open().
    transportError_ = refusal;
    onTransportEnded();
    return;
  }

  socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  socket_->setMaxAllowedIncomingMessageSize(kMaxIncoming);
  socket_->setMaxAllowedIncomingFrameSize(kMaxIncoming);
  if (url.scheme() == QLatin1String("wss")) socket_->setSslConfiguration(tls);
  QObject::connect(socket_, &QWebSocket::textMessageReceived, this, [this](const QString& text) { onFrame(text); });
  QObject::connect(socket_, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray&) {
    // Nothing binary is ever sent to this client; the reference server closes
    // on the same fault.
    if (state_ == State::Open) {
      drop("parse error", true);
    } else {
      fail("parse error");
    }
  });
  QObject::connect(socket_, &QWebSocket::disconnected, this, [this] { onTransportEnded(); });
  QObject::connect(socket_, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                   [this](QAbstractSocket::SocketError) {
                     // The first message wins, so the certificate errors recorded by the sslErrors
                     // handler are not replaced by the general failure that comes after them.
                     if (transportError_.empty() && socket_) transportError_ = socket_->errorString().toStdString();
                     onTransportEnded();
                   });
  // This only records the text. As ignoreSslErrors() is not called, the handshake fails and the
  // signals connected above settle the attempt.
  QObject::connect(socket_, &QWebSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
    std::string text;
    for (const auto& e : errors) text += (text.empty() ? "" : "; ") + e.errorString().toStdString();
    transportError_ = text;  // more telling than the handshake failure that follows
  });
  socket_->open(QNetworkRequest(url));
}

void QtSocketIoClient::onTransportEnded() {
  // On a refused connection "disconnected" comes before "error": settle once,
  // from the event loop, with whatever message arrived by then.
  QTimer::singleShot(0, this, [this, attempt = attempt_] {
    // Two signals for one failure queue two of these calls. The first leaves Connecting or Open,
    // so the second finds another state or a newer attempt number and does nothing.
    if (attempt != attempt_ || (state_ != State::Connecting && state_ != State::Open)) return;
    std::string message = transportError_;
    // A normal close adds no text. Code 1006 without a socket message gives "transport closed with
    // code 1006", which an open connection reports with "transport error: " in front.
    if (socket_ && socket_->closeCode() != QWebSocketProtocol::CloseCodeNormal && message.empty()) {
      message = "transport closed with code " + std::to_string(static_cast<int>(socket_->closeCode()));
    }
    if (state_ == State::Open) {
      drop(message.empty() ? "transport close" : "transport error: " + message, true);
    } else {
      fail(message.empty() ? "transport close" : message);
    }
  });
}

// The views handed down from here point into locals of this call, so whatever outlives it must be
// copied, as is done with the event arguments.
void QtSocketIoClient::onFrame(const QString& text) {
  if (state_ != State::Connecting && state_ != State::Open) return;
  const std::string frame = text.toStdString();
  const auto packet = sio::parseEnginePacket(frame);
  if (!packet) {
    state_ == State::Open ? drop("parse error", true) : fail("parse error");
    return;
  }
  onEnginePacket(static_cast<char>(packet->type), packet->data);
}

// The handshake must come first and only once: a second one, or a ping or message before it, is a
// parse error. A Close is accepted at any point.
void QtSocketIoClient::onEnginePacket(char type, std::string_view data) {
  const auto protocolError = [this] { state_ == State::Open ? drop("parse error", true) : fail("parse error"); };
  switch (static_cast<sio::EngineType>(type)) {
    case sio::EngineType::Open: {
      const auto handshake = handshaken_ ? std::nullopt : sio::parseHandshake(data);
      if (!handshake) return protocolError();
      handshaken_ = true;
      // The server does the pinging, so silence is measured from its last ping. An interval of
      // 25000 ms and a timeout of 20000 ms allow 45000 ms; only the handshake and pings restart
      // the watch, other messages do not.
      pingAllowance_ = milliseconds(handshake->pingIntervalMs + handshake->pingTimeoutMs);
      restartPingWatch();
      // This asks to join the namespace. The state stays Connecting, with connectTimer_ still
      // running, until the server answers with its own Connect packet.
      send(sio::kConnectFrame);
      return;
    }
    case sio::EngineType::Ping:
      if (!handshaken_) return protocolError();
      send(sio::kPongFrame);
      restartPingWatch();
      return;
    case sio::EngineType::Message:
      if (!handshaken_) return protocolError();
      onSocketPacket(data);
      return;
    case sio::EngineType::Close:
      state_ == State::Open ? drop("transport close", true) : fail("transport close");
      return;
    case sio::EngineType::Pong:
    case sio::EngineType::Upgrade:
    case sio::EngineType::Noop: return;
  }
}

void QtSocketIoClient::onSocketPacket(std::string_view data) {
  const auto protocolError = [this] { state_ == State::Open ? drop("parse error", true) : fail("parse error"); };
  const auto packet = sio::parsePacket(data);
  if (!packet) return protocolError();
  if (packet->nsp != "/") return;  // only the default namespace is ever joined
  switch (packet->type) {
    case sio::PacketType::Connect: {
      // A repeated Connect on an open connection is ignored, so the handlers are not told twice.
      if (state_ != State::Connecting) return;
      if (!sio::parseConnectSid(packet->data)) return protocolError();
      connectTimer_.stop();
      // State and back-off are settled before the handler runs, so it can emit events or call
      // close() at once. With the count back at 0, the next loss starts again from the shortest
      // delay.
      state_ = State::Open;
      failedAttempts_ = 0;
      nextAttemptAt_ = Clock::now();
      // "connect" is delivered once in the life of the client; each later opening is a
      // "reconnect", also one that follows close() and open().
      const bool again = everOpened_;
      everOpened_ = true;
      deliver(again ? "reconnect" : "connect", "");
      return;
    }
    case sio::PacketType::Disconnect:
      // The server sent us away: do not come back on our own.
      state_ == State::Open ? drop("io server disconnect", false) : fail("io server disconnect");
      return;
    case sio::PacketType::ConnectError:
      // A refusal makes sense only as the answer to an attempt; on an open connection it counts as
      // a protocol error.
      if (state_ == State::Connecting) {
        fail(sio::parseConnectErrorMessage(packet->data));
      } else {
        protocolError();
      }
      return;
    case sio::PacketType::Event: {
      // Events that arrive before the namespace is joined are discarded.
      if (state_ != State::Open) return;
      const auto event = sio::parseEvent(packet->data);
      if (!event) return protocolError();
      deliver(event->name, std::string(event->arguments));
      return;
    }
    case sio::PacketType::Ack:  // this client never asks for one
    case sio::PacketType::BinaryEvent:
    case sio::PacketType::BinaryAck: return;
  }
}

// The state check lets an attempt fail only once, whichever of the timers, frames or socket
// signals comes first. State and timers are final before the first handler runs, so it may call
// open() or close(). The weak pointer is a local copy, still readable if that handler destroys the
// client.
void QtSocketIoClient::fail(const std::string& message) {
  if (state_ != State::Connecting) return;
  teardown(false);
  state_ = State::Closed;
  const bool exhausted = scheduleNext();
  const std::weak_ptr<bool> alive = alive_;
  deliver("error", sio::jsonString(message));
  if (exhausted && !alive.expired()) deliver("reconnect_failed", "");
}

// With comeBack false, wantOpen_ is cleared before scheduleNext(), which then only sets the
// earliest time. "reconnect_failed" can follow directly: with reconnectionAttempts 0 the loss
// raises the count to 1, which is already over the limit.
void QtSocketIoClient::drop(const std::string& reason, bool comeBack) {
  if (state_ != State::Open) return;
  teardown(false);
  state_ = State::Closed;
  if (!comeBack) wantOpen_ = false;
  const bool exhausted = scheduleNext();
  const std::weak_ptr<bool> alive = alive_;
  deliver("disconnect", sio::jsonString(reason));
  if (exhausted && !alive.expired()) deliver("reconnect_failed", "");
}

// The delay is computed before the count goes up, so the first failure waits the shortest time.
// The earliest time is set even when no retry follows, which holds a manual open() to it as well.
// With reconnectionAttempts 3, a lost connection gets three retries: the loss makes the count 1,
// and the third failed retry makes it 4. The count returns to 0 only when a connection opens.
bool QtSocketIoClient::scheduleNext() {
  const double delay = nextDelaySeconds();
  if (failedAttempts_ < INT_MAX) ++failedAttempts_;
  nextAttemptAt_ = Clock::now() + toMilliseconds(delay);
  if (!options_.reconnection || !wantOpen_) return false;
  if (failedAttempts_ > options_.reconnectionAttempts) {
    wantOpen_ = false;
    return true;
  }
  state_ = State::Waiting;
  armReconnect();
  return false;
}

void QtSocketIoClient::armReconnect() {
  // A running timer is left alone, so repeated open() calls do not start the wait anew.
  if (reconnectTimer_.isActive()) return;
  // The cast cuts off the fraction: 249.6 ms left become 249, and the extra millisecond makes 250.
  const auto left = std::chrono::duration_cast<milliseconds>(nextAttemptAt_ - Clock::now());
  // +1 ms: a timer may fire a little early, and the attempt must not.
  reconnectTimer_.start(std::max(milliseconds(0), left + milliseconds(1)));
}

// Doubles the delay with each failure, spreads it at random and caps it. With a delay of 1, a
// maximum of 5 and a factor of 0.5, two earlier failures give a base of 4: r = 0.25 yields 3
// seconds, and r = 1 yields 6, cut to 5. The exponent stops at 30 to keep the power in bounds;
// without a random source r is 0.5 and the base is used as it is.
double QtSocketIoClient::nextDelaySeconds() {
  const double shortest = std::max(0.0, options_.reconnectionDelay);
  const double longest = std::max(shortest, options_.reconnectionDelayMax);
  const double spread = std::clamp(options_.randomizationFactor, 0.0, 1.0);
  const double base = std::min(longest, shortest * std::pow(2.0, std::min(failedAttempts_, 30)));
  const double r = std::clamp(random_ ? random_() : 0.5, 0.0, 1.0);
  return std::min(longest, base * (1.0 + spread * (2.0 * r - 1.0)));
}

void QtSocketIoClient::restartPingWatch() { pingWatch_.start(pingAllowance_); }

void QtSocketIoClient::send(std::string_view frame) {
  if (socket_) socket_->sendTextMessage(QString::fromUtf8(frame.data(), static_cast<qsizetype>(frame.size())));
}

// Safe to repeat, as a client without a socket only has its timers stopped. socket_ is cleared and
// the signals to this client are cut before the socket is closed, so closing it cannot report back
// as a new transport failure.
void QtSocketIoClient::teardown(bool sayGoodbye) {
  connectTimer_.stop();
  pingWatch_.stop();
  QWebSocket* const s = socket_;
  socket_ = nullptr;
  if (!s) return;
  QObject::disconnect(s, nullptr, this, nullptr);
  if (sayGoodbye && s->state() == QAbstractSocket::ConnectedState) {
    // A clean goodbye: leave the namespace, close the WebSocket and let the
    // socket finish on its own (bounded), whatever happens to this client.
    s->sendTextMessage(QString::fromLatin1(sio::kDisconnectFrame.data(), sio::kDisconnectFrame.size()));
    // Without this the client's destructor would delete its child before the closing exchange is
    // done. From here the socket deletes itself on disconnection, or after 2000 ms if the peer
    // does not answer.
    s->setParent(nullptr);
    QObject::connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
    QTimer::singleShot(2000, s, &QObject::deleteLater);
    s->close();
    return;
  }
  s->abort();
  // Deletion is deferred because this may run inside one of the socket's own signals.
  s->deleteLater();
}

// An event without a handler is dropped. No member may be used after the handler call, since the
// handler may have destroyed the client.
void QtSocketIoClient::deliver(const std::string& event, const std::string& payload) {
  const auto it = handlers_.find(event);
  if (it == handlers_.end()) return;
  const Handler handler = it->second;  // a handler may replace or remove itself
  handler(payload);
}

std::unique_ptr<SocketClient> QtSocketFactory::create(const SocketOptions& options) {
  return std::make_unique<QtSocketIoClient>(options);
}

}  // namespace platform::qt
