#pragma once
// Hex digits: digests written as text, colours and \u escapes read back.

#include <cstddef>
#include <string>

namespace text {

// The value of one hex digit (either case), or -1.
int hexValue(char c);

// Lower-case hex of the bytes, two digits a byte.
std::string toHex(const unsigned char* bytes, std::size_t size);

}  // namespace text
