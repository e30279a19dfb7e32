// One-device games: the hand-off cover between two persons' turns, and the
// outline of the tiles the last turn laid (both game kinds).
#include <algorithm>

#include "board/game_controller.h"
#include "board/last_move.h"
#include "locale/language.h"
#include "platform/services.h"
#include "state/global_data.h"
#include "state/preferences_table.h"

namespace board {

// ------------------------------------------------------- hand-off cover

void GameController::bindHandOffCover() {
  handOffCover = find("handOffCover");
  handOffCover.setActive(false);
  handOffCover.removeClickListeners();
  handOffCover.addClickListener([this] { liftHandOffCover(); });
}

// Two persons or more share the device and one of them is to move; a
// computer's turn, or a game of one person against the computer, hides
// nothing.
bool GameController::handOffWanted() const {
  if (!localGame() || engine.gameOver || engine.winnerId > 0 || engine.currentPlayer < 1) return false;
  if (prefs::getInt(*s_.preferences, prefs::kHandOffCover) == 0 || computerToMove()) return false;
  int32_t persons = 0;
  for (int32_t k = 0; k < engine.playersCount; ++k) {
    if (!seatLevels[static_cast<std::size_t>(k)]) ++persons;
  }
  return persons >= 2;
}

void GameController::raiseHandOffCover() {
  if (!handOffWanted()) return;
  handOffCoverUp_ = true;
  paused = true;
  // The card names the player; the sliding banner would only repeat it.
  invoker_.cancel("showPlayerTurnAnimation");
  for (auto& p : players) {
    p.UILettersPanel.setActive(false);
    for (auto* t : p.UITiles) blankRackTile(*t);
  }
  const std::string seat = std::to_string(engine.currentPlayer);
  if (Language::instance) {
    find("handOffCoverTitleTxt").setText(Language::instance->getFormattedString("game_player_turn_local", seat));
    find("handOffCoverPassTxt").setText(Language::instance->getFormattedString("game_handoff_pass", seat));
  }
  find("handOffCoverTapTxt").setText(text("game_handoff_tap"));
  handOffCover.setActive(true);
}

void GameController::liftHandOffCover() {
  if (!handOffCoverUp_) return;
  handOffCoverUp_ = false;
  handOffCover.setActive(false);
  const int32_t seat = std::clamp(engine.currentPlayer, 1, rules::kMaxPlayers);
  auto& p = players[static_cast<std::size_t>(seat - 1)];
  for (auto* t : p.UITiles) SetLetter(*t);
  p.UILettersPanel.setActive(seat <= engine.playersCount);
  // An alert opened under the cover (the last chance) keeps the board paused.
  if (!ErrorAlert.activeSelf() && !NoWordAlert.activeSelf() && !confirmationDialog.activeSelf()) unPause();
}

// A person sees his own rack only: none under the cover, and never the
// computer's, which is on screen while it thinks.
bool GameController::rackHidden(const UITile& t) const { return handOffCoverUp_ || computerSeat(t.player + 1); }

// The letter and score a rack tile shows, and those of its board tile still
// waiting off the board; SetLetter writes them again.
void GameController::blankRackTile(UITile& t) {
  t.letterString.setPlainText("");
  t.letterScore.setText("");
  if (auto* bt = t.boardTile; bt && !bt->completed && bt->currentslot < 0) {
    bt->letterText.setPlainText("");
    bt->scoreText.setText("");
  }
}

// ------------------------------------------------------------ last move

void GameController::takeLastMove(const rules::ProgressData& record) {
  lastMove_.clear();
  lastMoveShown_ = true;
  if (!record.hasBoard()) return;
  if (localGame()) {
    // A save from before the review keeps only the word keys.
    auto fromReview = lastMoveFromReview(record);
    lastMove_ = fromReview ? std::move(*fromReview) : lastMoveFromWords(record);
    return;
  }
  auto* g = GlobalData::Instance;
  std::optional<ShownBoard> shown;
  if (g && record.game_id > 0) {
    if (auto it = g->shownBoards.find(record.game_id); it != g->shownBoards.end()) shown = it->second;
  }
  lastMove_ = lastMoveOnline(record, shown);
  if (g && record.game_id > 0)
    g->shownBoards[record.game_id] = ShownBoard{record.currentTurn, filledCells(record), lastMove_};
}

void GameController::noteLastMove(const std::vector<int32_t>& laid, const rules::TurnResult& r) {
  if (!r.done && !r.gameOver) return;
  lastMove_ = laid;
  std::sort(lastMove_.begin(), lastMove_.end());
  lastMoveShown_ = true;
  // The server counts this save as the next turn: the screen it sends back
  // for that turn shows the same marks.
  auto* g = GlobalData::Instance;
  if (!localGame() && g && r.record && engine.game_id > 0) {
    g->shownBoards[engine.game_id] = ShownBoard{engine.currentTurn + 1, filledCells(*r.record), lastMove_};
  }
}

void GameController::endLastMoveMarks() {
  if (!lastMoveShown_) return;
  lastMoveShown_ = false;
  for (auto* bt : BoardTiles) markLastMove(*bt);
}

void GameController::markLastMove(BoardTile& bt) const {
  if (!bt.object) return;
  const bool marked = lastMoveShown_ && bt.completed && bt.currentslot >= 0 &&
                      std::binary_search(lastMove_.begin(), lastMove_.end(), bt.currentslot);
  bt.object.find("lastMoveMark").setActive(marked);
}

}  // namespace board
