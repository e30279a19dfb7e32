#pragma once
// The device's socket: the real Qt Socket.IO client behind a decorator that
// keeps every event back until the test hands it over while this device is
// the active one, so two client cores can share one thread and one set of
// application-wide instances. It can also cut the connection the way a lost
// network does, between a request and the handling of its answer.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/socket.h"

namespace platform::qt {
class QtSocketIoClient;
}

namespace online_test {

class BufferedSocket final : public platform::SocketClient {
 public:
  struct Shared;
  BufferedSocket(const platform::SocketOptions& options, std::shared_ptr<Shared> shared);
  ~BufferedSocket() override;

  void open() override;
  void close() override;
  bool isOpen() const override;
  void on(const std::string& event, Handler handler) override;
  void off(const std::string& event) override;
  void offAll() override;
  void emitEvent(const std::string& event, const std::string& jsonArgument) override;

  // Hands the kept-back events to the handlers; false when none waited.
  bool deliver();
  bool hasPending() const { return !pending_.empty(); }
  // Requests sent on this transport whose answers have not reached the app.
  // The connection's own flag cannot tell: any answer clears it, while
  // another request (a turn poll sent before a scene change) is still out.
  int unanswered() const { return unanswered_; }
  // Ends the transport under the client, as a dropped network would: the
  // client reports "disconnect" and comes back by itself.
  void cutTransport();

 private:
  std::unique_ptr<platform::qt::QtSocketIoClient> inner_;
  std::shared_ptr<Shared> shared_;
  std::map<std::string, Handler> handlers_;
  std::deque<std::pair<std::string, std::string>> pending_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int unanswered_ = 0;
};

class BufferedSocketFactory final : public platform::SocketFactory {
 public:
  BufferedSocketFactory();
  std::unique_ptr<platform::SocketClient> create(const platform::SocketOptions& options) override;

  // The live socket of the device's connection; nullptr when there is none.
  BufferedSocket* live() const;
  // Every "message" argument this device sent, in order (the form's JSON).
  const std::vector<std::string>& sentForms() const;
  // Every "response" payload that reached the app, in order.
  const std::vector<std::string>& answers() const;
  // Armed: the next "response" whose form matches is dropped unhandled and
  // the transport is cut before anything else is delivered.
  void cutBeforeAnswer(std::function<bool(const std::string& answerJson)> matches);
  bool cutDone() const;

 private:
  std::shared_ptr<BufferedSocket::Shared> shared_;
};

}  // namespace online_test
