/*
 * Runs the computer player on a snapshot of one turn and converts between its letter codes and the
 * game's letters. runTurnSearch reports a std::exception through failure instead of letting it
 * escape. unseenCounts makes the kind of counts a search takes as unseen, and reviewMoveOf turns a
 * resulting proposal back into letters.
 */
#include "board/turn_search.h"

#include <algorithm>
#include <exception>

#include "rules/rack.h"
#include "rules/unseen_tiles.h"

namespace board {

TurnSearchResult runTurnSearch(const TurnSearch& search) {
  TurnSearchResult out;
  if (!search.words || !search.codes) {
    out.failure = "no word graph";
    return out;
  }
  try {
    const ai::Player player(*search.words, *search.codes, search.common.get());
    ai::TurnContext context;
    context.gameRulesType = search.gameRulesType;
    context.leaves = search.leaves.get();
    context.bagTiles = search.bagTiles;
    // The default bagTiles of -1 fails this test too, so opponentRack is set only for a count of
    // exactly 0.
    if (search.bagTiles == 0) context.opponentRack = search.unseen;
    out.best = player.propose(search.board, search.rack, ai::Level::Strong, 0, context);
    if (search.level && *search.level != ai::Level::Strong) {
      out.levelMove = player.propose(search.board, search.rack, *search.level, search.seed, context);
    }
  } catch (const std::exception& e) {
    // The second propose may throw after best is filled, so the whole result is reset before the
    // reason is stored.
    out = TurnSearchResult{};
    out.failure = e.what();
  }
  return out;
}

ReviewMove reviewMoveOf(const ai::Proposal& proposal, const ai::LetterCodes& codes) {
  ReviewMove m;
  m.score = proposal.score;
  m.words = proposal.words;
  for (const auto& t : proposal.placed) m.tiles.push_back(ReviewTile{t.cell, codes.letter(t.letter), t.joker});
  return m;
}

ai::RackCounts unseenCounts(const rules::ProgressData& record, const std::string& language, int32_t player,
                            const ai::LetterCodes& codes) {
  ai::RackCounts counts;
  for (const auto& l : rules::unseenTiles(record, language, player).letters) {
    if (l.letter == rules::kJoker) {
      counts.jokers += l.count;
    } else if (const auto c = codes.codeOf(l.letter)) {
      // Clamped before narrowing to a byte: 256 would otherwise become 0.
      counts.count[*c] = static_cast<uint8_t>(std::clamp(l.count, 0, 255));
    }
  }
  return counts;
}

}  // namespace board
