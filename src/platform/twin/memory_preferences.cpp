/*
 * Keeps typed values in one map, where each key holds a single int, float or string. The getters
 * share one lookup that falls back when the key is missing or holds another type, and the setters
 * replace both value and type.
 */
#include "platform/twin/memory_preferences.h"

namespace platform::twin {

namespace {
template <class T, class Map>
const T* lookup(const Map& values, std::string_view key) {
  // After setInt on a key, getFloat on it finds the entry, but get_if gives null, so the caller
  // gets its fallback: nothing is converted.
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

int MemoryPreferences::getInt(std::string_view key, int fallback) const {
  const int* v = lookup<int>(values_, key);
  return v ? *v : fallback;
}

float MemoryPreferences::getFloat(std::string_view key, float fallback) const {
  const float* v = lookup<float>(values_, key);
  return v ? *v : fallback;
}

std::string MemoryPreferences::getString(std::string_view key, std::string_view fallback) const {
  const std::string* v = lookup<std::string>(values_, key);
  return v ? *v : std::string(fallback);
}

void MemoryPreferences::setInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }
void MemoryPreferences::setFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), value);
}
void MemoryPreferences::setString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPreferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPreferences::deleteKey(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void MemoryPreferences::deleteAll() { values_.clear(); }

bool MemoryPreferences::save() {
  // Failed saves count too, and the values stay as they were either way.
  ++saves_;
  return !saveFails_;
}

}  // namespace platform::twin
