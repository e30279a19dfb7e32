// The review at the end of a one-device game: every turn with the move
// played, the best move and the points lost; a row's buttons show either
// on the board as it stood then.
#include <algorithm>

#include "board/game_controller.h"
#include "locale/language.h"
#include "platform/scenes.h"
#include "platform/services.h"

namespace board {
namespace {

constexpr const char* kReviewRow = "ReviewRow";
constexpr std::string_view kBestTileColour = "#A5D6A7FF";
constexpr std::string_view kPlayedTileColour = "#63FAFFFF";

// A move on several lines may make many words: a row names the first few
// and counts the rest, so that it keeps to its two lines.
constexpr std::size_t kWordsNamed = 3;

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size() && i < kWordsNamed; ++i) out += (out.empty() ? "" : ", ") + words[i];
  if (words.size() > kWordsNamed) out += " +" + std::to_string(words.size() - kWordsNamed);
  return out;
}

}  // namespace

void GameController::ShowReview() {
  if (review.empty()) return;
  GameOverUI.setActive(false);
  // A turn banner still on its way, or the last move's points, would cover the board.
  newPlayerTitle.setActive(false);
  newScoreBlock.setActive(false);
  find("reviewPanel").setActive(true);
  find("reviewTitleTxt").setText(text("game_review"));
  find("reviewShownTxt").setText("");
  showReviewList();
}

void GameController::showReviewList() {
  auto list = find("reviewList");
  // Made once: the turns of a finished game do not change.
  if (list.children().size() == review.size()) return;
  for (auto& child : list.children()) child.destroy();
  const auto played = [this](const TurnReview& turn) {
    switch (turn.kind) {
      case TurnKind::Swap: return text("game_review_swap");
      case TurnKind::Skip: return text("game_review_skip");
      case TurnKind::GiveUp: return text("game_review_give_up");
      case TurnKind::Move: break;
    }
    return joined(turn.played.words) + " " + std::to_string(turn.played.score);
  };
  for (std::size_t i = 0; i < review.size(); ++i) {
    const auto& turn = review[i];
    auto row = s_.scenes->instantiate(kReviewRow, list);
    row.setActive(true);
    const std::string seat = (computerSeat(turn.seat) ? text("game_seat_computer_short")
                                                      : text("game_local_player_short")) +
                             std::to_string(turn.seat);
    std::string line = std::to_string(i + 1) + ". " + seat + ": " + played(turn) + "\n" + text("game_review_best") +
                       ": " +
                       (turn.best ? joined(turn.best->words) + " " + std::to_string(turn.best->score)
                                  : text("game_review_none"));
    if (turn.pointsLost() > 0 && Language::instance) {
      line += "  (" + Language::instance->getFormattedString("game_review_lost", std::to_string(turn.pointsLost())) +
              ")";
    }
    row.find("reviewRowTxt").setPlainText(line);
    auto playedButton = row.find("reviewPlayedButton");
    playedButton.find("reviewPlayedBtnTxt").setText(text("game_review_played"));
    playedButton.setActive(turn.kind == TurnKind::Move);
    playedButton.addClickListener([this, i] { ShowReviewedTurn(i, false); });
    auto bestButton = row.find("reviewBestButton");
    bestButton.find("reviewBestBtnTxt").setText(text("game_review_best"));
    bestButton.setActive(turn.best.has_value());
    bestButton.addClickListener([this, i] { ShowReviewedTurn(i, true); });
  }
}

void GameController::ShowReviewedTurn(std::size_t index, bool best) {
  if (index >= review.size()) return;
  clearReviewedTurn();
  const auto& turn = review[index];
  // The board as it stood: the tiles of the later turns (and, for the best
  // move, of this one) are taken off.
  std::vector<int32_t> later;
  for (std::size_t j = best ? index : index + 1; j < review.size(); ++j) {
    for (const auto& t : review[j].played.tiles) later.push_back(t.cell);
  }
  for (auto* bt : BoardTiles) {
    if (bt->currentslot < 0 || !bt->object) continue;
    if (std::find(later.begin(), later.end(), bt->currentslot) != later.end()) bt->object.setActive(false);
  }
  const auto& move = best ? turn.best : std::optional<ReviewMove>(turn.played);
  if (move) {
    for (const auto& t : move->tiles) {
      auto ghost = s_.scenes->instantiate("BoardTile", BoardSlots[static_cast<std::size_t>(t.cell)].object);
      ghost.find("letter").setPlainText(t.letter);
      ghost.find("score").setText(t.joker ? std::string() : std::to_string(engine.alphabet.GetLetterScore(t.letter)));
      ghost.setLocalPosition({0, 0, -0.2f});
      ghost.setColor(best ? kBestTileColour : kPlayedTileColour);
      ghost.setActive(true);
      reviewGhosts_.push_back(ghost);
    }
  }
  if (Language::instance) {
    find("reviewShownTxt")
        .setText(Language::instance->getFormattedString(
            best ? "game_review_showing_best" : "game_review_showing_played", std::to_string(index + 1)));
  }
}

void GameController::clearReviewedTurn() {
  for (auto& ghost : reviewGhosts_) ghost.destroy();
  reviewGhosts_.clear();
  for (auto* bt : BoardTiles) {
    if (bt->currentslot >= 0 && bt->completed && bt->object) bt->object.setActive(true);
  }
  paintBoard();
}

void GameController::CloseReview() {
  clearReviewedTurn();
  find("reviewPanel").setActive(false);
  find("reviewShownTxt").setText("");
  GameOverUI.setActive(true);
}

}  // namespace board
