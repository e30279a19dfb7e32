#pragma once
// A seeded random player that plays whole games with the engine, restoring
// the game from its record before every turn as an Internet game does. No
// dictionary: any letters in a legal placement will do.
#include <cstdint>
#include <string>
#include <vector>

#include "rules/game_engine.h"
#include "rules/progress_data.h"

namespace rules {

struct SelfPlayOptions {
  GameKind kind = GameKind::Internet;
  int32_t players = 2;
  std::string gameRulesType = "fewWords";
  std::string language = "en";
  uint64_t seed = 1;
  int32_t maxTurns = 300;
  // Chances per thousand turns.
  int32_t giveUpPerMille = 5;  // Internet games only
  int32_t skipPerMille = 40;
  int32_t swapPerMille = 80;
};

struct SelfPlayGame {
  // records[0] is the dealt game before the first turn; records[i + 1] is the
  // record movers[i] saved after his turn.
  std::vector<ProgressData> records;
  std::vector<int32_t> movers;
  bool ended = false;  // the engine ended the game (or an Internet turn completed play)
};

SelfPlayGame playRandomGame(const SelfPlayOptions& options);

}  // namespace rules
