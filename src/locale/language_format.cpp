/*
 * Expands numbered placeholders in a single pass from left to right, building a new string and
 * leaving the source text untouched.
 */
#include "locale/language_format.h"

std::string formatText(std::string_view text, std::span<const std::string_view> values) {
  std::string out;
  // Only a starting size: values longer than their three-character placeholders make the string
  // grow further.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // The length test comes first, so text[i + 2] is never read past the end. Exactly one digit is
    // accepted: in "{10}" the third character is '0' and not '}', so the whole of it is copied as
    // ordinary text.
    if (c == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}') {
      const auto index = static_cast<std::size_t>(text[i + 1] - '0');
      if (index < values.size()) {
        out += values[index];
      } else {
        out.append(text.substr(i, 3));
      }
      i += 3;
      continue;
    }
    // Copying byte by byte keeps Cyrillic intact, because in UTF-8 no byte of a multi-byte
    // character can equal '{'.
    out += c;
    ++i;
  }
  return out;
}
