#pragma once
// Engine.IO 4 / Socket.IO 5 text packets as they travel over WebSocket: one
// Engine.IO packet per text frame, a Socket.IO packet inside each "4" message.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace verdano::transport {

// Insertion-ordered, so answers keep the member order their handler wrote.
using Json = nlohmann::ordered_json;

enum class EioType : char { Open = '0', Close = '1', Ping = '2', Pong = '3', Message = '4', Upgrade = '5', Noop = '6' };

enum class SioType : char {
  Connect = '0',
  Disconnect = '1',
  Event = '2',
  Ack = '3',
  ConnectError = '4',
  BinaryEvent = '5',
  BinaryAck = '6'
};

struct EioPacket {
  EioType type = EioType::Noop;
  std::string_view data;  // points into the parsed frame
};

struct SioPacket {
  SioType type = SioType::Connect;
  std::string nsp = "/";
  std::optional<std::uint64_t> ackId;
  std::optional<Json> data;  // absent when the packet carries no JSON
};

// Deeper JSON than this is refused before parsing: handlers and the encoder
// recurse over values, and a 1 MB frame of '[' would otherwise blow the stack.
inline constexpr int kMaxJsonDepth = 64;

// What one parse may build: a frame of small members costs far more to parse
// than its bytes suggest, so a request is refused past these.
struct JsonLimits {
  std::size_t values = SIZE_MAX;       // values of any kind: members, array items, the containers
  std::size_t stringBytes = SIZE_MAX;  // of one string or member name, unescaped
};

// Parses JSON text strictly (no trailing garbage, depth-limited, within
// limits); nullopt when malformed or over a limit, which sets *overLimit.
std::optional<Json> parseJson(std::string_view text, const JsonLimits& limits = {}, bool* overLimit = nullptr);

std::optional<EioPacket> parseEio(std::string_view frame);

// Reads one JSON string literal starting at text[pos] (the opening quote) and
// returns its unescaped value, moving pos past the closing quote; nullopt when
// it is not a valid literal. Raw bytes are copied as they are: the caller
// deals with UTF-8 (frames are validated by the WebSocket layer).
std::optional<std::string> readJsonString(std::string_view text, std::size_t& pos);

// An event whose data is exactly ["<name>","<text>"], as the game client sends
// every request: read without building a JSON array, so such a request costs
// one JSON parse (of the text) instead of two. nullopt for any other shape,
// which then goes through parseSio.
struct TextEvent {
  std::string name;
  std::string text;
};
std::optional<TextEvent> scanTextEvent(std::string_view data);
std::optional<SioPacket> parseSio(std::string_view payload, const JsonLimits& limits = {}, bool* overLimit = nullptr);

struct OpenParams {
  std::string sid;
  int pingIntervalMs = 25000;
  int pingTimeoutMs = 20000;
  std::size_t maxPayload = 1000000;
};

std::string encodeOpen(const OpenParams& params);
std::string encodeConnectAck(std::string_view socketId);  // 40{"sid":...}
std::string encodeConnectError(std::string_view nsp, std::string_view message);
std::string encodeEvent(std::string_view name, const Json& argument);
inline std::string encodePing() { return "2"; }

// JSON text of a value; invalid UTF-8 in strings is replaced rather than thrown on.
std::string dumpJson(const Json& value);

}  // namespace verdano::transport
