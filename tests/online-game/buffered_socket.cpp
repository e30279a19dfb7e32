/*
 * Holds back what the real client receives: on() gives the inner client a callback that queues
 * events, and deliver() later runs the app's own handlers over that queue. The sockets of one
 * factory share a Shared record, so the sent forms, the answers and an armed cut outlast any
 * single socket. A cut takes two steps: the matching answer is swallowed on arrival, and the next
 * deliver() aborts the transport.
 */
#include "buffered_socket.h"

#include <QWebSocket>
#include <nlohmann/json.hpp>

#include "platform/qt/socket_io_client.h"

namespace online_test {

struct BufferedSocket::Shared {
  BufferedSocket* live = nullptr;
  std::vector<std::string> sentForms;
  std::vector<std::string> answers;
  // A cut moves through these three: cutMatches is set while it is armed, cutPending once the
  // answer is taken, cutDone once deliver() has acted on it.
  std::function<bool(const std::string&)> cutMatches;
  bool cutPending = false;
  bool cutDone = false;
};

BufferedSocket::BufferedSocket(const platform::SocketOptions& options, std::shared_ptr<Shared> shared)
    : shared_(std::move(shared)) {
  shared_->live = this;
  inner_ = std::make_unique<platform::qt::QtSocketIoClient>(options);
}

BufferedSocket::~BufferedSocket() {
  *alive_ = false;
  // A newer socket may have registered itself by now, and its entry must stay.
  if (shared_->live == this) shared_->live = nullptr;
  inner_->offAll();
}

void BufferedSocket::open() { inner_->open(); }
void BufferedSocket::close() {
  unanswered_ = 0;
  inner_->close();
}
bool BufferedSocket::isOpen() const { return inner_->isOpen(); }

void BufferedSocket::on(const std::string& event, Handler handler) {
  handlers_[event] = std::move(handler);
  // alive is captured by value, so the callback can test it before touching any member, even when
  // this socket is gone.
  inner_->on(event, [this, event, alive = alive_](const std::string& payload) {
    if (!*alive) return;
    // An armed cut takes the matching answer: it never reaches the app.
    if (event == "response" && shared_->cutMatches && shared_->cutMatches(payload)) {
      shared_->cutMatches = nullptr;
      shared_->cutPending = true;
      return;
    }
    pending_.emplace_back(event, payload);
  });
}

void BufferedSocket::off(const std::string& event) {
  handlers_.erase(event);
  inner_->off(event);
}

void BufferedSocket::offAll() {
  handlers_.clear();
  inner_->offAll();
}

void BufferedSocket::emitEvent(const std::string& event, const std::string& jsonArgument) {
  if (event == "message") {
    const auto argument = nlohmann::json::parse(jsonArgument, nullptr, false);
    // A JSON string is stored without its quotes; anything else, including text that does not
    // parse, is stored as it came.
    shared_->sentForms.push_back(argument.is_string() ? argument.get<std::string>() : jsonArgument);
    ++unanswered_;
  }
  inner_->emitEvent(event, jsonArgument);
}

bool BufferedSocket::deliver() {
  if (shared_->cutPending) {
    shared_->cutPending = false;
    shared_->cutDone = true;
    cutTransport();
  }
  if (pending_.empty()) return false;
  // The queue is taken whole, so events that arrive while a handler runs wait for the next
  // deliver().
  auto events = std::move(pending_);
  pending_.clear();
  auto alive = alive_;
  for (auto& [event, payload] : events) {
    if (!*alive) break;  // a handler destroyed this socket (its connection went)
    if (event == "response") {
      shared_->answers.push_back(payload);
      if (unanswered_ > 0) --unanswered_;
    }
    // Whatever was on the wire is lost with the transport.
    if (event == "disconnect") unanswered_ = 0;
    const auto found = handlers_.find(event);
    if (found != handlers_.end() && found->second) {
      // Called through a copy: a handler that calls off() for its own event would otherwise
      // destroy the function being run.
      auto handler = found->second;
      handler(payload);
    }
  }
  return true;
}

void BufferedSocket::cutTransport() {
  if (auto* transport = inner_->findChild<QWebSocket*>()) transport->abort();
}

BufferedSocketFactory::BufferedSocketFactory() : shared_(std::make_shared<BufferedSocket::Shared>()) {}

std::unique_ptr<platform::SocketClient> BufferedSocketFactory::create(const platform::SocketOptions& options) {
  return std::make_unique<BufferedSocket>(options, shared_);
}

BufferedSocket* BufferedSocketFactory::live() const { return shared_->live; }
const std::vector<std::string>& BufferedSocketFactory::sentForms() const { return shared_->sentForms; }
const std::vector<std::string>& BufferedSocketFactory::answers() const { return shared_->answers; }

void BufferedSocketFactory::cutBeforeAnswer(std::function<bool(const std::string&)> matches) {
  shared_->cutMatches = std::move(matches);
  shared_->cutDone = false;
}

bool BufferedSocketFactory::cutDone() const { return shared_->cutDone; }

}  // namespace online_test
