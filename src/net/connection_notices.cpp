// The failures whose screen is gone when their answer comes: the menu that
// the connection loads next tells the player what happened and what to do.
#include <string>

#include "locale/language.h"
#include "net/connection.h"
#include "net/save_refusal.h"
#include "state/global_data.h"

namespace {

std::string say(std::string_view key) {
  return Language::instance ? Language::instance->getString(key) : std::string(key);
}

std::string lines(std::initializer_list<std::string> parts) {
  std::string out;
  for (const auto& part : parts) {
    if (part.empty()) continue;
    out += (out.empty() ? "" : "\n") + part;
  }
  return out;
}

}  // namespace

void Connection::saveRefusedAway(int gameId, const std::string& reason, const std::string& detail) {
  auto* global = GlobalData::Instance;
  if (!global) return;
  // The game by its opponent, as the menu lists it; a first move has none.
  std::string game;
  if (gameId != 0 && !unansweredSaveOpponent_.empty() && Language::instance) {
    game = Language::instance->getFormattedString("menu_save_refused_game", unansweredSaveOpponent_);
  } else {
    game = say("menu_save_refused_new_game");
  }
  if (!game.empty()) game += ":";
  // A first move stores no game; a game the server does not have cannot be opened.
  const std::string next = gameId == 0                         ? say("menu_save_refused_not_created")
                           : net::saveRefusedForNoGame(reason) ? std::string()
                                                               : say("menu_save_refused_open");
  global->menuNotice = GlobalData::Notice{say("game_save_refused"),
                                          lines({game, net::saveRefusalText(reason, detail), next})};
  unansweredSaveOpponent_.clear();
}

void Connection::newPlayerRefused(const net::JsonReader& answer) {
  auto* global = GlobalData::Instance;
  if (!global) return;
  const long long seconds = answer.integer64("retryAfter");
  std::string retry = say("new_player_retry_later");
  if (seconds > 0 && Language::instance) {
    // Whole minutes, rounded up: "in 0 min." would invite a refusal.
    retry = Language::instance->getFormattedString("new_player_retry_in", std::to_string((seconds + 59) / 60));
  }
  global->menuNotice = GlobalData::Notice{say("new_player_refused_title"),
                                          lines({say("new_player_refused_text"), retry})};
}
