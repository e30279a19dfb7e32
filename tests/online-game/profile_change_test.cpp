// A profile changed on one device is what the opponent's device shows next:
// the avatar chosen in the grid and the nickname changed in the settings,
// through our server.
#include "online_game_fixture.h"

namespace online_test {
namespace {

class ProfileChange : public OnlineGame {
 protected:
  // From a running game back to the menu by the home button, with the
  // server's answer to the menu's "loadInfo" handled.
  void leaveGame(World& world, Device& d) {
    d.activate();
    const int before = countAnswers(d, "loadInfo");
    d.find("leftHomeButton").performClick();
    ASSERT_TRUE(world.runUntil(
        d,
        [&] {
          return d.scene() == "menu" && !d.find("LoadingScreen").activeSelf() && countAnswers(d, "loadInfo") > before;
        },
        30))
        << describe(d);
  }
};

TEST_F(ProfileChange, ANewAvatarAndNicknameReachTheOpponent) {
  Device a("hostA", *server, 31);
  Device b("guestB", *server, 32);
  World world({&a, &b});
  startNamed(world, a, "Alice");
  startNamed(world, b, "Bob");
  hostAndJoin(world, a, b);
  // The host's poll reloads his game once the friend has joined: leaving
  // before that reload would be undone by it.
  a.activate();
  ASSERT_TRUE(world.runUntil(a, [&] {
    return screen() && screen()->engine.noOpponent == 0 && screen()->players[1].playerName.text() == "Bob";
  })) << describe(a);
  leaveGame(world, a);
  leaveGame(world, b);

  // Alice picks avatar 42 in the grid: her menu shows it at once, the
  // server's confirmation brings a fresh "loadInfo".
  a.activate();
  a.find("avatarsButton").performClick();
  ASSERT_TRUE(dialogOpen(a, "avatarDialog"));
  const auto grid = a.find("contentContainer").children();
  ASSERT_EQ(grid.size(), 78u);
  grid[42].performClick();
  EXPECT_FALSE(dialogOpen(a, "avatarDialog"));
  EXPECT_EQ(a.find("mainAvatar").find("avatarPicture").image(), "avatars/avatar_42");
  // A refresh asked before the choice may still answer with the old picture:
  // what counts is the "loadInfo" answered after the server's confirmation.
  const auto refreshedAfterConfirmation = [&] {
    bool confirmed = false;
    for (const auto& answer : answersOf(a)) {
      const std::string action = answer.value("action", std::string());
      if (action == "setPlayerAvatar") confirmed = true;
      if (confirmed && action == "loadInfo") return true;
    }
    return false;
  };
  ASSERT_TRUE(world.runUntil(a, refreshedAfterConfirmation)) << describe(a);
  EXPECT_EQ(a.find("mainAvatar").find("avatarPicture").image(), "avatars/avatar_42");
  EXPECT_EQ(a.p.preferences.getInt("avatarIndex"), 42);

  // Then a new nickname in the settings: the menu reloads with it.
  a.find("settingsButton").performClick();
  ASSERT_TRUE(dialogOpen(a, "settingsDialog"));
  auto nick = platform::twin::TwinNode::of(a.find("nickName"));
  EXPECT_EQ(nick->inputText(), "Alice");
  nick->setInputText("");
  nick->typeText("Alicia");
  a.find("nickChangeButton").performClick();
  ASSERT_TRUE(world.runUntil(
      a,
      [&] {
        return a.scene() == "menu" && !a.find("LoadingScreen").activeSelf() && a.find("playerName").text() == "Alicia";
      },
      20))
      << describe(a);
  EXPECT_EQ(a.find("mainAvatar").find("avatarPicture").image(), "avatars/avatar_42") << "the server kept the avatar";

  // Bob's next refresh shows Alicia with her new picture on their session
  // (she holds seat 1, side 1 of his entry), and so does the game itself.
  b.activate();
  b.p.device.sendFocus(true);
  const auto entryShows = [&] {
    const auto entries = b.find("GamesList").children();
    if (entries.size() != 1) return false;
    return entries[0].find("Player1Nick").text() == "Alicia" &&
           entries[0].find("Player1Avatar").find("avatarPicture").image() == "avatars/avatar_42";
  };
  ASSERT_TRUE(world.runUntil(b, entryShows, 20)) << describe(b);
  b.find("GamesList").child(0).find("continueBtn").performClick();
  ASSERT_TRUE(world.runUntil(b, [&] { return b.scene() == "game" && screen(); })) << describe(b);
  world.runFor(b, 1);
  EXPECT_EQ(screen()->players[0].playerName.text(), "Alicia");
}

}  // namespace
}  // namespace online_test
