/*
 * Answers questions about a rack by going through its tiles on each call, so no count has to be
 * kept in step.
 */
#include "rules/rack.h"

namespace rules {

int32_t Rack::tilesInHand() const {
  int32_t n = 0;
  for (const auto& t : tiles) n += t.shown() ? 1 : 0;
  return n;
}

int32_t Rack::laidCount() const {
  int32_t n = 0;
  for (const auto& t : tiles) n += (!t.finished && t.laidOn) ? 1 : 0;
  return n;
}

bool Rack::allFinished() const {
  for (const auto& t : tiles) {
    if (!t.finished) return false;
  }
  return true;
}

std::vector<std::string> Rack::savedLetters() const {
  std::vector<std::string> out;
  for (const auto& t : tiles) {
    // A tile laid in the unfinished turn is still listed.
    if (t.finished || t.letter.empty() || t.letter == " ") continue;
    out.push_back(t.letter);
  }
  return out;
}

}  // namespace rules
