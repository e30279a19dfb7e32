// One-device games: the hand-off cover between the turns of two persons.
// The racks stay unwritten while it is up, so no state of the scene taken
// between turns holds a rack letter; the computer's seats need no cover, and
// the setting turns it off.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "game_fixture.h"
#include "rules/move_check.h"
#include "rules/save_file.h"

namespace board::testing::hand_off {
namespace {

const std::vector<std::string> kRack1{"C", "A", "T", "S", "E", "R", "O"};
const std::vector<std::string> kRack2{"D", "O", "G", "S", "I", "N", "K"};
const std::vector<std::string> kRack3{"B", "U", "M", "P", "L", "E", "Y"};

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void shipGraphs(GameFixture& f) {
  for (const std::string name : {"en.dawg", "en.common.dawg"}) {
    const auto bytes = fileText(std::string(VERDANO_AI_GRAPHS) + "/" + name);
    ASSERT_FALSE(bytes.empty()) << name;
    f.p.resources.addText("ai-graphs/" + name, bytes);
  }
}

bool under(platform::Object o, std::string_view ancestor) {
  for (; o; o = o.parent()) {
    if (o.name() == ancestor) return true;
  }
  return false;
}

// Every object of the scene, shown or not, whose text or screen reader's
// name is one of the racks' letters: only an applied tile on a board cell
// and the joker's alphabet may hold one.
std::vector<std::string> rackLettersInScene(GameFixture& f) {
  std::set<std::string> letters;
  for (int k = 0; k < f.gc().engine.playersCount; ++k) {
    for (const auto& t : f.gc().engine.players[static_cast<std::size_t>(k)].rack.tiles) letters.insert(t.letter);
  }
  std::vector<std::string> found;
  std::vector<platform::Object> todo{f.p.scenes.root(), f.p.scenes.persistentRoot()};
  while (!todo.empty()) {
    const auto o = todo.back();
    todo.pop_back();
    for (const auto& child : o.children()) todo.push_back(child);
    if (under(o, "SelectJokerLetterContainer") || (under(o, "BoardSlot") && under(o, "BoardTile"))) continue;
    if (letters.count(o.text())) found.push_back(o.parent().name() + "/" + o.name() + " = " + o.text());
    // What a screen reader would say of it ("C, points: 4").
    const std::string spoken = o.accessibleName();
    for (const auto& letter : letters) {
      if (!letter.empty() && spoken.starts_with(letter + ",")) found.push_back(o.name() + " says " + spoken);
    }
  }
  return found;
}

bool anyRackShown(GameFixture& f) {
  for (const auto& p : f.gc().players) {
    if (p.UILettersPanel.activeInHierarchy()) return true;
  }
  return false;
}

// The cover is up for the seat, and nothing of any rack is drawn or written.
void expectCovered(GameFixture& f, int seat) {
  SCOPED_TRACE("covered for player " + std::to_string(seat));
  f.frame();  // the screen reader's names are written at the frame's end
  EXPECT_TRUE(f.gc().handOffCoverUp());
  EXPECT_TRUE(f.p.scenes.find("handOffCover").activeSelf());
  EXPECT_EQ(f.textOf("handOffCoverTitleTxt"), "PLAYER " + std::to_string(seat) + " TURN");
  EXPECT_EQ(f.textOf("handOffCoverPassTxt"), "Pass the device to player " + std::to_string(seat) + ".");
  EXPECT_EQ(f.textOf("handOffCoverTapTxt"), "Tap to see your letters");
  EXPECT_FALSE(anyRackShown(f));
  EXPECT_EQ(rackLettersInScene(f), std::vector<std::string>{});
  EXPECT_TRUE(f.gc().paused);
}

// The seat's own rack, in the engine's letters, and no other.
void expectUncovered(GameFixture& f, int seat) {
  SCOPED_TRACE("uncovered for player " + std::to_string(seat));
  EXPECT_FALSE(f.gc().handOffCoverUp());
  EXPECT_FALSE(f.p.scenes.find("handOffCover").activeSelf());
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(f.gc().players[static_cast<std::size_t>(k - 1)].UILettersPanel.activeSelf(), k == seat) << k;
  }
  const auto& rack = f.gc().engine.current().rack.tiles;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f.rackLetter(i), rack[static_cast<std::size_t>(i)].letter) << i;
}

void skipTurn(GameFixture& f) {
  f.click("menuSkipBtn");
  f.click("confirmBtnYes");
}

TEST(HandOffCover, HidesEachPersonsRackUntilHeTapsItAndADragUnderItLaysNothing) {
  GameFixture f;
  f.p.preferences.deleteKey("handOffCover");  // the default: shown
  f.loadWords("at\n");
  f.startFrom(GameFixture::record("en", {kRack1, kRack2}));
  expectCovered(f, 1);
  // A drag where the rack was, under the cover, lays nothing.
  const auto rackPoint = f.rackTilePoint(0);
  f.drag(rackPoint, f.cellPoint(112));
  EXPECT_TRUE(f.cellFree(112));

  f.click("handOffCover");
  expectUncovered(f, 1);
  EXPECT_FALSE(f.gc().paused);
  f.drag(f.rackTilePoint(1), f.cellPoint(112));
  f.drag(f.rackTilePoint(2), f.cellPoint(113));
  f.click("applyButton");
  f.click("confirmBtnYes");
  ASSERT_EQ(f.gc().engine.currentPlayer, 2);
  // Player 1's refill and player 2's letters: neither written anywhere.
  expectCovered(f, 2);
  f.click("handOffCover");
  expectUncovered(f, 2);

  // An exchange writes the new letters after the turn has ended: still under the cover.
  f.click("swapButton");
  f.tap(f.rackTilePoint(0));
  f.tap(f.rackTilePoint(1));
  f.click("swapConfirmButton");
  f.settle();
  ASSERT_EQ(f.gc().engine.currentPlayer, 1);
  expectCovered(f, 1);

  // A second tap on a lifted cover changes nothing.
  f.click("handOffCover");
  f.click("handOffCover");
  expectUncovered(f, 1);
}

