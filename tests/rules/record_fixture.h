#pragma once
// Small builders for the rules tests: records with chosen racks and bag
// fronts, a draw source that always takes the front of the bag, and laying
// a word from the current rack.
#include <map>
#include <string>
#include <vector>

#include "rules/alphabet.h"
#include "rules/game_engine.h"
#include "rules/progress_data.h"

namespace fixture {

using rules::ProgressData;
using rules::TextList;

// Always draws the first tile of the bag, so tests know every draw.
class FrontDraws final : public rules::RandomSource {
 public:
  std::size_t below(std::size_t) override { return 0; }
};

// Splits "CAT" or "К,І,Т" into tiles; Cyrillic needs the comma form.
inline TextList tiles(const std::string& s) {
  TextList out;
  if (s.find(',') != std::string::npos) {
    std::string cur;
    for (char c : s) {
      if (c == ',') {
        out.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    out.push_back(cur);
    return out;
  }
  for (char c : s) out.emplace_back(1, c);
  return out;
}

// A record with every tile of the set: the board and racks given, then the
// bag: feedFront first, the rest of the set in table order after it. Board
// letters beyond their quantity are taken as jokers.
inline ProgressData record(const std::string& language, const std::vector<std::string>& racks,
                           const std::string& feedFront = "", const std::map<int, std::string>& board = {},
                           int currentPlayer = 1) {
  rules::SeededRandom unused(0);
  rules::Alphabet a(language, unused);
  std::map<std::string, int> left;
  for (const auto& l : a.LettersList) left[l.letter] = l.qty;
  ProgressData pd;
  pd.playersCount = static_cast<int32_t>(racks.size());
  pd.currentPlayer = currentPlayer;
  rules::OrderedMap<int32_t, std::string> cells;
  for (int i = 0; i < 225; ++i) {
    auto it = board.find(i);
    const std::string letter = it == board.end() ? "" : it->second;
    if (!letter.empty()) {
      if (left[letter] > 0) {
        --left[letter];
      } else {
        --left["*"];
      }
    }
    cells.set(i, letter);
  }
  pd.boardData = cells;
  rules::OrderedMap<int32_t, TextList> hands;
  rules::OrderedMap<int32_t, int32_t> scores;
  for (std::size_t k = 0; k < racks.size(); ++k) {
    const auto r = racks[k].empty() ? TextList{} : tiles(racks[k]);
    for (const auto& t : r) --left[t];
    hands.set(static_cast<int32_t>(k), r);
    scores.set(static_cast<int32_t>(k), 0);
  }
  pd.tilesOnHands = hands;
  pd.scores = scores;
  TextList feed = feedFront.empty() ? TextList{} : tiles(feedFront);
  for (const auto& t : feed) --left[t];
  for (const auto& l : a.LettersList) {
    for (int i = 0; i < left[l.letter]; ++i) feed.push_back(l.letter);
  }
  pd.LettersFeed = feed;
  pd.newTurnLetterIds = TextList{};
  pd.lastTurnWords = "";
  pd.gameRulesType = "fewWords";
  return pd;
}

// Lays letters from the current rack on the given cells, one each; a letter
// missing from the rack is laid as a joker when the rack holds one.
inline bool lay(rules::GameEngine& e, const std::vector<int>& cells, const std::string& letters) {
  const auto want = tiles(letters);
  if (want.size() != cells.size()) return false;
  for (std::size_t n = 0; n < want.size(); ++n) {
    const auto& l = want[n];
    auto& rack = e.current().rack.tiles;
    int found = -1;
    for (std::size_t i = 0; i < rack.size() && found < 0; ++i) {
      if (rack[i].shown() && rack[i].letter == l) found = static_cast<int>(i);
    }
    if (found >= 0) {
      if (!e.LayTile(found, cells[n])) return false;
      continue;
    }
    bool laid = false;
    for (std::size_t i = 0; i < rack.size() && !laid; ++i) {
      if (rack[i].shown() && rack[i].letter == "*") laid = e.LayTile(static_cast<int>(i), cells[n], l);
    }
    if (!laid) return false;
  }
  return true;
}

inline std::string rackText(const rules::GameEngine& e, int player) {
  std::string s;
  for (const auto& t : e.players[static_cast<std::size_t>(player - 1)].rack.savedLetters()) s += t;
  return s;
}

}  // namespace fixture
