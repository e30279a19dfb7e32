#pragma once
// JSON text written straight into a string, byte for byte as the JSON
// library's dump() writes it (compact, UTF-8 kept): stored records and the
// content keys of saves made before stay the same text. Only the common
// case is written here; anything else goes to the library.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server::game {

// How text that is not well-formed UTF-8 is written: as dump() with this
// handler does (strict throws its type_error, replace writes U+FFFD).
using JsonTextErrors = nlohmann::json::error_handler_t;

// A string: quoted, with the escapes dump() writes.
void appendJsonString(std::string& out, std::string_view text, JsonTextErrors errors = JsonTextErrors::strict);

inline void appendJsonInt(std::string& out, std::int64_t v) { out += std::to_string(v); }

}  // namespace server::game
