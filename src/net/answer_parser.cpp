#include "net/answer_parser.h"

namespace net {

namespace {

bool nestsAtMost(std::string_view text, int limit) {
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
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

}  // namespace

ParsedAnswer parseAnswer(std::string_view text) {
  ParsedAnswer out;
  if (!nestsAtMost(text, kMaxAnswerDepth)) {
    out.error = "nested too deeply";
    return out;
  }
  try {
    out.value = Json::parse(text);
  } catch (const Json::exception& e) {
    out.error = e.what();
  }
  return out;
}

std::string firstArgument(std::string_view payload) {
  std::string wrapped;
  wrapped.reserve(payload.size() + 2);
  wrapped.append("[").append(payload).append("]");
  auto parsed = parseAnswer(wrapped);
  if (!parsed.value || !parsed.value->is_array() || parsed.value->empty()) return std::string(payload);
  const Json& first = (*parsed.value)[0];
  return first.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace net
