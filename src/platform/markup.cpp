/*
 * Walks markup text from left to right and, at each position, tries a tag, then an entity, then
 * takes a single byte as it stands. parseTag and parseEntity look only at the start of the text
 * they are given and report how many bytes they matched; visibleText and markupToHtml share that
 * loop and differ in what they write out. Whatever the parsers reject stays literal text.
 * escapeMarkup works the other way, turning plain text into markup that this loop reads back
 * unchanged.
 */
#include "platform/markup.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include "text/utf8.h"

namespace platform {
namespace {

enum class TagKind { Bold, Italic, Underline, Color, Size };

struct Tag {
  TagKind kind;
  bool closing = false;
  std::string value;  // colour or size, for opening tags
  // Counts both angle brackets, so adding it to the position steps past the whole tag.
  std::size_t length = 0;
};

// Letters only, so the value cannot end the quoted HTML attribute it is later placed in. Whether
// such a colour exists is not checked.
bool isColourName(std::string_view v) {
  if (v.empty() || v.size() > 20) return false;
  for (char c : v)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

bool isHexColour(std::string_view v) {
  if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return false;
  for (std::size_t i = 1; i < v.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

// At most four digits, so the std::stoi in markupToHtml sees 9999 at the most and cannot overflow.
bool isSize(std::string_view v) {
  if (v.empty() || v.size() > 4) return false;
  for (char c : v)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Strips one pair of matching quotes; a lone quote or a mismatched pair stays and then fails the
// value checks.
std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// A recognised tag at the start of text, or nothing.
std::optional<Tag> parseTag(std::string_view text) {
  if (text.empty() || text[0] != '<') return std::nullopt;
  // The first closing bracket ends the tag, whatever stands before it. With a stray opening
  // bracket ahead of a real tag, the name does not match, the stray one is shown, and the real tag
  // is found one byte later.
  const auto end = text.find('>');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view inner = text.substr(1, end - 1);
  Tag tag{TagKind::Bold, false, {}, 0};
  tag.length = end + 1;
  if (!inner.empty() && inner[0] == '/') {
    tag.closing = true;
    inner.remove_prefix(1);
  }
  std::string_view name = inner;
  std::string_view value;
  if (const auto eq = inner.find('='); eq != std::string_view::npos) {
    name = inner.substr(0, eq);
    value = unquote(inner.substr(eq + 1));
  }
  if (tag.closing && !value.empty()) return std::nullopt;
  if (name == "b" || name == "i" || name == "u") {
    // The search for '=' also rejects a b, i or u tag with an empty value, which the emptiness
    // test alone would let through.
    if (!value.empty() || inner.find('=') != std::string_view::npos) return std::nullopt;
    tag.kind = name == "b" ? TagKind::Bold : name == "i" ? TagKind::Italic : TagKind::Underline;
    return tag;
  }
  if (name == "color") {
    tag.kind = TagKind::Color;
    if (tag.closing) return tag;
    if (!isColourName(value) && !isHexColour(value)) return std::nullopt;
    tag.value = std::string(value);
    return tag;
  }
  if (name == "size") {
    tag.kind = TagKind::Size;
    if (tag.closing) return tag;
    if (!isSize(value)) return std::nullopt;
    tag.value = std::string(value);
    return tag;
  }
  return std::nullopt;
}

struct Entity {
  std::size_t length;
  std::string decoded;
};

// A recognised entity at the start of text, or nothing.
std::optional<Entity> parseEntity(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> named[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}};
  for (const auto& [entity, decoded] : named)
    if (text.starts_with(entity)) return Entity{entity.size(), std::string(decoded)};
  if (!text.starts_with("&#")) return std::nullopt;
  const auto end = text.find(';');
  // "end" is the index of the semicolon: 3 means one digit, 9 means seven, enough for 1114111, the
  // highest code point.
  if (end == std::string_view::npos || end < 3 || end > 9) return std::nullopt;
  std::uint32_t cp = 0;
  const char* first = text.data() + 2;
  const char* last = text.data() + end;
  auto [ptr, ec] = std::from_chars(first, last, cp);
  // The whole span must be decimal digits, so a hexadecimal form such as &#x41; stays literal.
  // Zero, surrogates and values past the Unicode range are refused as well, since they name no
  // character to encode.
  if (ec != std::errc() || ptr != last || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return std::nullopt;
  Entity entity{end + 1, {}};
  text::appendUtf8(entity.decoded, static_cast<char32_t>(cp));
  return entity;
}

void appendHtmlEscaped(std::string& out, char c) {
  switch (c) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '&': out += "&amp;"; break;
    case '"': out += "&quot;"; break;
    // HTML treats a newline as ordinary white space, so the line break needs a tag.
    case '\n': out += "<br>"; break;
    default: out += c;
  }
}

// "#RRGGBBAA" -> "#AARRGGBB", the order Qt's colour parser reads.
std::string htmlColour(const std::string& value) {
  // Moves the alpha pair to the front: "#FF8800CC" becomes "#CCFF8800". Names and seven-character
  // values pass unchanged.
  if (value.size() == 9 && value[0] == '#') return "#" + value.substr(7, 2) + value.substr(1, 6);
  return value;
}

}  // namespace

std::string escapeMarkup(std::string_view plain) {
  std::string out;
  out.reserve(plain.size());
  for (char c : plain) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // Without this, plain text that already contains &lt; would be shown as a bracket.
      case '&': out += "&amp;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string visibleText(std::string_view markup) {
  std::string out;
  out.reserve(markup.size());
  for (std::size_t i = 0; i < markup.size();) {
    const std::string_view rest = markup.substr(i);
    if (auto tag = parseTag(rest)) {
      i += tag->length;
    } else if (auto entity = parseEntity(rest)) {
      // The decoded character goes straight to the output and is not scanned again, so escaped
      // brackets never turn into a tag.
      out += entity->decoded;
      i += entity->length;
    } else {
      out += markup[i++];
    }
  }
  return out;
}

std::string markupToHtml(std::string_view markup, double sizeScale) {
  std::string out;
  out.reserve(markup.size() + 16);
  for (std::size_t i = 0; i < markup.size();) {
    const std::string_view rest = markup.substr(i);
    if (auto tag = parseTag(rest)) {
      i += tag->length;
      switch (tag->kind) {
        case TagKind::Bold: out += tag->closing ? "</b>" : "<b>"; break;
        case TagKind::Italic: out += tag->closing ? "</i>" : "<i>"; break;
        case TagKind::Underline: out += tag->closing ? "</u>" : "<u>"; break;
        case TagKind::Color: out += tag->closing ? "</font>" : "<font color=\"" + htmlColour(tag->value) + "\">"; break;
        case TagKind::Size:
          // The scaled size is rounded to whole pixels: size 11 with a scale of 1.5 is 16.5 and
          // gives 17px.
          out += tag->closing
                     ? "</span>"
                     : "<span style=\"font-size:" + std::to_string(std::lround(std::stoi(tag->value) * sizeScale)) +
                           "px\">";
          break;
      }
    } else if (auto entity = parseEntity(rest)) {
      // Copied undecoded, because HTML reads the same entities; decoding here would put a raw
      // bracket into the result.
      out.append(rest.substr(0, entity->length));
      i += entity->length;
    } else {
      appendHtmlEscaped(out, markup[i++]);
    }
  }
  return out;
}

}  // namespace platform
