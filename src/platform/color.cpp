/*
 * Reads and writes colours as "#" and two hex digits per channel, in the order red, green, blue,
 * alpha.
 */
#include "platform/types.h"

#include <cstdio>
#include "text/hex.h"

namespace platform {
namespace {}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
  if ((text.size() != 9 && text.size() != 7) || text[0] != '#') return std::nullopt;
  // Alpha starts at 255, so the seven-character form comes out opaque.
  std::uint8_t channels[4] = {0, 0, 0, 255};
  // Nine characters give four passes, seven give three.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = text::hexValue(text[1 + i * 2]);
    const int lo = text::hexValue(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::hex() const {
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", r, g, b, a);
  return buffer;
}

}  // namespace platform
