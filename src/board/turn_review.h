#pragma once
// One turn of a one-device game as the review at the end shows it: who
// moved, what was played and for how many points, the best move the
// computer found on the same board and rack, and the points lost. Kept in
// the save (one text a turn) so a continued game reviews every turn.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace board {

struct ReviewTile {
  int32_t cell = 0;
  std::string letter;  // the letter shown (a joker's chosen one)
  bool joker = false;
  bool operator==(const ReviewTile&) const = default;
};

struct ReviewMove {
  int32_t score = 0;
  std::vector<std::string> words;
  std::vector<ReviewTile> tiles;
  bool operator==(const ReviewMove&) const = default;
};

enum class TurnKind { Move, Swap, Skip, GiveUp };

struct TurnReview {
  int32_t seat = 0;  // 1-based
  TurnKind kind = TurnKind::Move;
  ReviewMove played;               // empty for an exchange, skip or give-up
  std::optional<ReviewMove> best;  // none: the computer found no move
  // The best move's points above the played ones; a "fewWords" move over
  // several lines may beat the one-line best, which loses nothing.
  int32_t pointsLost() const { return best ? std::max(0, best->score - played.score) : 0; }
  bool operator==(const TurnReview&) const = default;
};

// The save's text of a turn and back; none for a text that is not one.
std::string encodeTurnReview(const TurnReview& turn);
std::optional<TurnReview> decodeTurnReview(std::string_view text);

}  // namespace board
