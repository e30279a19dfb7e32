#pragma once
// Game records built from the server's answers: the record of a game still
// waiting for its opponent, and the record of a loaded game.
#include <string_view>

#include "net/json_reader.h"
#include "rules/progress_data.h"

namespace net {

inline constexpr int kBoardCells = 225;

// "joinOrLoadGame" answered with "joined" = "no": names, avatars, no opponent,
// the friend flag and the rules; no board, so the game screen starts afresh.
rules::ProgressData waitingGameRecord(const JsonReader& answer);
// "loadGame" (and a join that found a game): the whole state of the game.
rules::ProgressData loadedGameRecord(const JsonReader& answer);

// Pieces of a comma-joined list; keepEmpty keeps the empty pieces.
rules::TextList splitList(std::string_view text, bool keepEmpty);

}  // namespace net
