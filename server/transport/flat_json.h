#pragma once
// The shape nearly every request and answer has: one object whose members
// are strings, plain integers, flags or nulls. Read and written here
// without the JSON library's lexer and serializer, which cost most of a
// small request's parse and of its answer's text; anything else is left to
// the library, so both give exactly what the library would.
#include <optional>
#include <string>
#include <string_view>

#include "transport/packet.h"

namespace verdano::transport {

// The object of text when it has that shape and stays within limits;
// nullopt for anything else or anything in doubt (a nested value, a float,
// a limit passed, a malformed text): the full parser then decides.
std::optional<Json> readFlatObject(std::string_view text, const JsonLimits& limits);

// Appends object's text as the library's serializer writes it (no spaces,
// invalid UTF-8 replaced); false, with out as it was, for an object it
// leaves to the library.
bool appendFlatObject(std::string& out, const Json& object);

// True when the library writes text as it is: no quote, backslash or
// control character to escape, and well-formed UTF-8.
bool writtenAsItIs(std::string_view text);

// Repeated keys settled as the library settles them: the first position,
// the last value.
void settleRepeatedKeys(Json::object_t& object);

}  // namespace verdano::transport
