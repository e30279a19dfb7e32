// Rack tiles and board tiles under the pointer: laying, taking back, slot
// swaps, recall, shuffle, the joker choice and swap mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_fixture.h"
#include "platform/twin/twin_node.h"

namespace board::testing {
namespace {

// No letter repeats within the first rack, so a letter tells which tile moved: tile 1 is A, tile 2
// is T, tile 6 is O. The tests below lean on these positions, and reordering the rack would break
// their expectations.
const std::vector<std::string> kDragRack1{"C", "A", "T", "S", "E", "R", "O"};
const std::vector<std::string> kDragRack2{"D", "O", "G", "S", "I", "N", "K"};

class RackDrag : public ::testing::Test {
 protected:
  void SetUp() override { f.startFrom(GameFixture::record("en", {kDragRack1, kDragRack2})); }
  UITile& tile(int i) { return f.rackTile(i); }
  // -1 stands for a tile that has no slot, so a comparison with a slot number fails instead of
  // reading through a null pointer.
  int slotOf(const UITile& t) const { return t.UISlot ? t.UISlot->index : -1; }
  // Tile and slot point at each other, and both directions must agree. A move that updates only
  // one side would leave a slot that looks taken by a tile lying elsewhere.
  bool linked(const UITile& t) const { return t.UISlot && t.UISlot->UITile == &t; }
  GameFixture f;
};

TEST_F(RackDrag, ATileDraggedToAFreeCellLiesThereAndComesBackToItsSlot) {
  f.drag(f.rackTilePoint(1), f.cellPoint(112));
  auto* laid = f.tileOn(112);
  ASSERT_NE(laid, nullptr);
  EXPECT_EQ(laid->letter, "A");
  EXPECT_TRUE(laid->object.activeSelf());
  EXPECT_EQ(laid->object.color().hex(), "#FFC300FF");
  EXPECT_FALSE(f.cellFree(112));
  EXPECT_FALSE(tile(1).object.activeSelf());
  // Laying a tile hides the rack tile and empties its slot, which makes slot 1 available to other
  // tiles.
  EXPECT_EQ(f.gc().UITileSlots[1]->UITile, nullptr);
  // The whole list of sounds is compared, so starting the game must play none and the drag exactly
  // one.
  EXPECT_EQ(f.p.audio.played(), std::vector<std::string>{"tap"});

  f.drag(f.cellPoint(112), f.rackSlotPoint(1));
  EXPECT_TRUE(f.cellFree(112));
  EXPECT_EQ(f.tileOn(112), nullptr);
  EXPECT_TRUE(tile(1).object.activeSelf());
  EXPECT_TRUE(linked(tile(1)));
  EXPECT_EQ(slotOf(tile(1)), 1);
  // The links above are checked at once, but the position only after the movement has ended.
  f.settle();
  EXPECT_EQ(tile(1).object.anchoredPosition(), f.gc().UITileSlots[1]->object.anchoredPosition());
}

TEST_F(RackDrag, ADropOnATakenCellOrOffTheBoardSendsTheTileBack) {
  f.drag(f.rackTilePoint(1), f.cellPoint(112));
  // The first target is the cell A already holds, the second a point off the board. T must be back
  // in its slot after each, so the second pass starts from the same rack as the first.
  const std::vector<platform::Vec2> targets{f.cellPoint(112), {540, 5}};
  for (const auto& at : targets) {
    f.drag(f.rackTilePoint(2), at);
    EXPECT_TRUE(tile(2).object.activeSelf());
    EXPECT_TRUE(linked(tile(2)));
    EXPECT_EQ(f.tileOn(112)->letter, "A");
  }
  // The move check ran: a lone tile is not connected, so there is no preview.
  EXPECT_EQ(f.gc().engine.errorCode, rules::NotConnected);
  EXPECT_FALSE(f.p.scenes.find("newScoreBlock").activeSelf());
}

TEST_F(RackDrag, ALegalPlacementShowsTheScorePreviewBesideTheWord) {
  f.drag(f.rackTilePoint(1), f.cellPoint(112));
  // A at 112 and T at 113 read AT across the centre of the 15-cell row, so the next cell, 114, is
  // where the preview is expected.
  f.drag(f.rackTilePoint(2), f.cellPoint(113), false);
  auto preview = f.p.scenes.find("newScoreBlock");
  ASSERT_TRUE(preview.activeSelf());
  // In the free cell after the word, clear of its tiles.
  const auto cell = f.gc().BoardSlots[114].object.position();
  EXPECT_FLOAT_EQ(preview.position().x, cell.x);
  EXPECT_FLOAT_EQ(preview.position().y, cell.y);
  EXPECT_EQ(preview.find("newScoreBlockTxt").text(), std::to_string(f.gc().engine.currentScore));
  // The text is compared with the engine's own score, so this line rules out that both are merely
  // zero.
  EXPECT_GT(f.gc().engine.currentScore, 0);
  // It pulses: mid-way through the 0.15 s impulse it is smaller.
  f.p.loop.runFrame(0.075);
  EXPECT_LT(preview.localScale().x, 1.f);
  f.settle();
  EXPECT_FLOAT_EQ(preview.localScale().x, 1.f);
}

// Traced by slots: A leaves 1, E goes from 4 to 2, and T, pushed out of 2, takes 1. That leaves 4
// as the only empty slot, so the recalled A lands there.
TEST_F(RackDrag, ATileDroppedOnAnotherSlotTakesItAndTheOccupantMovesToTheFirstFreeSlot) {
  f.drag(f.rackTilePoint(1), f.cellPoint(112));  // slot 1 is free now
  UITile& e = tile(4);
  UITile& t = tile(2);
  f.drag(f.rackTilePoint(4), f.rackSlotPoint(2));
  EXPECT_EQ(slotOf(e), 2);
  EXPECT_TRUE(linked(e));
  EXPECT_EQ(slotOf(t), 1);
  EXPECT_TRUE(linked(t));
  EXPECT_EQ(f.gc().UITileSlots[4]->UITile, nullptr);
  // The letter on the board comes back to the first free slot, its own being taken.
  f.click("recallButton");
  EXPECT_EQ(slotOf(tile(1)), 4);
  EXPECT_TRUE(f.cellFree(112));
}

TEST_F(RackDrag, AfterAShuffleALetterTakenBackFromTheBoardReturnsToItsOwnSlot) {
  // Both passes run on one game, so the second starts from the rack the first one shuffled.
  for (bool byRecall : {true, false}) {
    SCOPED_TRACE(byRecall ? "recall" : "drag back");
    UITile& a = tile(1);
    // The press point comes from the tile itself, because after the first pass it need not be in
    // slot 1.
    f.drag(f.tilePoint(a), f.cellPoint(112));
    f.click("shuffleButton");
    // Every slot holds one of the tiles, the laid one included.
    for (auto* slot : f.gc().UITileSlots) EXPECT_NE(slot->UITile, nullptr);
    // Read after the shuffle, which gives the laid tile a slot again although laying it had
    // emptied one. The return must reach this slot, not the one it was dragged from.
    const int own = slotOf(a);
    ASSERT_GE(own, 0);
    if (byRecall) {
      f.click("recallButton");
    } else {
      f.drag(f.cellPoint(112), {540, 5});
    }
    EXPECT_TRUE(a.object.activeSelf());
    EXPECT_EQ(slotOf(a), own);
    EXPECT_TRUE(linked(a));
    EXPECT_TRUE(f.cellFree(112));
    // The rack order is the engine's.
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(f.rackLetter(i), f.gc().engine.current().rack.tiles[static_cast<std::size_t>(i)].letter);
    }
  }
}

// A press that ends without a drag must leave the tile, its cell and the hidden rack tile in
// agreement. If the cell became free under a visible tile, a second tile could be laid there,
// which the last drag tries with T.
TEST_F(RackDrag, APressOnALaidTileThatNeverBecomesADragLeavesItOnItsTakenCell) {
  f.drag(f.rackTilePoint(1), f.cellPoint(112));
  for (bool quick : {true, false}) {
    if (quick) {
      f.quickPress(f.cellPoint(112));
    } else {
      f.tap(f.cellPoint(112));
    }
    auto* laid = f.tileOn(112);
    ASSERT_NE(laid, nullptr);
    EXPECT_TRUE(laid->object.activeSelf());
    EXPECT_FALSE(f.cellFree(112));
    EXPECT_FALSE(tile(1).object.activeSelf());
  }
  // The cell keeps refusing other tiles.
  f.drag(f.rackTilePoint(2), f.cellPoint(112));
  EXPECT_TRUE(tile(2).object.activeSelf());
}

TEST_F(RackDrag, PressesAreIgnoredWhileAPanelIsOpen) {
  f.drag(f.rackTilePoint(1), f.cellPoint(112));
  f.click("leftMenuButton");
  // With the menu closed this drag would take A back, and the next would lay T at 113. Neither may
  // have an effect here.
  f.drag(f.cellPoint(112), {540, 5});
  f.drag(f.rackTilePoint(2), f.cellPoint(113));
  EXPECT_FALSE(f.cellFree(112));
  EXPECT_TRUE(f.cellFree(113));
  EXPECT_TRUE(tile(2).object.activeSelf());
}

TEST(RackDragRestored, ACompletedTileNeverMoves) {
  GameFixture g;
  // The record's third argument puts A and T on the board as tiles of an earlier turn. The drag is
  // the one that brings a tile of the current turn back to the rack.
  g.startFrom(GameFixture::record("en", {kDragRack1, kDragRack2}, {{112, "A"}, {113, "T"}}));
  g.drag(g.cellPoint(112), {540, 5});
  EXPECT_FALSE(g.cellFree(112));
  EXPECT_TRUE(g.tileOn(112)->object.activeSelf());
}

class JokerDrag : public ::testing::Test {
 protected:
  // The joker is "*" and takes the place of C at position 0; the other letters keep their
  // positions.
  void SetUp() override { f.startFrom(GameFixture::record("en", {{"*", "A", "T", "S", "E", "R", "O"}, kDragRack2})); }
  GameFixture f;
};

TEST_F(JokerDrag, TheJokerAsksForItsLetterAndLandsWithIt) {
  EXPECT_EQ(f.gc().jokerLetters.size(), 26u);
  f.drag(f.rackTilePoint(0), f.cellPoint(112));
  EXPECT_TRUE(f.p.scenes.find("SelectJokerLetter").activeSelf());
  EXPECT_TRUE(f.gc().paused);
  // The cell is not taken until a letter is chosen, so closing the choice leaves it free.
  EXPECT_TRUE(f.cellFree(112));
  // Found by its letter, so the test does not depend on the order of the alphabet's buttons.
  auto q = std::find_if(f.gc().jokerLetters.begin(), f.gc().jokerLetters.end(),
                        [](const JokerLetter& j) { return j._letter == "Q"; });
  ASSERT_NE(q, f.gc().jokerLetters.end());
  q->object.performClick();
  auto* laid = f.tileOn(112);
  ASSERT_NE(laid, nullptr);
  EXPECT_EQ(laid->letter, "Q");
  EXPECT_EQ(platform::twin::TwinNode::of(laid->letterText)->visibleText(), "Q");
  EXPECT_EQ(laid->scoreText.text(), "") << "a joker on the board shows no score";
  EXPECT_FALSE(f.p.scenes.find("SelectJokerLetter").activeSelf());
  // The board takes input again 0.1 s after the panel closed, not earlier.
  f.p.loop.runFrame(0.0999);
  EXPECT_TRUE(f.gc().paused);
  // 0.0999 + 0.0002 = 0.1001 s, so the two frames stand just before and just after the 0.1 s
  // limit.
  f.p.loop.runFrame(0.0002);
  EXPECT_FALSE(f.gc().paused);
  // Lifted again, the rack tile is a joker once more and asks again.
  f.drag(f.cellPoint(112), f.cellPoint(113));
  // Lifting drops the chosen Q, so each new cell needs a new choice.
  EXPECT_EQ(f.rackLetter(0), "*");
  EXPECT_TRUE(f.p.scenes.find("SelectJokerLetter").activeSelf());
}

TEST_F(JokerDrag, ClosingTheChoiceReturnsTheJokerAndLeavesTheCellFree) {
  f.drag(f.rackTilePoint(0), f.cellPoint(112));
  f.back();
  EXPECT_FALSE(f.p.scenes.find("SelectJokerLetter").activeSelf());
  EXPECT_TRUE(f.cellFree(112));
  EXPECT_TRUE(f.rackTile(0).object.activeSelf());
  EXPECT_EQ(f.rackTile(0).UISlot->index, 0);
}

class SwapMode : public ::testing::Test {
 protected:
  GameFixture f;
  // A feed size of 1 is too small to exchange two letters, while -1 leaves enough for it.
  void start(int feedSize) { f.startFrom(GameFixture::record("en", {kDragRack1, kDragRack2}, {}, 1, feedSize)); }
  // Height of the tile above its own slot: 0 at rest, 60 when marked for exchange. The tile must
  // have a slot, as it is read without a check.
  float lift(int i) {
    return f.rackTile(i).object.anchoredPosition().y - f.rackTile(i).UISlot->object.anchoredPosition().y;
  }
};

TEST_F(SwapMode, EnteringRecallsTheTurnsLettersAndTapsRaiseAndLowerTiles) {
  start(-1);
  f.drag(f.rackTilePoint(1), f.cellPoint(112));
  f.click("swapButton");
  EXPECT_TRUE(f.gc().swapMode);
  EXPECT_TRUE(f.p.scenes.find("SwapBlock").activeSelf());
  EXPECT_TRUE(f.cellFree(112));
  EXPECT_TRUE(f.rackTile(1).object.activeSelf());
  f.settle();
  f.tap(f.rackTilePoint(0));
  f.tap(f.rackTilePoint(3));
  f.settle();
  EXPECT_FLOAT_EQ(lift(0), 60);
  EXPECT_FLOAT_EQ(lift(3), 60);
  // The second tap on tile 3 takes its mark away. Tile 0 stays raised, so that leaving swap mode
  // has a tile to lower.
  f.tap(f.rackTilePoint(3));
  f.settle();
  EXPECT_FLOAT_EQ(lift(3), 0);
  // Leaving lowers every marked tile and frees the board 0.1 s later.
  f.back();
  EXPECT_FALSE(f.gc().swapMode);
  f.settle();
  EXPECT_FLOAT_EQ(lift(0), 0);
  EXPECT_FALSE(f.gc().paused);
}

TEST_F(SwapMode, AnExchangePassesTheTurnAndKeepsTheFeedSize) {
  start(-1);
  const auto before = f.gc().engine.alphabet.LettersFeed.size();
  f.click("swapButton");
  f.tap(f.rackTilePoint(0));
  f.tap(f.rackTilePoint(6));
  f.click("swapConfirmButton");
  EXPECT_EQ(f.gc().engine.currentPlayer, 2);
  // Two letters leave the feed and two come back, so its size is unchanged.
  EXPECT_EQ(f.gc().engine.alphabet.LettersFeed.size(), before);
  // O, the last letter marked, ends the feed: exchanged letters go to its end.
  EXPECT_EQ(f.gc().engine.alphabet.LettersFeed.back(), "O");
  EXPECT_FALSE(f.p.scenes.find("SwapBlock").activeSelf());
  ASSERT_NE(f.gc().lastSaved(), nullptr);
  EXPECT_EQ(f.gc().lastSaved()->lastTurnWords, "#swap#");
  // Player 1's rack shows his new letters.
  for (auto* t : f.gc().players[0].UITiles) {
    EXPECT_EQ(platform::twin::TwinNode::of(t->letterString)->visibleText(),
              f.gc().engine.players[0].rack.tiles[static_cast<std::size_t>(t->rackIndex)].letter);
  }
}

TEST_F(SwapMode, TooFewLettersInTheFeedShowsErrorSixAndTheBoardStaysPaused) {
  // One letter in the feed against two marked: the exchange is refused and the turn stays with
  // player 1, though swap mode still ends.
  start(1);
  f.click("swapButton");
  f.tap(f.rackTilePoint(0));
  f.tap(f.rackTilePoint(1));
  f.click("swapConfirmButton");
  EXPECT_EQ(f.gc().engine.currentPlayer, 1);
  EXPECT_FALSE(f.gc().swapMode);
  ASSERT_TRUE(f.p.scenes.find("ErrorAlert").activeSelf());
  EXPECT_EQ(f.textOf("errorAlertTxt"), "NOT ENOUGH LETTERS");
  // Leaving swap mode must not unpause the board under the open alert.
  f.settle();
  EXPECT_TRUE(f.gc().paused);
  // This closes the alert, and only then may the board take input again.
  f.back();
  f.settle();
  EXPECT_FALSE(f.gc().paused);
}

}  // namespace
}  // namespace board::testing
