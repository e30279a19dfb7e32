#pragma once
// A loaded word list: entry i (from 0, over the non-empty lines of the text)
// has the key i in decimal and the word as its value.
//
// Kept compact: the one text buffer plus an offset per entry (4 bytes), and
// a sorted permutation only when the text was not already in byte order, so
// that membership is a binary search rather than a scan or a node-based set.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary {

class WordList {
 public:
  // Texts beyond this size cannot be indexed with 32-bit offsets.
  static constexpr std::size_t kMaxTextBytes = std::numeric_limits<std::uint32_t>::max();

  WordList() = default;

  // Splits at '\n' and drops empty pieces; lines are taken as they are (no
  // trimming). A text over kMaxTextBytes gives an empty list.
  static WordList fromText(std::string text);

  std::size_t numberOfWords() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }

  // The word of entry i, i < numberOfWords().
  std::string_view word(std::size_t i) const;
  // The word stored under a key: "0", "1", ... in plain decimal; none for any
  // other text (leading zeros, signs, spaces, out of range).
  std::optional<std::string_view> value(std::string_view key) const;
  // Whether a word equals one of the entries (ordinal, case-sensitive).
  bool hasWord(std::string_view word) const;

  // Bytes the list holds on the heap (text, offsets, permutation).
  std::size_t bytesHeld() const;

 private:
  std::string_view sortedWord(std::size_t rank) const;

  std::string text_;
  std::vector<std::uint32_t> starts_;  // entry order
  std::vector<std::uint32_t> byWord_;  // entry numbers in word order; empty when starts_ already is
};

}  // namespace dictionary
