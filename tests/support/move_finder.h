#pragma once
// Finds a legal move whose every formed word is in a word list, for tests
// that play whole games. Candidates are list words laid along one row or
// column through the board's anchors (across the centre on the first move);
// each is confirmed with the engine's own move check, so the finder and the
// engine never disagree.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "rules/board.h"
#include "rules/rack.h"

namespace test_support {

struct PlacedTile {
  int32_t rackIndex = -1;
  int32_t cell = -1;
  std::string jokerLetter;  // the letter chosen for a joker; empty otherwise
};

struct FoundMove {
  std::vector<PlacedTile> tiles;
  std::vector<std::string> words;  // as the engine reads them (tile letters)
  int32_t score = 0;
};

enum class MoveChoice {
  BestScore,   // the highest scoring move; ties: the first found
  FirstFound,  // the first move that passes the check
};

class MoveFinder {
 public:
  // words: one word per entry, in any case (the server's lists are lower
  // case); words with a letter outside the language's tile set are dropped.
  MoveFinder(std::string_view language, const std::vector<std::string>& words);
  // The text of a word list file: one word a line.
  static MoveFinder fromListText(std::string_view language, std::string_view text);

  // A legal move for the rack on the board under gameRulesType ("fewWords" or
  // "oneLine"); none when no list word can be laid (swap or skip then). The
  // board holds completed tiles only (cancel a turn in progress first).
  std::optional<FoundMove> find(const rules::Board& board, const rules::Rack& rack, std::string_view gameRulesType,
                                MoveChoice choice = MoveChoice::BestScore) const;

  // Whether the list holds a word written in tile letters (any case).
  bool hasWord(std::string_view word) const;
  std::size_t size() const { return masks_.size(); }

 private:
  using Code = uint8_t;  // a letter's position in the tile set
  std::optional<std::vector<Code>> encode(std::string_view word) const;
  std::string keyOf(const std::vector<Code>& codes) const;

  std::vector<std::string> letters_;           // tile letters without the joker, set order
  std::vector<int32_t> scores_;                // their scores
  std::unordered_map<char32_t, Code> codeOf_;  // lower-case code point to letter
  // The list, flat: word i is codes_[offsets_[i] .. offsets_[i + 1]), and
  // masks_[i] says which letters it uses (the cheap first filter).
  std::vector<Code> codes_;
  std::vector<uint32_t> offsets_{0};
  std::vector<uint64_t> masks_;
  std::unordered_set<std::string> known_;  // words as strings of codes
};

}  // namespace test_support
