#pragma once
// A look at a JSON text before it is parsed: a recursive parser walking a
// deeply nested document can run out of stack, and nothing the game sends
// nests deeply.

#include <string_view>

namespace text {

// True when the text nests arrays and objects no deeper than `limit`
// (brackets inside strings do not count). Says nothing of validity.
bool jsonNestsAtMost(std::string_view json, int limit);

}  // namespace text
