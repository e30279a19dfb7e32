#pragma once
// The record of one game: what a one-device save file holds and what travels to
// and from the server. A new record has every number 0, every flag false and
// every text, list and map absent; "has a board" means boardData is present.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/ordered_map.h"

namespace rules {

using TextList = std::vector<std::string>;

struct ProgressData {
  int32_t game_id = 0;
  int32_t playersCount = 0;
  int32_t youArePlayer = 0;
  int32_t currentTurn = 0;
  int32_t timeout = 0;
  std::optional<OrderedMap<int32_t, std::string>> boardData;
  std::optional<TextList> LettersFeed;
  std::optional<OrderedMap<int32_t, TextList>> tilesOnHands;
  int32_t currentPlayer = 0;
  std::optional<OrderedMap<int32_t, int32_t>> scores;
  std::optional<TextList> newTurnLetterIds;
  std::optional<std::string> lastTurnWords;
  std::optional<OrderedMap<int32_t, std::string>> names;
  std::optional<OrderedMap<int32_t, int32_t>> avatarsId;
  int32_t noOpponent = 0;
  int32_t pointsToAdd = 0;
  int32_t skipCount = 0;
  int32_t noWordsTurnsCount = 0;
  int32_t winnerId = 0;
  std::optional<std::string> gameEndedDate;
  std::optional<std::string> hostFriendsGame;
  int32_t inviteCode = 0;
  bool justCompletedPlay = false;
  std::optional<std::string> language;
  std::optional<std::string> gameRulesType;
  // The board cells whose applied tile is a joker (it scores 0), ascending.
  // Absent in records written before it existed: then no restored tile is
  // known to be a joker and each scores its letter.
  std::optional<std::vector<int32_t>> jokerCells;
  // Internet games: the cells the last turn laid, ascending, as the server
  // found them when it took the turn (empty for a turn that laid none).
  // Absent where the server did not say (a game stored before it, an older
  // server); a one-device record keeps its last move in the review.
  std::optional<std::vector<int32_t>> lastTurnCells;
  // One-device games: each seat's player, "person" or the computer's level
  // ("strong", "medium", "weak"); absent (older saves) or a missing entry is
  // a person. The hints each seat has left, and the turns played so far for
  // the review at the end (board/turn_review.h holds their form).
  std::optional<TextList> seats;
  std::optional<std::vector<int32_t>> hintsLeft;
  std::optional<TextList> review;

  bool hasBoard() const { return boardData.has_value(); }
  bool operator==(const ProgressData&) const = default;
};

}  // namespace rules
