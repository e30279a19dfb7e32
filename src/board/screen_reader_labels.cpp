/*
 * Gives cells, rack tiles, board tiles and seats the names and descriptions a screen reader
 * speaks. A callback at the end of each frame compares the game's current state with a short key
 * of what was last named, and only a difference leads to new texts. Cells keep their keys by
 * index; the other objects share one map, handled by changed. While the hand-off cover is up, rack
 * letters are blanked, both on the rack and on board tiles waiting off the board.
 */
#include "board/screen_reader_labels.h"

#include "board/game_controller.h"
#include "locale/language.h"
#include "platform/loop.h"
#include "platform/markup.h"
#include "platform/scenes.h"
#include "platform/services.h"

namespace board {

// Columns become letters from A and rows count from 1: cell kBoardSide + 2 is column 2 of row 1,
// so "C2".
std::string cellCoordinate(int32_t cell) {
  const int32_t column = cell % rules::kBoardSide;
  const int32_t row = cell / rules::kBoardSide;
  return std::string(1, static_cast<char>('A' + column)) + std::to_string(row + 1);
}

// The callback captures this, so the object must stay at its address for as long as the callback
// is registered.
ScreenReaderLabels::ScreenReaderLabels(platform::Services& services, GameController& game)
    : game_(game), frameEnd_(services.loop->onFrameEnd([this] { refresh(); })) {
  for (int32_t k = 0; k < rules::kMaxPlayers; ++k) {
    localLabels_[static_cast<std::size_t>(k)] = services.scenes->find("localPlayer" + std::to_string(k + 1) + "Label");
  }
}

std::string ScreenReaderLabels::text(std::string_view key) const {
  return Language::instance ? Language::instance->getString(key) : std::string();
}

// The joker sign is tested before the flag: a joker with no letter chosen is just a joker, one
// standing for a letter is named with that letter, and neither speaks a score.
std::string ScreenReaderLabels::tileName(const std::string& letter, int32_t score, bool joker) const {
  if (!Language::instance) return letter;
  if (letter == rules::kJoker) return text("access_joker");
  if (joker) return Language::instance->getFormattedString("access_joker_as", letter);
  return Language::instance->getFormattedString("access_tile", letter, std::to_string(score));
}

// Records the new key as it answers, so a caller that gets true must set the texts at once; the
// next call with the same key returns false.
bool ScreenReaderLabels::changed(const platform::Object& object, std::string key) {
  if (!object) return false;
  auto& shown = shownKeys_[object.node().get()];
  // The map is keyed by address, which a new object can reuse after an old one is gone. Comparing
  // the node as well makes the new object get its name even when the key is equal.
  if (shown.key == key && shown.node.lock() == object.node()) return false;
  shown = Shown{object.node(), std::move(key)};
  return true;
}

void ScreenReaderLabels::refresh() {
  // Leaves firstRefresh_ set, so the premium phrases are built on the first frame that has a
  // language.
  if (!Language::instance) return;
  if (firstRefresh_) {
    for (int32_t i = 0; i < rules::kCellCount; ++i) {
      const auto premium = rules::premiumOf(i);
      std::string p;
      if (i == rules::kCentreCell) {
        p = text("access_centre") + ", ";
      }
      if (premium.wordFactor == 3) p += text("access_premium_word3") + ", ";
      if (premium.wordFactor == 2) p += text("access_premium_word2") + ", ";
      if (premium.letterFactor == 3) p += text("access_premium_letter3") + ", ";
      if (premium.letterFactor == 2) p += text("access_premium_letter2") + ", ";
      // Each part ends with a comma and a space, so the phrase can go straight before the cell's
      // contents; a cell without a premium adds nothing.
      cellPremium_[static_cast<std::size_t>(i)] = std::move(p);
    }
    firstRefresh_ = false;
  }
  nameCells();
  nameRackTiles();
  nameBoardTiles();
  nameSeats();
}

void ScreenReaderLabels::nameCells() {
  const auto& cells = game_.engine.board.BoardSlots;
  for (const auto& slot : game_.BoardSlots) {
    const auto i = static_cast<std::size_t>(slot.index);
    if (i >= cells.size()) continue;
    const auto& cell = cells[i];
    // The shown state: letter, joker, laid this turn or played.
    std::string shown;
    if (cell.tile) {
      // An A worth 1 is "A-1" while just laid and "A+1" once completed, so completing a move
      // renames the cell and clears its laid-now description.
      shown = cell.tile->letter + (cell.tile->joker ? "*" : "") + (cell.completed ? "+" : "-") +
              std::to_string(cell.tile->score);
    }
    // An empty cell has an empty key, the same as one never named; the flag makes sure it still
    // gets its first name.
    if (named_[i] && shown == cellShown_[i]) continue;
    named_[i] = true;
    cellShown_[i] = shown;
    const std::string contents = cell.tile ? tileName(cell.tile->letter, cell.tile->score, cell.tile->joker)
                                           : text("access_empty");
    slot.object.setAccessibleName(cellCoordinate(slot.index) + ", " + cellPremium_[i] + contents);
    slot.object.setAccessibleDescription(cell.tile && !cell.completed ? text("access_laid_now") : std::string());
  }
}

void ScreenReaderLabels::nameRackTiles() {
  // Under the hand-off cover no rack tile says its letter.
  const bool covered = game_.handOffCoverUp();
  for (int32_t k = 0; k < rules::kMaxPlayers; ++k) {
    const auto& rack = game_.engine.players[static_cast<std::size_t>(k)].rack.tiles;
    for (auto* t : game_.players[static_cast<std::size_t>(k)].UITiles) {
      const auto j = static_cast<std::size_t>(t->rackIndex);
      if (j >= rack.size()) continue;
      const std::string& letter = rack[j].letter;
      // Under the cover the key is "?", so a tile is blanked once and named again when the cover
      // lifts. changed stands last because it stores the key, which must not happen for a tile
      // without a letter.
      if (letter.empty() || !changed(t->object, covered ? std::string("?") : letter + (t->needSwap ? "#" : "")))
        continue;
      if (covered) {
        t->object.setAccessibleName("");
        t->object.setAccessibleDescription("");
        continue;
      }
      t->object.setAccessibleName(tileName(letter, game_.engine.alphabet.GetLetterScore(letter), false));
      t->object.setAccessibleDescription(t->needSwap ? text("access_swap_marked") : text("access_rack_tile"));
    }
  }
}

void ScreenReaderLabels::nameBoardTiles() {
  const auto& cells = game_.engine.board.BoardSlots;
  const bool covered = game_.handOffCoverUp();
  for (auto* bt : game_.BoardTiles) {
    if (!bt->object) continue;
    const bool onBoard = bt->currentslot >= 0 && static_cast<std::size_t>(bt->currentslot) < cells.size();
    const auto* tile = onBoard ? &cells[static_cast<std::size_t>(bt->currentslot)].tile : nullptr;
    // The joker flag is read from the engine's cell, as the board tile itself does not hold one.
    const bool joker = tile && *tile && (*tile)->joker;
    // A tile waiting off the board holds a rack letter: nothing under the cover.
    const bool hidden = covered && !onBoard;
    // The cell number is part of the key, so moving a tile from 17 to 18 turns "A|1|17-" into
    // "A|1|18-" and its spoken coordinate follows.
    if (!changed(bt->object, hidden ? std::string("?")
                                    : bt->letter + "|" + std::to_string(bt->score) + "|" + std::to_string(bt->currentslot) +
                                          (joker ? "*" : "") + (bt->completed ? "+" : "-")))
      continue;
    const std::string name = hidden ? std::string() : tileName(bt->letter, bt->score, joker);
    if (!onBoard) {
      bt->object.setAccessibleName(name);
      continue;
    }
    bt->object.setAccessibleName(
        Language::instance->getFormattedString("access_on_cell", name, cellCoordinate(bt->currentslot)));
    bt->object.setAccessibleDescription(bt->completed ? std::string() : text("access_laid_now"));
  }
}

void ScreenReaderLabels::nameSeats() {
  const auto& engine = game_.engine;
  const bool playing = !engine.gameOver && engine.winnerId <= 0;
  for (int32_t k = 0; k < rules::kMaxPlayers; ++k) {
    const auto& p = game_.players[static_cast<std::size_t>(k)];
    const std::string score = std::to_string(engine.players[static_cast<std::size_t>(k)].score);
    // currentPlayer counts from 1 and k from 0. Seats beyond playersCount are never to move, nor
    // is any seat once the game is over or has a winner.
    const bool toMove = playing && k + 1 == engine.currentPlayer && k < engine.playersCount;
    const auto name = [&](const platform::Object& seat, const platform::Object& label) {
      const std::string shown = label.text();
      // The key holds the label's raw text, while the spoken name uses only its visible part. A
      // change of label, score or turn renames the seat.
      if (!changed(seat, shown + "|" + score + (toMove ? "+" : "-"))) return;
      const std::string turn = toMove ? ", " + text("access_seat_to_move") : std::string();
      seat.setAccessibleName(
          Language::instance->getFormattedString("access_seat", platform::visibleText(shown), score) + turn);
    };
    // A player can be shown by either seat object, so both are named; changed skips one that is
    // not there.
    name(p.localSeat, localLabels_[static_cast<std::size_t>(k)]);
    name(p.multiSeat, p.playerName);
  }
}

}  // namespace board
