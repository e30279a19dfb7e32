/*
 * Reads and writes flat JSON objects by hand and gives up on anything else, so that the caller can
 * fall back to the library. readFlatObject walks the text with one position, appends members
 * without looking for repeats and leaves those to settleRepeatedKeys at the end. appendFlatObject
 * goes the other way, copying strings out unescaped once writtenAsItIs has passed them. A refusal
 * leaves no partial result: the reader returns nullopt, the writer cuts its output back to the old
 * length.
 */
#include "transport/flat_json.h"

#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "text/utf8.h"

namespace verdano::transport {

namespace {

// Up to 16 members are compared in pairs, at most 120 comparisons with no allocation; larger
// objects go through a hash set, so that a long one does not cost quadratic time. The set's views
// point into the object's keys, which stay put meanwhile.
bool hasRepeatedKey(const Json::object_t& object) {
  if (object.size() <= 16) {
    for (auto a = object.begin(); a != object.end(); ++a) {
      for (auto b = object.begin(); b != a; ++b) {
        if (a->first == b->first) return true;
      }
    }
    return false;
  }
  std::unordered_set<std::string_view> seen;
  seen.reserve(object.size());
  for (const auto& member : object) {
    if (!seen.insert(member.first).second) return true;
  }
  return false;
}

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A plain integer literal the library would read as an integer: no
// fraction, no exponent, no "-0", few enough digits never to overflow.
std::optional<Json> readPlainInteger(std::string_view text, std::size_t& pos) {
  std::size_t i = pos;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  const std::size_t first = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const std::size_t digits = i - first;
  // 18 digits stay below 2^63, so neither the sum nor the negation overflows. "0" passes, "007"
  // and "-0" do not; pos is still untouched on a refusal.
  if (digits == 0 || digits > 18 || (text[first] == '0' && (digits > 1 || negative))) return std::nullopt;
  if (i < text.size() && (text[i] == '.' || text[i] == 'e' || text[i] == 'E')) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t d = first; d < i; ++d) value = value * 10 + static_cast<std::uint64_t>(text[d] - '0');
  pos = i;
  // Negative values are stored signed and others unsigned, two kinds that appendFlatObject tells
  // apart.
  if (negative) return Json(-static_cast<Json::number_integer_t>(value));
  return Json(static_cast<Json::number_unsigned_t>(value));
}

// Escapes nothing: text must have passed writtenAsItIs.
void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  out.append(text);
  out += '"';
}

}  // namespace

void settleRepeatedKeys(Json::object_t& object) {
  if (!hasRepeatedKey(object)) return;
  Json::object_t settled;
  std::unordered_map<std::string, std::size_t> at;
  for (auto& [k, v] : object) {
    // settled.size() is the slot a new key is about to take. For {"a":1,"b":2,"a":3} the third
    // member finds slot 0 and overwrites its value, giving {"a":3,"b":2}.
    const auto [it, fresh] = at.emplace(k, settled.size());
    if (fresh) {
      settled.emplace_back(k, std::move(v));
    } else {
      (settled.begin() + static_cast<std::ptrdiff_t>(it->second))->second = std::move(v);
    }
  }
  object.swap(settled);
}

