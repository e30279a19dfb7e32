// The list of the game scene's names is the list the controller uses: with a
// scene holding exactly those objects, nothing the controller asks for has to
// be made on demand.
#include <gtest/gtest.h>

#include "board/game_scene_names.h"
#include "game_fixture.h"

namespace board::testing {
namespace {

TEST(GameSceneNames, TheControllerAsksForNothingBeyondTheList) {
  GameFixture f;
  f.p.scenes.describeScene("game", [](const platform::Object& root) {
    detail::describeGame(root);
    for (const auto& name : gameSceneObjectNames()) {
      if (!root.find(name)) platform::twin::addChild(root, name, name != "board" && name != "newScoreBlock");
    }
  });
  f.loadGame();
  ASSERT_EQ(f.p.scenes.currentSceneName(), "game");
  ASSERT_NE(GameController::data, nullptr) << f.p.scenes.createdOnDemand().size();
  f.click("startGameButton");
  f.drag(f.rackTilePoint(0), f.cellPoint(112));
  f.click("recallButton");
  f.click("menuSkipBtn");
  f.click("confirmBtnYes");
  EXPECT_EQ(f.gc().engine.currentPlayer, 2);
  f.click("lettersLeftButton");
  f.back();
  f.click("leftMenuButton");
  f.back();
  f.back();
  EXPECT_EQ(f.p.scenes.createdOnDemand(), std::vector<std::string>{});
}

}  // namespace
}  // namespace board::testing
