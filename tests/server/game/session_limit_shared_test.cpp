// The limit of open games per player ("max-sessions") when the requests that
// open games arrive together, on several server processes sharing one
// database: each "process" here is a game service on its own connection.
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "game/game_service.h"
#include "game/save_form.h"
#include "game/text_checks.h"
#include "rules/self_play.h"
#include "rules/turn_check.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

using server::game::GameService;
using verdano::transport::Json;

constexpr int kRequests = 10;
constexpr int kLimit = 5;  // GameSettings' default

template <typename B>
class SharedSessionLimit : public StorageTest<B> {
 protected:
  void SetUp() override {
    StorageTest<B>::SetUp();
    racer_ = this->newPlayer("racer");
    words_ = std::make_shared<server::game::WordData>();
  }

  // The opening turns of kRequests self-played games, with their words allowed.
  std::vector<rules::ProgressData> openingTurns() {
    std::vector<rules::ProgressData> out;
    std::vector<std::string> words;
    for (int i = 0; i < kRequests; ++i) {
      rules::SelfPlayOptions o;
      o.kind = rules::GameKind::Internet;
      o.gameRulesType = "fewWords";
      o.language = "en";
      o.seed = 100 + static_cast<std::uint64_t>(i);
      o.giveUpPerMille = 0;
      const auto game = rules::playRandomGame(o);
      const auto verdict = rules::checkOpeningTurn(game.records[1], {rules::GameKind::Internet, 1, "en", "fewWords"});
      for (const auto& w : verdict.words) words.push_back(server::game::lowerWord(w));
      out.push_back(game.records[1]);
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::string list;
    for (const auto& w : words) list += w + "\n";
    auto data = std::make_shared<server::game::WordData>();
    data->setLanguage("en", list, "", "");
    words_ = data;
    return out;
  }

  // request(i) is sent by the racer to service i; all are released at once.
  // Returns how many were refused for the limit.
  int race(const std::function<Json(int)>& request) {
    std::vector<std::unique_ptr<GameService>> services;
    for (int i = 0; i < kRequests; ++i) {
      services.push_back(std::make_unique<GameService>(std::shared_ptr<Storage>(this->open()), words_, this->clock,
                                                       server::game::GameSettings{}));
    }
    std::atomic<int> ready{0}, refused{0};
    std::vector<Json> answers(kRequests);
    std::vector<std::thread> threads;
    for (int t = 0; t < kRequests; ++t) {
      threads.emplace_back([&, t] {
        Json m = request(t);
        m["deviceUniqueIdentifier"] = "racer";
        m["language"] = "en";
        ++ready;
        while (ready.load() < kRequests) std::this_thread::yield();
        answers[t] = services[t]->handleMessage(m);
      });
    }
    for (auto& t : threads) t.join();
    for (const Json& a : answers) {
      if (a.value("reason", "") == server::game::reason::kTooManySessions) ++refused;
      else EXPECT_FALSE(a.contains("failed")) << a.dump();
    }
    return refused.load();
  }

  // Waiting games of other hosts, friend games with codes 9001.. when friends.
  void waitingGames(bool friends) {
    for (int i = 0; i < kRequests; ++i) {
      NewGame g = this->firstSave(this->newPlayer("host" + std::to_string(i)));
      g.hostFriend = friends;
      g.inviteCode = friends ? 9001 + i : 0;
      ASSERT_EQ(this->store->games().createGame(g, answerOf).status, SaveStatus::Applied);
    }
  }

  Id racer_ = 0;
  std::shared_ptr<const server::game::WordData> words_;
};
TYPED_TEST_SUITE(SharedSessionLimit, Backends, BackendNames);

TYPED_TEST(SharedSessionLimit, RandomJoinsSentTogetherStopAtTheLimit) {
  this->waitingGames(false);
  const int refused = this->race([](int) { return Json{{"action", "joinOrLoadGame"}, {"gameRulesType", "fewWords"}}; });
  EXPECT_EQ(this->store->games().openGamesOf(this->racer_), kLimit);
  EXPECT_EQ(refused, kRequests - kLimit);
}

TYPED_TEST(SharedSessionLimit, CodeJoinsSentTogetherStopAtTheLimit) {
  this->waitingGames(true);
  const int refused = this->race([](int i) {
    return Json{{"action", "joinFriendsGame"}, {"code", std::to_string(9001 + i)}};
  });
  EXPECT_EQ(this->store->games().openGamesOf(this->racer_), kLimit);
  EXPECT_EQ(refused, kRequests - kLimit);
  // A refusal for the limit is not a wrong code: it does not count towards the guess limit.
  EXPECT_EQ(this->db->text("SELECT COUNT(*) FROM wrong_codes"), "0");
}

TYPED_TEST(SharedSessionLimit, CreatingSavesSentTogetherStopAtTheLimit) {
  const auto turns = this->openingTurns();
  const int refused = this->race([&](int i) {
    auto r = turns[static_cast<std::size_t>(i)];
    r.game_id = 0;
    return server::game::saveFormFromRecord(r);
  });
  EXPECT_EQ(this->store->games().openGamesOf(this->racer_), kLimit);
  EXPECT_EQ(refused, kRequests - kLimit);
}

}  // namespace
}  // namespace storage_test
