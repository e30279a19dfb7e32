#pragma once
// The localisation table: every text the interface shows, in "ua", "ru" and
// "en", looked up in the interface language of the moment.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rules/ordered_map.h"

#ifndef VERDANO_SUPPORT_EMAIL
// Deployments pass their own address; this one is a reserved example domain.
#define VERDANO_SUPPORT_EMAIL "support@example.com"
#endif

class Language {
 public:
  // Key to text of one interface language.
  using Texts = std::map<std::string, std::string, std::less<>>;

  // A key missing from the table, or an interface language it does not hold.
  class MissingKey : public std::out_of_range {
   public:
    MissingKey(std::string_view language, std::string_view key);
  };

  struct Settings {
    // The application state's interface language, read at every lookup.
    std::function<std::string()> currentLanguage;
    // Shown in the contacts help text.
    std::string supportEmail = VERDANO_SUPPORT_EMAIL;
    // Called from the constructor when a table already lives: the owner then
    // destroys this object's scene object once construction has returned.
    std::function<void()> destroySelf;
  };

  // The single table all callers use; null while none lives.
  static Language* instance;

  explicit Language(Settings settings);
  ~Language();
  Language(const Language&) = delete;
  Language& operator=(const Language&) = delete;

  // False for a second table, created while another one lived.
  bool alive() const { return alive_; }

  // The text of key in the current interface language. Throws MissingKey:
  // there is no fallback to another language or to the key itself.
  const std::string& getString(std::string_view key) const;
  // The text of key with "{0}" (and "{1}") replaced by the given values.
  std::string getFormattedString(std::string_view key, std::string_view data) const;
  std::string getFormattedString(std::string_view key, std::string_view data, std::string_view data2) const;

  // Language code to its texts, in the order "ua", "ru", "en". Read-only.
  const rules::OrderedMap<std::string, Texts>& l() const { return l_; }

 private:
  rules::OrderedMap<std::string, Texts> l_;
  std::function<std::string()> currentLanguage_;
  bool alive_ = false;
};
