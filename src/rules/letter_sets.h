#pragma once
// The three letter sets: which tiles exist, how many and what they score.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rules {

struct LetterRow {
  std::string_view letter;  // UTF-8, one code point
  int32_t qty;
  int32_t score;
};

// "ua" and "ru" select their sets; every other code selects English.
std::span<const LetterRow> letterSetFor(std::string_view language);

// The language whose table letterSetFor picks: "ua", "ru" or "en".
std::string_view normalisedLanguage(std::string_view language);

}  // namespace rules
