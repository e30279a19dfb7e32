// The tiles still unseen: opened from the letters-left counter, a grid of the
// game's letters, each with how many the player has not seen (in the bag or
// on the other racks, never which), worked out from the game's record.
#include <algorithm>

#include "board/game_controller.h"
#include "locale/language.h"
#include "platform/log.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "rules/unseen_tiles.h"

namespace board {
namespace {

constexpr const char* kUnseenTile = "UnseenTile";
// Six letters a row: the largest set (35) takes six rows, which share the
// grid's height up to a row each tile's width allows.
constexpr int kUnseenColumns = 6;
constexpr float kUnseenMaxRowStep = 240;
constexpr float kUnseenGap = 20;

}  // namespace

int32_t GameController::unseenViewer() const { return localGame() ? engine.currentPlayer : engine.you_are_player; }

bool GameController::showUnseenTiles() {
  // The record as it would be saved now: a move laid but not applied is
  // still on its player's rack there.
  const auto record = engine.SaveProgress();
  if (!record) {
    s_.log->line("unseen tiles: the game is over, no record to count from");
    return false;
  }
  const auto unseen = rules::unseenTiles(*record, engine.alphabet.language(), unseenViewer());
  find("unseenTitleTxt").setText(text("game_unseen_title"));
  const std::string total = std::to_string(unseen.total);
  const std::string key = engine.alphabet.LettersFeed.empty() ? "game_unseen_count_bag_empty" : "game_unseen_count";
  find("unseenSummaryTxt").setText(Language::instance ? Language::instance->getFormattedString(key, total) : total);
  auto grid = find("unseenTilesGrid");
  // The letter set of a game does not change: the tiles are made once.
  if (grid.children().size() != unseen.letters.size()) {
    for (auto& child : grid.children()) child.destroy();
    const int rows = (static_cast<int>(unseen.letters.size()) + kUnseenColumns - 1) / kUnseenColumns;
    const float fit = grid.rect().height / static_cast<float>(std::max(rows, 1));
    const float step = fit > 0 ? std::min(kUnseenMaxRowStep, fit) : kUnseenMaxRowStep;
    for (std::size_t i = 0; i < unseen.letters.size(); ++i) {
      auto tile = s_.scenes->instantiate(kUnseenTile, grid);
      tile.setActive(true);
      const int col = static_cast<int>(i) % kUnseenColumns;
      const int row = static_cast<int>(i) / kUnseenColumns;
      tile.setAnchorMin({static_cast<float>(col) / kUnseenColumns, 1});
      tile.setAnchorMax({static_cast<float>(col + 1) / kUnseenColumns, 1});
      tile.setPivot({0.5f, 1});
      tile.setAnchoredPosition({0, -static_cast<float>(row) * step});
      tile.setSizeDelta({-kUnseenGap, step - kUnseenGap});
    }
  }
  const auto tiles = grid.children();
  for (std::size_t i = 0; i < unseen.letters.size() && i < tiles.size(); ++i) {
    const auto& l = unseen.letters[i];
    tiles[i].find("unseenLetterTxt").setPlainText(l.letter);
    // A joker scores nothing: no number in its corner, as on the board.
    tiles[i].find("unseenScoreTxt").setText(l.letter == rules::kJoker ? std::string() : std::to_string(l.score));
    tiles[i].find("unseenCountTxt").setText(std::to_string(l.count));
    tiles[i].find("unseenNoneMark").setActive(l.count == 0);
  }
  return true;
}

void GameController::switchUnseenPanel(bool state) {
  if (state) {
    if (!showUnseenTiles()) return;
    switchMenu(false);
    curtain.setActive(true);
    slidePanel(unseenPanel, {0, 0});
  } else {
    curtain.setActive(false);
    slidePanel(unseenPanel, {-canvasWidth, 0});
  }
  isUnseenPanelOpen = state;
}

}  // namespace board
