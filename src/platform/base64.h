#pragma once
// Standard Base64 (RFC 4648, with padding), for avatar pictures sent to the server.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string base64Encode(std::span<const std::uint8_t> bytes);
std::string base64Encode(std::string_view bytes);
// Nothing when the text is not valid padded Base64 (whitespace is not allowed).
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace platform
