/*
 * Turns Socket.IO frames into typed packets and builds outgoing event frames. An incoming frame
 * loses its engine digit first, then its packet header, and the remaining data goes to the parser
 * for that packet type. Malformed input yields nullopt rather than an exception, except that
 * connect errors fall back to the raw text.
 */
#include "platform/socket_io_packets.h"

#include <nlohmann/json.hpp>

namespace platform::socket_io {
namespace {

using nlohmann::json;

constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<json> parseJson(std::string_view text) {
  json j = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// A positive millisecond count within kMaxPingMs.
std::optional<std::int64_t> pingMember(const json& j, const char* key) {
  // Fractions and strings are refused. An unsigned value too big for int64 converts to a negative
  // one and fails the range check below.
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  const auto ms = it->get<std::int64_t>();
  if (ms <= 0 || ms > kMaxPingMs) return std::nullopt;
  return ms;
}

}  // namespace

std::optional<EnginePacket> parseEnginePacket(std::string_view frame) {
  if (frame.empty() || frame[0] < '0' || frame[0] > '6') return std::nullopt;
  // The digit's character code itself is the enum value, so no table is needed.
  return EnginePacket{static_cast<EngineType>(frame[0]), frame.substr(1)};
}

std::optional<Handshake> parseHandshake(std::string_view data) {
  const auto j = parseJson(data);
  if (!j || !j->is_object()) return std::nullopt;
  const auto sid = j->find("sid");
  if (sid == j->end() || !sid->is_string() || sid->get_ref<const std::string&>().empty()) return std::nullopt;
  const auto interval = pingMember(*j, "pingInterval");
  const auto timeout = pingMember(*j, "pingTimeout");
  if (!interval || !timeout) return std::nullopt;
  return Handshake{sid->get<std::string>(), *interval, *timeout};
}

std::optional<Packet> parsePacket(std::string_view data) {
  if (data.empty() || data[0] < '0' || data[0] > '6') return std::nullopt;
  Packet p{static_cast<PacketType>(data[0]), "/", std::nullopt, {}};
  // Binary packets carry attachments in frames of their own, which this
  // client neither sends nor expects.
  if (p.type == PacketType::BinaryEvent || p.type == PacketType::BinaryAck) return std::nullopt;
  // After the type digit come an optional namespace ended by a comma, an optional ack id, then the
  // data. For example 2/chat,15["a"] gives namespace /chat, ack 15 and data ["a"].
  std::size_t pos = 1;
  if (pos < data.size() && data[pos] == '/') {
    const std::size_t comma = data.find(',', pos);
    const std::size_t end = comma == std::string_view::npos ? data.size() : comma;
    p.nsp = data.substr(pos, end - pos);
    // With no comma the namespace takes the rest of the text, leaving no ack id and empty data.
    pos = comma == std::string_view::npos ? end : comma + 1;
  }
  std::size_t digits = 0;
  std::uint64_t ack = 0;
  while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9') {
    // Eighteen digits always fit in 64 bits, so the sum below cannot wrap.
    if (++digits > 18) return std::nullopt;  // would overflow
    ack = ack * 10 + static_cast<std::uint64_t>(data[pos] - '0');
    ++pos;
  }
  if (digits > 0) p.ackId = ack;
  p.data = data.substr(pos);
  return p;
}

std::optional<Event> parseEvent(std::string_view data) {
  const auto j = parseJson(data);
  if (!j || !j->is_array() || j->empty() || !(*j)[0].is_string()) return std::nullopt;
  // The text is valid JSON from here on: find where the name's string ends
  // and hand over the rest as it stands.
  std::string_view rest = trim(data);
  rest.remove_prefix(1);  // '['
  rest = trim(rest);
  // The scan needs no bounds check because the parse above proved the string is closed. A
  // backslash skips two characters, so an escaped quote does not end the name.
  std::size_t i = 1;  // past the opening quote
  while (rest[i] != '"') i += rest[i] == '\\' ? 2 : 1;
  rest = trim(rest.substr(i + 1));
  std::string_view arguments;
  // Either a comma or the closing bracket follows the name: ["msg",1,2] gives arguments 1,2 and
  // ["msg"] gives empty ones.
  if (rest.front() == ',') {
    rest.remove_prefix(1);
    rest.remove_suffix(1);  // ']'
    arguments = trim(rest);
  }
  return Event{(*j)[0].get<std::string>(), arguments};
}

std::optional<std::string> parseConnectSid(std::string_view data) {
  const auto j = parseJson(data);
  if (!j || !j->is_object()) return std::nullopt;
  const auto sid = j->find("sid");
  // Unlike in the handshake, an empty sid is accepted here.
  if (sid == j->end() || !sid->is_string()) return std::nullopt;
  return sid->get<std::string>();
}

std::string parseConnectErrorMessage(std::string_view data) {
  if (const auto j = parseJson(data)) {
    if (j->is_object()) {
      const auto m = j->find("message");
      if (m != j->end() && m->is_string()) return m->get<std::string>();
    } else if (j->is_string()) {
      return j->get<std::string>();
    }
  }
  // Reached for text that is not JSON, and for JSON without a usable message.
  return std::string(trim(data));
}

std::optional<std::string> encodeEvent(std::string_view name, std::string_view jsonArgument) {
  const std::string_view argument = trim(jsonArgument);
  // Checked because the argument is pasted in unescaped. Empty text and a list such as 1,2 are
  // refused, as neither is a single JSON value.
  if (!json::accept(argument.begin(), argument.end())) return std::nullopt;
  // The 4 marks an engine message and the 2 an event: name move with argument {"x":1} becomes
  // 42["move",{"x":1}].
  std::string frame = "42[";
  frame += jsonString(name);
  frame += ',';
  frame += argument;
  frame += ']';
  return frame;
}

std::string jsonString(std::string_view text) {
  // The replace handler swaps invalid UTF-8 for the replacement character, where the default one
  // would throw.
  return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace platform::socket_io
