// One Socket.IO connection over WebSocket: the open packet, pings, the connect
// deadline, requests handed to the worker pool, reads paced to a byte
// allowance, and a byte-capped write queue with one write in flight.
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <shared_mutex>

#include "transport/answer_inbox.h"
#include "transport/random_id.h"
#include "transport/server_core.h"

namespace verdano::transport::detail {

namespace websocket = beast::websocket;

namespace {

template <class Stream>
class WsSession final : public SessionBase, public AnswerTarget, public std::enable_shared_from_this<WsSession<Stream>> {
 public:
  WsSession(std::shared_ptr<ServerCore> core, Stream stream, HttpRequest request, std::string peer,
            std::unique_ptr<SocketSlot> slot)
      : core_(std::move(core)),
        ws_(std::move(stream)),
        request_(std::move(request)),
        peer_(std::move(peer)),
        slot_(std::move(slot)),
        sid_(randomId()),
        protocol_(randomId(), JsonLimits{core_->config.maxRequestValues, core_->config.maxRequestStringBytes}),
        pingTimer_(ws_.get_executor()),
        pongTimer_(ws_.get_executor()),
        connectTimer_(ws_.get_executor()),
        closeTimer_(ws_.get_executor()),
        paceTimer_(ws_.get_executor()),
        inbox_(asio::use_service<AnswerInbox>(asio::query(ws_.get_executor(), asio::execution::context))),
        allowance_(static_cast<double>(core_->config.readBurstBytes)),
        refilled_(std::chrono::steady_clock::now()) {}

  ~WsSession() override {
    if (registered_) core_->removeSession(this);
  }

