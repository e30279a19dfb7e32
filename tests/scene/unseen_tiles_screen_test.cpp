// The tiles still unseen on the real scenes, offscreen: a tap on the letters
// left opens the grid of the set's letters with their counts, every tile in
// view above the close button; the back key closes it. Photographed in
// English (the counter's chip, then the panel with a move laid, a joker in
// it) and in Ukrainian (the largest set).
#include <gtest/gtest.h>

#include <QTest>

#include "board/game_controller.h"
#include "scene_fixture.h"
#include "state/global_data.h"
#include "two_player_record.h"

namespace {

using board::GameController;
using scene::waitFor;

class UnseenTilesScreen : public scene::SceneFixture {
 protected:
  GameController& gc() { return *GameController::data; }
  void open(const rules::ProgressData& record) {
    GlobalData::Instance->gameType = "local";
    GlobalData::Instance->progress = record;
    scenes().loadScene("game");
    ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
    runAppTime(1);
    tap("handOffCover");  // player 1 takes the device
  }
  void tap(const char* name, double settle = 0.8) {
    QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(scenes().find(name).rect()));
    runAppTime(settle);
  }
  static bool inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.width <= outer.x + outer.width + 1 &&
           inner.y + inner.height <= outer.y + outer.height + 1;
  }
  // Every tile on the screen, none over another, all above the close button.
  void expectGridInView(std::size_t letters) {
    const auto tiles = scenes().find("unseenTilesGrid").children();
    ASSERT_EQ(tiles.size(), letters);
    const auto canvas = scenes().canvasSize();
    const platform::Rect screen{0, 0, canvas.x, canvas.y};
    const auto close = scenes().find("unseenCloseButton").rect();
    const auto summary = scenes().find("unseenSummaryTxt").rect();
    for (std::size_t k = 0; k < tiles.size(); ++k) {
      const auto r = tiles[k].rect();
      EXPECT_TRUE(inside(r, screen)) << k;
      EXPECT_GE(r.y, close.y + close.height) << k << ": above the close button";
      EXPECT_LE(r.y + r.height, summary.y + 1) << k << ": under the summary";
      if (k > 0) {
        const auto before = tiles[k - 1].rect();
        const bool sameRow = before.y == r.y;
        EXPECT_TRUE(sameRow ? before.x + before.width <= r.x : before.y >= r.y + r.height) << k;
      }
    }
  }
};

TEST_F(UnseenTilesScreen, EnglishOpensFromTheCounterWithAMoveLaidAndClosesOnBack) {
  start(QStringLiteral("en"));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }, 15000));
  open(scene::twoPlayerRecord({"Q", "*", "Z", "E", "E", "R", "S"}, {"D", "O", "G", "N", "I", "L", "U"}, "WORD", 16));
  screenshot(QStringLiteral("unseen-tiles-counter-en"));
  // A move laid and not applied: the joker and the Q stay the player's own.
  gc().engine.LayTile(0, 127);
  gc().engine.LayTile(1, 142, "U");
  tap("lettersLeftButton");
  ASSERT_TRUE(gc().isUnseenPanelOpen);
  expectGridInView(27);
  const auto tiles = scenes().find("unseenTilesGrid").children();
  EXPECT_EQ(tiles[16].find("unseenCountTxt").text(), "0") << "Q: the only one is on the rack";
  EXPECT_TRUE(tiles[16].find("unseenNoneMark").activeSelf());
  EXPECT_EQ(tiles[26].find("unseenCountTxt").text(), "2") << "jokers: one of three in sight";
  screenshot(QStringLiteral("unseen-tiles-en"));
  QTest::keyClick(&window(), Qt::Key_Escape);
  runAppTime(0.8);
  EXPECT_FALSE(gc().isUnseenPanelOpen);
  EXPECT_EQ(scene(), "game");
}

TEST_F(UnseenTilesScreen, UkrainianSetFitsInSixRows) {
  start(QStringLiteral("ua"));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }, 15000));
  GlobalData::Instance->gameType = "local";
  GlobalData::Instance->progress = {};
  scenes().loadScene("game");
  ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
  runAppTime(0.2);
  scenes().find("startGameButton").performClick();
  runAppTime(1);
  tap("handOffCover");  // player 1 takes the device
  tap("lettersLeftButton");
  ASSERT_TRUE(gc().isUnseenPanelOpen);
  expectGridInView(35);
  screenshot(QStringLiteral("unseen-tiles-ua"));
}

}  // namespace
