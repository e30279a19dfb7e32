#include "game/json_text.h"

#include "text/utf8.h"

namespace server::game {

namespace {

bool isPlain(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; }

}  // namespace

void appendJsonString(std::string& out, std::string_view text, JsonTextErrors errors) {
  // Most texts of a record or a form need no escape at all.
  std::size_t i = 0;
  while (i < text.size() && isPlain(static_cast<unsigned char>(text[i])) && static_cast<unsigned char>(text[i]) < 0x80)
    ++i;
  if (i < text.size() && !text::isWellFormedUtf8(text.substr(i))) {
    // The library decides what ill-formed text becomes (or throws).
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, errors);
    return;
  }
  out += '"';
  out.append(text.data(), i);
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (isPlain(c)) {
      out += static_cast<char>(c);
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        static const char* hex = "0123456789abcdef";
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
  }
  out += '"';
}

}  // namespace server::game
