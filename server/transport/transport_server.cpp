/*
 * Runs the server from its listening sockets to its shutdown. A Listener accepts connections,
 * spreads them over the contexts of a ContextPool, checks the cap of their address and passes each
 * admitted one to serveHttp with a SocketSlot that gives the count back. ServerCore is the state
 * they share: it turns handler failures into answers and tracks sessions and running requests,
 * which is what stop() waits on. start() binds first and runs the threads last; stop() drains,
 * closes the sessions and then ends the threads.
 */
#include "transport/transport_server.h"

#include <openssl/ssl.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

#include "transport/server_core.h"

namespace verdano::transport {

namespace detail {

std::string ServerCore::actionOf(const Json& message) {
  const auto action = message.is_object() ? message.find("action") : message.end();
  return message.is_object() && action != message.end() && action->is_string() ? action->get<std::string>()
                                                                               : std::string();
}

Json ServerCore::internalError(std::string action) {
  Json answer = Json::object();
  answer["action"] = std::move(action);
  answer["result"] = "failed";
  answer["failed"] = true;
  answer["reason"] = "internal error";
  return answer;
}

Json ServerCore::invoke(const Request& request) const {
  try {
    Json answer = handler->handle(request);
    if (!answer.is_object()) return internalError(actionOf(request.message));
    return answer;
  } catch (const std::exception& e) {
    log(LogLevel::Error, std::string("handler failed: ") + e.what());
  } catch (...) {
    log(LogLevel::Error, "handler failed");
  }
  // Both catch branches log and fall through to here, so a request whose handler threw is still
  // answered under its own action.
  return internalError(actionOf(request.message));
}

bool ServerCore::offerDeferred(const Request& request, std::function<void(Json)> answer) const {
  try {
    return handler->handleDeferred(request, std::move(answer));
  } catch (const std::exception& e) {
    log(LogLevel::Error, std::string("deferred handler failed: ") + e.what());
  } catch (...) {
    log(LogLevel::Error, "deferred handler failed");
  }
  // False leaves the request to handle(), also after an exception. A handler that threw after
  // taking the request would thus have it handled twice.
  return false;
}

std::string ServerCore::answerFrame(const std::string& action, const Json& answer, const std::string& connectionId) const {
  std::string frame = encodeEvent("response", answer);
  // Measures the whole frame, event name and brackets included. With the default cap of 4194304
  // bytes the largest frame let through is 1048576.
  if (frame.size() <= config.maxQueuedBytes / 4) return frame;
  Json refusal = internalError(action);
  // Replaces just the reason; the action and the failed marks of internalError stay.
  refusal["reason"] = "answerTooLarge";
  log(LogLevel::Error, "answer to \"" + refusal["action"].get<std::string>() + "\" on connection " +
                           connectionId.substr(0, 6) + " is " + std::to_string(frame.size()) +
                           " bytes, over a quarter of the queue cap (" + std::to_string(config.maxQueuedBytes) +
                           "): sent \"answerTooLarge\" instead");
  return encodeEvent("response", refusal);
}

std::string addressKey(const asio::ip::address& address) {
  if (address.is_v6()) {
    const auto v6 = address.to_v6();
    // Has to come before the masking: a mapped address keeps its IPv4 part in the last four bytes,
    // so zeroing them would put all such clients under one key.
    if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
    auto bytes = v6.to_bytes();
    // Bytes 8 to 15 are the host half; without them, hosts of one /64 share a key.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return asio::ip::address_v6(bytes).to_string() + "/64";
  }
  return address.to_string();
}

bool ServerCore::admitAddress(const std::string& key) {
  // Check and increment happen under one lock, so two accepts cannot both take the last place.
  // With a cap of 50 the fiftieth connection sees 49 and is let in, the next one sees 50 and is
  // not.
  std::lock_guard lock(addressMutex);
  auto& count = perAddress[key];
  if (config.maxConnectionsPerAddress > 0 && count >= config.maxConnectionsPerAddress) {
    if (count == 0) perAddress.erase(key);
    return false;
  }
  ++count;
  return true;
}

void ServerCore::releaseAddress(const std::string& key) {
  std::lock_guard lock(addressMutex);
  const auto it = perAddress.find(key);
  if (it == perAddress.end()) return;
  // Entries at zero are dropped, or the map would keep growing with every address ever seen.
  if (--it->second == 0) perAddress.erase(it);
}

void ServerCore::logAddressRefusal(const std::string& key) {
  const auto refused = ++refusedSinceLog;
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::int64_t last = lastRefusalLogMs.load();
  // Several threads may get past the time check together; the exchange lets one of them write the
  // line, and the others leave their refusals in the counter.
  if (now - last < 1000 || !lastRefusalLogMs.compare_exchange_strong(last, now)) return;
  // Subtracts what this line reports instead of storing zero, so refusals added meanwhile are
  // kept: if 7 are reported and 2 more arrive, 2 remain for the next line.
  refusedSinceLog -= refused;
  log(LogLevel::Warning, "refused " + std::to_string(refused) + " connection(s) at max-connections-per-address (" +
                             std::to_string(config.maxConnectionsPerAddress) + "), the last from " + key);
}

void ServerCore::addSession(const std::shared_ptr<SessionBase>& session) {
  std::lock_guard lock(mutex);
  // The map holds a weak pointer and does not keep the session alive; the raw pointer serves as
  // the key.
  sessions.emplace(session.get(), session);
}

void ServerCore::removeSession(SessionBase* session) {
  {
    std::lock_guard lock(mutex);
    // Erased under the mutex that stop() waits with, so its check for an empty map cannot miss the
    // change.
    sessions.erase(session);
  }
  changed.notify_all();
}

void ServerCore::requestStarted() { ++inFlight; }

void ServerCore::requestFinished() {
  // Only a shutdown waits for this; taking the mutex orders the decrement
  // before its predicate check, so no wake-up is lost.
  if (--inFlight == 0 && draining) {
    std::lock_guard lock(mutex);
    changed.notify_all();
  }
}

namespace {

// One io_context per network thread; each connection lives on one of them, so
// its handlers stay on one thread and one cache.
class ContextPool {
 public:
  explicit ContextPool(unsigned n) {
    for (unsigned i = 0; i < std::max(1u, n); ++i) {
      contexts_.push_back(std::make_unique<asio::io_context>(1));
      // Without the guard run() would return as soon as a context had nothing to do, for instance
      // before its first connection.
      guards_.emplace_back(asio::make_work_guard(*contexts_.back()));
    }
  }
  asio::io_context& first() { return *contexts_.front(); }
  // Round robin: three contexts are handed out as 0, 1, 2, 0. The counter is atomic, so calls from
  // different threads are fine.
  asio::io_context& next() { return *contexts_[next_++ % contexts_.size()]; }
  std::size_t size() const { return contexts_.size(); }
  asio::io_context& at(std::size_t i) { return *contexts_[i]; }
  // Dropping the guards alone would let run() go on until all pending work was done; stop() makes
  // it return soon. Handlers still queued stay in the contexts until these are destroyed.
  void stop() {
    guards_.clear();
    for (auto& c : contexts_) c->stop();
  }

