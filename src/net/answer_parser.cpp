/*
 * Turns text into a Json value or an error text, with the depth check ahead of the parser and the
 * parser's exceptions caught; firstArgument goes through the same path.
 */
#include "net/answer_parser.h"
#include "text/json_nesting.h"

namespace net {

namespace {}  // namespace

ParsedAnswer parseAnswer(std::string_view text) {
  ParsedAnswer out;
  if (!text::jsonNestsAtMost(text, kMaxAnswerDepth)) {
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
  // Payload 5,true becomes [5,true] and yields 5; an empty payload becomes [], which has no first
  // element.
  wrapped.append("[").append(payload).append("]");
  auto parsed = parseAnswer(wrapped);
  if (!parsed.value || !parsed.value->is_array() || parsed.value->empty()) return std::string(payload);
  const Json& first = (*parsed.value)[0];
  return first.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace net
