/*
 * Turns the table's textual defaults into numbers; text that does not begin with a number gives 0.
 */
#include "state/preferences_table.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace prefs {

int intDefault(const Key& key) {
  int value = 0;
  std::from_chars(key.fallback.data(), key.fallback.data() + key.fallback.size(), value);
  return value;
}

float floatDefault(const Key& key) { return std::strtof(std::string(key.fallback).c_str(), nullptr); }

}  // namespace prefs
