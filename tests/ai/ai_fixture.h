#pragma once
// Shared by the computer player's tests: the built graphs, and whole games
// the computer plays with the rules engine, which yield the positions met.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ai/leave_values.h"
#include "ai/letter_codes.h"
#include "ai/player.h"
#include "ai/word_graph.h"
#include "rules/board.h"
#include "rules/rack.h"

namespace ai_test {

struct Language {
  ai::LetterCodes codes;
  std::shared_ptr<const ai::WordGraph> graph;
  std::shared_ptr<const ai::WordGraph> common;
  ai::LeaveValues leaves;  // the committed values (src/ai/leaves), one-line play
  ai::LeaveValues fewWordsLeaves;
};
const Language& language(const std::string& lang);

struct GameResult {
  int32_t scores[2] = {0, 0};
  int32_t turns = 0;
  int32_t refusals = 0;  // moves the engine's check refused (must stay 0)
};

// Two computer seats on one device; seat 0 moves first. Each seat knows the
// bag's size, the leave values and, with the bag empty, the other rack.
// onTurn sees the board and the mover's rack before every turn.
GameResult playGame(const std::string& lang, ai::Level first, ai::Level second, uint64_t seed,
                    const std::function<void(const rules::Board&, const rules::Rack&)>& onTurn = {},
                    const std::string& gameRulesType = "oneLine");

// Keeps the first n tiles in hand (the first a joker when asked); the others
// count as finished (the end of the bag), so the bonus for emptying the
// rack is in play too.
rules::Rack shortRack(rules::Rack rack, int n, bool withJoker);

}  // namespace ai_test
