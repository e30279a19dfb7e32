/*
 * Turns text frames into packets and values back into text. parseEio splits off one type
 * character, parseSio then reads the Socket.IO parts in order and hands the rest to parseJson,
 * which tries the flat reader before the general parser with AppendingBuilder. scanTextEvent is a
 * shorter way for events of two strings and rests on readJsonString. Input that does not fit comes
 * back as nullopt. The encoders put their packet digits in front of JSON written by appendJson.
 */
#include "transport/packet.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "text/hex.h"
#include "text/json_nesting.h"
#include "text/utf8.h"
#include "transport/flat_json.h"

namespace verdano::transport {

namespace {

// Builds the document as Json::parse does, but appends each object member
// instead of looking its key up first: the insertion-ordered map searches
// linearly, which made a save form of some 250 members cost tens of
// thousands of key comparisons. Repeated keys are settled once the object
// is complete, as the library does: the first position, the last value.
class AppendingBuilder {
 public:
  // Both are held by reference and must outlive the builder.
  AppendingBuilder(Json& root, const JsonLimits& limits) : root_(root), limits_(limits) {}

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool v) { return put(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return put(Json(v)); }
  // The parser passes the string already unescaped, so the limit applies to the decoded bytes. An
  // overlong one is refused before it is counted or moved.
  bool string(Json::string_t& v) { return within(v.size() <= limits_.stringBytes) && put(Json(std::move(v))); }
  bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) {
    if (!counted()) return false;
    // The empty container goes into its parent first and is filled in place, so closing it takes
    // no further move.
    open_.push_back(slot(Json::object()));
    return true;
  }
  bool key(Json::string_t& k) {
    if (!within(k.size() <= limits_.stringBytes)) return false;
    // The null is a placeholder that slot() overwrites when the member's value arrives.
    open_.back()->get_ref<Json::object_t&>().emplace_back(std::move(k), nullptr);
    return true;
  }
  bool end_object() {
    settleRepeatedKeys(open_.back()->get_ref<Json::object_t&>());
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    if (!counted()) return false;
    open_.push_back(slot(Json::array()));
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  // Leaves overLimit_ alone, which lets parseJson tell broken syntax from a limit that was passed.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  bool overLimit() const { return overLimit_; }

 private:
  bool put(Json&& value) {
    if (!counted()) return false;
    slot(std::move(value));
    return true;
  }

  // Every value counts, containers too; a member's name goes with its value.
  bool counted() { return within(++built_ <= limits_.values); }
  bool within(bool fits) {
    if (!fits) overLimit_ = true;
    return fits;
  }

  // Places value where the document expects the next one. Only the innermost
  // open container grows, so pointers to the outer ones stay valid.
  Json* slot(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& top = *open_.back();
    if (top.is_array()) {
      auto& items = top.get_ref<Json::array_t&>();
      // Growth may move the earlier items, but those are already closed and open_ holds no pointer
      // into them.
      items.push_back(std::move(value));
      return &items.back();
    }
    auto& member = top.get_ref<Json::object_t&>().back().second;
    // The last member is the one key() has just appended; its name is in place and its value is
    // still the placeholder.
    member = std::move(value);
    return &member;
  }

  Json& root_;
  const JsonLimits& limits_;
  std::size_t built_ = 0;
  bool overLimit_ = false;
  // Innermost container last. Empty before the root is placed and again once the root container is
  // closed.
  std::vector<Json*> open_;
};

}  // namespace

std::optional<Json> parseJson(std::string_view text, const JsonLimits& limits, bool* overLimit) {
  // An empty result is not yet a refusal: the general path below decides, and it alone reports a
  // passed limit.
  if (auto flat = readFlatObject(text, limits)) return flat;
  // Must come before sax_parse. Text that is too deep returns here without touching *overLimit.
  if (!text::jsonNestsAtMost(text, kMaxJsonDepth)) return std::nullopt;
  Json value;
  AppendingBuilder builder(value, limits);
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
    // Written on this path alone, as false for plain syntax errors. A caller that reads it has to
    // initialise it first.
    if (overLimit) *overLimit = builder.overLimit();
    return std::nullopt;
  }
  return value;
}