 private:
  std::vector<std::unique_ptr<asio::io_context>> contexts_;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards_;
  std::atomic<std::size_t> next_{0};
};

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // Opens, binds and listens at once, so a port in use throws here, into start(), and not later on
  // a network thread.
  Listener(ContextPool& pool, std::shared_ptr<ServerCore> core, asio::ssl::context* tls, const tcp::endpoint& endpoint)
      : pool_(pool),
        core_(std::move(core)),
        tls_(tls),
        acceptor_(asio::make_strand(pool.first())),
        retry_(acceptor_.get_executor()) {
    acceptor_.open(endpoint.protocol());
    // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
  }

  // Asks the socket itself, so a configured port 0 shows up as the port the system picked.
  int port() const { return acceptor_.local_endpoint().port(); }

  void start() { accept(); }

  void stop() {
    // Posted to the strand because the acceptor and the timer must not be used from two threads at
    // once. The captured pointer keeps the listener alive until the closure has run.
    asio::post(acceptor_.get_executor(), [self = shared_from_this()] {
      beast::error_code ignored;
      self->retry_.cancel();
      self->acceptor_.close(ignored);
    });
  }

 private:
  // One accept is pending at a time. The executor handed over decides where the new socket lives,
  // while the callback itself runs on the acceptor's strand.
  void accept() {
    // Each io_context has one thread, so a connection's handlers never run
    // at once without a strand around its executor.
    acceptor_.async_accept(pool_.next().get_executor(), [self = shared_from_this()](beast::error_code ec, tcp::socket s) {
      self->onAccept(ec, std::move(s));
    });
  }

