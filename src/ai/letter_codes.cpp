/*
 * Maps tile letters to codes and back. The constructor numbers a language's letters from 1 and
 * builds a sorted table of lower-case code points, which codeOf searches for either case. encode
 * splits a word and looks up each letter, and decode joins the tile letters again.
 */
#include "ai/letter_codes.h"

#include <algorithm>

#include "rules/letter_sets.h"
#include "rules/rack.h"
#include "text/utf8.h"

namespace ai {
namespace {

// Lower case for the letters of the three tile sets.
char32_t lowerOf(char32_t cp) {
  if (cp >= U'A' && cp <= U'Z') return cp + 32;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
  if (cp == 0x490) return 0x491;
  if (cp == 0x2019 || cp == 0x02BC) return U'\'';  // phone apostrophes
  return cp;
}

}  // namespace

LetterCodes::LetterCodes(std::string_view language) : language_(rules::normalisedLanguage(language)) {
  for (const auto& row : rules::letterSetFor(language_)) {
    if (row.letter == rules::kJoker) continue;
    letters_.emplace_back(row.letter);
    scores_.push_back(row.score);
    std::size_t p = 0;
    // The letter is already in letters_, so size() gives the first one code 1 and leaves 0 for no
    // letter.
    byCodePoint_.emplace_back(lowerOf(text::nextCodePoint(row.letter, p)), static_cast<Code>(letters_.size()));
  }
  std::sort(byCodePoint_.begin(), byCodePoint_.end());
}

std::optional<Code> LetterCodes::codeOf(std::string_view letter) const {
  if (letter.empty()) return std::nullopt;
  std::size_t p = 0;
  const char32_t cp = lowerOf(text::nextCodePoint(letter, p));
  // Bytes left over mean more than one character.
  if (p != letter.size()) return std::nullopt;
  // Code 0 sorts before the real codes, so the search lands on the entry for cp if there is one.
  const auto it = std::lower_bound(byCodePoint_.begin(), byCodePoint_.end(), std::pair<char32_t, Code>{cp, 0});
  if (it == byCodePoint_.end() || it->first != cp) return std::nullopt;
  return it->second;
}

std::optional<std::vector<Code>> LetterCodes::encode(std::string_view word) const {
  std::vector<Code> codes;
  std::size_t pos = 0;
  // An empty word gives an empty list, not a refusal.
  while (pos < word.size()) {
    const std::size_t from = pos;
    text::nextCodePoint(word, pos);
    const auto c = codeOf(word.substr(from, pos - from));
    if (!c) return std::nullopt;
    codes.push_back(*c);
  }
  return codes;
}

std::string LetterCodes::decode(const std::vector<Code>& codes) const {
  std::string out;
  for (Code c : codes) out += letter(c);
  return out;
}

}  // namespace ai
