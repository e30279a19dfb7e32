/*
 * Checks the preference table on its own, then through the typed readers. The first test looks for
 * repeated names and for integer defaults that are not plain decimal text. The second starts from
 * an in-memory store with nothing written, so the values read before the setInt call come from the
 * table.
 */
#include "state/preferences_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/twin/memory_preferences.h"

namespace {

TEST(PreferencesTable, KeysAreUniqueAndNumericDefaultsAreNumbers) {
  std::set<std::string_view> names;
  for (const auto& key : prefs::kAll) {
    EXPECT_TRUE(names.insert(key.name).second) << key.name;
    if (key.type == prefs::Type::Int) {
      // Compares by printing the number again: a fallback of "01" could parse as 1 but would print
      // as "1" and fail.
      EXPECT_EQ(std::to_string(prefs::intDefault(key)), key.fallback) << key.name;
    }
  }
}

TEST(PreferencesTable, ReadersFallBackToTheTabledDefaults) {
  platform::twin::MemoryPreferences store;
  EXPECT_EQ(prefs::getInt(store, prefs::kAvatarIndex), 6);
  EXPECT_EQ(prefs::getInt(store, prefs::kPlayerLevel), 1);
  EXPECT_EQ(prefs::getInt(store, prefs::kSound), 1);
  EXPECT_EQ(prefs::getInt(store, prefs::kTestMode), 0);
  EXPECT_EQ(prefs::getFloat(store, prefs::kTimePlayed), 0.f);
  EXPECT_EQ(prefs::getString(store, prefs::kLanguage), "none");
  EXPECT_EQ(prefs::getString(store, prefs::kLanguagesUsed), "all");
  EXPECT_EQ(prefs::getString(store, prefs::kRatingFormula), "PP+(PP/5*(WP/LP))");
  EXPECT_EQ(prefs::getString(store, prefs::kVersion), "0");
  // A stored 0 must win over the default of 1, so zero counts as a value, not as absence.
  store.setInt("sound", 0);
  EXPECT_EQ(prefs::getInt(store, prefs::kSound), 0);
}

}  // namespace
