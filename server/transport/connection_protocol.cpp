/*
 * Turns a frame from the client into a Step that tells the caller what to send, which request to
 * run or with which code to close; nothing is sent from here. onText peels off the Engine.IO layer
 * and passes messages to onSocketIo, which handles Socket.IO packets and takes the request from
 * the parsed event or, when it comes as text, from requestFrom. The state kept between frames is
 * connected_, set by a connect to the "/" namespace and required before events and acks.
 */
#include "transport/connection_protocol.h"

namespace verdano::transport {

namespace {

ConnectionProtocol::Step closeWith(CloseCode code, std::string why) {
  ConnectionProtocol::Step step;
  step.close = code;
  step.why = std::move(why);
  return step;
}

}  // namespace

ConnectionProtocol::Step ConnectionProtocol::onBinary() {
  return closeWith(CloseCode::UnsupportedData, "binary frame");
}

ConnectionProtocol::Step ConnectionProtocol::onText(std::string_view frame) {
  const auto packet = parseEio(frame);
  if (!packet) return closeWith(CloseCode::PolicyViolation, "unknown packet type");
  switch (packet->type) {
    case EioType::Pong: {
      Step step;
      step.pong = true;
      return step;
    }
    case EioType::Noop: return {};
    case EioType::Close: return closeWith(CloseCode::Normal, "client closed");
    case EioType::Message: return onSocketIo(packet->data);
    case EioType::Ping:  // pings go from server to client only
    case EioType::Open:
    case EioType::Upgrade: break;
  }
  return closeWith(CloseCode::PolicyViolation, "unexpected packet type");
}

ConnectionProtocol::Step ConnectionProtocol::onSocketIo(std::string_view payload) {
  // The game client's requests: one parse of the request text, none of the array.
  if (payload.size() > 1 && payload[0] == '2' && payload[1] == '[') {
    // substr(1) drops the type digit and leaves the array, as in 2["message","{...}"]. No result
    // or another event name is no error here: the full parser below decides.
    auto event = scanTextEvent(payload.substr(1));
    if (event && event->name == "message") {
      if (!connected_) return closeWith(CloseCode::PolicyViolation, "event before connect");
      return requestFrom(event->text);
    }
  }

  bool overLimit = false;
  auto packet = parseSio(payload, requestLimits_, &overLimit);
  // overLimit tells a packet that is too big from one that is broken, so the connection closes
  // with TooBig or PolicyViolation accordingly.
  if (!packet) return overLimit ? tooLarge() : closeWith(CloseCode::PolicyViolation, "malformed packet");

  switch (packet->type) {
    case SioType::Connect: {
      Step step;
      if (packet->nsp != "/") {
        // A wrong namespace is answered with an error but closes nothing and leaves connected_ as
        // it was, so the client may still connect to "/".
        step.replies.push_back(encodeConnectError(packet->nsp, "Invalid namespace"));
        return step;
      }
      connected_ = true;
      step.replies.push_back(encodeConnectAck(socketId_));
      return step;
    }
    case SioType::Disconnect:
      if (packet->nsp != "/") return {};
      return closeWith(CloseCode::Normal, "client disconnected");
    case SioType::Event: {
      if (!connected_ || packet->nsp != "/") {
        return closeWith(CloseCode::PolicyViolation, "event before connect");
      }
      // Relies on parseSio giving an event a non-empty array that starts with a string; indexing a
      // const array past its end is undefined.
      const Json& args = *packet->data;
      if (args[0].get_ref<const std::string&>() != "message") return {};  // no listener
      if (args.size() < 2) return closeWith(CloseCode::PolicyViolation, "message without argument");
      const Json& argument = args[1];
      if (argument.is_string()) return requestFrom(argument.get_ref<const std::string&>());
      if (!argument.is_object()) {
        return closeWith(CloseCode::PolicyViolation, "message argument is not a JSON object");
      }
      Step step;
      // args is const, so the object is copied rather than moved.
      step.request = argument;
      return step;
    }
    case SioType::Ack:
      if (!connected_) return closeWith(CloseCode::PolicyViolation, "ack before connect");
      return {};  // this server never asks for acknowledgements
    case SioType::ConnectError: return closeWith(CloseCode::PolicyViolation, "connect_error from client");
    case SioType::BinaryEvent:
    case SioType::BinaryAck: return closeWith(CloseCode::UnsupportedData, "binary attachment");
  }
  return closeWith(CloseCode::PolicyViolation, "unknown packet");
}

ConnectionProtocol::Step ConnectionProtocol::tooLarge() const {
  return closeWith(CloseCode::TooBig, "request over " + std::to_string(requestLimits_.values) +
                                          " values or a string over " + std::to_string(requestLimits_.stringBytes) +
                                          " bytes");
}

ConnectionProtocol::Step ConnectionProtocol::requestFrom(std::string_view jsonText) const {
  bool overLimit = false;
  auto request = parseJson(jsonText, requestLimits_, &overLimit);
  // Tested first, so that a request over the limits is closed as too big and not as something
  // other than an object.
  if (overLimit) return tooLarge();
  if (!request || !request->is_object()) {
    return closeWith(CloseCode::PolicyViolation, "message argument is not a JSON object");
  }
  Step step;
  step.request = std::move(*request);
  return step;
}

}  // namespace verdano::transport
