#pragma once
// The answer members that describe a game: the whole game (for "loadGame"
// and the joins) and one entry of the "loadInfo" games list.
#include <cstdint>
#include <optional>
#include <string>

#include "rules/progress_data.h"
#include "storage/records.h"
#include "transport/packet.h"

namespace server::game {

using verdano::transport::Json;

// "winner" of a finished game in the whole-game answer: the winner's seat,
// or this value for a draw (neither seat, but above 0 so that the client
// shows the game as ended).
inline constexpr int kDrawWinner = 3;

struct PlayerView {
  std::string name;
  int avatar = 0;
  std::int64_t points = 0;
  storage::Id id = 0;
};

PlayerView viewOf(const std::optional<storage::Player>& player);

Json wholeGame(const std::string& action, const storage::Game& game, const rules::ProgressData& record, int seat,
               const PlayerView& player1, const PlayerView& player2, std::int64_t timeLeft);

Json gameListEntry(const storage::Game& game, int seat, const PlayerView& opponent, std::int64_t timeLeft);

}  // namespace server::game
