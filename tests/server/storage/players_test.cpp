/*
 * Covers player records: creation by device, profile changes, play time, sign-in identities and
 * reading several players at once. Creating and linking can be repeated with the same result. An
 * unknown player gives false, an empty optional or NoPlayer, while an avatar out of range throws
 * std::invalid_argument. Points are not set on the player directly; they come from the statistics
 * saved with a finished game.
 */
#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class PlayersTest : public StorageTest<B> {};
TYPED_TEST_SUITE(PlayersTest, Backends, BackendNames);

TYPED_TEST(PlayersTest, ADeviceIsOnePlayer) {
  auto& s = *this->store;
  EXPECT_FALSE(s.players().playerByDevice("device-1").has_value());
  const Player p = s.players().createPlayer("device-1", "Olena", 5);
  EXPECT_GT(p.id, 0);
  EXPECT_EQ(p.name, "Olena");
  EXPECT_EQ(p.avatar, 5);
  EXPECT_EQ(p.created, kStart);
  // A re-sent creation finds the same player and keeps its data.
  const Player again = s.players().createPlayer("device-1", "Other", 6);
  EXPECT_EQ(again.id, p.id);
  EXPECT_EQ(again.name, "Olena");
  ASSERT_TRUE(s.players().playerByDevice("device-1").has_value());
  EXPECT_EQ(s.players().playerByDevice("device-1")->id, p.id);
  EXPECT_NE(s.players().createPlayer("device-2", "Taras", 0).id, p.id);
  EXPECT_THROW(s.players().createPlayer("", "Nobody", 0), std::invalid_argument);
}

TYPED_TEST(PlayersTest, DeviceIdentifiersAreNotStoredInTheClear) {
  this->store->players().createPlayer("secret-device-identifier", "Olena", 1);
  // The stored value must not contain the identifier. The count of all rows that follows shows
  // that the player was stored, so the 0 does not come from an empty table.
  EXPECT_EQ(this->db->text("SELECT COUNT(*) FROM players WHERE device_hash LIKE '%secret-device%'"), "0");
  EXPECT_EQ(this->db->text("SELECT COUNT(*) FROM players"), "1");
}

TYPED_TEST(PlayersTest, NameAvatarAndPlayTime) {
  auto& s = *this->store;
  const Id p = this->newPlayer("d");
  EXPECT_TRUE(s.players().setPlayerName(p, "Новий"));
  EXPECT_EQ(s.players().player(p)->name, "Новий");
  // Time moves first, so that lastSeen can be told from the creation time.
  this->clock->advance(100);
  EXPECT_TRUE(s.players().touchPlayer(p, 40));
  // Play time adds up, 40 + 2 = 42, while lastSeen is replaced by the clock's time.
  EXPECT_TRUE(s.players().touchPlayer(p, 2));
  EXPECT_EQ(s.players().player(p)->lastSeen, kStart + 100);
  EXPECT_EQ(s.players().player(p)->timePlayed, 42);

  struct Case {
    int avatar;
    bool valid;
  };
  // Both edges of the valid range 0 to 77, and the first value outside each.
  for (const Case& c : {Case{0, true}, Case{77, true}, Case{-1, false}, Case{78, false}}) {
    if (c.valid) {
      EXPECT_TRUE(s.players().setPlayerAvatar(p, c.avatar));
      EXPECT_EQ(s.players().player(p)->avatar, c.avatar);
    } else {
      EXPECT_THROW(s.players().setPlayerAvatar(p, c.avatar), std::invalid_argument) << c.avatar;
      EXPECT_THROW(s.players().createPlayer("new", "n", c.avatar), std::invalid_argument) << c.avatar;
    }
  }
  const Id missing = p + 1000;
  EXPECT_FALSE(s.players().setPlayerName(missing, "x"));
  EXPECT_FALSE(s.players().setPlayerAvatar(missing, 1));
  EXPECT_FALSE(s.players().touchPlayer(missing, 1));
  EXPECT_FALSE(s.players().player(missing).has_value());
}

TYPED_TEST(PlayersTest, ASignInIdentityBelongsToOnePlayer) {
  auto& s = *this->store;
  const Id a = this->newPlayer("a");
  const Id b = this->newPlayer("b");
  EXPECT_EQ(s.players().linkIdentity(a, "fb:1"), LinkStatus::Linked);
  // Linking again to the same owner is no error; only another player's link is refused.
  EXPECT_EQ(s.players().linkIdentity(a, "fb:1"), LinkStatus::Linked);
  EXPECT_EQ(s.players().linkIdentity(b, "fb:1"), LinkStatus::TakenByOther);
  EXPECT_EQ(s.players().linkIdentity(b + 100, "fb:2"), LinkStatus::NoPlayer);
  EXPECT_THROW(s.players().linkIdentity(b, ""), std::invalid_argument);
  ASSERT_TRUE(s.players().playerByIdentity("fb:1").has_value());
  EXPECT_EQ(s.players().playerByIdentity("fb:1")->id, a);
  EXPECT_FALSE(s.players().playerByIdentity("").has_value());
  EXPECT_EQ(s.players().player(b)->identity, "");
}

TYPED_TEST(PlayersTest, ListsCarryAllTimePointsForLevels) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  TurnSave end = this->nextSave(g, "end");
  end.end = GameEnd{2, false, false, "#gameOver#"};
  end.stats = {StatsDelta{g.player2, 1, 0, 0, 120, 10}, StatsDelta{g.player1, 0, 1, 0, 35, 0}};
  ASSERT_EQ(s.games().applyTurn(end, answerOf).status, SaveStatus::Applied);
  const Id idle = this->newPlayer("idle");

  // The unknown id is dropped and the order asked for is not kept: idle, player 2, player 1 come
  // back as player 1, player 2, idle.
  const auto listed = s.players().players({idle, g.player2, g.player1 + 1000, g.player1});
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].id, g.player1);
  EXPECT_EQ(listed[0].points, 35);
  EXPECT_EQ(listed[1].id, g.player2);
  EXPECT_EQ(listed[1].points, 120);
  EXPECT_EQ(listed[2].id, idle);
  // A player without any saved statistics is still listed, with 0 points.
  EXPECT_EQ(listed[2].points, 0);
  EXPECT_EQ(s.players().player(g.player2)->points, 120);
  EXPECT_TRUE(s.players().players({}).empty());
}

}  // namespace
}  // namespace storage_test
