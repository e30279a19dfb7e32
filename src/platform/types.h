#pragma once
// Small value types shared by every platform interface. User-interface and
// screen coordinates point up (y grows upwards, origin bottom-left), as the
// controllers expect; the Qt side converts in one place.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// An axis-aligned rectangle: x, y of its bottom-left corner.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Colour channels 0..255, written as "#RRGGBBAA".
struct Color {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  // Accepts "#RRGGBBAA" and "#RRGGBB" (opaque); anything else is no colour.
  static std::optional<Color> parse(std::string_view text);
  std::string hex() const;  // "#RRGGBBAA", upper case
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform
