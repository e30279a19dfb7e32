// Guessing invite codes through "joinFriendsGame": after ten wrong codes in
// ten minutes every code, right or wrong, gets the wrong-code answer with
// the reason and the wait, and only the guesser is held up. The server's
// clock is moved by the test; nothing sleeps.
#include "service_fixture.h"

namespace game_test {
namespace {

class InviteGuesses : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    played_ = playGame("fewWords", 9);
    allowWords(played_.words);
    host_ = newPlayer("host", "Ann");
    newPlayer("guesser", "Eve");
    newPlayer("friend", "Bob");
    auto record = played_.game.records[1];
    record.hostFriendsGame = "true";
    const Json first = send("host", saveForm(record, 0));
    code_ = first.value("invite_code", std::int64_t{0});
    ASSERT_GT(code_, 0);
  }
  Json join(const std::string& device, std::int64_t code) {
    return send(device, {{"action", "joinFriendsGame"}, {"code", std::to_string(code)}});
  }
  // A wrong code that is not this game's.
  std::int64_t wrong(int i) const { return code_ == 100000000 + i ? 999999999 : 100000000 + i; }

  PlayedGame played_;
  std::int64_t code_ = 0;
  server::storage::Id host_ = 0;
};

TEST_F(InviteGuesses, TenWrongCodesThenEveryCodeWaits) {
  for (int i = 0; i < 10; ++i) {
    const Json a = join("guesser", wrong(i));
    EXPECT_EQ(a.value("wrongCode", false), true) << i;
    EXPECT_FALSE(a.contains("reason")) << i << ": " << a.dump();
    clock_->advance(30);  // the tenth wrong code comes 270 s after the first
  }
  // Even the right code: the answer must not tell a guess that hit.
  const Json limited = join("guesser", code_);
  EXPECT_EQ(limited.value("wrongCode", false), true) << limited.dump();
  // No "failed": the client shows its wrong-code line instead of reloading the menu.
  EXPECT_FALSE(limited.contains("failed"));
  EXPECT_EQ(limited.value("result", ""), "failed");
  EXPECT_EQ(limited.value("reason", ""), "tooManyWrongCodes");
  EXPECT_EQ(limited.value("retryAfter", 0), 600 - 300);
  EXPECT_EQ(storage_->games().gamesOfPlayer(host_, 0).at(0).player2, 0);  // nobody joined
  // Someone else on another device is not held up.
  EXPECT_FALSE(join("friend", wrong(20)).contains("reason"));
  // Once the window has slid past, the guesser's right code joins.
  clock_->advance(300);
  const Json joined = join("guesser", code_);
  EXPECT_EQ(joined.value("youArePlayer", 0), 2) << joined.dump();
}

// A guesser who makes a new player every ten guesses gets past the limits
// per player and per device; the one per network address holds him.
TEST_F(InviteGuesses, NewPlayersFromOneAddressShareItsLimit) {
  address_ = "203.0.113.7";
  for (int d = 0; d < 5; ++d) {
    const std::string device = "guesser" + std::to_string(d);
    newPlayer(device, "Eve");
    for (int i = 0; i < 10; ++i) {
      const Json a = join(device, wrong(d * 10 + i));
      EXPECT_TRUE(a.value("wrongCode", false)) << a.dump();
      EXPECT_FALSE(a.contains("reason")) << device << " " << i << ": " << a.dump();
    }
  }
  clock_->advance(60);
  newPlayer("guesser5", "Eve");
  const Json held = join("guesser5", code_);
  EXPECT_EQ(held.value("reason", ""), "tooManyWrongCodes") << held.dump();
  EXPECT_TRUE(held.value("wrongCode", false));
  EXPECT_EQ(held.value("retryAfter", 0), 600 - 60);
  EXPECT_EQ(storage_->games().gamesOfPlayer(host_, 0).at(0).player2, 0);
  // Another address is not held up.
  address_ = "198.51.100.2";
  EXPECT_FALSE(join("friend", wrong(90)).contains("reason"));
  // Once the window has slid past, the address may try again.
  address_ = "203.0.113.7";
  clock_->advance(540);
  EXPECT_EQ(join("guesser5", code_).value("youArePlayer", 0), 2);
}

TEST_F(InviteGuesses, OneAddressMakesAFewNewPlayersAnHour) {
  address_ = "203.0.113.7";
  const auto name = [&](const std::string& device) {
    return send(device, {{"action", "setPlayerName"}, {"playerName", "Eve"}, {"newPlayer", "true"}});
  };
  for (int d = 0; d < settings_.newPlayersPerAddress; ++d) {
    EXPECT_FALSE(name("new" + std::to_string(d)).contains("failed")) << d;
  }
  clock_->advance(600);
  const Json refused = name("one more");
  EXPECT_EQ(refused.value("reason", ""), "tooManyNewPlayers") << refused.dump();
  EXPECT_EQ(refused.value("retryAfter", 0), 3600 - 600);
  EXPECT_FALSE(storage_->players().playerByDevice("one more"));
  // Players that exist rename themselves as before; another address makes its own.
  EXPECT_FALSE(name("new0").contains("failed"));
  address_ = "198.51.100.2";
  EXPECT_FALSE(name("elsewhere").contains("failed"));
  address_ = "203.0.113.7";
  clock_->advance(3000);
  EXPECT_FALSE(name("one more").contains("failed"));
}

}  // namespace
}  // namespace game_test
