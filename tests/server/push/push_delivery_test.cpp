// Push notices from the game actions to a real mosquitto: what a save, a
// broker outage and a coming deadline send, and to whom.
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "../game/service_fixture.h"
#include "mqtt_broker.h"
#include "push/delivery_worker.h"

namespace game_test {
namespace {

using namespace std::chrono_literals;
namespace st = server::storage;
using push_test::Broker;
using push_test::Message;
using push_test::Subscriber;

constexpr const char* kHostPush = "host-push-0001";
constexpr const char* kGuestPush = "guest-push-0002";

// Gives each test two players with registered push identifiers, a delivery worker and a broker
// that is not yet running. Tests start the broker themselves, which lets them play through an
// outage first. Nothing is sent in the background: a notice leaves only when a test runs the
// worker.
class PushDelivery : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // The port is fixed before anything listens on it, so the publisher can be built for a broker
    // that starts later.
    port_ = push_test::freeLoopbackPort();
    broker_ = std::make_unique<Broker>(dir_, port_);
    auto publisher = std::make_unique<server::push::MqttPublisher>("127.0.0.1", port_, "verdano-test-server");
    worker_ = std::make_unique<server::push::DeliveryWorker>(
        storage_, clock_, std::move(publisher),
        [this](verdano::transport::LogLevel, std::string_view line) { logLines_.emplace_back(line); });
    played_ = playGame("fewWords", 7);
    // The service has to know the words of the played game, or its saves would not be accepted as
    // they stand.
    allowWords(played_.words);
    // Worker and service write to the same list, so linesContaining searches the lines of both.
    service_->setLog([this](verdano::transport::LogLevel, std::string_view line) { logLines_.emplace_back(line); });
    hostId_ = newPlayer("host", "Ann");
    guestId_ = newPlayer("guest", "Bob");
    registerPush("host", kHostPush);
    registerPush("guest", kGuestPush);
  }
  void TearDown() override {
    // The worker and the broker use the storage and the directory of the base fixture, so they go
    // before its TearDown.
    worker_.reset();
    broker_.reset();
    ServiceTest::TearDown();
  }

  void registerPush(const std::string& device, const std::string& pushId) {
    // The identifier travels with an ordinary loadInfo request. Only the request must succeed: a
    // malformed identifier passes this check too, although it is not stored.
    const Json a = send(device, {{"action", "loadInfo"}, {"ratingsLoaded", "true"}, {"oneSignalUserId", pushId}});
    ASSERT_FALSE(a.contains("failed")) << a.dump();
  }
  std::unique_ptr<Subscriber> subscribeBoth() {
    auto s = std::make_unique<Subscriber>(port_);
    // Listening on both topics lets a test also prove that a player got nothing.
    EXPECT_TRUE(s->subscribe({worker_->topicFor(kHostPush), worker_->topicFor(kGuestPush)}));
    return s;
  }
  // Turn i of the played game, saved by its mover.
  void saveTurn(st::Id gameId, std::size_t i) {
    // records is indexed by turn, while movers starts at the first turn: turn 3 is records[3],
    // made by movers[2]. Mover 1 is the host.
    const auto& g = played_.game;
    const Json a = send(g.movers[i - 1] == 1 ? "host" : "guest", saveForm(g.records[i], gameId));
    ASSERT_FALSE(a.contains("failed")) << a.dump();
  }
  const char* pushOfMover(std::size_t i) const { return played_.game.movers[i - 1] == 1 ? kHostPush : kGuestPush; }
  const char* pushOfOther(std::size_t i) const { return played_.game.movers[i - 1] == 1 ? kGuestPush : kHostPush; }
  // Rounds of the worker until nothing is due, and a moment for the broker to pass the messages on.
  int deliverAll() {
    int sent = 0;
    // The total covers all five rounds, so a notice sent again in a later round would show up as a
    // count too high.
    for (int round = 0; round < 5; ++round) sent += worker_->runOnce();
    std::this_thread::sleep_for(200ms);
    return sent;
  }
  // Keeps the order of arrival, which the chat test relies on. A payload that is not JSON throws
  // and fails the test.
  static std::vector<nlohmann::json> on(const std::vector<Message>& all, const std::string& topic) {
    std::vector<nlohmann::json> out;
    for (const auto& m : all) {
      if (m.topic == topic) out.push_back(nlohmann::json::parse(m.payload));
    }
    return out;
  }
  int linesContaining(const std::string& part) const {
    int n = 0;
    // Adds one for each line that has the part, however often it occurs there.
    for (const auto& l : logLines_) n += l.find(part) != std::string::npos;
    return n;
  }