  void onAccept(beast::error_code ec, tcp::socket socket) {
    // An accept may have completed just before stop() closed the acceptor; its callback then
    // carries no error, hence the second test.
    if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
    if (ec) {
      // Out of descriptors and the like: pause instead of spinning.
      core_->log(LogLevel::Warning, "accept failed: " + ec.message());
      retry_.expires_after(std::chrono::milliseconds(100));
      retry_.async_wait([self = shared_from_this()](beast::error_code e) {
        if (!e) self->accept();
      });
      return;
    }
    // A peer that has already gone has no remote endpoint. Such sockets are counted together under
    // the key "unknown".
    beast::error_code addrError;
    const auto remote = socket.remote_endpoint(addrError);
    std::string peer = addrError ? std::string("unknown") : remote.address().to_string();
    std::string key = addrError ? peer : addressKey(remote.address());
    if (!core_->admitAddress(key)) {
      // Closed before any TLS or HTTP work: refusing costs next to nothing.
      core_->logAddressRefusal(key);
      beast::error_code ignored;
      socket.close(ignored);
      accept();
      return;
    }
    // admitAddress has already counted the address; from here the slot's destructor gives that
    // count back, whichever way the connection ends.
    auto slot = std::make_unique<SocketSlot>(core_, std::move(key));
    if (tls_) {
      serveHttp(core_, TlsStream(std::move(socket), *tls_), std::move(peer), std::move(slot));
    } else {
      serveHttp(core_, PlainStream(std::move(socket)), std::move(peer), std::move(slot));
    }
    accept();
  }

  ContextPool& pool_;
  std::shared_ptr<ServerCore> core_;
  // Null for the plain listener. Not owned: Impl keeps the context.
  asio::ssl::context* tls_;
  tcp::acceptor acceptor_;
  asio::steady_timer retry_;
};

std::unique_ptr<asio::ssl::context> makeTlsContext(const TlsFiles& files) {
  auto ctx = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
  ctx->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 | asio::ssl::context::no_sslv3 |
                   asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
  SSL_CTX_set_min_proto_version(ctx->native_handle(), TLS1_2_VERSION);
  // TLS 1.2: forward secrecy and AEAD only, in the server's order (the
  // client's would let it pick the weakest). TLS 1.3 keeps OpenSSL's suites.
  if (SSL_CTX_set_cipher_list(ctx->native_handle(),
                              "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                              "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                              "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305") != 1) {
    throw std::runtime_error("OpenSSL refused the TLS 1.2 cipher suites");
  }
  SSL_CTX_set_options(ctx->native_handle(), SSL_OP_CIPHER_SERVER_PREFERENCE);
  try {
    ctx->use_certificate_chain_file(files.certificateChain);
    ctx->use_private_key_file(files.privateKey, asio::ssl::context::pem);
  } catch (const boost::system::system_error& e) {
    // Rethrown as a plain runtime_error, which the system_error handler in start() does not catch,
    // so the message is not reworded as a failure to listen.
    throw std::runtime_error("cannot load the TLS certificate or key: " + std::string(e.what()));
  }
  return ctx;
}

}  // namespace
}  // namespace detail

struct TransportServer::Impl {
  Impl(TransportConfig config, std::shared_ptr<MessageHandler> handler)
      : core(std::make_shared<detail::ServerCore>(std::move(config), std::move(handler))),
        pool(std::max(1u, core->config.ioThreads)) {}

  void stopNow() {
    {
      // Taking the gate exclusively waits for those who hold it shared, and later ones find
      // deferredOpen false. This must be done before the contexts stop.
      std::unique_lock gate(core->deferredGate);
      core->deferredOpen = false;
    }
    pool.stop();
    for (auto& t : threads) t.join();
    threads.clear();
    // Waits for handlers still running. The contexts are stopped but not yet destroyed, so a late
    // worker can still post to them.
    core->workers.join();
  }

  // Declared so that the io_contexts, and the sessions their queued handlers still
  // hold, go before the TLS context and the shared state they use.
  std::shared_ptr<detail::ServerCore> core;
  std::unique_ptr<boost::asio::ssl::context> tls;
  detail::ContextPool pool;
  std::shared_ptr<detail::Listener> plain, secure;
  std::vector<std::thread> threads;
  bool stopped = false;
};

