/*
 * Turns a language's letter rows into a table with two lookups, and manages the feed of letters
 * still to be drawn. One- and two-byte letters are found directly by code point, longer ones by
 * binary search over packed keys; both lead to a position in LettersList, where score and quantity
 * are kept. The feed starts empty and has to be filled or set before a draw can return a letter.
 */
#include "rules/alphabet.h"

#include <algorithm>

#include "rules/letter_sets.h"

namespace rules {
namespace {

// Texts of one to four bytes as distinct numbers (the length above the
// bytes); 0 for any other text, which is no letter.
uint64_t packed(std::string_view s) {
  if (s.empty() || s.size() > 4) return 0;
  // The letter "a" (0x61) becomes 0x100000061; the length above the bytes keeps it apart from "a"
  // followed by a zero byte.
  uint64_t key = static_cast<uint64_t>(s.size()) << 32;
  for (std::size_t i = 0; i < s.size(); ++i) key |= static_cast<uint64_t>(static_cast<unsigned char>(s[i])) << (8 * i);
  return key;
}

// The code point of a text of one ASCII byte or two bytes of UTF-8 (none
// for other texts, overlong forms included), the key of shortIndex_.
std::optional<uint32_t> shortCodePoint(std::string_view s) {
  const auto b0 = s.empty() ? 0u : static_cast<unsigned char>(s[0]);
  if (s.size() == 1) return b0 < 0x80 ? std::optional<uint32_t>(b0) : std::nullopt;
  if (s.size() != 2) return std::nullopt;
  const auto b1 = static_cast<unsigned char>(s[1]);
  if ((b0 & 0xE0) != 0xC0 || (b1 & 0xC0) != 0x80) return std::nullopt;
  // For "é", bytes C3 A9, this is (3 << 6) | 0x29 = 0xE9. Two bytes reach at most 0x7FF.
  const uint32_t cp = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
  return cp >= 0x80 ? std::optional<uint32_t>(cp) : std::nullopt;
}

}  // namespace

Alphabet::Alphabet(std::string_view language, RandomSource& random)
    : language_(normalisedLanguage(language)), random_(&random) {
  for (const auto& row : letterSetFor(language_)) {
    const auto position = static_cast<int32_t>(LettersList.size());
    index_.emplace_back(packed(row.letter), position);
    // Stored as position + 1 so that 0 can mean "no such letter"; 254 is the last position that
    // fits in a byte that way.
    if (const auto cp = shortCodePoint(row.letter); cp && position < 255)
      shortIndex_[*cp] = static_cast<uint8_t>(position + 1);
    LettersList.push_back(Letters{std::string(row.letter), row.qty, row.score});
  }
  // The binary search in indexOf() needs this order.
  std::sort(index_.begin(), index_.end());
}

// Appends one entry per tile, so calling it twice doubles the feed; ResetFeed() clears it first.
void Alphabet::FillLettersFeed() {
  for (const auto& l : LettersList) {
    for (int32_t i = 0; i < l.qty; ++i) LettersFeed.push_back(l.letter);
  }
}

void Alphabet::ResetFeed() {
  LettersFeed.clear();
  FillLettersFeed();
}

void Alphabet::setLettersFeed(const std::vector<std::string>& feed) {
  std::vector<std::string> kept;
  kept.reserve(feed.size());
  for (const auto& entry : feed) {
    // Empty and blank entries are no tiles and would otherwise be drawn as letters.
    if (entry.empty() || entry == " ") continue;
    kept.push_back(entry);
  }
  LettersFeed = std::move(kept);
}

std::string Alphabet::GetRandomLetter() {
  if (LettersFeed.empty()) return {};
  // The remainder keeps the index in range even if the source returns the bound itself.
  const std::size_t at = random_->below(LettersFeed.size()) % LettersFeed.size();
  std::string letter = std::move(LettersFeed[at]);
  // Drawn letters leave the feed, so a letter with two tiles can come up at most twice per fill.
  LettersFeed.erase(LettersFeed.begin() + static_cast<std::ptrdiff_t>(at));
  return letter;
}

int32_t Alphabet::indexOf(std::string_view letter) const {
  if (const auto cp = shortCodePoint(letter)) return static_cast<int32_t>(shortIndex_[*cp]) - 1;
  const uint64_t key = packed(letter);
  if (key == 0) return -1;
  // Paired with -1, the key sorts before any real position, so the search lands on the first entry
  // with that key.
  const auto it = std::lower_bound(index_.begin(), index_.end(), std::pair<uint64_t, int32_t>{key, -1});
  return it == index_.end() || it->first != key ? -1 : it->second;
}

int32_t Alphabet::GetLetterScore(std::string_view letter) const {
  const int32_t i = indexOf(letter);
  return i < 0 ? 0 : LettersList[static_cast<std::size_t>(i)].score;
}

// A row with quantity 0 isn't in the set, though GetLetterScore() still answers its score.
bool Alphabet::inSet(std::string_view letter) const { return quantityOf(letter) > 0; }

int32_t Alphabet::quantityOf(std::string_view letter) const {
  const int32_t i = indexOf(letter);
  return i < 0 ? 0 : LettersList[static_cast<std::size_t>(i)].qty;
}

int32_t Alphabet::setSize() const {
  int32_t n = 0;
  for (const auto& l : LettersList) n += l.qty;
  return n;
}

// Only the presence of a record language counts: an empty one still wins over the interface
// language.
std::string gameLanguage(const std::optional<std::string>& recordLanguage, std::string_view interfaceLanguage) {
  return std::string(normalisedLanguage(recordLanguage ? std::string_view(*recordLanguage) : interfaceLanguage));
}

}  // namespace rules
