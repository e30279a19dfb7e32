/*
 * Declares a preference store that lives as long as its object, with a save counter and a failure
 * switch for tests to check when the code under test saves.
 */
#pragma once
// Preferences in memory; a test can make saving fail.
#include <map>
#include <variant>

#include "platform/preferences.h"

namespace platform::twin {

class MemoryPreferences final : public Preferences {
 public:
  int getInt(std::string_view key, int fallback = 0) const override;
  float getFloat(std::string_view key, float fallback = 0) const override;
  std::string getString(std::string_view key, std::string_view fallback = {}) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  bool save() override;

  int saves() const { return saves_; }
  void setSaveFails(bool fails) { saveFails_ = fails; }

 private:
  // The transparent comparator std::less<> lets find take a string_view without building a string.
  // The variant remembers which type was last set.
  std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
  // Counts calls to save(), not changes to values.
  int saves_ = 0;
  bool saveFails_ = false;
};

}  // namespace platform::twin