  void start() {
    const auto& cfg = core_->config;
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = cfg.handshakeTimeout;       // also bounds the close handshake
    timeouts.idle_timeout = websocket::stream_base::none();  // Engine.IO pings watch liveness
    timeouts.keep_alive_pings = false;
    ws_.set_option(timeouts);
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& res) { res.set(http::field::server, "verdano"); }));
    ws_.read_message_max(cfg.maxPayload);
    ws_.auto_fragment(false);
    beast::get_lowest_layer(ws_).expires_never();
    ws_.async_accept(request_, [self = this->shared_from_this()](beast::error_code ec) { self->onAccept(ec); });
  }

  void refuseNewRequests() override {
    asio::post(ws_.get_executor(), [self = this->shared_from_this()] { self->refusing_ = true; });
  }

  void shutdown(CloseCode code) override {
    asio::post(ws_.get_executor(),
               [self = this->shared_from_this(), code] { self->beginClose(code, "server shutting down"); });
  }

 private:
  void onAccept(beast::error_code ec) {
    request_ = {};
    if (ec) {
      core_->log(LogLevel::Debug, "websocket handshake failed from " + peer_ + ": " + ec.message());
      return;
    }
    registered_ = true;
    core_->addSession(this->shared_from_this());
    core_->log(LogLevel::Debug, "connection " + sid_.substr(0, 6) + " open from " + peer_);

    const auto& cfg = core_->config;
    send(encodeOpen(
        {sid_, static_cast<int>(cfg.pingInterval.count()), static_cast<int>(cfg.pingTimeout.count()), cfg.maxPayload}));
    connectTimer_.expires_after(cfg.connectTimeout);
    connectTimer_.async_wait([self = this->shared_from_this()](beast::error_code e) {
      if (!e && !self->protocol_.connected()) self->beginClose(CloseCode::PolicyViolation, "connect timeout");
    });
    schedulePing();
    readNext();
  }

  // ---- pings: the server asks, the client answers "3" within pingTimeout
  void schedulePing() {
    pingTimer_.expires_after(core_->config.pingInterval);
    pingTimer_.async_wait([self = this->shared_from_this()](beast::error_code e) {
      if (e || self->closing_) return;
      self->send(encodePing());
      self->awaitingPong_ = true;
      self->pongTimer_.expires_after(self->core_->config.pingTimeout);
      self->pongTimer_.async_wait([self](beast::error_code e2) {
        if (!e2 && self->awaitingPong_) self->beginClose(CloseCode::PolicyViolation, "ping timeout");
      });
    });
  }

  // ---- reading
  void readNext() {
    if (closing_ || pacing_) return;
    if (inFlight_ >= core_->config.maxInFlightPerConnection) {
      readPaused_ = true;  // resumed when an answer comes back
      return;
    }
    if (const auto wait = paceWait(); wait.count() > 0) {
      // Unread frames wait in the socket, and TCP slows the sender down.
      pacing_ = true;
      paceTimer_.expires_after(wait);
      paceTimer_.async_wait([self = this->shared_from_this()](beast::error_code e) {
        self->pacing_ = false;
        if (!e) self->readNext();
      });
      return;
    }
    ws_.async_read(buffer_, [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
  }

  // ---- pacing: a byte allowance that grows by readBytesPerSecond up to
  // readBurstBytes. Every frame is paid for after it was read, so the work one
  // connection makes the network thread do stays bounded whatever it sends.
  std::chrono::milliseconds paceWait() {
    const auto& cfg = core_->config;
    if (cfg.readBytesPerSecond == 0) return std::chrono::milliseconds(0);
    const auto now = std::chrono::steady_clock::now();
    const double rate = static_cast<double>(cfg.readBytesPerSecond);
    allowance_ = std::min(static_cast<double>(cfg.readBurstBytes),
                          allowance_ + std::chrono::duration<double>(now - refilled_).count() * rate);
    refilled_ = now;
    if (allowance_ >= 0) return std::chrono::milliseconds(0);
    if (!pacedLogged_) {
      pacedLogged_ = true;
      core_->log(LogLevel::Info, "connection " + sid_.substr(0, 6) + " from " + peer_ + " paced: it sends over " +
                                     std::to_string(cfg.readBytesPerSecond) + " bytes a second");
    }
    return std::chrono::milliseconds(static_cast<long>(-allowance_ / rate * 1000.0) + 1);
  }

  void pay(std::size_t frameBytes) {
    allowance_ -= static_cast<double>(std::max(frameBytes, core_->config.minFrameCost));
  }

  void onRead(beast::error_code ec) {
    if (ec) {
      // Beast has already sent the close for its own findings (1009 over
      // maxPayload, 1007 for invalid UTF-8, 1002 for framing errors).
      if (ec != websocket::error::closed && ec != asio::error::operation_aborted) {
        core_->log(LogLevel::Debug, "connection " + sid_.substr(0, 6) + " read ended: " + ec.message());
      }
      const bool closeUnderway = closing_;
      closing_ = true;
      cancelTimers();
      if (!closeUnderway) {
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
      }
      return;
    }
    if (closing_) return;  // nobody would get the answer: do not run what it asked for
    ConnectionProtocol::Step step;
    if (ws_.got_binary()) {
      step = protocol_.onBinary();
    } else {
      const auto data = buffer_.cdata();
      step = protocol_.onText(std::string_view(static_cast<const char*>(data.data()), data.size()));
    }
    pay(buffer_.size());
    buffer_.consume(buffer_.size());
    apply(std::move(step));
    readNext();
  }

  void apply(ConnectionProtocol::Step step) {
    for (auto& frame : step.replies) send(std::move(frame));
    if (protocol_.connected()) connectTimer_.cancel();
    if (step.pong && awaitingPong_) {
      awaitingPong_ = false;
      pongTimer_.cancel();
      schedulePing();
    }
    if (step.request) dispatch(std::move(*step.request));
    if (step.close) beginClose(*step.close, step.why);
  }

  // ---- requests go to the worker pool; answers come back on this strand
  void dispatch(Json message) {
    if (refusing_) return;  // shutting down: the client retries elsewhere
    ++inFlight_;
    core_->requestStarted();
    if (dispatchDeferred(message)) return;
    if (core_->config.workerThreads == 0) {  // handlers that never block run right here
      const Request request{sid_, peer_, std::move(message)};
      std::string frame = core_->answerFrame(ServerCore::actionOf(request.message), core_->invoke(request), sid_);
      core_->requestFinished();
      onAnswer(std::move(frame));
      return;
    }
    ++core_->waitingForWorker;
    asio::post(core_->workers, [self = this->shared_from_this(), queued = std::chrono::steady_clock::now(),
                                request = Request{sid_, peer_, std::move(message)}]() mutable {
      --self->core_->waitingForWorker;
      if (self->core_->config.workerWait) self->core_->config.workerWait(std::chrono::steady_clock::now() - queued);
      // The answer's text is made here too, sparing the network thread.
      std::string frame = self->core_->answerFrame(ServerCore::actionOf(request.message), self->core_->invoke(request),
                                                   self->sid_);
      asio::post(self->ws_.get_executor(),
                 [self, frame = std::move(frame)]() mutable { self->onAnswer(std::move(frame)); });
      self->core_->requestFinished();
    });
  }

  // The handler may take the request and answer later from a thread of its
  // own. The answer holds the session and the core only weakly: a connection
  // that closed meanwhile, or a server that stopped, drops it. Answers reach
  // the network thread through its inbox, a batch of them in one post.
  bool dispatchDeferred(Json& message) {
    Request request{sid_, peer_, std::move(message)};
    std::weak_ptr<WsSession> weakSelf = this->shared_from_this();
    std::weak_ptr<ServerCore> weakCore = core_;
    auto answer = [weakSelf, weakCore, action = ServerCore::actionOf(request.message)](Json a) {
      const auto core = weakCore.lock();
      if (!core) return;
      {
        std::shared_lock gate(core->deferredGate);
        if (core->deferredOpen) {
          if (auto self = weakSelf.lock()) {
            if (!a.is_object()) a = ServerCore::internalError(action);
            std::string frame = core->answerFrame(action, a, self->sid_);
            AnswerInbox& inbox = self->inbox_;
            const auto executor = self->ws_.get_executor();
            inbox.deliver(executor, std::move(self), std::move(frame));
          }
        }
      }
      core->requestFinished();
    };
    if (core_->offerDeferred(request, std::move(answer))) return true;
    message = std::move(request.message);
    return false;
  }

  void onAnswer(std::string frame) override {
    --inFlight_;
    if (closing_) return;  // the peer is gone: nobody to tell
    send(std::move(frame));
    if (readPaused_ && !closing_) {
      readPaused_ = false;
      readNext();
    }
  }

  // ---- writing: one frame in flight, the rest queued up to maxQueuedBytes
  void send(std::string frame) {
    if (closing_) return;
    if (queuedBytes_ + frame.size() > core_->config.maxQueuedBytes) {
      // Answers are kept below the cap (ServerCore::answerFrame), so this is
      // a client whose answers pile up: say how long its socket took none.
      const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                              lastWritten_);
      core_->log(LogLevel::Warning, "connection " + sid_.substr(0, 6) + " from " + peer_ +
                                        " closed: it does not read its answers (" + std::to_string(queuedBytes_) +
                                        " bytes unsent, nothing written for " + std::to_string(idle.count()) +
                                        " ms, cap " + std::to_string(core_->config.maxQueuedBytes) + ")");
      abort();
      return;
    }
    queuedBytes_ += frame.size();
    queue_.push_back(std::move(frame));
    if (!writing_) writeNext();
  }

  void writeNext() {
    writing_ = true;
    ws_.text(true);
    ws_.async_write(asio::buffer(queue_.front()),
                    [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->onWrite(ec); });
  }

  void onWrite(beast::error_code ec) {
    writing_ = false;
    if (ec) {
      abort();
      return;
    }
    queuedBytes_ -= queue_.front().size();
    queue_.pop_front();
    lastWritten_ = std::chrono::steady_clock::now();
    if (!queue_.empty()) {
      writeNext();
    } else if (pendingClose_) {
      sendClose();
    }
  }

  // ---- closing: flush what is queued, close handshake, all within closeTimeout
  void beginClose(CloseCode code, const std::string& why) {
    if (closing_) return;
    core_->log(code == CloseCode::Normal ? LogLevel::Debug : LogLevel::Info,
               "connection " + sid_.substr(0, 6) + " from " + peer_ + " closing (" +
                   std::to_string(static_cast<int>(code)) + "): " + why);
    closing_ = true;
    cancelTimers();
    closeTimer_.expires_after(core_->config.closeTimeout);
    closeTimer_.async_wait([self = this->shared_from_this()](beast::error_code e) {
      if (!e) self->hardClose();
    });
    pendingClose_ = code;
    if (!writing_) sendClose();
  }

  void sendClose() {
    const auto code = static_cast<websocket::close_code>(static_cast<std::uint16_t>(*pendingClose_));
    pendingClose_.reset();
    ws_.async_close(websocket::close_reason(code), [self = this->shared_from_this()](beast::error_code) {
      self->closeTimer_.cancel();
      self->hardClose();
    });
  }

  void abort() {
    closing_ = true;
    cancelTimers();
    closeTimer_.cancel();
    hardClose();
  }

  void hardClose() {
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
  }

  void cancelTimers() {
    pingTimer_.cancel();
    pongTimer_.cancel();
    connectTimer_.cancel();
    paceTimer_.cancel();
  }

  std::shared_ptr<ServerCore> core_;
  websocket::stream<Stream> ws_;
  HttpRequest request_;
  std::string peer_;
  std::unique_ptr<SocketSlot> slot_;
  std::string sid_;
  ConnectionProtocol protocol_;
  beast::flat_buffer buffer_;
  asio::steady_timer pingTimer_, pongTimer_, connectTimer_, closeTimer_, paceTimer_;
  AnswerInbox& inbox_;  // of this connection's io_context
  double allowance_;    // bytes; below 0 after a frame larger than what was left
  std::chrono::steady_clock::time_point refilled_;
  std::chrono::steady_clock::time_point lastWritten_ = std::chrono::steady_clock::now();

  std::deque<std::string> queue_;
  std::size_t queuedBytes_ = 0;
  std::size_t inFlight_ = 0;
  std::optional<CloseCode> pendingClose_;
  bool writing_ = false;
  bool closing_ = false;
  bool readPaused_ = false;
  bool pacing_ = false;
  bool pacedLogged_ = false;
  bool awaitingPong_ = false;
  bool refusing_ = false;
  bool registered_ = false;
};

}  // namespace

template <class Stream>
void startSession(std::shared_ptr<ServerCore> core, Stream stream, HttpRequest request, std::string peer,
                  std::unique_ptr<SocketSlot> slot) {
  std::make_shared<WsSession<Stream>>(std::move(core), std::move(stream), std::move(request), std::move(peer),
                                      std::move(slot))
      ->start();
}

template void startSession<PlainStream>(std::shared_ptr<ServerCore>, PlainStream, HttpRequest, std::string,
                                        std::unique_ptr<SocketSlot>);
template void startSession<TlsStream>(std::shared_ptr<ServerCore>, TlsStream, HttpRequest, std::string,
                                      std::unique_ptr<SocketSlot>);

}  // namespace verdano::transport::detail
