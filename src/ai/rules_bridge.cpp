/*
 * Translates the rules engine's board and rack into letter codes and puts generated moves to the
 * engine's own check. A move is matched to rack slots, laid on a copy of the board, scored by
 * rules::PreApply and its new words are looked up in the graph. The caller's board and rack stay
 * unchanged.
 */
#include "ai/rules_bridge.h"

#include "rules/move_check.h"

namespace ai {

Position positionOf(const rules::Board& board, const LetterCodes& codes) {
  Position p;
  for (int32_t i = 0; i < kCells; ++i) {
    const auto& s = board.BoardSlots[static_cast<std::size_t>(i)];
    if (s.free) continue;
    const auto ui = static_cast<std::size_t>(i);
    const auto code = s.tile ? codes.codeOf(s.tile->letter) : std::nullopt;
    // An occupied cell must never look free, so a tile without a known letter becomes
    // kForeignLetter and keeps its score.
    p.letter[ui] = code ? *code : kForeignLetter;
    p.tileScore[ui] = s.tile ? s.tile->score : 0;
  }
  return p;
}

RackCounts rackOf(const rules::Rack& rack, const LetterCodes& codes) {
  RackCounts r;
  for (const auto& t : rack.tiles) {
    if (!t.shown() || t.letter.empty()) continue;
    if (t.letter == rules::kJoker) {
      ++r.jokers;
    } else if (const auto c = codes.codeOf(t.letter)) {
      ++r.count[*c];
    }
  }
  return r;
}

std::vector<RackPlacement> rackPlacements(const Move& move, const rules::Rack& rack, const LetterCodes& codes) {
  return rackPlacements(newTiles(move), rack, codes);
}

std::vector<RackPlacement> rackPlacements(const std::vector<PlacedLetter>& tiles, const rules::Rack& rack,
                                          const LetterCodes& codes) {
  std::vector<RackPlacement> out;
  // Each slot serves once: for two As on a rack of A, B, A the slots are 0 and 2.
  std::vector<bool> used(rack.tiles.size(), false);
  for (const auto& t : tiles) {
    int32_t slot = -1;
    for (std::size_t i = 0; i < rack.tiles.size() && slot < 0; ++i) {
      const auto& rt = rack.tiles[i];
      if (used[i] || !rt.shown()) continue;
      const bool joker = rt.letter == rules::kJoker;
      // A joker tile needs a joker slot, and a plain letter never falls back on a joker.
      if (t.joker ? joker : (!joker && codes.codeOf(rt.letter) == t.letter)) slot = static_cast<int32_t>(i);
    }
    // One unmatched tile empties the whole result, which checkWithEngine reads as a refusal.
    if (slot < 0) return {};
    used[static_cast<std::size_t>(slot)] = true;
    out.push_back({slot, t.cell, t.joker ? codes.letter(t.letter) : std::string{}});
  }
  return out;
}

EngineVerdict checkWithEngine(const rules::Board& board, const rules::Rack& rack, const Move& move,
                              std::string_view gameRulesType, const WordGraph& graph, const LetterCodes& codes) {
  return checkWithEngine(board, rack, newTiles(move), gameRulesType, graph, codes);
}

EngineVerdict checkWithEngine(const rules::Board& board, const rules::Rack& rack, const std::vector<PlacedLetter>& placed,
                              std::string_view gameRulesType, const WordGraph& graph, const LetterCodes& codes) {
  EngineVerdict v;
  const auto tiles = rackPlacements(placed, rack, codes);
  if (tiles.empty()) {
    v.problem = "the rack does not hold the move's tiles";
    return v;
  }
  rules::Board work = board;
  for (const auto& t : tiles) {
    const auto& rt = rack.tiles[static_cast<std::size_t>(t.rackIndex)];
    const bool joker = !t.jokerLetter.empty();
    const std::string letter = joker ? t.jokerLetter : rt.letter;
    const auto code = codes.codeOf(letter);
    if (!work.place(t.cell, rules::BoardTile{letter, joker || !code ? 0 : codes.score(*code), false, t.rackIndex})) {
      v.problem = "cell " + std::to_string(t.cell) + " is taken";
      return v;
    }
  }
  // The count passed is what stays in hand after the move: 7 tiles with 3 laid gives 4.
  const auto check = rules::PreApply(work, gameRulesType, rack.tilesInHand() - static_cast<int32_t>(tiles.size()),
                                     tiles.back().cell);
  v.errorCode = check.errorCode;
  v.score = check.currentScore;
  v.words = check.newWords;
  // A move that forms no new word is refused even when the code is MoveOk. Score and words are
  // already filled in, so a refused verdict can carry them too.
  if (check.errorCode != rules::MoveOk || check.newWords.empty()) {
    v.problem = "the move check refuses it with code " + std::to_string(check.errorCode);
    return v;
  }
  // The graph is consulted for every new word, cross words included, not just for the main one.
  for (const auto& w : check.newWords) {
    const auto c = codes.encode(w);
    if (!c || !graph.contains(*c)) {
      v.problem = "\"" + w + "\" is not in the word list";
      return v;
    }
  }
  v.accepted = true;
  return v;
}

}  // namespace ai