TransportServer::TransportServer(TransportConfig config, std::shared_ptr<MessageHandler> handler)
    : impl_(std::make_unique<Impl>(std::move(config), std::move(handler))) {}

TransportServer::~TransportServer() {
  // Without threads, as when start() was not called or threw, there is nothing to wind down.
  // Otherwise running requests get no time to finish.
  if (!impl_->stopped && !impl_->threads.empty()) stop(std::chrono::milliseconds(0));
}

void TransportServer::start() {
  namespace asio = boost::asio;
  const auto& cfg = impl_->core->config;
  try {
    const auto address = asio::ip::make_address(cfg.bindAddress);
    // 0 counts as switched on; a negative port leaves the listener null.
    if (cfg.plainPort >= 0) {
      impl_->plain = std::make_shared<detail::Listener>(
          impl_->pool, impl_->core, nullptr, detail::tcp::endpoint(address, static_cast<unsigned short>(cfg.plainPort)));
    }
    if (cfg.tlsPort >= 0) {
      impl_->tls = detail::makeTlsContext(cfg.tls);
      impl_->secure = std::make_shared<detail::Listener>(
          impl_->pool, impl_->core, impl_->tls.get(),
          detail::tcp::endpoint(address, static_cast<unsigned short>(cfg.tlsPort)));
    }
  } catch (const boost::system::system_error& e) {
    throw std::runtime_error("cannot listen on " + cfg.bindAddress + ": " + e.what());
  }
  if (!impl_->plain && !impl_->secure) throw std::runtime_error("no listener configured");
  if (impl_->plain) impl_->plain->start();
  if (impl_->secure) impl_->secure->start();
  // Last, once nothing above can throw any more. The accepts begun before simply wait in their
  // contexts until these threads run them.
  for (std::size_t i = 0; i < impl_->pool.size(); ++i) {
    impl_->threads.emplace_back([this, i] { impl_->pool.at(i).run(); });
  }
}

int TransportServer::plainPort() const { return impl_->plain ? impl_->plain->port() : -1; }
int TransportServer::tlsPort() const { return impl_->secure ? impl_->secure->port() : -1; }

std::size_t TransportServer::connectionCount() const {
  std::lock_guard lock(impl_->core->mutex);
  return impl_->core->sessions.size();
}

// Raises the flag and no more: the listeners keep accepting until stop().
void TransportServer::beginDrain() { impl_->core->draining = true; }

void TransportServer::stop(std::chrono::milliseconds drain) {
  if (impl_->stopped) return;
  impl_->stopped = true;
  auto& core = *impl_->core;
  // Set before the wait below, since requestFinished notifies only while draining is true.
  core.draining = true;
  if (impl_->plain) impl_->plain->stop();
  if (impl_->secure) impl_->secure->stop();

  // Collects strong pointers under the lock and calls fn after releasing it. removeSession takes
  // the same mutex, so a session leaving during fn would otherwise deadlock.
  auto eachSession = [&core](auto&& fn) {
    std::vector<std::shared_ptr<detail::SessionBase>> live;
    {
      std::lock_guard lock(core.mutex);
      for (auto& [_, weak] : core.sessions) {
        if (auto s = weak.lock()) live.push_back(std::move(s));
      }
    }
    for (auto& s : live) fn(*s);
  };

  eachSession([](detail::SessionBase& s) { s.refuseNewRequests(); });
  {
    std::unique_lock lock(core.mutex);
    // Returns at once when nothing is in flight. When the drain time runs out the shutdown goes on
    // regardless, and the requests left are not waited for here.
    core.changed.wait_for(lock, drain, [&core] { return core.inFlight == 0; });
  }
  eachSession([](detail::SessionBase& s) { s.shutdown(CloseCode::GoingAway); });
  {
    std::unique_lock lock(core.mutex);
    // Half a second beyond closeTimeout, 5.5 seconds by default, so that sessions whose close
    // handshake times out can still remove themselves.
    core.changed.wait_for(lock, core.config.closeTimeout + std::chrono::milliseconds(500),
                          [&core] { return core.sessions.empty(); });
  }
  // Sessions still open after both waits are cut off here.
  impl_->stopNow();
}

}  // namespace verdano::transport
