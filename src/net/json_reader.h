#pragma once
// The one place answers of the server are read. Every accessor is total: a
// member that is missing or of another type reads as not-a-number, the empty
// text, false, an empty object or an empty array, so nothing the server
// sends can throw or reach undefined behaviour further in.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace net {

using Json = nlohmann::ordered_json;

// NaN reads as 0; values beyond int32 saturate; fractions go towards zero.
std::int32_t toInt32(double value);
std::int64_t toInt64(double value);

class JsonReader {
 public:
  // Reads through a null value when json is not an object or array.
  explicit JsonReader(const Json& json) : json_(&json) {}

  bool has(std::string_view key) const;
  // Numbers only; anything else is NaN.
  double number(std::string_view key) const;
  std::int32_t integer(std::string_view key) const { return toInt32(number(key)); }
  std::int64_t integer64(std::string_view key) const { return toInt64(number(key)); }
  // Strings as they are; numbers and flags as their JSON text; else empty.
  std::string text(std::string_view key) const;
  // true, or the text "true" (any case); everything else is false.
  bool flag(std::string_view key) const;
  JsonReader member(std::string_view key) const;

  // Array access by index; out of range reads as null.
  std::size_t size() const;
  JsonReader at(std::size_t index) const;
  // The value itself as text (same rules as text(key)).
  std::string asText() const;

  const Json& json() const { return *json_; }

 private:
  const Json* get(std::string_view key) const;
  const Json* json_;
};

}  // namespace net
