// The result card's rematch. An Internet game offers the same opponent a
// new friend game: the server answers with the hosted game to open (or the
// opponent's own offer to join, or why there is none), and the opponent
// finds the invitation in his menu. A one-device game starts again at once
// with the same seats, computer levels and hints.
#include <algorithm>

#include "board/game_controller.h"
#include "locale/language.h"
#include "platform/log.h"
#include "platform/services.h"
#include "state/global_data.h"

namespace board {

namespace {

// The answers and refusals the card can tell, and their texts.
struct RematchText {
  std::string_view result, key;
  bool withName;
};
constexpr RematchText kRematchTexts[] = {
    {"offeredToYou", "rematch_offered_to_you", true},
    {"alreadyRematched", "rematch_already", false},
    {"declined", "rematch_declined", true},
    {"gone", "rematch_gone", false},
    {"tooManySessions", "game_save_refused_sessions", false},
};

}  // namespace

void GameController::showRematchButton() {
  auto button = find("rematchButton");
  bool offer = localGame();
  if (!localGame()) {
    // A finished game with an opponent, in the language its new game would be hosted in.
    auto* g = GlobalData::Instance;
    const bool sameLanguage = !g || engine.alphabet.language() == g->language;
    offer = engine.game_id > 0 && online && online->connected() && sameLanguage &&
            (engine.winnerId == 1 || engine.winnerId == 2 || engine.players[0].score == engine.players[1].score) &&
            !engine.players[static_cast<std::size_t>(engine.you_are_player == 2 ? 0 : 1)].name.empty();
  }
  find("rematchButtonTxt").setText(text("game_rematch"));
  button.setActive(offer);
}

void GameController::rematch() {
  if (localGame()) {
    if (auto* g = GlobalData::Instance) {
      // The seats as a record keeps them.
      rules::ProgressData seats;
      addSeats(seats);
      GlobalData::LocalRematch again;
      again.seats = seats.seats.value_or(rules::TextList{});
      again.hintsPerGame = hintsPerGame;
      g->localRematch = std::move(again);
      g->progress = rules::ProgressData{};
    }
    Restart();
    return;
  }
  if (!online || engine.game_id <= 0) return;
  find("rematchButton").setActive(false);
  loading.setActive(true);
  online->offerRematch(engine.game_id);
}

void GameController::rematchNotice(const std::string& result, const std::string& opponent) {
  loading.setActive(false);
  s_.log->line("rematch not opened: " + result);
  std::string message = text("rematch_gone");
  for (const auto& t : kRematchTexts) {
    if (t.result != result) continue;
    message = t.withName && Language::instance
                  ? Language::instance->getFormattedString(t.key, opponent.empty() ? std::string("???") : opponent)
                  : text(t.key);
  }
  showNotice(message);
}

bool GameController::takeLocalRematch() {
  auto* g = GlobalData::Instance;
  if (!g || !g->localRematch) return false;
  const GlobalData::LocalRematch again = std::move(*g->localRematch);
  g->localRematch.reset();
  const int32_t count = std::clamp(static_cast<int32_t>(again.seats.size()), 2, rules::kMaxPlayers);
  inputPlayersCount.setInputText(std::to_string(count));
  seatLevels = {};
  for (std::size_t k = 0; k < again.seats.size() && k < seatLevels.size(); ++k) {
    seatLevels[k] = ai::levelFromName(again.seats[k]);
  }
  hintsPerGame = again.hintsPerGame;
  return true;
}

}  // namespace board
