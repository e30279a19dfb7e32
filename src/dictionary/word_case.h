#pragma once
// Case mapping of words of the three game languages: the word lists hold
// lower-case words, the board upper-case letters. Latin (Latin-1 too) and
// the Cyrillic letters of the Ukrainian and Russian alphabets (Ё, Є, І, Ї,
// Ґ included). Other characters pass unchanged; bytes that are
// not valid UTF-8 pass unchanged too, so a broken word simply is not found.
#include <string>
#include <string_view>

namespace dictionary {

// Phone keyboards type the apostrophe as ’ (U+2019) or ʼ (U+02BC); the word
// lists and the Ukrainian tile write it as ' (U+0027). Every other byte stays.
std::string plainApostrophes(std::string_view text);
// Lower case, with plain apostrophes: the form the word lists are searched in.
std::string lowerCaseWord(std::string_view word);
std::string upperCaseWord(std::string_view word);
// Without leading and trailing blanks, tabs and line breaks.
std::string trimWord(std::string_view word);

}  // namespace dictionary