  int port_ = 0;
  std::unique_ptr<Broker> broker_;
  std::unique_ptr<server::push::DeliveryWorker> worker_;
  PlayedGame played_;
  st::Id hostId_ = 0, guestId_ = 0;
  std::vector<std::string> logLines_;
};

TEST_F(PushDelivery, OneSaveSendsOneNoticeToTheOtherPlayerAndNoneToTheMover) {
  ASSERT_TRUE(broker_->start());
  const auto id = playUpTo(played_, 2, "host", "guest");
  ASSERT_GT(id, 0);
  deliverAll();  // the join and turn 2, before anyone listens
  // Subscribing after the first delivery keeps the earlier notices out of the counts below.
  auto sub = subscribeBoth();

  saveTurn(id, 3);
  EXPECT_EQ(deliverAll(), 1);
  const auto all = sub->waitFor(1, 2s);
  const auto other = on(all, worker_->topicFor(pushOfOther(3)));
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0]["kind"], "turn");
  EXPECT_EQ(other[0]["gameId"], id);
  // The text names the player who moved, not the one who receives it.
  EXPECT_EQ(other[0]["body"], played_.game.movers[2] == 1 ? "Ann has moved. Your turn!" : "Bob has moved. Your turn!");
  EXPECT_TRUE(on(all, worker_->topicFor(pushOfMover(3))).empty());

  // More rounds send nothing again, and a repeat of the same save queues nothing.
  saveTurn(id, 3);
  // saveTurn has checked that the repeated save is answered without a failure, so a client may
  // safely send it again.
  EXPECT_EQ(deliverAll(), 0);
  // This counts both topics, so the mover has received nothing late either.
  EXPECT_EQ(sub->messages().size(), 1u);
  EXPECT_EQ(storage_->pushOutbox().queuedCount(), 0);
}

TEST_F(PushDelivery, ANoticeSavedWhileTheBrokerIsDownArrivesOnceWhenItIsBack) {
  const auto id = playUpTo(played_, 2, "host", "guest");
  ASSERT_GT(id, 0);
  saveTurn(id, 3);
  // The broker has not been started, so each round fails to connect. Two calls make ten rounds,
  // yet the log may hold only one warning.
  EXPECT_EQ(deliverAll(), 0);
  EXPECT_EQ(deliverAll(), 0);
  EXPECT_EQ(linesContaining("unreachable"), 1) << "one warning per outage";
  // The join (for the host), turns 2 and 3, each for the other player.
  EXPECT_EQ(storage_->pushOutbox().queuedCount(), 3);

  ASSERT_TRUE(broker_->start());
  // The subscriber must be listening before the worker sends, or it would miss the queued notices.
  auto sub = subscribeBoth();
  // The clock has not been moved since the outage, so failed rounds must leave the notices due.
  EXPECT_EQ(deliverAll(), 3);
  EXPECT_EQ(deliverAll(), 0);
  const auto all = sub->waitFor(3, 2s);
  EXPECT_EQ(all.size(), 3u);
  const auto forOther = on(all, worker_->topicFor(pushOfOther(3)));
  std::size_t turn3 = 0;
  for (const auto& n : forOther) turn3 += n["kind"] == "turn" && n["gameId"] == id;
  // At least one, because the notice of turn 2 would match as well if it went to the same player.
  EXPECT_GE(turn3, 1u);
  EXPECT_EQ(linesContaining("reachable: sending"), 1);
  EXPECT_EQ(storage_->pushOutbox().queuedCount(), 0);
  // The ids are distinct: a device drops a repeat by id.
  std::set<long long> ids;
  for (const auto& m : all) ids.insert(nlohmann::json::parse(m.payload)["id"].get<long long>());
  EXPECT_EQ(ids.size(), 3u);
}

