#pragma once
// Upper-casing of UTF-8 text for comparing words of the three game languages
// (Latin, Latin-1 letters and Cyrillic, Ukrainian letters included). Other
// characters, and bytes that are not valid UTF-8, stay as they are.
#include <string>
#include <string_view>

namespace net {

std::string upperCase(std::string_view text);

}  // namespace net
