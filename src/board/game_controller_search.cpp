// The computer's search of a one-device turn, off the main thread: started
// as the turn begins (the hint, the review's best move and the computer's
// own move all come from it), its result taken back on the main thread.
// A result whose game or turn has gone is dropped, except that a turn
// already ended still gets its best move in the review.
#include "board/game_controller.h"
#include "dictionary/leave_resources.h"
#include "locale/language.h"
#include "platform/jobs.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scenes.h"
#include "platform/services.h"

namespace board {

void GameController::loadLeaves() {
  const std::string& language = engine.alphabet.language();
  const std::string key = language + " " + engine.gameRulesType;
  if (key == leavesFor_) return;
  leavesFor_ = key;
  const auto got = dictionary::leaveValues(language, engine.gameRulesType, [this](const std::string& path) {
    return s_.resources ? s_.resources->loadText(path) : std::nullopt;
  });
  leaves_ = got.values;
  if (!leaves_)
    s_.log->line("computer player: no leave values (" + got.problem + "), the strong level plays on points alone");
}

void GameController::startTurnSearch() {
  searching_ = false;
  levelMove_.reset();
  if (!graphs_.words || !codes_) return;
  loadLeaves();
  const SearchTag tag{gameSerial_, turnSerial_, review.size(), engine.currentPlayer};
  TurnSearch search;
  search.words = graphs_.words;
  search.common = graphs_.common;
  search.codes = codes_;
  search.leaves = leaves_;
  search.board = engine.board;
  search.rack = engine.current().rack;
  search.gameRulesType = engine.gameRulesType;
  search.bagTiles = static_cast<int32_t>(engine.alphabet.LettersFeed.size());
  if (search.bagTiles == 0 && engine.playersCount == 2) {
    // Counted from the game record, as the player could: with the bag empty they are the other rack.
    if (const auto record = engine.SaveProgress()) {
      search.unseen = unseenCounts(*record, engine.alphabet.language(), tag.seat, *codes_);
    }
  }
  if (computerSeat(tag.seat)) {
    search.level = seatLevels[static_cast<std::size_t>(tag.seat - 1)];
    // The same game plays the same: the seed is the turn's place in it.
    search.seed = static_cast<uint64_t>(tag.reviewIndex) * 8 + static_cast<uint64_t>(tag.seat);
  }
  searching_ = true;
  const std::weak_ptr<char> alive = alive_;
  platform::startJob(s_.jobs, [this, alive, tag, search = std::move(search)]() -> platform::Jobs::Done {
    // On the worker: only the copies above are touched.
    auto result = std::make_shared<TurnSearchResult>(runTurnSearch(search));
    return [this, alive, tag, result] {
      if (alive.expired()) return;  // the screen has gone
      takeTurnSearch(tag, std::move(*result));
    };
  });
}

void GameController::takeTurnSearch(const SearchTag& tag, TurnSearchResult result) {
  if (tag.game != gameSerial_ || !codes_) return;  // another game now
  if (!result.failure.empty()) s_.log->line("computer search failed: " + result.failure);
  for (const auto& why : result.best.refusals) s_.log->line("computer move refused by the rules: " + why);
  if (result.levelMove) {
    for (const auto& why : result.levelMove->refusals) s_.log->line("computer move refused by the rules: " + why);
  }
  if (tag.turn != turnSerial_) {
    // The turn ended first: its place in the review still wants the best move.
    if (tag.reviewIndex < review.size() && review[tag.reviewIndex].seat == tag.seat && !review[tag.reviewIndex].best &&
        result.best.played()) {
      review[tag.reviewIndex].best = reviewMoveOf(result.best, *codes_);
    }
    return;
  }
  searching_ = false;
  turnBest_ = std::move(result.best);
  levelMove_ = std::move(result.levelMove);
  const bool hint = std::exchange(hintWaiting_, false);
  const bool computer = std::exchange(computerWaiting_, false);
  showThinking();
  if (hint) {
    // Tiles laid meanwhile are the person's own try: the hint does not sweep them off.
    if (engine.current().rack.laidCount() == 0) {
      ShowHint();
    } else {
      s_.log->line("hint not laid: the player has tiles on the board");
    }
  }
  if (computer) playComputerTurn();
}

void GameController::showThinking() {
  const bool on = searching_ && (computerWaiting_ || hintWaiting_);
  auto indicator = find("computerThinking");
  indicator.setActive(on);
  if (on) find("computerThinkingTxt").setText(text("game_computer_thinking"));
}

void GameController::dropHintRequest() {
  hintWaiting_ = false;
  showThinking();
}

}  // namespace board
