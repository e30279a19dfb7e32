/*
 * Tidies and judges text typed by players. refuseText goes from tests of the whole text to tests
 * of single characters and returns the reason of the first that fails. The two rewriting
 * functions, plainApostrophes and lowerWord, decode the text, map single code points and encode it
 * again; malformed UTF-8 they hand back unchanged. No state is kept between calls.
 */
#include "game/text_checks.h"

#include <cstdint>
#include <vector>

#include "text/utf8.h"

namespace server::game {

namespace {

// These four are single ASCII bytes, which never occur inside a multi-byte UTF-8 character, so
// trimming cannot cut a character in half.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// C0, DEL, C1, the line and paragraph separators, and the bidirectional
// overrides and isolates (which could reverse the text around a name).
bool isControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

std::string trimmed(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && isSpace(text[b])) ++b;
  while (e > b && isSpace(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::size_t codePoints(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: "Ґ" is the two bytes D2
    // 90 and counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::optional<std::string> refuseText(std::string_view text, std::size_t maxChars, bool allowLineBreaks) {
  // This test comes first because the counting and decoding below need well-formed text. The
  // length is taken untrimmed, so spaces at the ends count towards maxChars.
  if (!text::isWellFormedUtf8(text)) return "notUtf8";
  if (trimmed(text).empty()) return "empty";
  if (codePoints(text) > maxChars) return "tooLong";
  for (char32_t cp : text::codePoints(text)) {
    // Just '\n' is exempt: a tab or a '\r' inside the text is still refused as a control
    // character.
    if (allowLineBreaks && cp == '\n') continue;
    if (isControl(cp)) return "controlCharacter";
    if (cp == '<' || cp == '>') return "markupCharacter";
  }
  return std::nullopt;
}

std::string plainApostrophes(std::string_view text) {
  if (!text::isWellFormedUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text::codePoints(text)) text::appendUtf8(out, cp == 0x2019 || cp == 0x2BC ? U'\'' : cp);
  return out;
}

std::string lowerWord(std::string_view word) {
  if (!text::isWellFormedUtf8(word)) return std::string(word);
  std::string out;
  out.reserve(word.size());
  for (char32_t cp : text::codePoints(word)) {
    // The else-if chain shifts a letter at most once. The offsets differ by block: Я 0x42F becomes
    // 0x44F, but Є 0x404 becomes 0x454.
    if (cp >= 'A' && cp <= 'Z') cp += 0x20;
    else if (cp >= 0x410 && cp <= 0x42F) cp += 0x20;  // А..Я
    else if (cp >= 0x400 && cp <= 0x40F) cp += 0x50;  // Ѐ..Џ: Ё, Є, І, Ї
    else if (cp == 0x490) cp = 0x491;                 // Ґ
    else if (cp == 0x2019 || cp == 0x2BC) cp = '\'';  // a phone's apostrophe: the lists' '
    text::appendUtf8(out, cp);
  }
  return out;
}

}  // namespace server::game
