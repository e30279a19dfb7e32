/*
 * Normalises UTF-8 words for lookup and display. mapCase decodes one- and two-byte sequences,
 * passes each code point through lowerOf or upperOf and encodes it again. lowerCaseWord first
 * replaces typographic apostrophes, a step upperCaseWord leaves out. The functions return new
 * strings and keep no state between calls.
 */
#include "dictionary/word_case.h"

#include <cstdint>
#include "text/utf8.h"

namespace dictionary {
namespace {

char32_t lowerOf(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;           // А..Я
  // The offset differs from that of А..Я: Ё at 0x0401 plus 0x50 is ё at 0x0451.
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;           // Ѐ..Џ: Ё, Є, І, Ї ...
  if (c == 0x0490) return 0x0491;                            // Ґ
  // 0xD7 is the multiplication sign, not a letter; ß at 0xDF lies outside the range and stays.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1 letters
  return c;
}

char32_t upperOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
  if (c == 0x0491) return 0x0490;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // Latin-1 letters (not ÿ)
  return c;
}

// Maps the one- and two-byte sequences (where every letter concerned lives);
// everything else is copied byte for byte.
template <class Map>
std::string mapCase(std::string_view word, Map map) {
  std::string out;
  out.reserve(word.size());
  for (std::size_t i = 0; i < word.size();) {
    const auto b0 = static_cast<unsigned char>(word[i]);
    if (b0 < 0x80) {
      text::appendUtf8(out, map(b0));
      ++i;
      continue;
    }
    if ((b0 & 0xE0) == 0xC0 && i + 1 < word.size()) {
      const auto b1 = static_cast<unsigned char>(word[i + 1]);
      // Lead bytes 0xC0 and 0xC1 occur only in overlong forms: C1 81 would decode to 0x41 and turn
      // invalid input into the letter A.
      if ((b1 & 0xC0) == 0x80 && b0 >= 0xC2) {
        // Ё is D0 81: 0x10 shifted left by 6, combined with 0x01, gives 0x0401.
        const char32_t c = (static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F);
        text::appendUtf8(out, map(c));
        i += 2;
        continue;
      }
    }
    // Longer sequences arrive here too, one byte at a time, and so come out unchanged.
    out += word[i];
    ++i;
  }
  return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string plainApostrophes(std::string_view text) {
  static constexpr std::string_view kRightQuote = "\xE2\x80\x99";      // U+2019
  static constexpr std::string_view kModifierApostrophe = "\xCA\xBC";  // U+02BC
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    // Comparing bytes cannot match inside a valid character, since both patterns begin with a lead
    // byte.
    if (rest.starts_with(kRightQuote)) {
      out += '\'';
      i += kRightQuote.size();
    } else if (rest.starts_with(kModifierApostrophe)) {
      out += '\'';
      i += kModifierApostrophe.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string lowerCaseWord(std::string_view word) { return mapCase(plainApostrophes(word), lowerOf); }
std::string upperCaseWord(std::string_view word) { return mapCase(word, upperOf); }

// For a word of blanks only, b meets e and the result is empty.
std::string trimWord(std::string_view word) {
  std::size_t b = 0, e = word.size();
  while (b < e && isBlank(word[b])) ++b;
  while (e > b && isBlank(word[e - 1])) --e;
  return std::string(word.substr(b, e - b));
}

}  // namespace dictionary
