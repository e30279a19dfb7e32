#include "transport/packet.h"

namespace verdano::transport {

bool jsonDepthWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::optional<Json> parseJson(std::string_view text) {
  if (!jsonDepthWithin(text, kMaxJsonDepth)) return std::nullopt;
  auto value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<EioPacket> parseEio(std::string_view frame) {
  if (frame.empty()) return std::nullopt;
  const char t = frame.front();
  if (t < '0' || t > '6') return std::nullopt;
  return EioPacket{static_cast<EioType>(t), frame.substr(1)};
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool dataFits(SioType type, const std::optional<Json>& data) {
  switch (type) {
    case SioType::connect:
      return !data || data->is_object();
    case SioType::disconnect:
      return !data;
    case SioType::event:
    case SioType::binaryEvent:
      return data && data->is_array() && !data->empty() && (*data)[0].is_string();
    case SioType::ack:
    case SioType::binaryAck:
      return data && data->is_array();
    case SioType::connectError:
      return data && (data->is_object() || data->is_string());
  }
  return false;
}

}  // namespace

std::optional<SioPacket> parseSio(std::string_view payload) {
  if (payload.empty()) return std::nullopt;
  const char t = payload.front();
  if (t < '0' || t > '6') return std::nullopt;
  SioPacket packet;
  packet.type = static_cast<SioType>(t);
  std::size_t i = 1;

  if (packet.type == SioType::binaryEvent || packet.type == SioType::binaryAck) {
    // "<n>-" attachment count; the attachments would follow as binary frames.
    const std::size_t start = i;
    while (i < payload.size() && isDigit(payload[i])) ++i;
    if (i == start || i >= payload.size() || payload[i] != '-') return std::nullopt;
    ++i;
  }

  if (i < payload.size() && payload[i] == '/') {
    const std::size_t comma = payload.find(',', i);
    if (comma == std::string_view::npos) {
      packet.nsp = std::string(payload.substr(i));
      i = payload.size();
    } else {
      packet.nsp = std::string(payload.substr(i, comma - i));
      i = comma + 1;
    }
  }

  if (i < payload.size() && isDigit(payload[i])) {
    std::uint64_t id = 0;
    const std::size_t start = i;
    while (i < payload.size() && isDigit(payload[i])) {
      if (i - start >= 15) return std::nullopt;  // beyond any id a client hands out
      id = id * 10 + static_cast<std::uint64_t>(payload[i] - '0');
      ++i;
    }
    packet.ackId = id;
  }

  if (i < payload.size()) {
    packet.data = parseJson(payload.substr(i));
    if (!packet.data) return std::nullopt;
  }
  if (!dataFits(packet.type, packet.data)) return std::nullopt;
  return packet;
}

std::string dumpJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string encodeOpen(const OpenParams& params) {
  Json open = Json::object();
  open["sid"] = params.sid;
  open["upgrades"] = Json::array();
  open["pingInterval"] = params.pingIntervalMs;
  open["pingTimeout"] = params.pingTimeoutMs;
  open["maxPayload"] = params.maxPayload;
  return "0" + dumpJson(open);
}

std::string encodeConnectAck(std::string_view socketId) {
  Json body = Json::object();
  body["sid"] = std::string(socketId);
  return "40" + dumpJson(body);
}

std::string encodeConnectError(std::string_view nsp, std::string_view message) {
  Json body = Json::object();
  body["message"] = std::string(message);
  std::string out = "44";
  if (nsp != "/") {
    out.append(nsp);
    out.push_back(',');
  }
  return out + dumpJson(body);
}

std::string encodeEvent(std::string_view name, const Json& argument) {
  Json args = Json::array();
  args.push_back(std::string(name));
  args.push_back(argument);
  return "42" + dumpJson(args);
}

}  // namespace verdano::transport