std::optional<EioPacket> parseEio(std::string_view frame) {
  if (frame.empty()) return std::nullopt;
  const char t = frame.front();
  // The enum values are the characters themselves, so this range check is what makes the cast
  // below valid.
  if (t < '0' || t > '6') return std::nullopt;
  return EioPacket{static_cast<EioType>(t), frame.substr(1)};
}

namespace {

// Four hex digits at text[pos]; -1 when they are not.
long readHex4(std::string_view text, std::size_t pos) {
  if (pos + 4 > text.size()) return -1;
  long v = 0;
  for (std::size_t i = pos; i < pos + 4; ++i) {
    const int d = text::hexValue(text[i]);
    if (d < 0) return -1;
    // "00e9" runs through 0, 0, 14 and ends at 14 * 16 + 9 = 233.
    v = v * 16 + d;
  }
  return v;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The data each packet type demands. An event needs a non-empty array because its first item, a
// string, is the event name; a connect may come with an object or with nothing.
bool dataFits(SioType type, const std::optional<Json>& data) {
  switch (type) {
    case SioType::Connect: return !data || data->is_object();
    case SioType::Disconnect: return !data;
    case SioType::Event:
    case SioType::BinaryEvent: return data && data->is_array() && !data->empty() && (*data)[0].is_string();
    case SioType::Ack:
    case SioType::BinaryAck: return data && data->is_array();
    case SioType::ConnectError: return data && (data->is_object() || data->is_string());
  }
  return false;
}

}  // namespace

// pos is written on success alone, so after a failure it still stands at the opening quote.
std::optional<std::string> readJsonString(std::string_view text, std::size_t& pos) {
  if (pos >= text.size() || text[pos] != '"') return std::nullopt;
  const auto plain = [&text](std::size_t at) {
    return text[at] != '"' && text[at] != '\\' && static_cast<unsigned char>(text[at]) >= 0x20;
  };
  std::size_t i = pos + 1;
  while (i < text.size() && plain(i)) ++i;
  if (i < text.size() && text[i] == '"') {  // nothing to unescape: one copy
    std::string out(text.substr(pos + 1, i - pos - 1));
    pos = i + 1;
    return out;
  }
  // Unescaped, the literal is never longer than its text: one allocation.
  std::size_t end = i;
  while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
  std::string out;
  // A backslash as the last character makes end step one past the text, hence the min.
  out.reserve(std::min(end, text.size()) - pos);
  out.append(text.substr(pos + 1, i - pos - 1));
  while (i < text.size()) {
    // Copy the run up to the next quote, backslash or control character at once.
    std::size_t run = i;
    while (run < text.size() && plain(run)) ++run;
    out.append(text.substr(i, run - i));
    i = run;
    if (i >= text.size()) return std::nullopt;
    const char c = text[i];
    if (c == '"') {
      pos = i + 1;
      return out;
    }
    if (c != '\\') return std::nullopt;  // raw control character
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case '/': out.push_back('/'); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'u': {
        long cp = readHex4(text, i + 1);
        if (cp < 0) return std::nullopt;
        // i stood on the 'u' and now stands on the last hex digit; the ++i after the switch steps
        // past it, as it does for the one-letter escapes.
        i += 4;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;  // a low surrogate alone
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (i + 2 >= text.size() || text[i + 1] != '\\' || text[i + 2] != 'u') return std::nullopt;
          const long low = readHex4(text, i + 3);
          // The -1 of a failed read falls below the range too, so it needs no test of its own.
          if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
          // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
          // 0x1F600.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          // The second escape is six characters long; i again ends on its last digit.
          i += 6;
        }
        text::appendUtf8(out, static_cast<char32_t>(cp));
        break;
      }
      default: return std::nullopt;
    }
    ++i;
  }
  return std::nullopt;
}

