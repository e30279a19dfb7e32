#pragma once
// Internal to the transport: the Beast/Asio types and the state the listeners and
// sessions share. Only the transport's own .cpp files (and its tests) include this.
#include <atomic>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <condition_variable>
#include <cstdint>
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
  // The request's "action" when it is a string; else empty.
  static std::string actionOf(const Json& message);
  // The answer sent when a handler fails or answers with something else than an object.
  static Json internalError(std::string action);
  // The "response" frame of an answer to a request of action. An answer over a quarter of
  // the queue cap is a fault of its handler (answers are capped far below it):
  // it is logged as such and the client gets a failed "answerTooLarge" instead,
  // so that a client that reads is never closed for it.
  std::string answerFrame(const std::string& action, const Json& answer, const std::string& connectionId) const;

  // Per-address connection count (any stage): false, and nothing counted, when
  // the address is at its cap.
  bool admitAddress(const std::string& key);
  void releaseAddress(const std::string& key);
  // Logs a refused connection, at most once a second with the count since.
  void logAddressRefusal(const std::string& key);

  void addSession(const std::shared_ptr<SessionBase>& session);
  void removeSession(SessionBase* session);
  void requestStarted();
  void requestFinished();

  const TransportConfig config;
  const std::shared_ptr<MessageHandler> handler;
  asio::thread_pool workers;
  std::atomic<bool> draining{false};
  std::atomic<std::size_t> sockets{0};  // accepted and not yet closed, any stage
  std::mutex addressMutex;
  std::unordered_map<std::string, std::size_t> perAddress;  // guarded by addressMutex
  std::atomic<std::int64_t> lastRefusalLogMs{0};
  std::atomic<std::size_t> refusedSinceLog{0};

  std::mutex mutex;
  std::condition_variable changed;
  std::unordered_map<SessionBase*, std::weak_ptr<SessionBase>> sessions;
  std::atomic<std::size_t> inFlight{0};          // requests with the handler, all connections
  std::atomic<std::size_t> waitingForWorker{0};  // posted to the workers, not yet taken
  // Deferred answers arrive on threads the transport does not own: they post
  // to a connection only while the network threads' contexts still exist.
  std::shared_mutex deferredGate;
  bool deferredOpen = true;  // guarded by deferredGate
};

// The key connections are counted under: the address, an IPv6 one by its
// /64 (one subscriber's network), an IPv4-mapped one as IPv4.
std::string addressKey(const asio::ip::address& address);

// Holds one unit of ServerCore::sockets, and one of its address's count
// (admitted by ServerCore::admitAddress), for as long as a connection lives.
class SocketSlot {
 public:
  SocketSlot(std::shared_ptr<ServerCore> core, std::string addressKey)
      : core_(std::move(core)), addressKey_(std::move(addressKey)) {
    ++core_->sockets;
  }
  ~SocketSlot() {
    --core_->sockets;
    core_->releaseAddress(addressKey_);
  }
  SocketSlot(const SocketSlot&) = delete;
  SocketSlot& operator=(const SocketSlot&) = delete;

 private:
  std::shared_ptr<ServerCore> core_;
  std::string addressKey_;
};

// Reads the HTTP request of a fresh connection: answers /health and refusals
// itself, hands a valid Socket.IO upgrade to a WebSocket session.
void serveHttp(std::shared_ptr<ServerCore> core, PlainStream stream, std::string peer, std::unique_ptr<SocketSlot> slot);
void serveHttp(std::shared_ptr<ServerCore> core, TlsStream stream, std::string peer, std::unique_ptr<SocketSlot> slot);

template <class Stream>
void startSession(std::shared_ptr<ServerCore> core, Stream stream, HttpRequest request, std::string peer,
                  std::unique_ptr<SocketSlot> slot);

}  // namespace verdano::transport::detail
