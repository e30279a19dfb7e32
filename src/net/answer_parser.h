#pragma once
// Parsing of the server's answer texts. Deeply nested texts are refused
// before parsing: nothing the client reads nests deeply, and walking such a
// value (dumping it to the log, say) would exhaust the stack.
#include <optional>
#include <string>
#include <string_view>

#include "net/json_reader.h"

namespace net {

inline constexpr int kMaxAnswerDepth = 64;

struct ParsedAnswer {
  std::optional<Json> value;
  std::string error;  // why value is missing
};

ParsedAnswer parseAnswer(std::string_view text);

// The text of the first argument of an event's payload (the arguments' JSON
// without the enclosing brackets); the payload itself when it does not parse.
std::string firstArgument(std::string_view payload);

}  // namespace net
