#pragma once
// What the computer seats read in a test, as the app ships it: the word
// graphs (built), the leave values (committed), and the word list for the
// apply button's check.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game_fixture.h"

namespace board::testing {

inline std::string builtFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void shipGraphs(GameFixture& f, const std::string& language) {
  for (const std::string& name : {language + ".dawg", language + ".common.dawg"}) {
    const auto bytes = builtFileText(std::string(VERDANO_AI_GRAPHS) + "/" + name);
    ASSERT_FALSE(bytes.empty()) << name;
    f.p.resources.addText("ai-graphs/" + name, bytes);
  }
  f.loadWords(builtFileText(std::string(VERDANO_SOURCE_DIR) + "/assets/WordLists/" + language));
}

// Both variants' values of a language, "ai-leaves/<lang>[.fewWords].tsv".
inline void shipLeaves(GameFixture& f, const std::string& language) {
  for (const std::string& name : {language + ".tsv", language + ".fewWords.tsv"}) {
    const auto text = builtFileText(std::string(VERDANO_SOURCE_DIR) + "/src/ai/leaves/" + name);
    ASSERT_FALSE(text.empty()) << name;
    f.p.resources.addText("ai-leaves/" + name, text);
  }
}

inline int tilesOnBoard(const GameController& gc) {
  int n = 0;
  for (const auto& cell : gc.engine.board.BoardSlots) n += cell.completed ? 1 : 0;
  return n;
}

}  // namespace board::testing
