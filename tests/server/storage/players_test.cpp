#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class PlayersTest : public StorageTest<B> {};
TYPED_TEST_SUITE(PlayersTest, Backends, BackendNames);

TYPED_TEST(PlayersTest, ADeviceIsOnePlayer) {
  auto& s = *this->store;
  EXPECT_FALSE(s.playerByDevice("device-1").has_value());
  const Player p = s.createPlayer("device-1", "Olena", 5);
  EXPECT_GT(p.id, 0);
  EXPECT_EQ(p.name, "Olena");
  EXPECT_EQ(p.avatar, 5);
  EXPECT_EQ(p.created, kStart);
  // A re-sent creation finds the same player and keeps its data.
  const Player again = s.createPlayer("device-1", "Other", 6);
  EXPECT_EQ(again.id, p.id);
  EXPECT_EQ(again.name, "Olena");
  ASSERT_TRUE(s.playerByDevice("device-1").has_value());
  EXPECT_EQ(s.playerByDevice("device-1")->id, p.id);
  EXPECT_NE(s.createPlayer("device-2", "Taras", 0).id, p.id);
  EXPECT_THROW(s.createPlayer("", "Nobody", 0), std::invalid_argument);
}

TYPED_TEST(PlayersTest, DeviceIdentifiersAreNotStoredInTheClear) {
  this->store->createPlayer("secret-device-identifier", "Olena", 1);
  EXPECT_EQ(this->db->text("SELECT COUNT(*) FROM players WHERE device_hash LIKE '%secret-device%'"), "0");
  EXPECT_EQ(this->db->text("SELECT COUNT(*) FROM players"), "1");
}

TYPED_TEST(PlayersTest, NameAvatarAndPlayTime) {
  auto& s = *this->store;
  const Id p = this->newPlayer("d");
  EXPECT_TRUE(s.setPlayerName(p, "Новий"));
  EXPECT_EQ(s.player(p)->name, "Новий");
  this->clock->advance(100);
  EXPECT_TRUE(s.touchPlayer(p, 40));
  EXPECT_TRUE(s.touchPlayer(p, 2));
  EXPECT_EQ(s.player(p)->lastSeen, kStart + 100);
  EXPECT_EQ(s.player(p)->timePlayed, 42);

  struct Case {
    int avatar;
    bool valid;
  };
  for (const Case& c : {Case{0, true}, Case{77, true}, Case{-1, false}, Case{78, false}}) {
    if (c.valid) {
      EXPECT_TRUE(s.setPlayerAvatar(p, c.avatar));
      EXPECT_EQ(s.player(p)->avatar, c.avatar);
    } else {
      EXPECT_THROW(s.setPlayerAvatar(p, c.avatar), std::invalid_argument) << c.avatar;
      EXPECT_THROW(s.createPlayer("new", "n", c.avatar), std::invalid_argument) << c.avatar;
    }
  }
  const Id missing = p + 1000;
  EXPECT_FALSE(s.setPlayerName(missing, "x"));
  EXPECT_FALSE(s.setPlayerAvatar(missing, 1));
  EXPECT_FALSE(s.touchPlayer(missing, 1));
  EXPECT_FALSE(s.player(missing).has_value());
}

TYPED_TEST(PlayersTest, ASignInIdentityBelongsToOnePlayer) {
  auto& s = *this->store;
  const Id a = this->newPlayer("a");
  const Id b = this->newPlayer("b");
  EXPECT_EQ(s.linkIdentity(a, "fb:1"), LinkStatus::linked);
  EXPECT_EQ(s.linkIdentity(a, "fb:1"), LinkStatus::linked);
  EXPECT_EQ(s.linkIdentity(b, "fb:1"), LinkStatus::takenByOther);
  EXPECT_EQ(s.linkIdentity(b + 100, "fb:2"), LinkStatus::noPlayer);
  EXPECT_THROW(s.linkIdentity(b, ""), std::invalid_argument);
  ASSERT_TRUE(s.playerByIdentity("fb:1").has_value());
  EXPECT_EQ(s.playerByIdentity("fb:1")->id, a);
  EXPECT_FALSE(s.playerByIdentity("").has_value());
  EXPECT_EQ(s.player(b)->identity, "");
}

TYPED_TEST(PlayersTest, ListsCarryAllTimePointsForLevels) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  TurnSave end = this->nextSave(g, "end");
  end.end = GameEnd{2, false, false, "#gameOver#"};
  end.stats = {StatsDelta{g.player2, 1, 0, 0, 120, 10}, StatsDelta{g.player1, 0, 1, 0, 35, 0}};
  ASSERT_EQ(s.applyTurn(end, answerOf).status, SaveStatus::applied);
  const Id idle = this->newPlayer("idle");

  const auto listed = s.players({idle, g.player2, g.player1 + 1000, g.player1});
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].id, g.player1);
  EXPECT_EQ(listed[0].points, 35);
  EXPECT_EQ(listed[1].id, g.player2);
  EXPECT_EQ(listed[1].points, 120);
  EXPECT_EQ(listed[2].id, idle);
  EXPECT_EQ(listed[2].points, 0);
  EXPECT_EQ(s.player(g.player2)->points, 120);
  EXPECT_TRUE(s.players({}).empty());
}

}  // namespace
}  // namespace storage_test
