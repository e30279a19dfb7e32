// The menu's notices on the real scenes, offscreen (no server; the answers
// are handed to the connection as the server would send them): a new player
// refused for too many from one address, and a move refused after its game
// was left. The connection loads the menu again and the new menu says it,
// over every other dialog. Screenshots of each.
#include <gtest/gtest.h>

#include <QTest>

#include "net/connection.h"
#include "scene_fixture.h"
#include "state/global_data.h"

namespace {

using scene::waitFor;

class MenuNoticeScreens : public scene::SceneFixture {
 protected:
  void toMenu(const QString& language) { startAtMenu(language, QStringLiteral("540x1170")); }
  bool noticeOpen() { return scenes().find("menuNoticeDialog").find("widget").isDialogOpen(); }
  // The menu the connection loads a second after the refusal, with its notice.
  void noticeAfterReload() {
    ASSERT_FALSE(noticeOpen());
    ASSERT_TRUE(appShows([&] { return scene() == "menu" && noticeOpen(); }));
    scenes().find("noInternetInListContainer").setActive(false);
    runAppTime(0.6);
  }
  std::string textOf(const char* name) { return scenes().find(name).text(); }
};

TEST_F(MenuNoticeScreens, ARefusedNewPlayerIsToldWhenToTryAgain) {
  for (const char* language : {"en", "ua"}) {
    SCOPED_TRACE(language);
    toMenu(QString::fromLatin1(language));
    serverSays({{"action", "setPlayerName"}, {"failed", true}, {"reason", "tooManyNewPlayers"}, {"retryAfter", 1500}});
    noticeAfterReload();
    if (std::string(language) == "en") {
      EXPECT_EQ(textOf("menuNoticeTitle"), "NO NEW PLAYER YET");
      EXPECT_EQ(textOf("menuNoticeText"),
                "Too many new players have been made from your network address in the last hour.\n"
                "Please try again in 25 min.");
    }
    screenshot(QStringLiteral("menu-notice-new-player-") + QString::fromLatin1(language));
    QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(scenes().find("menuNoticeCloseButton").rect()));
    runAppTime(0.5);
    EXPECT_FALSE(noticeOpen());
    app_.reset();
  }
}

TEST_F(MenuNoticeScreens, AMoveRefusedAfterItsGameWasLeftNamesTheGame) {
  toMenu(QStringLiteral("en"));
  rules::ProgressData record;
  record.game_id = 57;
  record.youArePlayer = 1;
  record.names.emplace();
  record.names->appendNew(0, "Bartholomew");
  record.names->appendNew(1, "Annabel");
  GlobalData::Instance->progress = record;
  Connection::instance->saveProgress(record);  // offline: it waits, as a save sent and not answered
  serverSays({{"action", "saveGame"}, {"failed", true}, {"reason", "notYourTurn"}});
  noticeAfterReload();
  EXPECT_EQ(textOf("menuNoticeTitle"), "YOUR MOVE WAS NOT ACCEPTED");
  EXPECT_EQ(textOf("menuNoticeText"),
            "The game with Annabel:\nIt is not your turn.\n"
            "Open the game to see where it stands and make your move again.");
  screenshot(QStringLiteral("menu-notice-move-refused-en"));
}

}  // namespace
