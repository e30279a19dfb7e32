#pragma once
// The seam between the transport and the request handlers above it: one
// "message" in, one "response" out. Free of Beast and Asio on purpose.
#include <functional>
#include <string>

#include "transport/packet.h"

namespace verdano::transport {

struct Request {
  std::string connectionId;  // the Engine.IO session id of the connection
  std::string peerAddress;   // remote IP address, without the port
  Json message;              // the request object the client emitted
};

class MessageHandler {
 public:
  virtual ~MessageHandler() = default;
  // Called on a worker thread, possibly for several connections at once; may block
  // (database). Returns the object sent back as the "response" event. An exception
  // becomes a "failed" answer naming the request's action.
  virtual Json handle(const Request& request) = 0;

  // Offered every request first, on the connection's network thread, so it
  // must never block. Returns false to leave the request to handle(); true
  // when it has taken it: answer must then be called exactly once, from any
  // thread, with the "response" object. An answer for a connection that has
  // closed meanwhile is dropped. Must not throw once it has taken a request.
  virtual bool handleDeferred(const Request& request, std::function<void(Json)> answer) {
    (void)request;
    (void)answer;
    return false;
  }
};

}  // namespace verdano::transport
