// Rack tiles, board tiles, drag and drop, recall, shuffle, swap mode and the
// joker letter choice.
#include <algorithm>

#include "board/game_controller.h"
#include "board/sound_controller.h"
#include "board/transformer.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scenes.h"
#include "platform/services.h"

namespace board {
namespace {

// The mask is the layer number as a bit: layer 9 gives 1 << 9. Change the two together, or
// computeDropTarget's ray would miss the cells that buildBoard puts on kCellLayer.
constexpr int kCellLayerMask = 1 << 9;
constexpr int kCellLayer = 9;
constexpr float kRackTween = 0.25f;
constexpr float kSwapLift = 60;
constexpr std::string_view kInProgressColour = rules::kNewTileColour;

// A joker on the board shows its letter but no score: it scores nothing.
std::string boardScoreLabel(const std::string& rackLetter, int32_t score) {
  return rackLetter == rules::kJoker ? std::string() : std::to_string(score);
}

}  // namespace

// ----------------------------------------------------------- scene set-up

void GameController::buildBoard() {
  // Cells already in the scene are used first, in the order they are found, and the missing ones
  // are made here. The index runs row by row from the top left: cell 16 is column 1 of row 1, so
  // it stands at x = -6, y = 6.
  BoardSlots.clear();
  cellByNode_.clear();
  auto cells = board.findAll("BoardSlot");
  for (int32_t i = static_cast<int32_t>(cells.size()); i < rules::kCellCount; ++i) {
    auto cell = s_.scenes->instantiate("BoardSlot", board);
    cell.setName("BoardSlot");
    cell.setLocalPosition({static_cast<float>(i % 15) - 7.f, 7.f - static_cast<float>(i / 15), 0});
    cell.setLayer(kCellLayer);
    if (cell.colliderSize().x == 0) cell.setColliderSize({1, 1});
    cells.push_back(cell);
  }
  for (int32_t i = 0; i < rules::kCellCount; ++i) {
    // A cell's place in this list is its index in the engine's board too. The node map is the way
    // back, from a ray hit to that index.
    BoardSlots.push_back(BoardSlot{cells[static_cast<std::size_t>(i)], i});
    cellByNode_[cells[static_cast<std::size_t>(i)].node().get()] = i;
  }
}

// The racks keep raw pointers into slotStore_ and tileStore_, and bindTile captures references to
// the tiles, so elements of both stores must keep their addresses while the stores grow.
void GameController::buildRacks() {
  slotStore_.clear();
  tileStore_.clear();
  for (int32_t k = 0; k < rules::kMaxPlayers; ++k) {
    auto& p = players[static_cast<std::size_t>(k)];
    const std::string n = std::to_string(k + 1);
    p.UILettersPanel = s_.scenes->find("UILettersPanel_p" + n);
    p.scoreTxt = s_.scenes->find("scoreTxt_p" + n);
    p.multi_scoreTxt = s_.scenes->find("multi_scoreTxt_p" + n);
    p.playerName = s_.scenes->find("playerName_p" + n);
    p.localSeat = s_.scenes->find("localSeat_p" + n);
    // The Internet score line has two seats.
    p.multiSeat = k < 2 ? s_.scenes->find("multiSeat_p" + n) : platform::Object();
    p.UITileSlots.clear();
    p.UITiles.clear();
    auto slots = p.UILettersPanel.findAll("UISlot");
    auto tiles = p.UILettersPanel.findAll("UITile");
    for (int j = static_cast<int>(slots.size()); j < rules::kRackSize; ++j) {
      auto o = s_.scenes->instantiate("UISlot", p.UILettersPanel);
      o.setName("UISlot");
      slots.push_back(o);
    }
    for (int j = static_cast<int>(tiles.size()); j < rules::kRackSize; ++j) {
      auto o = s_.scenes->instantiate("UITile", p.UILettersPanel);
      o.setName("UITile");
      tiles.push_back(o);
    }
    for (int j = 0; j < rules::kRackSize; ++j) {
      auto& slot = slotStore_.emplace_back();
      slot.object = slots[static_cast<std::size_t>(j)];
      slot.object.setTag("UISlot");
      slot.object.setRaycastTarget(true);
      slot.index = j;
      auto& tile = tileStore_.emplace_back();
      tile.object = tiles[static_cast<std::size_t>(j)];
      tile.letterString = tile.object.find("letterString");
      tile.letterScore = tile.object.find("letterScore");
      // Counted from 0, while engine.currentPlayer counts from 1; that is why comparisons between
      // them subtract one.
      tile.player = k;
      tile.rackIndex = j;
      // Slot and tile point at each other. A slot whose UITile is null counts as free, while a
      // tile may go on pointing at a slot it has left, to find its way back.
      tile.UISlot = &slot;
      slot.UITile = &tile;
      p.UITileSlots.push_back(&slot);
      p.UITiles.push_back(&tile);
      bindTile(tile);
    }
  }
}

void GameController::bindTile(UITile& t) {
  t.object.addPointerListener(platform::PointerPhase::Press, [this, &t] { tilePressed(t); });
  t.object.addPointerListener(platform::PointerPhase::Hold, [this, &t] { tileHeld(t); });
  t.object.addPointerListener(platform::PointerPhase::Release, [this, &t] { tileReleased(t); });
}

// No release is bound here: lifting hands the drag over to the rack tile, and tileStep sees the
// pointer go up.
void GameController::bindBoardTile(BoardTile& bt) {
  bt.object.addPointerListener(platform::PointerPhase::Press, [this, &bt] { boardTilePressed(bt); });
  bt.object.addPointerListener(platform::PointerPhase::Hold, [this, &bt] { boardTileHeld(bt); });
}

BoardTile* GameController::boardTileOn(int32_t cell) {
  for (auto* bt : BoardTiles) {
    if (bt->currentslot == cell && bt->object) return bt;
  }
  return nullptr;
}

void GameController::makeRestoredBoardTiles() {
  for (const auto& cell : engine.board.BoardSlots) {
    // Restored tiles get no UIclone and are marked completed at once, so pressing or holding them
    // lifts nothing.
    if (!cell.completed || !cell.tile) continue;
    auto& bt = boardTileStore_.emplace_back();
    bt.object = s_.scenes->instantiate("BoardTile", BoardSlots[static_cast<std::size_t>(cell.index)].object);
    bt.object.setTag("BoardTile");
    bt.letterText = bt.object.find("letter");
    bt.scoreText = bt.object.find("score");
    bt.letter = cell.tile->letter;
    bt.score = cell.tile->score;
    bt.letterText.setPlainText(bt.letter);
    // The label is decided by the joker flag, because the letter stored here need not be the joker
    // sign once a letter has been chosen.
    bt.scoreText.setText(cell.tile->joker ? std::string() : std::to_string(bt.score));
    bt.object.setLocalPosition({0, 0, -0.1f});
    if (bt.object.colliderSize().x == 0) bt.object.setColliderSize({1, 1});
    bt.object.setActive(true);
    bt.currentslot = cell.index;
    bt.completed = true;
    BoardTiles.push_back(&bt);
    bindBoardTile(bt);
  }
}

void GameController::paintBoard() {
  const auto& h = engine.highlight;
  auto has = [](const std::vector<int32_t>& v, int32_t c) { return std::find(v.begin(), v.end(), c) != v.end(); };
  for (auto* bt : BoardTiles) {
    // A negative currentslot means the tile is not on the board, so it has nothing to paint.
    if (bt->currentslot < 0) continue;
    if (!bt->completed) {
      bt->object.setColor(kInProgressColour);
    } else if (has(h.lastWords, bt->currentslot)) {
      bt->object.setColor(rules::kLastWordTileColour);
    } else {
      bt->object.setColor(rules::kAppliedTileColour);
    }
    markLastMove(*bt);
  }
}

// ------------------------------------------------------------ rack letters

void GameController::SetLetter(UITile& t) {
  // The engine's rack is looked up by player and rackIndex, so rackIndex must follow each
  // reordering of the engine's rack, as ShuffleUITiles takes care to do.
  const auto& rt = engine.players[static_cast<std::size_t>(t.player)].rack.tiles[static_cast<std::size_t>(t.rackIndex)];
  t.finished = rt.finished;
  t.needSwap = false;
  t.object.setActive(rt.shown());
  if (rt.finished) {
    t.letterString.setPlainText(rt.letter);
    t.letterScore.setText("0");
    if (rackHidden(t)) blankRackTile(t);
    return;
  }
  // The board twin is reused only while it is off the board and not completed. Otherwise it is
  // still showing a letter on a cell, and the rack tile needs a new twin for its new letter.
  if (t.boardTile && !t.boardTile->completed && t.boardTile->currentslot < 0) {
    t.boardTile->letter = rt.letter;
    t.boardTile->score = engine.alphabet.GetLetterScore(rt.letter);
  } else {
    CreateNewBoardTile(t);
  }
  showTileTexts(t);
}

// Under the hand-off cover, and on a computer's rack, no rack letter is
// written where it could be drawn or read.
void GameController::showTileTexts(UITile& t) {
  if (rackHidden(t)) {
    blankRackTile(t);
    return;
  }
  const auto& rt = engine.players[static_cast<std::size_t>(t.player)].rack.tiles[static_cast<std::size_t>(t.rackIndex)];
  t.letterString.setPlainText(rt.letter);
  t.letterScore.setText(std::to_string(engine.alphabet.GetLetterScore(rt.letter)));
  // A twin already on a cell is left alone: a joker there shows the letter chosen for it, which
  // must not be overwritten.
  if (auto* bt = t.boardTile; bt && !bt->completed && bt->currentslot < 0) {
    bt->letterText.setPlainText(bt->letter);
    bt->scoreText.setText(boardScoreLabel(bt->letter, bt->score));
  }
}

void GameController::GetNewLetter(UITile& t) { SetLetter(t); }

// Makes the board twin of a rack tile, linked both ways through UIclone and boardTile. It waits
// inactive at x = 99 until PlantTile puts it on a cell. Its texts are not written here; SetLetter
// goes on to showTileTexts, which holds them back for a hidden rack.
void GameController::CreateNewBoardTile(UITile& t) {
  auto& bt = boardTileStore_.emplace_back();
  bt.object = s_.scenes->instantiate("BoardTile", board);
  bt.object.setPosition({99, 0, 0});
  bt.object.setEulerAngles({0, 0, 0});
  bt.object.setTag("BoardTile");
  if (bt.object.colliderSize().x == 0) bt.object.setColliderSize({1, 1});
  bt.letterText = bt.object.find("letter");
  bt.scoreText = bt.object.find("score");
  const auto& rt = engine.players[static_cast<std::size_t>(t.player)].rack.tiles[static_cast<std::size_t>(t.rackIndex)];
  bt.UIclone = &t;
  bt.letter = rt.letter;
  bt.score = engine.alphabet.GetLetterScore(rt.letter);
  bt.object.setActive(false);
  BoardTiles.push_back(&bt);
  bindBoardTile(bt);
  t.boardTile = &bt;
}

void GameController::ReCreateTile(UITile& t) {
  t.object.setAnchoredPosition({0, 0});
  SetLetter(t);
  if (t.finished) {
    // The slot is emptied only if it still names this tile; another tile may have taken it since.
    if (t.UISlot && t.UISlot->UITile == &t) t.UISlot->UITile = nullptr;
    return;
  }
  GoToFreeSlot(t);
}

// ------------------------------------------------------------ rack slots

UISlot* GameController::GetFreeUISlot() {
  for (auto* slot : UITileSlots) {
    if (!slot->UITile) return slot;
  }
  return nullptr;
}

void GameController::MoveToPos(UITile& t, platform::Vec2 toPos) {
  t.object.parent().setAsLastSibling();
  Transformer::of(t.object, *s_.loop).MoveUI(toPos, kRackTween);
}

void GameController::GoToSlot(UITile& t, UISlot& slot) {
  MoveToPos(t, slot.object.anchoredPosition());
  // Remember the tile being pushed out before the slot is overwritten. The moving tile gives up
  // its old slot first, so in an otherwise full rack a tile dragged from slot 1 to slot 4 sends
  // the tile in slot 4 to slot 1. GoToFreeSlot takes empty slots only, so the pushing stops after
  // one step.
  UITile* other = slot.UITile && slot.UITile != &t ? slot.UITile : nullptr;
  if (t.UISlot && t.UISlot != &slot && t.UISlot->UITile == &t) t.UISlot->UITile = nullptr;
  t.UISlot = &slot;
  slot.UITile = &t;
  // A tile whose letter lies on the board keeps no slot; it finds one when it comes back.
  if (other && other->object.activeSelf()) GoToFreeSlot(*other);
}

void GameController::GoToFreeSlot(UITile& t) {
  // A letter going back to the rack must not stay visible on the board as well; a completed twin
  // belongs to the board and stays.
  if (t.boardTile && !t.boardTile->completed) t.boardTile->object.setActive(false);
  // Its own slot first, so a letter taken back returns where it stood.
  UISlot* slot = nullptr;
  if (t.UISlot && (!t.UISlot->UITile || t.UISlot->UITile == &t)) {
    slot = t.UISlot;
  } else {
    // The search goes through the racks of the tile's own player, not through UITileSlots, and
    // takes the first empty slot from the left of the list.
    for (auto* s : players[static_cast<std::size_t>(t.player)].UITileSlots) {
      if (!s->UITile) {
        slot = s;
        break;
      }
    }
  }
  if (!slot) {
    s_.log->line("no free slot");
    return;
  }
  MoveToPos(t, slot->object.anchoredPosition());
  t.UISlot = slot;
  slot->UITile = &t;
}

UISlot* GameController::CheckifOverUISlot() const {
  // Hits are taken in the order the ray returns them. An error alert met first blocks the drop,
  // hits without the slot tag are passed over, and the first slot hit decides: if it is not in
  // UITileSlots the answer is null.
  for (const auto& hit : s_.input->raycastUi(s_.input->pointerPosition())) {
    if (hit.name == "ErrorAlert") return nullptr;
    if (hit.tag != "UISlot") continue;
    for (auto* slot : UITileSlots) {
      if (slot->object == hit.object) return slot;
    }
    return nullptr;
  }
  return nullptr;
}

// ------------------------------------------------------ dragging rack tiles

platform::Vec3 GameController::pointerWorld() const {
  const auto p = s_.input->pointerPosition();
  return s_.scenes->camera().screenToWorld({p.x, p.y, 10});
}

bool GameController::pointerOverUiAnywhere() const { return overUi_(*s_.input); }

void GameController::tilePressed(UITile& t) {
  if (paused || curtain.activeSelf()) return;
  if (auto* slot = CheckifOverUISlot()) slot->UITile = nullptr;
  // The slot is emptied but t.UISlot keeps pointing at it, so GoToFreeSlot can send the tile home
  // if it is dropped nowhere useful.
  if (t.UISlot && t.UISlot->UITile == &t) t.UISlot->UITile = nullptr;
}

void GameController::tileHeld(UITile& t) {
  if (paused || curtain.activeSelf()) return;
  t.dragging = true;
  dragged_ = &t;
}

void GameController::tileStep(UITile& t) {
  if (paused || !t.dragging) return;
  const auto w = pointerWorld();
  t.object.setPosition({w.x, w.y, t.uiZaxis});
  letterDragging = true;
  t.object.setAsLastSibling();
  // A tile lifted off the board was pressed through its board twin, so the end of the drag is also
  // watched for here.
  if (s_.input->pointerUp()) tileReleased(t);
}

void GameController::tileReleased(UITile& t) {
  // This must come before the paused check: EnableSwapMode pauses the game, and in the other order
  // a tap could never mark a tile for swapping.
  if (swapMode) {
    SetSwapState(t, !t.needSwap);
    return;
  }
  if (paused) return;
  const bool wasDragging = t.dragging;
  letterDragging = false;
  t.dragging = false;
  if (t.boardTile) t.boardTile->mouseDownCorrect = false;
  // Where the player let go, not where the pointer was a frame earlier; a
  // tile that was never dragged (a press under a panel) lands nowhere.
  if (wasDragging) {
    computeDropTarget();
  } else {
    canBePlant = false;
  }
  const auto& rt = engine.current().rack.tiles[static_cast<std::size_t>(t.rackIndex)];
  // A joker is not laid yet. The panel opens first, and targetBoardSlot keeps the chosen cell
  // until ApplyJokerTile plants the tile with its letter.
  if (canBePlant && t.boardTile && rt.letter == rules::kJoker && t.player == engine.currentPlayer - 1) {
    OpenSelectJokerLetter(*t.boardTile);
    t.object.setActive(false);
  } else if (canBePlant && t.boardTile && t.player == engine.currentPlayer - 1) {
    t.object.setActive(false);
    PlantTile(*t.boardTile);
  } else {
    if (auto* slot = CheckifOverUISlot()) {
      GoToSlot(t, *slot);
    } else {
      GoToFreeSlot(t);
    }
    PreApply();
  }
  canBePlant = false;
}

void GameController::computeDropTarget() {
  newScoreBlock.setActive(false);
  // Panels are asked before the board, so a drop on a panel is not taken as a drop on the cell
  // behind it.
  CheckifPointerOverPanel();
  if (pointerOverPanel) {
    canBePlant = false;
    return;
  }
  const auto w = pointerWorld();
  const auto hit = s_.input->raycastWorld({w.x, w.y}, kCellLayerMask);
  const auto found = hit ? cellByNode_.find(hit.node().get()) : cellByNode_.end();
  if (found == cellByNode_.end()) {
    canBePlant = false;
    return;
  }
  targetBoardSlot = found->second;
  const auto* cell = engine.board.slot(targetBoardSlot);
  // Whether a cell can take a tile is the engine's answer, not the scene's; a cell number the
  // engine does not know also refuses the drop.
  canBePlant = cell && cell->free;
}

void GameController::PlantTile(BoardTile& tile) {
  auto* t = tile.UIclone;
  // For a joker, tile.letter already holds the player's choice and goes to the engine with the
  // move; for other tiles no letter is passed.
  const std::string joker = t && engine.current().rack.tiles[static_cast<std::size_t>(t->rackIndex)].letter == rules::kJoker
                                ? tile.letter
                                : std::string();
  // The engine lays the tile first and may refuse. The scene is changed only after it agrees, so
  // the two boards stay the same.
  if (!t || !engine.LayTile(t->rackIndex, targetBoardSlot, joker)) {
    // The cell was taken meanwhile: the letter goes back to the rack.
    if (t) {
      t->object.setActive(true);
      GoToFreeSlot(*t);
    }
    PreApply();
    return;
  }
  const auto& cell = BoardSlots[static_cast<std::size_t>(targetBoardSlot)];
  tile.object.setParent(cell.object);
  tile.object.setLocalPosition({0, 0, -0.1f});
  tile.object.setActive(true);
  tile.currentslot = targetBoardSlot;
  if (zoomIn) zoomIn(cell.object.position());
  lastBoardSlot = targetBoardSlot;
  // The player's own move has begun: the last one's outline goes.
  endLastMoveMarks();
  showScorePreview();
  if (SoundController::data) SoundController::data->playTap();
  tile.object.setColor(kInProgressColour);
}

// ------------------------------------------------------ lifting board tiles

void GameController::boardTilePressed(BoardTile& bt) {
  bt.mouseDownCorrect = false;
  if (pointerOverUiAnywhere() || paused || curtain.activeSelf() || bt.currentslot < 0 || bt.completed) return;
  // The cell stays taken until the tile is really lifted (the first hold).
  bt.mouseDownCorrect = true;
}

void GameController::boardTileHeld(BoardTile& bt) {
  if (pointerOverUiAnywhere() || paused || curtain.activeSelf() || bt.completed || !bt.mouseDownCorrect) return;
  auto* t = bt.UIclone;
  // Holds that arrive once the rack tile is being dragged are ignored, so the lift is done once
  // per drag.
  if (!t || t->dragging) return;
  if (bt.currentslot >= 0) {
    // The engine frees the cell first, as it needs the cell number that the next line clears.
    engine.LiftTile(bt.currentslot);
    bt.currentslot = -1;
  }
  const auto w = pointerWorld();
  t->object.setActive(true);
  t->object.setPosition({w.x, w.y, 0});
  t->dragging = true;
  dragged_ = t;
  letterDragging = true;
  bt.object.setActive(false);
  showScorePreview();
}

// ---------------------------------------------------------- rack buttons

void GameController::CancelLetters() {
  engine.CancelLetters();
  for (auto* t : UITiles) {
    // An active rack tile is already on the rack and a finished one has no letter to bring back;
    // the remaining hidden ones are those laid this turn.
    if (t->object.activeSelf() || t->finished) continue;
    t->object.setActive(true);
    if (t->boardTile && !t->boardTile->completed) t->boardTile->currentslot = -1;
    CancelTile(*t);
  }
  showScorePreview();
}

void GameController::ShuffleUITiles() {
  const int32_t k = engine.currentPlayer - 1;
  if (k < 0 || k >= rules::kMaxPlayers) return;
  // With the slots emptied first, GoToSlot below finds no tile to push out, and each tile lands in
  // the slot of its new place.
  for (auto* slot : UITileSlots) slot->UITile = nullptr;
  std::vector<std::size_t> draws;
  // The engine's shuffle writes down its random draws here, and the same swaps are then replayed
  // on the scene's tiles. With A B C and draws 2, 0 the first swap gives C B A and the second
  // leaves B where it is. The recorder must be cleared afterwards, because draws is a local
  // variable.
  random_.record = &draws;
  engine.ShuffleUITiles();
  random_.record = nullptr;
  auto& tiles = players[static_cast<std::size_t>(k)].UITiles;
  for (std::size_t i = 0; i < draws.size() && i < tiles.size(); ++i) std::swap(tiles[i], tiles[i + draws[i]]);
  // Without new numbers the tiles would read and lay the letters of their old places in the
  // engine's rack.
  for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i]->rackIndex = static_cast<int32_t>(i);
  UITiles = tiles;
  for (std::size_t i = 0; i < tiles.size() && i < UITileSlots.size(); ++i) GoToSlot(*tiles[i], *UITileSlots[i]);
}

