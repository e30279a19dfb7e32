// Requests while the database takes no writes (a held lock, a stalled
// server): a write gives up within the database timeout and the client is
// told to try again, well inside its own 10 s limit; the menu's "loadInfo"
// needs no write at all.
#include <chrono>
#include <future>

#include "game/game_service.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

using server::game::GameService;
using verdano::transport::Json;

template <typename B>
class StalledDatabase : public StorageTest<B> {
 protected:
  void SetUp() override {
    StorageTest<B>::SetUp();
    Options o;
    o.backend = this->db->backend();
    o.target = this->db->target();
    o.clock = this->clock;
    o.timeoutMs = 300;
    service_ = std::make_unique<GameService>(openStorage(o), std::make_shared<server::game::WordData>(), this->clock,
                                             server::game::GameSettings{});
    ASSERT_FALSE(send({{"action", "setPlayerName"}, {"playerName", "Ann"}, {"newPlayer", "true"}}).contains("failed"));
  }

  Json send(Json m) {
    m["deviceUniqueIdentifier"] = "ann";
    m["language"] = "en";
    return service_->handleMessage(m);
  }

  // The answer while writes stall. A request still waiting after 8 s (the
  // database timeout is 300 ms) fails the test; the stall then ends so that
  // it can return.
  Json sendWhileStalled(const Json& m) {
    auto stall = this->db->stallWrites();
    auto answer = std::async(std::launch::async, [&] { return send(m); });
    const bool inTime = answer.wait_for(std::chrono::seconds(8)) == std::future_status::ready;
    stall.reset();
    EXPECT_TRUE(inTime) << m.dump() << " was still waiting for the database after 8 s";
    return answer.get();
  }

  std::unique_ptr<GameService> service_;
};
TYPED_TEST_SUITE(StalledDatabase, Backends, BackendNames);

TYPED_TEST(StalledDatabase, AWriteGivesUpAndTheClientIsToldToTryAgain) {
  const Json a = this->sendWhileStalled({{"action", "setPlayerName"}, {"playerName", "Bob"}});
  EXPECT_EQ(a.value("reason", ""), server::game::reason::kBusy) << a.dump();
  EXPECT_EQ(this->store->players().playerByDevice("ann")->name, "Ann");
  // Once the database moves again, so do requests.
  EXPECT_FALSE(this->send({{"action", "setPlayerName"}, {"playerName", "Bob"}}).contains("failed"));
}

TYPED_TEST(StalledDatabase, TheMenuLoadsWhileWritesStall) {
  const Json a = this->sendWhileStalled({{"action", "loadInfo"}});
  EXPECT_FALSE(a.contains("failed")) << a.dump();
  EXPECT_EQ(a.value("playerName", ""), "Ann");
  // Last seen is written by the scheduled jobs instead.
  this->clock->advance(60);
  this->service_->runScheduledJobs();
  EXPECT_EQ(this->store->players().playerByDevice("ann")->lastSeen, kStart + 60);
}

}  // namespace
}  // namespace storage_test
