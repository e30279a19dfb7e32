#pragma once
// UTF-8 as the game's texts use it: letters, names, chat and the record's strings.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Appends one code point (up to U+10FFFF) encoded as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// The code point at text[pos], advancing pos past it. Lenient: a stray
// continuation byte comes back as itself and a cut sequence as far as it
// goes, so callers that need well-formed input check it first.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

// Every code point of the text, decoded as nextCodePoint does.
std::vector<char32_t> codePoints(std::string_view text);

// True when the text is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no cut sequence.
bool isWellFormedUtf8(std::string_view text);

}  // namespace text
