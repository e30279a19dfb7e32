#pragma once
// Internal to the transport: the Beast/Asio types and the state the listeners and
// sessions share. Only the transport's own .cpp files include this.
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "transport/connection_protocol.h"
#include "transport/message_handler.h"
#include "transport/transport_config.h"

namespace verdano::transport::detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;
using HttpRequest = http::request<http::string_body>;

class SessionBase {
 public:
  virtual ~SessionBase() = default;
  virtual void refuseNewRequests() = 0;       // thread-safe: posts to the session
  virtual void shutdown(CloseCode code) = 0;  // thread-safe: posts to the session
};

struct ServerCore {
  ServerCore(TransportConfig cfg, std::shared_ptr<MessageHandler> h)
      : config(std::move(cfg)), handler(std::move(h)), workers(std::max(1u, config.workerThreads)) {}

  void log(LogLevel level, std::string_view line) const {
    if (config.log) config.log(level, line);
  }

  // Runs the handler; never throws.
  Json invoke(const Request& request) const;
  // Offers the request to the handler's deferred path; false when it did not
  // take it (or threw before taking it). Never throws.
  bool offerDeferred(const Request& request, std::function<void(Json)> answer) const;
  // The answer sent when a handler fails or answers with something else than an object.
  static Json internalError(const Json& message);

  void addSession(const std::shared_ptr<SessionBase>& session);
  void removeSession(SessionBase* session);
  void requestStarted();
  void requestFinished();

  const TransportConfig config;
  const std::shared_ptr<MessageHandler> handler;
  asio::thread_pool workers;
  std::atomic<bool> draining{false};
  std::atomic<std::size_t> sockets{0};  // accepted and not yet closed, any stage

  std::mutex mutex;
  std::condition_variable changed;
  std::unordered_map<SessionBase*, std::weak_ptr<SessionBase>> sessions;
  std::atomic<std::size_t> inFlight{0};  // requests with the handler, all connections
  // Deferred answers arrive on threads the transport does not own: they post
  // to a connection only while the network threads' contexts still exist.
  std::shared_mutex deferredGate;
  bool deferredOpen = true;  // guarded by deferredGate
};

// Holds one unit of ServerCore::sockets for as long as a connection lives.
class SocketSlot {
 public:
  explicit SocketSlot(std::shared_ptr<ServerCore> core) : core_(std::move(core)) { ++core_->sockets; }
  ~SocketSlot() { --core_->sockets; }
  SocketSlot(const SocketSlot&) = delete;
  SocketSlot& operator=(const SocketSlot&) = delete;

 private:
  std::shared_ptr<ServerCore> core_;
};

// Reads the HTTP request of a fresh connection: answers /health and refusals
// itself, hands a valid Socket.IO upgrade to a WebSocket session.
void serveHttp(std::shared_ptr<ServerCore> core, PlainStream stream, std::string peer,
               std::unique_ptr<SocketSlot> slot);
void serveHttp(std::shared_ptr<ServerCore> core, TlsStream stream, std::string peer,
               std::unique_ptr<SocketSlot> slot);

template <class Stream>
void startSession(std::shared_ptr<ServerCore> core, Stream stream, HttpRequest request,
                  std::string peer, std::unique_ptr<SocketSlot> slot);

}  // namespace verdano::transport::detail
