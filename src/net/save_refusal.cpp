/*
 * Turns the server's reason for a refused save into a line for the player: a fixed table maps the
 * reason to a language key, and Language::instance supplies the text. A reason outside the table,
 * or a call made while no Language exists, gives an empty string.
 */
#include "net/save_refusal.h"

#include <string_view>

#include "locale/language.h"

namespace net {

namespace {

// The view returned points at a string literal, so it outlives the call. "noSuchGame" and
// "notYourGame" share a key, the same pair saveRefusedForNoGame tests.
std::string_view refusalKey(std::string_view reason) {
  struct Row {
    std::string_view reason, key;
  };
  static constexpr Row rows[] = {
      {"illegalTurn", "game_save_refused_illegal"},         {"unknownWords", "game_save_refused_words"},
      {"notYourTurn", "game_save_refused_not_your_turn"},   {"gameOver", "game_save_refused_game_over"},
      {"turnAlreadySaved", "game_save_refused_turn_taken"}, {"tooManySessions", "game_save_refused_sessions"},
      {"tryAgain", "game_save_refused_try_again"},          {"noSuchGame", "game_save_refused_no_game"},
      {"notYourGame", "game_save_refused_no_game"},
  };
  for (const auto& r : rows) {
    if (r.reason == reason) return r.key;
  }
  // An empty key means "not found"; saveRefusalText checks for it before it asks for a string.
  return {};
}

}  // namespace

std::string saveRefusalText(const std::string& reason, const std::string& detail) {
  const auto key = refusalKey(reason);
  if (key.empty() || !Language::instance) return {};
  // Only the unknown words are worth repeating; the engine's detail of a
  // rule refusal is for the log.
  return reason == "unknownWords" ? Language::instance->getFormattedString(key, detail)
                                  : Language::instance->getString(key);
}

bool saveRefusedForNoGame(const std::string& reason) { return reason == "noSuchGame" || reason == "notYourGame"; }

}  // namespace net
