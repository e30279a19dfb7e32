#pragma once
// Every persistent preference the app uses: key, type, the default a reader
// falls back to, and who writes it. Code reads and writes through these
// entries so that a key and its default are spelled in one place.
#include <array>
#include <string_view>

#include <string>

#include "platform/preferences.h"

namespace prefs {

enum class Type { Int, Float, Text };

struct Key {
  std::string_view name;
  Type type;
  std::string_view fallback;  // the default when read, as text
  std::string_view writtenBy;
};

inline constexpr Key kLanguage{"language", Type::Text, "none", "start-up (every run); the flag buttons"};
inline constexpr Key kLanguagesUsed{"languagesUsed", Type::Text, "all", "settings dialog"};
inline constexpr Key kTestMode{"testmode", Type::Int, "0", "the hidden test-mode switch"};
inline constexpr Key kFacebookId{"facebookId", Type::Text, "", "the connection; sign-in and sign-out"};
inline constexpr Key kGameRated{"gameRated", Type::Int, "0", "rate dialog close"};
inline constexpr Key kTimePlayed{"timePlayed", Type::Float, "0", "the connection on pause and resume"};
// The offline menu shows "Гравець" when no name is stored; the settings dialog shows it empty.
inline constexpr Key kPlayerName{"playerName", Type::Text, "", "name dialog; menu on player information"};
inline constexpr std::string_view kOfflinePlayerName = "\u0413\u0440\u0430\u0432\u0435\u0446\u044C";
inline constexpr Key kAvatarIndex{"avatarIndex", Type::Int, "6", "avatar dialog; menu on player information"};
inline constexpr Key kPlayerLevel{"playerLevel", Type::Int, "1", "menu on player information; new-level dialog"};
inline constexpr Key kRatingFormula{"ratingFormula", Type::Text, "PP+(PP/5*(WP/LP))", "menu on player information"};
inline constexpr Key kVersion{"version", Type::Text, "0", "menu"};
inline constexpr Key kSound{"sound", Type::Int, "1", "settings dialog"};
inline constexpr Key kChat{"chat", Type::Int, "1", "settings dialog"};
inline constexpr Key kZoom{"zoom", Type::Int, "1", "settings dialog"};
// "system", "light" or "dark" (state/colour_scheme.h).
inline constexpr Key kColourScheme{"colourScheme", Type::Text, "system", "settings dialog"};
// One-device games: the cover between turns that hides the next rack (1 shown).
inline constexpr Key kHandOffCover{"handOffCover", Type::Int, "1", "settings dialog"};

inline constexpr std::array kAll{kLanguage,   kLanguagesUsed, kTestMode,     kFacebookId,    kGameRated, kTimePlayed,
                                 kPlayerName, kAvatarIndex,   kPlayerLevel,  kRatingFormula, kVersion,   kSound,
                                 kChat,       kZoom,          kColourScheme, kHandOffCover};

int intDefault(const Key& key);
float floatDefault(const Key& key);

inline int getInt(const platform::Preferences& p, const Key& key) { return p.getInt(key.name, intDefault(key)); }
inline float getFloat(const platform::Preferences& p, const Key& key) {
  return p.getFloat(key.name, floatDefault(key));
}
inline std::string getString(const platform::Preferences& p, const Key& key) {
  return p.getString(key.name, key.fallback);
}

}  // namespace prefs