TEST(HandOffCover, AResumedGameOpensUnderTheCoverOfThePlayerToMove) {
  GameFixture f;
  f.p.preferences.setInt("handOffCover", 1);
  f.startFrom(GameFixture::record("en", {kRack1, kRack2}));
  f.click("handOffCover");
  skipTurn(f);
  ASSERT_EQ(f.gc().engine.currentPlayer, 2);
  const auto saved = rules::loadLocalProgress(f.global().dataPath);
  ASSERT_EQ(saved.status, rules::LoadStatus::Loaded);
  f.startFrom(saved.record);
  expectCovered(f, 2);
  f.click("handOffCover");
  expectUncovered(f, 2);
}

// An alert that opens while the cover is up (a notice of the screen) waits
// under it: the tap shows the rack, the board stays paused until it closes.
TEST(HandOffCover, AnAlertOpenedUnderTheCoverKeepsTheBoardPausedAfterTheTap) {
  GameFixture f;
  f.p.preferences.setInt("handOffCover", 1);
  f.startFrom(GameFixture::record("en", {kRack1, kRack2}));
  f.gc().ShowErrorAlert(rules::NotEnoughLetters, "");
  expectCovered(f, 1);
  f.click("handOffCover");
  expectUncovered(f, 1);
  EXPECT_TRUE(f.gc().paused) << "the alert is still open";
  f.click("errorAlertCloseButton");
  f.p.loop.advance(0.2);
  EXPECT_FALSE(f.gc().paused);
}

TEST(HandOffCover, IsOffWhenTheSettingSaysSo) {
  GameFixture f;  // the fixture's preference: 0
  f.startFrom(GameFixture::record("en", {kRack1, kRack2}));
  expectUncovered(f, 1);
  skipTurn(f);
  expectUncovered(f, 2);
}

TEST(HandOffCover, OnePersonAgainstTheComputerNeverSeesIt) {
  GameFixture f;
  f.p.preferences.setInt("handOffCover", 1);
  shipGraphs(f);
  f.loadGame();
  f.click("seatChoice_p2");
  f.click("startGameButton");
  ASSERT_TRUE(f.gc().computerSeat(2));
  EXPECT_FALSE(f.gc().handOffCoverUp());
  skipTurn(f);
  EXPECT_FALSE(f.gc().handOffCoverUp()) << "the computer's turn";
  f.p.loop.advance(3.5);
  ASSERT_EQ(f.gc().engine.currentPlayer, 1);
  expectUncovered(f, 1);
}

// The computer's rack is on screen while it thinks: blank tiles, nothing a
// person could read; its letters show on the board as its tiles arrive.
TEST(HandOffCover, TheComputersRackIsNeverWrittenAndItsLaidTilesAre) {
  GameFixture f;
  shipGraphs(f);
  f.loadGame();
  f.click("seatChoice_p2");
  f.click("startGameButton");
  ASSERT_TRUE(f.gc().computerSeat(2));
  skipTurn(f);
  ASSERT_EQ(f.gc().engine.currentPlayer, 2);
  f.frame();
  const auto& rack = f.gc().engine.players[1].rack.tiles;
  for (const auto* t : f.gc().players[1].UITiles) {
    SCOPED_TRACE("rack tile " + std::to_string(t->rackIndex));
    EXPECT_EQ(t->letterString.text(), "");
    EXPECT_EQ(t->letterScore.text(), "");
    const std::string letter = rack[static_cast<std::size_t>(t->rackIndex)].letter;
    EXPECT_FALSE(t->object.accessibleName().starts_with(letter + ",")) << t->object.accessibleName();
    if (t->boardTile && t->boardTile->currentslot < 0) {
      EXPECT_EQ(t->boardTile->letterText.text(), "");
    }
  }
  f.p.loop.advance(3.5);
  ASSERT_EQ(f.gc().engine.currentPlayer, 1);
  int laid = 0;
  for (const auto& cell : f.gc().engine.board.BoardSlots) {
    if (!cell.completed) continue;
    const auto* tile = f.tileOn(cell.index);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->letterText.text(), tile->letter) << "cell " << cell.index;
    EXPECT_FALSE(tile->letter.empty());
    ++laid;
  }
  EXPECT_GT(laid, 1) << "the computer played a word";
  expectUncovered(f, 1);
}

TEST(HandOffCover, TwoPersonsAndTheComputerCoverOnlyThePersonsTurns) {
  GameFixture f;
  f.p.preferences.setInt("handOffCover", 1);
  shipGraphs(f);
  f.loadGame();
  f.click("playersCountPlusButton");
  f.click("seatChoice_p3");
  f.click("startGameButton");
  ASSERT_EQ(f.gc().engine.playersCount, 3);
  ASSERT_TRUE(f.gc().computerSeat(3));
  expectCovered(f, 1);
  f.click("handOffCover");
  skipTurn(f);
  expectCovered(f, 2);
  f.click("handOffCover");
  skipTurn(f);
  ASSERT_EQ(f.gc().engine.currentPlayer, 3);
  EXPECT_FALSE(f.gc().handOffCoverUp()) << "the computer's own turn";
  f.p.loop.advance(3.5);
  ASSERT_EQ(f.gc().engine.currentPlayer, 1);
  expectCovered(f, 1);
}

}  // namespace
}  // namespace board::testing::hand_off
