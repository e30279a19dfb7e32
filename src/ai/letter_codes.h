#pragma once
// A language's tile letters as small codes: 1..count in letter-set order, 0
// for no letter. The word graph, the move generator and the racks use codes;
// texts (tiles, word lists) are UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ai {

using Code = uint8_t;
inline constexpr Code kNoLetter = 0;
inline constexpr int kMaxCodes = 40;  // the largest set has 34 letters

class LetterCodes {
 public:
  // "ua", "ru", else English, as the rules engine picks the set.
  explicit LetterCodes(std::string_view language);

  int count() const { return static_cast<int>(letters_.size()); }
  // The code of one tile letter or word-list letter (either case); none for
  // the joker and for anything outside the set.
  std::optional<Code> codeOf(std::string_view letter) const;
  // A whole word; none when a letter is outside the set.
  std::optional<std::vector<Code>> encode(std::string_view word) const;
  // The tile letter (upper case) of a code, and its score.
  const std::string& letter(Code code) const { return letters_[code - 1]; }
  int32_t score(Code code) const { return scores_[code - 1]; }
  std::string decode(const std::vector<Code>& codes) const;
  const std::string& language() const { return language_; }

 private:
  std::string language_;
  std::vector<std::string> letters_;
  std::vector<int32_t> scores_;
  std::vector<std::pair<char32_t, Code>> byCodePoint_;  // lower-case code point, sorted
};

}  // namespace ai
