#pragma once
// Engine.IO 4 and Socket.IO 5 packets as they travel over a WebSocket: one
// Engine.IO packet per text frame, a Socket.IO packet inside each message
// packet. Only what a client of the default namespace needs. Every parser
// takes untrusted text and answers nullopt for anything malformed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::socket_io {

enum class EngineType : char {
  Open = '0',
  Close = '1',
  Ping = '2',
  Pong = '3',
  Message = '4',
  Upgrade = '5',
  Noop = '6',
};

struct EnginePacket {
  EngineType type;
  std::string_view data;  // the rest of the frame after the type digit
};

std::optional<EnginePacket> parseEnginePacket(std::string_view frame);

// The server's first packet: 0{"sid":...,"pingInterval":...,"pingTimeout":...}
struct Handshake {
  std::string sid;
  std::int64_t pingIntervalMs = 0;
  std::int64_t pingTimeoutMs = 0;
};

// Intervals outside (0, kMaxPingMs] are refused: a client would either spin
// or never notice a dead server.
inline constexpr std::int64_t kMaxPingMs = 10 * 60 * 1000;

std::optional<Handshake> parseHandshake(std::string_view data);

enum class PacketType : char {
  Connect = '0',
  Disconnect = '1',
  Event = '2',
  Ack = '3',
  ConnectError = '4',
  BinaryEvent = '5',
  BinaryAck = '6',
};

struct Packet {
  PacketType type;
  std::string_view nsp = "/";
  std::optional<std::uint64_t> ackId;
  std::string_view data;  // JSON text, possibly empty
};

// data: the payload of an Engine.IO message packet.
std::optional<Packet> parsePacket(std::string_view data);

struct Event {
  std::string name;
  // The JSON text of the arguments without the enclosing brackets, as sent.
  std::string_view arguments;
};

// data: a JSON array whose first element is the event name.
std::optional<Event> parseEvent(std::string_view data);

// The "sid" of a connect packet's data; nullopt unless it is an object with
// a text "sid".
std::optional<std::string> parseConnectSid(std::string_view data);

// The "message" of a connect_error packet, or the data itself when it has none.
std::string parseConnectErrorMessage(std::string_view data);

// 42["name",<jsonArgument>]; nullopt when jsonArgument is not exactly one JSON
// value (it would corrupt the frame).
std::optional<std::string> encodeEvent(std::string_view name, std::string_view jsonArgument);

// text as a JSON string literal (invalid UTF-8 is replaced, never passed on).
std::string jsonString(std::string_view text);

inline constexpr std::string_view kConnectFrame = "40";
inline constexpr std::string_view kDisconnectFrame = "41";
inline constexpr std::string_view kPongFrame = "3";

}  // namespace platform::socket_io
