/*
 * Walks the text once, counting open brackets outside strings, and stops at the first one past the
 * limit. With a limit of 2, "[[[" fails at its third character.
 */
#include "text/json_nesting.h"

namespace text {

bool jsonNestsAtMost(std::string_view json, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : json) {
    if (inString) {
      // An escape covers one character, so an escaped quote does not end the string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

}  // namespace text
