#pragma once
// What one WebSocket connection does with each frame a client sends, kept free of
// any I/O so that it can be unit-tested and fuzzed on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transport/packet.h"

namespace verdano::transport {

// WebSocket close status codes this server sends.
enum class CloseCode : std::uint16_t {
  Normal = 1000,
  GoingAway = 1001,
  UnsupportedData = 1003,  // binary frames
  InvalidPayload = 1007,   // invalid UTF-8
  PolicyViolation = 1008,  // malformed or out-of-order packets, ping timeout
  TooBig = 1009,           // over maxPayload
  InternalError = 1011,
};

class ConnectionProtocol {
 public:
  explicit ConnectionProtocol(std::string socketId, JsonLimits requestLimits = {})
      : socketId_(std::move(socketId)), requestLimits_(requestLimits) {}

  struct Step {
    std::vector<std::string> replies;  // frames to send, in order
    std::optional<Json> request;       // the object of a "message" event
    bool pong = false;                 // the client answered a ping
    std::optional<CloseCode> close;    // close the connection with this code
    std::string why;                   // for the log when closing
  };

  Step onText(std::string_view frame);
  Step onBinary();

  bool connected() const { return connected_; }
  const std::string& socketId() const { return socketId_; }

 private:
  Step onSocketIo(std::string_view payload);
  Step requestFrom(std::string_view jsonText) const;  // a "message" given as JSON text
  Step tooLarge() const;

  std::string socketId_;
  JsonLimits requestLimits_;
  bool connected_ = false;
};

}  // namespace verdano::transport
