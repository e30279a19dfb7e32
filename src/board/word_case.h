#pragma once
// Case mapping of words for the word lists, which hold lower-case words:
// Latin and the Cyrillic letters of the Ukrainian and Russian alphabets
// (Ё, Є, І, Ї, Ґ included). Other characters pass unchanged; bytes that are
// not valid UTF-8 pass unchanged too, so a broken word simply is not found.
#include <string>
#include <string_view>

namespace board {

std::string lowerCaseWord(std::string_view word);
std::string upperCaseWord(std::string_view word);
// Without leading and trailing blanks, tabs and line breaks.
std::string trimWord(std::string_view word);

}  // namespace board