std::optional<Json> readFlatObject(std::string_view text, const JsonLimits& limits) {
  std::size_t i = 0;
  const auto skipSpace = [&] {
    while (i < text.size() && isJsonSpace(text[i])) ++i;
  };
  skipSpace();
  if (i >= text.size() || text[i] != '{') return std::nullopt;
  ++i;
  for (const char c : text) {
    // Strings pass their bytes through as they are: the library refuses ill-formed UTF-8.
    if (static_cast<unsigned char>(c) >= 0x80) {
      if (!text::isWellFormedUtf8(text)) return std::nullopt;
      break;
    }
  }
  // The object itself counts, so {"a":1,"b":2} makes 3 values. A repeated key counts each time, as
  // repeats are settled afterwards.
  std::size_t values = 1;  // the object
  if (values > limits.values) return std::nullopt;
  Json object = Json::object();
  auto& members = object.get_ref<Json::object_t&>();
  members.reserve(8);
  skipSpace();
  if (i < text.size() && text[i] == '}') {
    ++i;
  } else {
    for (;;) {
      auto key = readJsonString(text, i);
      if (!key || key->size() > limits.stringBytes) return std::nullopt;
      skipSpace();
      if (i >= text.size() || text[i] != ':') return std::nullopt;
      ++i;
      skipSpace();
      // The end test comes first, as text[i] is read next.
      if (i >= text.size() || ++values > limits.values) return std::nullopt;
      const char c = text[i];
      Json value;
      if (c == '"') {
        auto string = readJsonString(text, i);
        if (!string || string->size() > limits.stringBytes) return std::nullopt;
        value = std::move(*string);
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        auto number = readPlainInteger(text, i);
        if (!number) return std::nullopt;
        value = std::move(*number);
      } else if (text.substr(i, 4) == "true") {
        value = true;
        i += 4;
      } else if (text.substr(i, 5) == "false") {
        value = false;
        i += 5;
      } else if (text.substr(i, 4) == "null") {
        // value is null as constructed, so nothing is assigned.
        i += 4;
      } else {
        return std::nullopt;  // a nested value, or not JSON
      }
      members.emplace_back(std::move(*key), std::move(value));
      skipSpace();
      if (i >= text.size()) return std::nullopt;
      if (text[i] == '}') {
        ++i;
        break;
      }
      if (text[i] != ',') return std::nullopt;
      ++i;
      skipSpace();
    }
  }
  skipSpace();
  // Text after the closing brace, as in {} x, is refused.
  if (i != text.size()) return std::nullopt;
  settleRepeatedKeys(members);
  return object;
}

bool writtenAsItIs(std::string_view text) {
  bool ascii = true;
  for (const char c : text) {
    // Taken as unsigned, since a signed char would make bytes from 0x80 up negative and have them
    // pass for control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '"' || c == '\\') return false;
    if (u >= 0x80) ascii = false;
  }
  return ascii || text::isWellFormedUtf8(text);
}

// object must hold a JSON object: get_ref throws for other types.
bool appendFlatObject(std::string& out, const Json& object) {
  const std::size_t mark = out.size();
  const auto member = [&out](const std::string& key, const Json& v) {
    if (!writtenAsItIs(key)) return false;
    appendQuoted(out, key);
    out += ':';
    if (v.is_string()) {
      const auto& text = v.get_ref<const std::string&>();
      if (!writtenAsItIs(text)) return false;
      appendQuoted(out, text);
    } else if (v.is_boolean()) {
      out += v.get<bool>() ? "true" : "false";
    } else if (v.is_null()) {
      out += "null";
    } else if (v.is_number_unsigned()) {
      // A 64-bit number takes at most 20 characters, sign included, so to_chars cannot run out of
      // room. Unsigned is tested before integer because is_number_integer also holds for unsigned
      // values, and those above 2^63 - 1 would come out wrong as signed.
      char digits[24];
      out.append(digits, std::to_chars(digits, digits + sizeof digits, v.get<Json::number_unsigned_t>()).ptr);
    } else if (v.is_number_integer()) {
      char digits[24];
      out.append(digits, std::to_chars(digits, digits + sizeof digits, v.get<Json::number_integer_t>()).ptr);
    } else {
      return false;  // nested, a float, binary: the library's
    }
    return true;
  };
  out += '{';
  bool first = true;
  for (const auto& [key, v] : object.get_ref<const Json::object_t&>()) {
    if (!first) out += ',';
    first = false;
    if (!member(key, v)) {
      out.resize(mark);
      return false;
    }
  }
  out += '}';
  return true;
}

}  // namespace verdano::transport