// ---------------------------------------------------------------- swap mode

void GameController::EnableSwapMode() {
  if (paused) return;
  paused = true;
  swapMode = true;
  // Letters lying on the board come back first, so they can be chosen for the swap too.
  CancelLetters();
  SwapBlock.setActive(true);
}

void GameController::SetSwapState(UITile& t, bool swapState) {
  // The engine may refuse the mark; the tile then neither moves nor changes state.
  if (!engine.SetSwapState(t.rackIndex, swapState)) return;
  t.needSwap = swapState;
  // The height is counted from the slot, not from where the tile is now, so a tile at slot height
  // y goes to y + 60 and back to exactly y.
  const auto base = t.UISlot ? t.UISlot->object.anchoredPosition() : t.object.anchoredPosition();
  Transformer::of(t.object, *s_.loop).MoveUI({base.x, base.y + (swapState ? kSwapLift : 0.f)}, kRackTween);
}

void GameController::DisableSwapMode() {
  swapMode = false;
  SwapBlock.setActive(false);
  for (auto* t : UITiles) {
    if (!t->needSwap) continue;
    t->needSwap = false;
    const auto base = t->UISlot ? t->UISlot->object.anchoredPosition() : t->object.anchoredPosition();
    Transformer::of(t->object, *s_.loop).MoveUI(base, kRackTween);
  }
  // The scene's marks are taken off above and the engine's here; both must go, or the next swap
  // would start with letters already chosen.
  engine.DisableSwapMode();
  delayedUnPause();
}

