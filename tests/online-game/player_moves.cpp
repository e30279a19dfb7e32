/*
 * Turns a move from the finder into input on one device and reports the cells, words and score
 * that were laid. Rack tiles and board cells are both brought to screen points, each tile is
 * dragged and its landing is checked on the engine's board before the next, and the apply button
 * comes last. The confirming step is separate and expects the dialog that the laying step left
 * open. Both read process-wide state, the game screen and the connection, so the device has to be
 * active whenever they do.
 */
#include "player_moves.h"

#include <gtest/gtest.h>

#include <sstream>

#include "board/game_controller.h"
#include "net/connection.h"
#include "platform/twin/twin_node.h"

namespace online_test {
namespace {

// The rack is laid out in canvas units, so the centre is scaled to screen units: x 100, width 50
// and scale 2 give 250.
platform::Vec2 rackTilePoint(const board::GameController& gc, const Device& d, int rackIndex) {
  const auto r = gc.UITiles.at(static_cast<std::size_t>(rackIndex))->object.rect();
  const float s = d.p.scenes.canvasScale();
  return {(r.x + r.width / 2) * s, (r.y + r.height / 2) * s};
}

// Board cells live in world space, so this point goes through the camera and not the canvas scale.
platform::Vec2 cellPoint(const board::GameController& gc, const Device& d, int cell) {
  const auto world = gc.BoardSlots.at(static_cast<std::size_t>(cell)).object.position();
  const auto screen = d.p.scenes.camera().worldToScreen(world);
  return {screen.x, screen.y};
}

// Press, a small move that lifts the tile, the move, the release: one frame each.
void drag(Device& d, platform::Vec2 from, platform::Vec2 to) {
  d.p.input.pointerPressed(from);
  d.p.loop.runFrames(1);
  d.p.input.pointerMoved({from.x + 2, from.y + 2});
  d.p.loop.runFrames(1);
  d.p.input.pointerMoved(to);
  d.p.loop.runFrames(1);
  d.p.input.pointerReleased(to);
  d.p.loop.runFrames(1);
}

bool pickJokerLetter(const board::GameController& gc, const std::string& letter) {
  for (const auto& button : gc.SelectJokerLetterContainer.children()) {
    if (platform::twin::TwinNode::of(button.find("letterTxt"))->visibleText() == letter) {
      button.performClick();
      return true;
    }
  }
  return false;
}

}  // namespace

PlayedMove layFoundMove(World& world, Device& d, const test_support::MoveFinder& finder) {
  // A player looks before acting: the rack's tweens end first.
  world.runFor(d, 1.0);
  d.activate();
  auto* gc = board::GameController::data;
  if (!gc) {
    ADD_FAILURE() << d.name() << ": no game screen";
    return {};
  }
  const auto& e = gc->engine;
  if (e.currentPlayer != e.you_are_player) {
    ADD_FAILURE() << d.name() << ": not this device's turn";
    return {};
  }
  const auto move = finder.find(e.board, e.current().rack, e.gameRulesType);
  // Finding no move is a valid outcome: the result is empty but no test failure is recorded,
  // unlike the other early returns.
  if (!move) return {};
  PlayedMove played;
  for (const auto& t : move->tiles) {
    drag(d, rackTilePoint(*gc, d, t.rackIndex), cellPoint(*gc, d, t.cell));
    // Only a joker carries a letter here. The checks are EXPECT because ASSERT needs a function
    // returning void; after a failed one the landing check below still runs.
    if (!t.jokerLetter.empty()) {
      EXPECT_TRUE(gc->SelectJokerLetter.activeSelf()) << d.name() << ": the joker dialog opens";
      EXPECT_TRUE(pickJokerLetter(*gc, t.jokerLetter)) << d.name() << ": a button for " << t.jokerLetter;
    }
    // Let the tile's tween end.
    world.runFor(d, 1.0);
    d.activate();
    const auto* slot = gc->engine.board.slot(t.cell);
    if (!slot || slot->free) {
      const auto from = rackTilePoint(*gc, d, t.rackIndex);
      const auto to = cellPoint(*gc, d, t.cell);
      std::ostringstream hits;
      for (const auto& hit : d.p.input.raycastUi(from)) hits << " " << hit.name;
      ADD_FAILURE() << d.name() << ": the tile of rack slot " << t.rackIndex << " did not land on cell " << t.cell
                    << " (dragged from " << from.x << "," << from.y << " to " << to.x << "," << to.y
                    << "; under the press:" << hits.str() << ")";
      return {};
    }
    played.cells.push_back(t.cell);
  }
  d.find("applyButton").performClick();
  // An Internet turn waits for the server's word check before the dialog.
  if (!world.runUntil(d, [&] { return gc->confirmationDialog.activeSelf(); })) {
    ADD_FAILURE() << d.name() << ": no confirmation for " << ::testing::PrintToString(move->words)
                  << "; error alert: " << gc->ErrorAlert.activeSelf() << " " << d.find("errorAlertTxt").text();
    return {};
  }
  played.words = move->words;
  played.score = move->score;
  return played;
}

bool confirmAndWaitForSave(World& world, Device& d) {
  d.activate();
  // Counted before the click so that a form sent during the click is noticed. The wait needs both
  // conditions: before the save goes out nothing is awaiting an answer, and that alone would end
  // it at once.
  const auto sentBefore = d.sockets.sentForms().size();
  d.find("confirmBtnYes").performClick();
  return world.runUntil(d, [&] {
    return d.sockets.sentForms().size() > sentBefore && Connection::instance &&
           !Connection::instance->saveAwaitingAnswer();
  });
}

}  // namespace online_test
