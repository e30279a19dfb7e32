/*
 * Looks members up through one helper, get, and turns what it finds into plain C++ values, with a
 * neutral result when the member is absent or of another type. A reader holds only a pointer, so
 * the JSON it was made from must outlive it and the readers taken from it.
 */
#include "net/json_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace net {

namespace {

// Static, because readers keep its address; a temporary would leave them dangling.
const Json& nullJson() {
  static const Json value;
  return value;
}

std::string valueText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number() || v.is_boolean()) return v.dump();
  return {};
}

template <class Int>
Int saturate(double value) {
  // NaN fails both range comparisons below, so without this line it would reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
  if (value <= lo) return std::numeric_limits<Int>::min();
  // hi may round up to 2^63 for int64; anything at or above it saturates.
  if (value >= hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

}  // namespace

std::int32_t toInt32(double value) { return saturate<std::int32_t>(value); }
std::int64_t toInt64(double value) { return saturate<std::int64_t>(value); }

const Json* JsonReader::get(std::string_view key) const {
  if (!json_->is_object()) return nullptr;
  const auto it = json_->find(key);
  return it == json_->end() ? nullptr : &*it;
}

bool JsonReader::has(std::string_view key) const { return get(key) != nullptr; }

double JsonReader::number(std::string_view key) const {
  const Json* v = get(key);
  // No text is converted: "12" in quotes gives NaN, and integer() then reads it as 0.
  if (!v || !v->is_number()) return std::numeric_limits<double>::quiet_NaN();
  return v->get<double>();
}

std::string JsonReader::text(std::string_view key) const {
  const Json* v = get(key);
  return v ? valueText(*v) : std::string();
}

bool JsonReader::flag(std::string_view key) const {
  const Json* v = get(key);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (!v->is_string()) return false;
  std::string s = v->get<std::string>();
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s == "true";
}

JsonReader JsonReader::member(std::string_view key) const {
  const Json* v = get(key);
  // The null fallback lets lookups be chained through missing members.
  return JsonReader(v ? *v : nullJson());
}

std::size_t JsonReader::size() const { return json_->is_array() ? json_->size() : 0; }

JsonReader JsonReader::at(std::size_t index) const {
  if (!json_->is_array() || index >= json_->size()) return JsonReader(nullJson());
  return JsonReader((*json_)[index]);
}

std::string JsonReader::asText() const { return valueText(*json_); }

}  // namespace net
