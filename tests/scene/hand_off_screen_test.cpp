// The hand-off cover and the last move's outline on the real scenes,
// offscreen: between the turns of a one-device game the card hides the
// screen and no rack letter is drawn or held by a text item; after the tap
// the new player sees the tiles the last turn laid outlined.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <algorithm>

#include "board/game_controller.h"
#include "scene_fixture.h"
#include "state/global_data.h"
#include "two_player_record.h"

namespace {

using board::GameController;
using scene::waitFor;

class HandOffScreen : public scene::SceneFixture {
 protected:
  GameController& gc() { return *GameController::data; }
  QPoint rackTilePoint(int rackIndex) { return canvasPoint(gc().UITiles.at(rackIndex)->object.rect()); }
  QPoint cellPoint(int cell) { return worldPoint(gc().BoardSlots.at(cell).object.position()); }
  void clickObject(const char* name) {
    QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(scenes().find(name).rect()));
    runAppTime(0.4);
  }
  int rackIndexOf(const std::string& letter) {
    const auto& rack = gc().engine.current().rack.tiles;
    for (int i = 0; i < static_cast<int>(rack.size()); ++i) {
      if (rack[i].letter == letter && gc().UITiles.at(i)->object.activeSelf()) return i;
    }
    return -1;
  }

  // What the window's items hold of the racks: every text item drawn, and
  // every text item at all, whose text is a rack letter outside a board cell.
  struct Seen {
    int drawn = 0;
    int held = 0;
  };
  Seen rackLettersInWindow() {
    std::vector<QString> letters;
    for (int k = 0; k < gc().engine.playersCount; ++k) {
      for (const auto& t : gc().engine.players[k].rack.tiles) letters.push_back(QString::fromStdString(t.letter));
    }
    Seen seen;
    std::vector<QQuickItem*> todo{window().contentItem()};
    while (!todo.empty()) {
      QQuickItem* item = todo.back();
      todo.pop_back();
      for (auto* child : item->childItems()) todo.push_back(child);
      const QVariant text = item->property("text");
      if (!text.isValid() || std::find(letters.begin(), letters.end(), text.toString()) == letters.end()) continue;
      if (item->objectName() != "letterString" && item->objectName() != "letter") continue;
      // An applied tile on the board is everybody's.
      bool onBoard = false;
      for (auto* up = item->parentItem(); up; up = up->parentItem())
        onBoard = onBoard || up->objectName() == "BoardSlot";
      if (onBoard) continue;
      ++seen.held;
      if (item->isVisible()) ++seen.drawn;
    }
    return seen;
  }
};

TEST_F(HandOffScreen, TheCoverHidesTheRacksBetweenTurnsAndTheLastMoveIsOutlinedAfterTheTap) {
  start(QStringLiteral("en"));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  GlobalData::Instance->gameType = "local";
  GlobalData::Instance->progress = scene::twoPlayerRecord({"B", "D", "E", "R", "S", "O", "N"},
                                                          {"G", "U", "L", "I", "M", "E", "K"}, "CAT", 10);
  scenes().loadScene("game");
  ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
  runAppTime(1.0);
  ASSERT_TRUE(scenes().find("handOffCover").activeInHierarchy()) << "player 1 is named before he sees his rack";
  EXPECT_EQ(scenes().find("handOffCoverTitleTxt").text(), "PLAYER 1 TURN");
  auto seen = rackLettersInWindow();
  EXPECT_EQ(seen.held, 0);
  EXPECT_EQ(seen.drawn, 0);
  clickObject("handOffCover");
  ASSERT_FALSE(gc().handOffCoverUp());
  seen = rackLettersInWindow();
  EXPECT_EQ(seen.drawn, 7) << "player 1's own rack";

  // BAD down through CAT's A (C 112, A 113, T 114).
  dragWithMouse(rackTilePoint(rackIndexOf("B")), cellPoint(98));
  dragWithMouse(rackTilePoint(rackIndexOf("D")), cellPoint(128));
  ASSERT_FALSE(gc().engine.board.slot(98)->free);
  ASSERT_FALSE(gc().engine.board.slot(128)->free);
  clickObject("applyButton");
  ASSERT_TRUE(scenes().find("confirmationDialog").activeSelf()) << "BAD is a word";
  clickObject("confirmBtnYes");
  ASSERT_TRUE(appShows([&] { return gc().engine.currentPlayer == 2 && gc().handOffCoverUp(); }));
  runAppTime(1.0);
  EXPECT_EQ(scenes().find("handOffCoverTitleTxt").text(), "PLAYER 2 TURN");
  seen = rackLettersInWindow();
  EXPECT_EQ(seen.held, 0) << "neither player 1's refill nor player 2's letters are anywhere";
  EXPECT_EQ(seen.drawn, 0);
  screenshot(QStringLiteral("game-handoff-cover-en"));

  clickObject("handOffCover");
  runAppTime(0.5);
  EXPECT_EQ(rackLettersInWindow().drawn, 7) << "player 2's own rack";
  std::vector<int> outlined;
  for (auto* bt : gc().BoardTiles) {
    if (bt->object && bt->object.find("lastMoveMark").activeInHierarchy()) outlined.push_back(bt->currentslot);
  }
  std::sort(outlined.begin(), outlined.end());
  EXPECT_EQ(outlined, (std::vector<int>{98, 128})) << "B and D, not CAT's A";
  screenshot(QStringLiteral("game-last-move-en"));

  // Player 2's first tile ends the outline.
  dragWithMouse(rackTilePoint(rackIndexOf("G")), cellPoint(115));
  for (auto* bt : gc().BoardTiles) {
    if (bt->object) {
      EXPECT_FALSE(bt->object.find("lastMoveMark").activeInHierarchy()) << bt->currentslot;
    }
  }
}

}  // namespace
