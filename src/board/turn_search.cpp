#include "board/turn_search.h"

#include <algorithm>
#include <exception>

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
    if (search.bagTiles == 0) context.opponentRack = search.unseen;
    out.best = player.propose(search.board, search.rack, ai::Level::Strong, 0, context);
    if (search.level && *search.level != ai::Level::Strong) {
      out.levelMove = player.propose(search.board, search.rack, *search.level, search.seed, context);
    }
  } catch (const std::exception& e) {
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

ai::RackCounts unseenTiles(const rules::Alphabet& alphabet, const rules::Board& board, const rules::Rack& rack,
                           const ai::LetterCodes& codes) {
  std::array<int32_t, ai::kMaxCodes> count{};
  int32_t jokers = 0;
  for (const auto& row : alphabet.LettersList) {
    if (row.letter == rules::kJoker) {
      jokers += row.qty;
    } else if (const auto c = codes.codeOf(row.letter)) {
      count[*c] += row.qty;
    }
  }
  auto take = [&](const std::string& letter, bool joker) {
    if (joker || letter == rules::kJoker) {
      --jokers;
    } else if (const auto c = codes.codeOf(letter)) {
      --count[*c];
    }
  };
  for (const auto& slot : board.BoardSlots) {
    if (slot.completed && slot.tile) take(slot.tile->letter, slot.tile->joker);
  }
  for (const auto& t : rack.tiles) {
    if (!t.finished && !t.letter.empty()) take(t.letter, false);
  }
  ai::RackCounts unseen;
  for (std::size_t c = 0; c < count.size(); ++c) unseen.count[c] = static_cast<uint8_t>(std::clamp(count[c], 0, 255));
  unseen.jokers = std::max(jokers, 0);
  return unseen;
}

}  // namespace board