// ------------------------------------------------------------------- joker

void GameController::OpenSelectJokerLetter(BoardTile& jt) {
  tempJokerTile = &jt;
  paused = true;
  SelectJokerLetter.setActive(true);
}

void GameController::ApplyJokerTile(const std::string& letter) {
  // With no joker waiting the call does nothing, so a second choice after the first has no effect.
  if (!tempJokerTile) return;
  auto& bt = *tempJokerTile;
  tempJokerTile = nullptr;
  // The letter must be set before PlantTile, which reads it from the tile to tell the engine what
  // the joker stands for.
  bt.letter = letter;
  bt.object.setActive(true);
  bt.letterText.setPlainText(letter);
  PlantTile(bt);
  SelectJokerLetter.setActive(false);
  delayedUnPause();
}

void GameController::CloseSelectJokerLetter() {
  delayedUnPause();
  SelectJokerLetter.setActive(false);
  if (tempJokerTile && tempJokerTile->UIclone) {
    // The joker was never laid in the engine, so only the scene has to be put back.
    auto& t = *tempJokerTile->UIclone;
    t.object.setActive(true);
    CancelTile(t);
  }
  tempJokerTile = nullptr;
  PreApply();
}

// The board stays still while the computer moves.
void GameController::unPause() { paused = computerToMove() || handOffCoverUp_; }

void GameController::delayedUnPause() {
  // Cancelling first leaves one pending call at most, counted from the latest request. When it
  // runs, unPause works out the state afresh, so the board stays paused if the computer is to move
  // or the hand-off cover is up by then.
  invoker_.cancel("unPause");
  invoker_.invoke("unPause", 0.1, [this] { unPause(); });
}

void GameController::pauseForAlert() {
  // An alert opened right after a panel closed must not be unpaused by that panel's delay.
  invoker_.cancel("unPause");
  paused = true;
}

}  // namespace board
