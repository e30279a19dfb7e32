/*
 * Plays turns on the game screen as a user would: it reads the engine through
 * board::GameController::data but acts through taps and drags, then waits for the screen to show
 * the result. A turn is layWordOrExchange followed by sendTurn or sendRefusedTurn, with exchanged_
 * and layingJokers_ carrying what was done from one to the other. Joker cells of a saved turn
 * collect in jokersLaid_, which checkJokers and postFinalScores use at the end.
 */
#include "board_play.h"

#include <QChar>
#include <QString>
#include <algorithm>

#include "board/game_controller.h"
#include "scripts.h"

namespace two_devices {

BoardPlay::BoardPlay(DeviceHand& hand, const test_support::MoveFinder& finder) : hand_(hand), finder_(finder) {}

// Reads the data pointer on each call, so a wait that calls it sees the current controller and not
// one held from before a reload.
board::GameController& BoardPlay::game() {
  require(gameShown(), "the game screen is not shown");
  return *board::GameController::data;
}

bool BoardPlay::gameShown() { return hand_.scene() == "game" && board::GameController::data != nullptr; }

// The engine's turn alone is not enough to start dragging: the waiting panel and the curtain must
// be gone, and at least one rack tile must be on screen.
bool BoardPlay::myTurn() {
  if (!gameShown()) return false;
  const auto& gc = *board::GameController::data;
  const auto& e = gc.engine;
  if (e.currentPlayer != e.you_are_player || e.winnerId != 0 || gc.notYourTurnPanel.activeSelf()) return false;
  int shown = 0;
  for (const auto* t : gc.UITiles) shown += t->object.activeSelf();
  return shown > 0 && !gc.curtain.activeSelf();
}

bool BoardPlay::waitingForOpponent() {
  if (!gameShown()) return false;
  const auto& gc = *board::GameController::data;
  return gc.engine.currentPlayer != gc.engine.you_are_player && gc.notYourTurnPanel.activeSelf();
}

std::string BoardPlay::layWordOrExchange() {
  // Both are reset before the search, because the send step trusts them to describe this turn.
  exchanged_ = false;
  layingJokers_.clear();
  auto& e = game().engine;
  hand_.note("looking for a move");
  const auto move = finder_.find(e.board, e.current().rack, e.gameRulesType);
  if (!move) {
    exchangeRack();
    return "(no word: the rack exchanged)";
  }
  hand_.note("laying " + std::to_string(move->tiles.size()) + " tiles");
  for (const auto& tile : move->tiles) {
    layTile(tile.rackIndex, tile.cell, tile.jokerLetter);
    if (!tile.jokerLetter.empty()) layingJokers_.push_back(tile.cell);
  }
  // This is the screen engine's own reading of the dragged tiles. Comparing it with the finder's
  // words catches a tile that landed but on the wrong cell.
  auto& after = game().engine;
  require(after.errorCode == 0, "the laid tiles are refused, error " + std::to_string(after.errorCode));
  require(after.newWords == move->words, "the screen reads other words than the finder laid");
  std::string words;
  for (const auto& w : move->words) words += (words.empty() ? "" : ",") + w;
  return words;
}

// rackIndex and cell use the finder's numbering, which must match the order of UITiles and
// BoardSlots. The cell is checked after the joker dialog, since a joker's move is complete only
// once its letter is chosen.
void BoardPlay::layTile(int rackIndex, int cell, const std::string& jokerLetter) {
  auto& gc = game();
  const auto* tile = gc.UITiles.at(static_cast<std::size_t>(rackIndex));
  require(tile->object.activeSelf(), "rack tile " + std::to_string(rackIndex) + " is not on the rack");
  const QPoint from = hand_.canvasPoint(tile->object.rect());
  const QPoint to = hand_.worldPoint(gc.BoardSlots.at(static_cast<std::size_t>(cell)).object.position());
  hand_.drag(from, to);
  if (!jokerLetter.empty()) chooseJokerLetter(jokerLetter);
  require(!game().engine.board.slot(cell)->free, "no tile landed on cell " + std::to_string(cell));
}

void BoardPlay::chooseJokerLetter(const std::string& letter) {
  hand_.waitUntil([&] { return hand_.shown("SelectJokerLetter"); }, 3000, "the joker's letter dialog");
  // Upper case is taken through QString because the letters may be Cyrillic, which byte-wise
  // conversion of UTF-8 would not handle.
  const QString wanted = QString::fromStdString(letter).toUpper();
  for (const auto& button : hand_.find("SelectJokerLetterContainer").findAll("JokerLetter")) {
    if (QString::fromStdString(button.find("letterTxt").text()).toUpper() == wanted) {
      hand_.tap(button);
      // Waits for the dialog to go, so that it does not cover the next drag.
      hand_.waitUntil([&] { return !hand_.shown("SelectJokerLetter"); }, 3000, "the joker's letter dialog to close");
      return;
    }
  }
  throw StepFailed("the joker's letter dialog has no " + letter);
}

void BoardPlay::exchangeRack() {
  hand_.tap("swapButton");
  hand_.waitUntil([&] { return hand_.shown("SwapBlock"); }, 3000, "swap mode");
  for (const auto* tile : game().UITiles) {
    if (tile->object.activeSelf()) hand_.tap(tile->object);
  }
  hand_.tap("swapConfirmButton");
  // Tells the send step to skip apply and confirm, which belong to laid words.
  exchanged_ = true;
}

void BoardPlay::sendTurn() {
  if (!exchanged_) applyAndConfirm();
  waitForSaveAnswer();
  // Only a move the server kept leaves its jokers on the board.
  jokersLaid_.insert(jokersLaid_.end(), layingJokers_.begin(), layingJokers_.end());
  layingJokers_.clear();
}

void BoardPlay::waitForSaveAnswer() {
  // The save is answered when the waiting panel shows the time (or the code) instead of "loading...".
  hand_.waitUntil([&] { return waitingForOpponent() && !game().notYourTurnPanelInvalid; }, 15000,
                  "the answer to the save");
}

void BoardPlay::applyAndConfirm() {
  hand_.note("apply");
  hand_.tap("applyButton");
  // The server checks the words first ("checking words"), then the dialog asks.
  hand_.waitUntil(
      [&] { return hand_.shown("confirmationDialog") || hand_.shown("NoWordAlert") || hand_.shown("ErrorAlert"); },
      15000, "the confirmation after the word check");
  // The wait above also ends on an alert, so a refusal fails at once with the alert's own text
  // instead of a bare timeout.
  require(!hand_.shown("NoWordAlert"), "words refused: " + hand_.find("noWordAlertTxt").text());
  require(!hand_.shown("ErrorAlert"), "error: " + hand_.find("errorAlertTxt").text());
  hand_.note("confirm");
  hand_.tap("confirmBtnYes");
}

void BoardPlay::openGameMenu() {
  // A one-device game has the menu button at the bottom left; an Internet
  // game its own beside the bag count (the left button goes home there).
  if (hand_.shown("leftMenuButton")) {
    hand_.tap("leftMenuButton");
  } else {
    require(hand_.shown("internetMenuButton"), "no button on the screen opens the game menu");
    hand_.tap("internetMenuButton");
  }
  hand_.waitUntil([&] { return game().isMenuOpen; }, 3000, "the game menu");
  hand_.pause(600);
}

void BoardPlay::closeTurnHistory() {
  if (hand_.shown("detailsCloseButton")) {
    hand_.tap("detailsCloseButton");
  } else {
    hand_.backKey();
  }
  hand_.waitUntil([&] { return !game().isDetailsPanelOpen; }, 3000, "the turn history to close");
  hand_.pause(600);
}

void BoardPlay::waitForBanner() {
  // A banner that has not come in yet is also off the canvas, so without this pause the wait could
  // end before it appears.
  hand_.pause(700);
  hand_.waitUntil(
      [&] {
        const auto r = hand_.find("newPlayerTitle").rect();
        // Passed means wholly outside: the left edge at or beyond the canvas width, or the right
        // edge at or before 0. A banner 300 wide is gone on the left at x = -300.
        return r.x >= hand_.scenes().canvasSize().x || r.x + r.width <= 0;
      },
      4000, "the turn banner to pass");
}

int BoardPlay::openTurnHistory() {
  openGameMenu();
  hand_.tap("historyButton");
  hand_.waitUntil([&] { return game().isDetailsPanelOpen; }, 3000, "the turn history panel");
  // Set inside the wait's condition, so it keeps the count from the last look, which is above 0
  // when the wait succeeds.
  int rows = 0;
  hand_.waitUntil(
      [&] { return (rows = static_cast<int>(hand_.find("timeLineContainer").findAll("timeLineItem").size())) > 0; },
      5000, "the rows of the turn history");
  hand_.pause(600);
  return rows;
}

std::string BoardPlay::sendRefusedTurn() {
  if (!exchanged_) applyAndConfirm();
  // The server did not keep this turn, so its jokers must not reach jokersLaid_, or checkJokers
  // would look for them on the board.
  layingJokers_.clear();
  // The refusal reloads the game from the server; the new screen repeats the alert.
  hand_.waitUntil([&] { return hand_.shown("ErrorAlert"); }, 15000, "the alert of the refused save");
  // The first wait can be met by the alert on the old screen; this one also asks for the result
  // card, which shows that the stored game has loaded.
  hand_.waitUntil([&] { return gameEnded() && hand_.shown("ErrorAlert"); }, 15000,
                  "the stored game's result card behind the alert");
  return hand_.find("errorAlertTxt").text();
}

void BoardPlay::closeAlert() {
  hand_.tap("errorAlertCloseButton");
  hand_.waitUntil([&] { return !hand_.shown("ErrorAlert"); }, 3000, "the alert to close");
}

std::string BoardPlay::shuffleRack() {
  const auto letters = [&] {
    std::string s;
    for (const auto& t : game().engine.current().rack.tiles) {
      if (t.shown()) s += t.letter;
    }
    return s;
  };
  const std::string before = letters();
  hand_.tap("shuffleButton");
  // The tiles glide to their new slots; a drag must start where they stop.
  hand_.pauseForFrame(700);
  const std::string after = letters();
  // Sorted copies drop the order, so a shuffle that leaves the rack as it was also passes; the
  // returned text keeps the real order.
  std::string a = before, b = after;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  require(a == b, "the shuffle changed the rack's letters: " + before + " -> " + after);
  return before + " -> " + after;
}

bool BoardPlay::gameEnded() {
  if (!gameShown()) return false;
  const auto& gc = *board::GameController::data;
  return gc.engine.winnerId != 0 && hand_.shown("GameOverUI") && hand_.shown("gameOverMenuButton");
}

std::string BoardPlay::resultText() {
  return hand_.find("gameOverText").text() + "\n" + hand_.find("gameOverScoresText").text();
}

// Returns the number of jokers on the board from both seats, while the second loop checks just the
// cells this device laid.
int BoardPlay::checkJokers() {
  const auto& board = game().engine.board;
  int jokers = 0;
  // Relies on slot() giving null past the last cell to end the loop.
  for (int cell = 0; const auto* slot = board.slot(cell); ++cell) {
    if (!slot->tile || !slot->tile->joker) continue;
    ++jokers;
    require(slot->tile->score == 0, "the joker on cell " + std::to_string(cell) + " (" + slot->tile->letter +
                                        ") scores " + std::to_string(slot->tile->score));
  }
  for (const int cell : jokersLaid_) {
    const auto* slot = board.slot(cell);
    require(slot->tile && slot->tile->joker,
            "the joker laid on cell " + std::to_string(cell) + " came back as a letter");
  }
  return jokers;
}

std::string BoardPlay::seatName(int seat) {
  const std::string name = "playerName_p" + std::to_string(seat);
  return hand_.find(name.c_str()).text();
}

// The result card must hold "name: score" for both seats before anything is posted. The post is
// one line of three fields: scores 120 and 95 with jokers on cells 34 and 111 give "120 95
// 34,111", and without jokers "120 95 -", so the third field is not left empty.
void postFinalScores(Device& d, const std::string& result) {
  const auto& players = d.play.game().engine.players;
  std::string posted;
  for (std::size_t seat = 0; seat < 2; ++seat) {
    const std::string line = players[seat].name + ": " + std::to_string(players[seat].score);
    require(result.find(line) != std::string::npos, "the result card lacks \"" + line + "\": " + result);
    posted += std::to_string(players[seat].score) + " ";
  }
  // For play.sh, which compares them with the server's stored game.
  std::string jokers;
  for (const int cell : d.play.jokersLaid()) jokers += (jokers.empty() ? "" : ",") + std::to_string(cell);
  d.shake.post(d.nickname + ".result", posted + (jokers.empty() ? "-" : jokers));
}

}  // namespace two_devices
