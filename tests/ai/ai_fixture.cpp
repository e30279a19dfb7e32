/*
 * Loads the word graphs and leave values of a language and plays whole two-seat games between
 * computer levels with them. Each turn in playGame asks the player for a proposal and then lays
 * and applies it through the engine, or swaps or skips when there is none. Both the engine's
 * random source and the proposals draw on the caller's seed.
 */
#include "ai_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "rules/game_engine.h"

namespace ai_test {

const Language& language(const std::string& lang) {
  // Each language is loaded once per process. Map nodes do not move, so a returned reference stays
  // valid when another language is added. A failed load is reported without stopping the test, and
  // missing leave values become default ones.
  static std::map<std::string, Language> loaded;
  auto it = loaded.find(lang);
  if (it == loaded.end()) {
    std::string error;
    auto graph = ai::sharedGraph(ai::graphPath(VERDANO_AI_GRAPHS, lang), &error);
    if (!graph) ADD_FAILURE() << error;
    auto common = ai::sharedGraph(ai::commonWordsPath(VERDANO_AI_GRAPHS, lang), &error);
    if (!common) ADD_FAILURE() << error;
    ai::LetterCodes codes(lang);
    auto leaves = ai::LeaveValues::load(ai::leavesPath(VERDANO_AI_LEAVES, lang), codes, &error);
    if (!leaves) ADD_FAILURE() << error;
    auto fewWords = ai::LeaveValues::load(ai::leavesPath(VERDANO_AI_LEAVES, lang, "fewWords"), codes, &error);
    if (!fewWords) ADD_FAILURE() << error;
    it = loaded
             .emplace(lang, Language{std::move(codes), std::move(graph), std::move(common),
                                     leaves.value_or(ai::LeaveValues{}), fewWords.value_or(ai::LeaveValues{})})
             .first;
  }
  return it->second;
}

// Combs and ladders make a "fewWords" game's turns about ten times slower
// (docs/ai.md); the search's own tests check them, and self-play leaves
// them out unless VERDANO_AI_SELF_PLAY_THREE_LINES=1.
static bool selfPlayThreeLines() {
  const char* on = std::getenv("VERDANO_AI_SELF_PLAY_THREE_LINES");
  return on && std::string(on) == "1";
}

GameResult playGame(const std::string& lang, ai::Level first, ai::Level second, uint64_t seed,
                    const std::function<void(const rules::Board&, const rules::Rack&)>& onTurn,
                    const std::string& gameRulesType) {
  const auto& l = language(lang);
  const ai::Player player(*l.graph, l.codes, l.common.get());
  rules::SeededRandom random(seed);
  rules::GameEngine e(rules::GameKind::Local, lang, random);
  e.StartNewGame(2);
  e.gameRulesType = gameRulesType;
  GameResult g;
  // The cap of 200 turns ends a game that does not finish by itself.
  for (; g.turns < 200 && !e.gameOver; ++g.turns) {
    const int32_t seat = e.currentPlayer - 1;
    auto& rack = e.current().rack;
    if (onTurn) onTurn(e.board, rack);
    ai::TurnContext context;
    context.gameRulesType = gameRulesType;
    context.leaves = gameRulesType == "fewWords" ? &l.fewWordsLeaves : &l.leaves;
    context.bagTiles = static_cast<int32_t>(e.alphabet.LettersFeed.size());
    context.threeLineGroups = selfPlayThreeLines();
    // With the bag empty, the tiles a player has not seen are exactly the opponent's rack, so
    // handing it over reveals nothing new.
    if (context.bagTiles == 0)
      context.opponentRack = ai::rackOf(e.players[static_cast<std::size_t>(1 - seat)].rack, l.codes);
    // As turns stay below 200, the factor of 1000 keeps the numbers of neighbouring seeds apart:
    // seed 7 at turn 12 gives 7012.
    const auto p = player.propose(e.board, rack, seat == 0 ? first : second,
                                  seed * 1000 + static_cast<uint64_t>(g.turns), context);
    g.refusals += static_cast<int32_t>(p.refusals.size());
    rules::TurnResult r;
    if (p.played()) {
      for (const auto& t : p.tiles) EXPECT_TRUE(e.LayTile(t.rackIndex, t.cell, t.jokerLetter));
      r = e.ApplyTurn();
      EXPECT_TRUE(r.done || r.record || r.gameOver) << "the engine refused a proposed move";
    } else {
      // No placement: exchange what the bag can take, else skip.
      std::size_t marked = 0;
      // No more tiles are marked than the bag holds: with 3 in the bag, marking stops after three.
      // An empty bag leaves none marked, and the turn becomes a skip.
      for (std::size_t i = 0; i < rack.tiles.size() && marked < e.alphabet.LettersFeed.size(); ++i) {
        if (rack.tiles[i].shown() && e.SetSwapState(static_cast<int32_t>(i), true)) ++marked;
      }
      r = marked > 0 ? e.ApplySwap() : e.ConfirmSkip();
    }
    if (r.gameOver) break;
  }
  g.scores[0] = e.players[0].score;
  g.scores[1] = e.players[1].score;
  return g;
}

rules::Rack shortRack(rules::Rack rack, int n, bool withJoker) {
  int kept = 0;
  for (auto& t : rack.tiles) {
    if (!t.shown()) continue;
    if (kept == 0 && withJoker) t.letter = std::string(rules::kJoker);
    // Tiles past the first n shown ones are marked finished, not erased, so the others keep their
    // rack indices. With n = 3 and withJoker, a joker and two letters remain.
    if (kept++ >= n) t.finished = true;
  }
  return rack;
}

}  // namespace ai_test
