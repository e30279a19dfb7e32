/*
 * Upper-cases in one pass over the bytes: a two-byte sequence is decoded, mapped by upper and
 * encoded again by append, while other bytes pass through one at a time.
 */
#include "net/text_case.h"

namespace net {

namespace {

char32_t upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  // 0xF7 is the division sign in the middle of the letters. 0xFF is left out because its capital,
  // U+0178, is not 0x20 below it.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // Latin-1 letters
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;              // а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;              // ѐ..џ (є, і, ї among them)
  if (c == 0x491) return 0x490;                               // ґ
  return c;
}

void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string upperCase(std::string_view text) {
  std::string out;
  // The mappings keep the encoded length, so the result is exactly as long as the input.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // Only two-byte sequences hold letters we change; everything else is copied.
    if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < text.size()) {
      const auto b1 = static_cast<unsigned char>(text[i + 1]);
      if ((b1 & 0xC0) == 0x80) {
        // For "і" the bytes D1 96 give 0x456, upper returns 0x406, and append writes D0 86.
        append(out, upper((static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F)));
        i += 2;
        continue;
      }
    }
    // A lead byte without its continuation byte also ends up here and is copied alone.
    out += static_cast<char>(b0 < 0x80 ? static_cast<unsigned char>(upper(b0)) : b0);
    ++i;
  }
  return out;
}

}  // namespace net
