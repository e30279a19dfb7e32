// Dark mode on the real scenes: chosen by a tap in the settings, the open
// scene redraws at once, the choice holds across a restart and reaches the
// game screen; "System" brings the system's (light, offscreen) back.
#include <gtest/gtest.h>

#include <QTest>

#include "board/game_controller.h"
#include "menu/menu_profile.h"
#include "menu/settings_dialog.h"
#include "net/connection.h"
#include "platform/preferences.h"
#include "platform/services.h"
#include "scene_fixture.h"
#include "state/global_data.h"
#include "two_player_record.h"

namespace {

using scene::waitFor;

class DarkModeScreens : public scene::SceneFixture {
 protected:
  void waitForMenu() {
    ASSERT_TRUE(waitFor([&] { return scene() == "menu" && !scenes().find("LoadingScreen").activeSelf(); }, 20000));
    runAppTime(0.3);
  }
  void tap(const char* name) {
    QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(scenes().find(name).rect()));
    runAppTime(0.5);
  }
  // The lightness (0 to 255) of the scene's ground: near the menu's top left
  // corner, and left of the rack's hint button on the game screen (the board's
  // corner is a premium cell).
  int groundLightness() {
    const QImage shot = window().grabWindow();
    return shot.pixelColor(4, scene() == "game" ? shot.height() * 6 / 10 : 4).lightness();
  }
  platform::ColourScheme scheme() { return app_->platform->appearance().scheme(); }
};

TEST_F(DarkModeScreens, ChosenInTheSettingsTheMenuAndTheGameDrawDark) {
  start(QStringLiteral("en"));
  waitForMenu();
  EXPECT_EQ(scheme(), platform::ColourScheme::Light) << "the system's, and offscreen there is no dark setting";
  EXPECT_GT(groundLightness(), 200);

  tap("settingsButton");
  ASSERT_TRUE(scenes().find("Canvas").getComponent<MenuProfile>()->settingsDialog->isShown());
  EXPECT_FALSE(scenes().find("colourSchemeSystemButton").interactable()) << "following the system by default";
  EXPECT_EQ(scenes().find("settingsColourSchemeDarkText").text(), "Dark");
  tap("colourSchemeDarkButton");
  EXPECT_EQ(scheme(), platform::ColourScheme::Dark);
  EXPECT_FALSE(scenes().find("colourSchemeDarkButton").interactable());
  EXPECT_EQ(platform::services().preferences->getString("colourScheme"), "dark");
  runAppTime(0.3);
  screenshot(QStringLiteral("settings-dark-en"));
  tap("settingsCloseButton");
  EXPECT_LT(groundLightness(), 60) << "the open menu redrawn dark";
  screenshot(QStringLiteral("menu-dark-en"));
  // The online form, with its nickname and sign-in blocks (no server: the
  // dialog reads the connection's verdict when it opens).
  platform::services().preferences->setString("playerName", "Oksana");
  Connection::instance->connected = true;
  scenes().find("Canvas").getComponent<MenuProfile>()->settingsDialog->show();
  Connection::instance->connected = false;
  runAppTime(0.3);
  screenshot(QStringLiteral("settings-online-dark-en"));
  tap("settingsCloseButton");

  // Stored: the next start is dark from its first scene on.
  restart();
  waitForMenu();
  EXPECT_EQ(scheme(), platform::ColourScheme::Dark);
  GlobalData::Instance->gameType = "local";
  GlobalData::Instance->progress = scene::twoPlayerRecord({"C", "*", "T", "E", "E", "R", "S"},
                                                          {"D", "O", "G", "N", "I", "L", "U"}, "WORD", 16);
  scenes().loadScene("game");
  ASSERT_TRUE(waitFor([&] { return scene() == "game" && board::GameController::data; }));
  runAppTime(2.5);  // the turn banner comes and goes
  // Player 1 takes the device: the cover goes, his rack shows.
  scenes().find("handOffCover").performClick();
  runAppTime(0.5);
  ASSERT_FALSE(scenes().find("handOffCover").activeSelf());
  EXPECT_LT(groundLightness(), 60) << "the board dark";
  screenshot(QStringLiteral("game-dark-en"));

  scenes().loadScene("menu");
  waitForMenu();
  tap("settingsButton");
  tap("colourSchemeSystemButton");
  EXPECT_EQ(scheme(), platform::ColourScheme::Light);
  tap("settingsCloseButton");
  EXPECT_GT(groundLightness(), 200);
}

}  // namespace
