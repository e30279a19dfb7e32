// The first request on every connection: the health check, refusals that must
// happen before any upgrade (wrong path, protocol version, transport), and the
// hand-over of a valid upgrade to a WebSocket session.
#include <boost/asio/post.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <mutex>
#include <type_traits>

#include "transport/http_route.h"
#include "transport/server_core.h"

namespace verdano::transport::detail {

namespace {

// Serves the first request of one connection over a plain or TLS stream: run, then readRequest,
// onRequest and either respond and finish or the hand-over to startSession. Pending handlers hold
// self, and that keeps the object alive; when a handler returns without starting another step, the
// object goes and its stream with it.
template <class Stream>
class HttpFront : public std::enable_shared_from_this<HttpFront<Stream>> {
 public:
  HttpFront(std::shared_ptr<ServerCore> core, Stream stream, std::string peer, std::unique_ptr<SocketSlot> slot)
      : core_(std::move(core)), stream_(std::move(stream)), peer_(std::move(peer)), slot_(std::move(slot)) {}

  void run() {
    // Set once and not renewed in this class, so the handshake, the request and the response share
    // one deadline.
    beast::get_lowest_layer(stream_).expires_after(core_->config.handshakeTimeout);
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      stream_.async_handshake(asio::ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
        if (ec) {
          self->core_->log(LogLevel::Debug, "TLS handshake failed from " + self->peer_ + ": " + ec.message());
          return;
        }
        self->readRequest();
      });
    } else {
      readRequest();
    }
  }

 private:
  void readRequest() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(core_->config.maxHeaderBytes));
    // With a limit of 0, a request that carries a body fails with body_limit and gets the 413
    // below.
    parser_->body_limit(0);
    http::async_read(stream_, buffer_, *parser_,
                     [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->onRequest(ec); });
  }

  void onRequest(beast::error_code ec) {
    if (ec == http::error::header_limit) {
      respond({431, "request header too large\n", "text/plain"});
      return;
    }
    if (ec == http::error::body_limit) {
      respond({413, "no body expected\n", "text/plain"});
      return;
    }
    if (ec) return;  // closed, timed out or not HTTP: nothing to answer
    // Moves the message out of the parser, so that it can go on to the session.
    HttpRequest request = parser_->release();
    const bool upgrade = beast::websocket::is_upgrade(request);
    const RouteInput input{std::string(request.target()), request.method() == http::verb::get, upgrade,
                           core_->draining.load()};
    const Route route = routeRequest(input);
    switch (route.kind) {
      case Route::Kind::Health:
        // A draining process fails its check at once, so the balancer stops
        // sending it new connections before its old ones are closed.
        if (core_->draining.load()) {
          respond({503, "draining\n", "text/plain"});
          return;
        }
        if (!core_->config.health) {
          respond({200, "ok\n", "text/plain"});
          return;
        }
        // The check may ask the database: run it with the handlers, not here.
        asio::post(core_->workers, [self = this->shared_from_this()] {
          // Starts as failed, so that a check that throws a std::exception is reported as 503 with
          // its message.
          HealthReport report{false, "health check failed"};
          try {
            report = self->core_->config.health();
          } catch (const std::exception& e) {
            report.text = std::string("health check failed: ") + e.what();
          }
          // Back to the stream's own executor: the stream must not be touched from a worker
          // thread.
          asio::post(beast::get_lowest_layer(self->stream_).get_executor(), [self, report] {
            self->respond({report.ok ? 200 : 503, report.text + "\n", "text/plain"});
          });
        });
        return;
      case Route::Kind::Metrics: {
        if (!core_->config.metrics) {
          respond({404, "not found\n", "text/plain"});
          return;
        }
        TransportGauges gauges;
        {
          // Held just for the size; the metrics callback runs after the lock is released.
          std::lock_guard lock(core_->mutex);
          gauges.connections = core_->sessions.size();
        }
        gauges.waitingForWorker = core_->waitingForWorker.load();
        respond({200, core_->config.metrics(gauges), "text/plain; version=0.0.4"});
        return;
      }
      case Route::Kind::Upgrade:
        // Checked for upgrades only, so health and metrics still answer at the limit. With
        // maxConnections 100, a count of 100 passes and 101 is refused.
        if (core_->sockets.load() > core_->config.maxConnections) {
          respond({503, "too many connections\n", "text/plain"});
          return;
        }
        // stream_, peer_ and slot_ are moved from here; nothing in this object may use them
        // afterwards.
        startSession(core_, std::move(stream_), std::move(request), std::move(peer_), std::move(slot_));
        return;
      case Route::Kind::Refuse:
        core_->log(LogLevel::Debug, "refused " + std::to_string(route.refusal.status) + " to " + peer_);
        respond(route.refusal);
        return;
    }
  }

  void respond(const Refusal& refusal) {
    // Shared with the write handler because async_write keeps a reference to the message until it
    // completes. Beast writes HTTP/1.1 as 11.
    auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(refusal.status), 11);
    res->set(http::field::server, "verdano");
    res->set(http::field::content_type, refusal.contentType);
    res->set(http::field::cache_control, "no-store");
    res->keep_alive(false);
    res->body() = refusal.body;
    // Sets Content-Length from the body, so it must come after the body is filled.
    res->prepare_payload();
    http::async_write(stream_, *res,
                      [self = this->shared_from_this(), res](beast::error_code ec, std::size_t) { self->finish(ec); });
  }

  void finish(beast::error_code ec) {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      if (!ec) {
        // The empty handler still has a job: its self keeps the stream alive until the TLS
        // shutdown ends.
        stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        return;
      }
    } else {
      beast::error_code ignored;
      // Ends the sending side so that the client sees the end of the response; an error changes
      // nothing, as the connection is finished anyway.
      stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }
  }

  std::shared_ptr<ServerCore> core_;
  Stream stream_;
  std::string peer_;
  std::unique_ptr<SocketSlot> slot_;
  // buffer_ and parser_ are members because async_read goes on using them after readRequest has
  // returned.
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
};

}  // namespace

// run() uses shared_from_this, which needs a shared_ptr that already owns the object, so it is
// called here and not in the constructor.
void serveHttp(std::shared_ptr<ServerCore> core, PlainStream stream, std::string peer, std::unique_ptr<SocketSlot> slot) {
  std::make_shared<HttpFront<PlainStream>>(std::move(core), std::move(stream), std::move(peer), std::move(slot))->run();
}

void serveHttp(std::shared_ptr<ServerCore> core, TlsStream stream, std::string peer, std::unique_ptr<SocketSlot> slot) {
  std::make_shared<HttpFront<TlsStream>>(std::move(core), std::move(stream), std::move(peer), std::move(slot))->run();
}

}  // namespace verdano::transport::detail
