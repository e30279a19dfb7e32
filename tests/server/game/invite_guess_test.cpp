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
  EXPECT_EQ(storage_->gamesOfPlayer(host_, 0).at(0).player2, 0);  // nobody joined
  // Someone else on another device is not held up.
  EXPECT_FALSE(join("friend", wrong(20)).contains("reason"));
  // Once the window has slid past, the guesser's right code joins.
  clock_->advance(300);
  const Json joined = join("guesser", code_);
  EXPECT_EQ(joined.value("youArePlayer", 0), 2) << joined.dump();
}

}  // namespace
}  // namespace game_test
