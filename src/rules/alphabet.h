#pragma once
// The letter set of one game and its letters feed (the bag of undrawn tiles).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/random_source.h"

namespace rules {

class Alphabet {
 public:
  struct Letters {
    std::string letter;
    int32_t qty = 0;
    int32_t score = 0;
  };

  // Builds LettersList from the table of language; the feed stays empty.
  Alphabet(std::string_view language, RandomSource& random);

  void FillLettersFeed();
  void ResetFeed();
  // Replaces the feed by feed's entries, leaving out "" and " ".
  void setLettersFeed(const std::vector<std::string>& feed);
  // Removes and returns a tile chosen uniformly over the feed; "" when empty.
  std::string GetRandomLetter();
  int32_t GetLetterScore(std::string_view letter) const;

  bool inSet(std::string_view letter) const;
  int32_t quantityOf(std::string_view letter) const;
  int32_t setSize() const;
  // Position of letter in LettersList, or -1.
  int32_t indexOf(std::string_view letter) const;
  const std::string& language() const { return language_; }

  std::vector<Letters> LettersList;
  std::vector<std::string> LettersFeed;

 private:
  std::string language_;
  // Each letter (one code point, at most 4 bytes of UTF-8) packed into a
  // number, ascending, with its position: the turn check asks for every tile
  // text of three records, and a search of some 33 numbers beats hashing text.
  std::vector<std::pair<uint64_t, int32_t>> index_;
  // Positions (+1, 0 for none) of the letters of one or two bytes by code
  // point, every letter of the three sets: the lookup without a search.
  std::array<uint8_t, 0x800> shortIndex_{};
  RandomSource* random_;
};

// The game's letter set: the record's language when it has one, else the
// interface language; the result is "ua", "ru" or "en".
std::string gameLanguage(const std::optional<std::string>& recordLanguage, std::string_view interfaceLanguage);

}  // namespace rules