std::optional<TextEvent> scanTextEvent(std::string_view data) {
  auto skipSpace = [&data](std::size_t& i) {
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\n' || data[i] == '\r')) ++i;
  };
  std::size_t i = 0;
  skipSpace(i);
  if (i >= data.size() || data[i] != '[') return std::nullopt;
  ++i;
  skipSpace(i);
  auto name = readJsonString(data, i);
  if (!name) return std::nullopt;
  skipSpace(i);
  if (i >= data.size() || data[i] != ',') return std::nullopt;
  ++i;
  skipSpace(i);
  auto text = readJsonString(data, i);
  if (!text) return std::nullopt;
  skipSpace(i);
  if (i >= data.size() || data[i] != ']') return std::nullopt;
  ++i;
  skipSpace(i);
  // Text after the closing bracket disqualifies the event, just as a third item does at the
  // bracket check above.
  if (i != data.size()) return std::nullopt;
  return TextEvent{std::move(*name), std::move(*text)};
}

// Each optional part is known by its first character: '/' starts a namespace, a digit an ack id,
// and the rest must be JSON. In 2/admin,12["x"] the comma is at index 7, so the namespace is
// "/admin", the id 12, and the data starts at index 10.
std::optional<SioPacket> parseSio(std::string_view payload, const JsonLimits& limits, bool* overLimit) {
  if (payload.empty()) return std::nullopt;
  const char t = payload.front();
  if (t < '0' || t > '6') return std::nullopt;
  SioPacket packet;
  packet.type = static_cast<SioType>(t);
  std::size_t i = 1;

  if (packet.type == SioType::BinaryEvent || packet.type == SioType::BinaryAck) {
    // "<n>-" attachment count; the attachments would follow as binary frames.
    const std::size_t start = i;
    while (i < payload.size() && isDigit(payload[i])) ++i;
    // At least one digit and the dash are demanded; the count itself is not kept.
    if (i == start || i >= payload.size() || payload[i] != '-') return std::nullopt;
    ++i;
  }

  if (i < payload.size() && payload[i] == '/') {
    const std::size_t comma = payload.find(',', i);
    if (comma == std::string_view::npos) {
      // Without a comma the whole rest is the namespace and the packet carries neither id nor
      // data.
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
      // The cap also keeps the sum far below the 64-bit limit, so the multiplication cannot
      // overflow.
      if (i - start >= 15) return std::nullopt;  // beyond any id a client hands out
      id = id * 10 + static_cast<std::uint64_t>(payload[i] - '0');
      ++i;
    }
    packet.ackId = id;
  }

  if (i < payload.size()) {
    packet.data = parseJson(payload.substr(i), limits, overLimit);
    if (!packet.data) return std::nullopt;
  }
  // Comes last because the rules look at the parsed data, or at its absence.
  if (!dataFits(packet.type, packet.data)) return std::nullopt;
  return packet;
}

namespace {

// Appends value's JSON text to out, as dumpJson makes it, without a string of its own.
void appendJson(std::string& out, const Json& value) {
  if (value.is_object() && appendFlatObject(out, value)) return;
  nlohmann::detail::serializer<Json> writer(nlohmann::detail::output_adapter<char>(out), ' ',
                                            Json::error_handler_t::replace);
  // No indentation and no escaping to ASCII: the text stays on one line and keeps its UTF-8
  // characters.
  writer.dump(value, false, false, 0);
}

}  // namespace

std::string dumpJson(const Json& value) {
  std::string out;
  appendJson(out, value);
  return out;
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
  // The default namespace is left out, mirroring parseSio; "/chat" gives 44/chat,{"message":...}.
  if (nsp != "/") {
    out.append(nsp);
    out.push_back(',');
  }
  return out + dumpJson(body);
}

std::string encodeEvent(std::string_view name, const Json& argument) {
  std::string out;
  out.reserve(128);  // a turn poll's answer and most others fit
  out += "42[";
  if (writtenAsItIs(name)) {
    out += '"';
    out.append(name);
    out += '"';
  } else {
    // Wrapped as a JSON string so that the serializer adds the quotes and escapes.
    appendJson(out, Json(std::string(name)));
  }
  out += ',';
  appendJson(out, argument);
  out += ']';
  return out;
}

}  // namespace verdano::transport