TEST_F(PushDelivery, TheReminderFiresOnceTwoHoursBeforeTheDeadline) {
  ASSERT_TRUE(broker_->start());
  const auto id = playUpTo(played_, 2, "host", "guest");
  ASSERT_GT(id, 0);
  deliverAll();
  auto sub = subscribeBoth();
  const auto game = storage_->games().game(id);
  ASSERT_TRUE(game);
  // The reminder is meant for the player whose turn it is; the other one must hear nothing.
  const auto moverPush = game->currentPlayer == 1 ? kHostPush : kGuestPush;
  const auto waiterPush = game->currentPlayer == 1 ? kGuestPush : kHostPush;

  // 7201 seconds before the deadline, one short of the reminder. The scheduled jobs queue it and
  // the worker sends it, so both have to run at each step.
  clock_->set(game->deadline - 2 * 3600 - 1);
  service_->runScheduledJobs();
  EXPECT_EQ(deliverAll(), 0) << "a second too early";
  clock_->advance(1);
  service_->runScheduledJobs();
  EXPECT_EQ(deliverAll(), 1);
  // Three half hours lead from two hours to 30 minutes before the deadline. The game is still open
  // there, so a second reminder would be the only thing to send.
  for (int i = 0; i < 3; ++i) {
    clock_->advance(1800);
    service_->runScheduledJobs();
  }
  EXPECT_EQ(deliverAll(), 0);
  const auto all = sub->waitFor(1, 2s);
  const auto mover = on(all, worker_->topicFor(moverPush));
  ASSERT_EQ(mover.size(), 1u);
  EXPECT_EQ(mover[0]["kind"], "reminder");
  EXPECT_EQ(mover[0]["gameId"], id);
  EXPECT_TRUE(on(all, worker_->topicFor(waiterPush)).empty());
}

TEST_F(PushDelivery, AMalformedPushIdentifierIsRefusedAndNothingIsQueuedForIt) {
  // Slashes separate the levels of an MQTT topic and # is a wildcard, so such an identifier could
  // not stand as one plain part of a topic.
  registerPush("guest", "bad/topic/#");
  // The identifier registered in SetUp stays in force; a refused one does not erase it.
  EXPECT_EQ(storage_->pushOutbox().pushId(guestId_), kGuestPush);
  EXPECT_EQ(linesContaining("push identifier refused"), 1);
}

TEST_F(PushDelivery, ChatAndTheGamesEndNotifyTheOtherSeat) {
  ASSERT_TRUE(broker_->start());
  const auto id = playUpTo(played_, 2, "host", "guest");
  deliverAll();
  auto sub = subscribeBoth();
  // The host writes, so the single notice goes to the guest.
  const Json chat = send("host", {{"action", "sendChatMessage"}, {"gameId", std::to_string(id)}, {"message", "hi"}});
  ASSERT_FALSE(chat.contains("failed")) << chat.dump();
  EXPECT_EQ(deliverAll(), 1);
  // The deadline passes: both players hear the game is over.
  clock_->advance(25 * 3600);
  // The jump also crosses the time of the reminder. Exactly two notices follow, one for each
  // player, so an ended game sends no late reminder.
  service_->runScheduledJobs();
  EXPECT_EQ(deliverAll(), 2);
  // One chat notice and two about the end of the game.
  const auto all = sub->waitFor(3, 2s);
  const auto guest = on(all, worker_->topicFor(kGuestPush));
  const auto host = on(all, worker_->topicFor(kHostPush));
  // The guest has both kinds, in the order they were queued; the host did not get a notice of his
  // own message.
  ASSERT_EQ(guest.size(), 2u);
  EXPECT_EQ(guest[0]["kind"], "chat");
  EXPECT_EQ(guest[0]["body"], "Ann sent you a chat message.");
  EXPECT_EQ(guest[1]["kind"], "gameOver");
  ASSERT_EQ(host.size(), 1u);
  EXPECT_EQ(host[0]["kind"], "gameOver");
}

}  // namespace
}  // namespace game_test
