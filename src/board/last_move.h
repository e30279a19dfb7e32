#pragma once
// The tiles the last turn laid, outlined on the board until the player to
// move lays his first tile. A record keeps no list of them: a one-device
// record has them in the review's last turn, an Internet one only the word
// keys of the last turn's words, which tell the new tiles apart from the
// old ones wherever a crossing shows it; the screen of an Internet game
// therefore also compares the board with the one it showed before, and the
// server sends the cells it found laid with the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/progress_data.h"
#include "state/shown_board.h"

namespace board {

// The cells of the record's board that hold a tile, ascending.
std::vector<int32_t> filledCells(const rules::ProgressData& record);

// The cells the review's last turn laid (one-device records); none when the
// record has no review or its last turn laid nothing; nullopt when the
// record keeps no review at all.
std::optional<std::vector<int32_t>> lastMoveFromReview(const rules::ProgressData& record);

// The cells of the last turn's words (record.newTurnLetterIds) less those a
// word of two or more tiles crosses that is not among them: such a tile was
// laid before. A tile of a word that nothing crosses cannot be told apart and
// stays in.
std::vector<int32_t> lastMoveFromWords(const rules::ProgressData& record);

// The last move of an Internet record: the board's new tiles since the one
// shown one turn before; the one shown again for the same turn; otherwise
// the cells the server says the turn laid (record.lastTurnCells) and, from a
// server that does not say, the word keys' answer.
std::vector<int32_t> lastMoveOnline(const rules::ProgressData& record, const std::optional<ShownBoard>& shown);

}  // namespace board
