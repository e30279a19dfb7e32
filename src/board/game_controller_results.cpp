// The Internet game's messages on the game screen: a save the server refused,
// the result of a finished game, and the opponent's exchange or skip.
#include <algorithm>
#include <string_view>
#include <utility>

#include "board/game_controller.h"
#include "locale/language.h"
#include "net/save_refusal.h"
#include "platform/log.h"
#include "platform/services.h"
#include "state/global_data.h"

namespace board {

namespace {

constexpr const char* kHideNotice = "hideOpponentMoveNotice";
constexpr double kNoticeSeconds = 3.5;

}  // namespace

void GameController::saveRefused(const std::string& reason, const std::string& detail) {
  std::string message = text("game_save_refused");
  if (const auto why = net::saveRefusalText(reason, detail); !why.empty()) message += "\n" + why;
  s_.log->line("save refused: " + reason + (detail.empty() ? "" : " (" + detail + ")"));
  notYourTurnPanelInvalid = false;
  showNotice(message);
  if (engine.game_id > 0 && online) {
    // The stored game replaces this screen; the new screen says it again.
    if (auto* g = GlobalData::Instance) g->gameNotice = message;
    online->loadGame(engine.game_id);
  } else {
    // A refused first move: the server stored no game to show.
    afterErrorAlert_ = [this] { GoToMainMenu(); };
  }
}

void GameController::showNotice(const std::string& message) {
  pauseForAlert();
  ErrorAlert.setActive(true);
  ErrorAlert.find("errorAlertTxt").setPlainText(message);
}

void GameController::showOnlineResult() {
  const auto seatName = [this](int32_t seat) {
    const std::string& name = engine.players[static_cast<std::size_t>(seat - 1)].name;
    return name.empty() ? std::string("???") : name;
  };
  const auto& me = engine.players[static_cast<std::size_t>(std::clamp(engine.you_are_player, 1, 2) - 1)];
  const auto& other = engine.players[static_cast<std::size_t>(engine.you_are_player == 2 ? 0 : 1)];
  std::string headline;
  if (engine.winnerId == engine.you_are_player) {
    headline = text("game_result_you_won");
  } else if (engine.winnerId == 1 || engine.winnerId == 2) {
    headline = Language::instance
                   ? Language::instance->getFormattedString("game_result_player_won", seatName(engine.winnerId))
                   : seatName(engine.winnerId);
  } else {
    // The server's 3: a draw, or a game cancelled before it was decided.
    headline = text(me.score == other.score ? "game_result_draw" : "game_ended");
  }
  std::string scores;
  for (int32_t seat = 1; seat <= 2; ++seat) {
    if (!scores.empty()) scores += "\n";
    scores += seatName(seat) + ": " + std::to_string(engine.players[static_cast<std::size_t>(seat - 1)].score);
  }
  gameOverText.setPlainText(headline);
  gameOverScoresText.setPlainText(scores);
  gameOverScoresText.setActive(true);
  // Only the menu, in the middle: an Internet game is not played again from here.
  find("restartButton").setActive(false);
  const auto menuButton = find("gameOverMenuButton");
  menuButton.setAnchorMin({0.5f, menuButton.anchorMin().y});
  menuButton.setAnchorMax({0.5f, menuButton.anchorMax().y});
  GameOverUI.setActive(true);
  showRematchButton();
}

void GameController::announceOpponentMove(const std::string& lastTurnWords) {
  opponentMoveNotice.setActive(false);
  if (engine.winnerId > 0 || engine.currentPlayer != engine.you_are_player) return;
  const char* key = lastTurnWords == rules::kSkipMarker   ? "game_opponent_skipped"
                    : lastTurnWords == rules::kSwapMarker ? "game_opponent_swapped"
                                                          : nullptr;
  if (!key || !Language::instance) return;
  const int32_t opponent = engine.you_are_player == 2 ? 1 : 2;
  const std::string& name = engine.players[static_cast<std::size_t>(opponent - 1)].name;
  opponentMoveNotice.find("opponentMoveNoticeTxt")
      .setPlainText(Language::instance->getFormattedString(key, name.empty() ? "???" : name));
  opponentMoveNotice.setActive(true);
  invoker_.invoke(kHideNotice, kNoticeSeconds, [this] { opponentMoveNotice.setActive(false); });
}

}  // namespace board
