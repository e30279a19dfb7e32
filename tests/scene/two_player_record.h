#pragma once
// A valid two-player English record for the scene tests: the racks as given,
// an optional word laid from the centre cell to the right, the rest of the
// set in the bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/alphabet.h"

namespace scene {

inline rules::ProgressData twoPlayerRecord(const std::vector<std::string>& rack1, const std::vector<std::string>& rack2,
                                           const std::string& word = "", int firstScore = 0) {
  rules::SeededRandom random(3);
  rules::Alphabet alphabet("en", random);
  alphabet.FillLettersFeed();
  auto take = [&](const std::string& letter) {
    auto it = std::find(alphabet.LettersFeed.begin(), alphabet.LettersFeed.end(), letter);
    ASSERT_NE(it, alphabet.LettersFeed.end()) << letter;
    alphabet.LettersFeed.erase(it);
  };
  rules::ProgressData r;
  r.playersCount = 2;
  r.currentPlayer = 1;
  r.tilesOnHands.emplace();
  r.scores.emplace();
  r.boardData.emplace();
  for (int i = 0; i < 225; ++i) r.boardData->set(i, "");
  for (std::size_t i = 0; i < word.size(); ++i) {
    const std::string letter(1, word[i]);
    take(letter);
    r.boardData->set(112 + static_cast<int>(i), letter);
  }
  for (const auto& l : rack1) take(l);
  for (const auto& l : rack2) take(l);
  r.tilesOnHands->set(0, rack1);
  r.tilesOnHands->set(1, rack2);
  r.scores->set(0, firstScore);
  r.scores->set(1, 0);
  r.LettersFeed = alphabet.LettersFeed;
  r.newTurnLetterIds.emplace();
  r.lastTurnWords = "";
  r.gameRulesType = "fewWords";
  r.language = "en";
  return r;
}

}  // namespace scene
