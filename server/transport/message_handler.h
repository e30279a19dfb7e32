#pragma once
// The seam between the transport and the request handlers above it: one
// "message" in, one "response" out. Free of Beast and Asio on purpose.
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
};

}  // namespace verdano::transport
