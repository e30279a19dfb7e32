// The invite-code guess limit when several server processes share one
// database: each "process" here is a game service on its own connection.
// The limit holds across them and across a restart, and guesses sent to all
// of them at once get no more than the limit's wrong-code answers.
#include <atomic>
#include <thread>
#include <vector>

#include "game/game_service.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

using server::game::GameService;
using verdano::transport::Json;

constexpr std::int64_t kCode = 123456789;

template <typename B>
class SharedWrongCodes : public StorageTest<B> {
 protected:
  void SetUp() override {
    StorageTest<B>::SetUp();
    const Id host = this->newPlayer("host");
    NewGame g = this->firstSave(host);
    g.hostFriend = true;
    g.inviteCode = kCode;
    ASSERT_EQ(this->store->games().createGame(g, answerOf).status, SaveStatus::Applied);
    gameId_ = this->store->games().gamesOfPlayer(host, 0).at(0).id;
    this->newPlayer("guesser");
  }
  std::unique_ptr<GameService> server() {
    return std::make_unique<GameService>(std::shared_ptr<Storage>(this->open()),
                                         std::make_shared<server::game::WordData>(), this->clock,
                                         server::game::GameSettings{});
  }
  static Json join(GameService& s, const std::string& device, std::int64_t code) {
    Json m = Json::object();
    m["action"] = "joinFriendsGame";
    m["deviceUniqueIdentifier"] = device;
    m["language"] = "en";
    m["code"] = std::to_string(code);
    return s.handleMessage(m);
  }
  static bool refused(const Json& a) { return a.value("reason", "") == server::game::kTooManyWrongCodes; }
  // Ten wrong codes 30 s apart, sent in turn to each of the servers.
  void guessTen(const std::vector<GameService*>& servers) {
    for (int i = 0; i < 10; ++i) {
      const Json a = join(*servers[i % servers.size()], "guesser", kCode + 1 + i);
      EXPECT_TRUE(a.value("wrongCode", false)) << i << ": " << a.dump();
      EXPECT_FALSE(refused(a)) << i << ": " << a.dump();
      this->clock->advance(30);
    }
  }
  bool joined() { return this->store->games().game(gameId_)->player2 != 0; }

  Id gameId_ = 0;
};
TYPED_TEST_SUITE(SharedWrongCodes, Backends, BackendNames);

TYPED_TEST(SharedWrongCodes, TheLimitHoldsAcrossServers) {
  auto a = this->server();
  auto b = this->server();
  this->guessTen({a.get(), b.get()});  // five to each
  // Both refuse every code now, the right one too, with the same wait.
  for (GameService* s : {a.get(), b.get()}) {
    const Json r = this->join(*s, "guesser", kCode);
    EXPECT_TRUE(this->refused(r)) << r.dump();
    EXPECT_TRUE(r.value("wrongCode", false));
    EXPECT_FALSE(r.contains("failed"));
    EXPECT_EQ(r.value("retryAfter", 0), 600 - 300);
  }
  EXPECT_FALSE(this->joined());
  // Once the window has slid past the first code, the right code joins on either.
  this->clock->advance(300);
  const Json ok = this->join(*b, "guesser", kCode);
  EXPECT_FALSE(ok.contains("wrongCode")) << ok.dump();
  EXPECT_TRUE(this->joined());
}

TYPED_TEST(SharedWrongCodes, ARestartedServerStillRefuses) {
  auto first = this->server();
  this->guessTen({first.get()});
  first.reset();
  auto restarted = this->server();
  const Json r = this->join(*restarted, "guesser", kCode + 50);
  EXPECT_TRUE(this->refused(r)) << r.dump();
  EXPECT_EQ(r.value("retryAfter", 0), 300);
}

TYPED_TEST(SharedWrongCodes, TheDeviceIsKeptOnlyAsItsHash) {
  auto a = this->server();
  this->join(*a, "guesser", kCode + 1);
  EXPECT_EQ(this->db->text("SELECT COUNT(*) FROM wrong_codes WHERE device_hash = 'guesser'"), "0");
  EXPECT_EQ(this->db->text("SELECT device_hash FROM wrong_codes"),
            this->db->text("SELECT device_hash FROM players WHERE name = 'name guesser'"));
}

TYPED_TEST(SharedWrongCodes, OneServerAnHourPrunesTheCodesPastTheWindow) {
  auto a = this->server();
  auto b = this->server();
  this->guessTen({a.get()});
  const auto count = [&] { return this->db->text("SELECT COUNT(*) FROM wrong_codes"); };
  EXPECT_EQ(count(), "10");
  // The next hour's first wrong code, on either server, deletes the ten.
  this->clock->advance(3600);
  this->join(*b, "guesser", kCode + 20);
  EXPECT_EQ(count(), "1");
  // Later in that hour the other server does not prune again.
  this->clock->advance(1200);
  this->join(*a, "guesser", kCode + 21);
  EXPECT_EQ(count(), "2");
}

TYPED_TEST(SharedWrongCodes, GuessesSentTogetherGetNoMoreThanTheLimit) {
  constexpr int kServers = 6, kEach = 5;
  std::vector<std::unique_ptr<GameService>> servers;
  for (int i = 0; i < kServers; ++i) servers.push_back(this->server());
  std::atomic<int> ready{0}, wrong{0}, refusals{0}, other{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kServers; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready.load() < kServers) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) {
        const Json a = this->join(*servers[t], "guesser", kCode + 1 + t * kEach + i);
        if (this->refused(a)) {
          ++refusals;
        } else if (a.value("wrongCode", false)) {
          ++wrong;
        } else {
          ++other;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 10);
  EXPECT_EQ(refusals.load(), kServers * kEach - 10);
  EXPECT_EQ(other.load(), 0);
}

}  // namespace
}  // namespace storage_test
