// The connection verdict, the first-verdict timeout, the request wait and
// pause/resume, stepped frame by frame on the twin.
#include "connection_fixture.h"

namespace net_test {
namespace {

using platform::Reachability;

class Verdict : public ConnectionFixture {};

TEST_F(Verdict, CreationRegistersEveryHandlerBeforeItAsksToOpen) {
  EXPECT_FALSE(connection->connection_checked);
  // The client must not open itself: what it says before the handlers are in
  // place reaches nobody.
  EXPECT_FALSE(server().options.autoConnect);
  EXPECT_EQ(server().openRequests, 1);
  frame();
  for (const char* event : {"connect", "reconnect", "error", "reconnect_failed", "disconnect", "response"}) {
    EXPECT_TRUE(server().hasHandler(event)) << event;
  }
  EXPECT_EQ(server().openRequests, 1);
  EXPECT_EQ(server().options.url, "wss://game.example/socket.io/");
  EXPECT_DOUBLE_EQ(server().options.timeout, 10);
  EXPECT_DOUBLE_EQ(server().options.reconnectionDelay, 1);
  EXPECT_DOUBLE_EQ(server().options.reconnectionDelayMax, 5);
  EXPECT_DOUBLE_EQ(server().options.randomizationFactor, 0.5);
  EXPECT_FALSE(connection->connection_checked);
}

struct VerdictCase {
  const char* name;
  void (*event)(platform::twin::ScriptedSocketLog&);
  Reachability reach;
  bool connected;
};

class VerdictTable : public ConnectionFixture, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictTable, LastSocketEventAndReachabilityDecide) {
  const auto c = GetParam();
  frame();
  server().serverConnect();  // start from an open socket
  frame();
  ASSERT_TRUE(connection->connected);
  p.device.setReachability(c.reach);
  c.event(server());
  frame();
  EXPECT_TRUE(connection->connection_checked);
  EXPECT_EQ(connection->connected, c.connected);
}

INSTANTIATE_TEST_SUITE_P(
    Events, VerdictTable,
    ::testing::Values(
        VerdictCase{"reconnect_with_network", [](auto& s) { s.serverReconnect(); }, Reachability::ViaLocalAreaNetwork,
                    true},
        VerdictCase{"connect_on_carrier", [](auto& s) { s.serverConnect(); }, Reachability::ViaCarrierDataNetwork, true},
        VerdictCase{"connect_without_network", [](auto& s) { s.serverConnect(); }, Reachability::NotReachable, false},
        VerdictCase{"error", [](auto& s) { s.serverError("refused"); }, Reachability::ViaLocalAreaNetwork, false},
        VerdictCase{"disconnect", [](auto& s) { s.serverDisconnect(); }, Reachability::ViaLocalAreaNetwork, false},
        VerdictCase{"reconnect_failed", [](auto& s) { s.serverEvent("reconnect_failed", ""); },
                    Reachability::ViaLocalAreaNetwork, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Verdict, BecomingDisconnectedClearsTheWaitAndClosesTheSocket) {
  connect();
  connection->loadGame(3);
  frames(3);
  ASSERT_TRUE(connection->socketRequestInProgress);
  const int closes = server().closeRequests;
  server().serverDisconnect();
  frame();
  EXPECT_FALSE(connection->connected);
  EXPECT_FALSE(connection->socketRequestInProgress);
  EXPECT_EQ(connection->socketRequestTime, 0);
  EXPECT_EQ(server().closeRequests, closes + 1);
}

// A socket that answers inside open(), as one on loopback may before the next
// frame: its answer is the first verdict, in the first frame.
class ImmediateAnswer : public ConnectionFixture, public ::testing::WithParamInterface<platform::twin::OpenAnswer> {};

TEST_P(ImmediateAnswer, IsTheVerdictOfTheFirstFrame) {
  p.sockets.openAnswer = GetParam();
  build();
  frame();
  EXPECT_TRUE(connection->connection_checked);
  EXPECT_EQ(connection->connected, GetParam() == platform::twin::OpenAnswer::Connect);
}

INSTANTIATE_TEST_SUITE_P(Answers, ImmediateAnswer,
                         ::testing::Values(platform::twin::OpenAnswer::Connect, platform::twin::OpenAnswer::Fail),
                         [](const auto& info) {
                           return std::string(info.param == platform::twin::OpenAnswer::Connect ? "connect" : "error");
                         });

TEST_F(Verdict, NoNetworkAtLaunchGivesTheVerdictInTheFirstFrame) {
  p.device.setReachability(Reachability::NotReachable);
  frame();
  EXPECT_TRUE(connection->connection_checked);
  EXPECT_FALSE(connection->connected);
}

TEST_F(Verdict, SilentServerGivesTheVerdictAfterTenSeconds) {
  frames(299);
  EXPECT_FALSE(connection->connection_checked);
  frame();  // 10.0 s: the timer reaches 0
  EXPECT_TRUE(connection->connection_checked);
  EXPECT_FALSE(connection->connected);
  EXPECT_TRUE(connection->socketChecked);
}

TEST_F(Verdict, NoEndpointOrNoSocketClientMeansOfflineAtOnce) {
  build(net::ConnectionSettings{});
  EXPECT_TRUE(connection->connection_checked);
  EXPECT_FALSE(connection->connected);
  EXPECT_EQ(connection->socketManager, nullptr);
  services.sockets = nullptr;
  platform::ServicesScope noSockets(services);
  build();
  EXPECT_TRUE(connection->connection_checked);
  frames(2);
  EXPECT_FALSE(connection->connected);
}

TEST_F(Verdict, BecomingConnectedForcesTheMenuRefresh) {
  struct Menu : net::MenuResponses {
    void infoLoaded(const net::Json&) override {}
    void gameDataLoaded() override {}
    void wrongCodeError() override {}
    void reloadMenuInOneSecond() override {}
    void readAllHistoryItemsComplete() override {}
    void dataReceived(const net::Json&) override {}
    void setTimeFromLastMenuUpdate(double s) override { refresh = s; }
    double refresh = 0;
  };
  auto menu = std::make_shared<Menu>();
  p.scenes.find("Canvas").setComponent<net::MenuResponses>(menu);
  connect();
  EXPECT_EQ(menu->refresh, 61);
  menu->refresh = 0;
  frames(3);  // staying connected does not force it again
  EXPECT_EQ(menu->refresh, 0);
}

TEST_F(Verdict, SecondInstanceDestroysItselfAndTheFirstKeepsItsState) {
  connect();
  Connection second(services, testSettings());
  EXPECT_FALSE(second.alive());
  EXPECT_EQ(Connection::instance, connection.get());
  EXPECT_TRUE(connection->connected);
}

TEST_F(Verdict, ClosedSocketStaysDisconnectedUntilItOpensAgain) {
  connect();
  p.device.sendPause(true);  // closes the socket; the client sends no event of its own
  frames(3);
  EXPECT_FALSE(connection->connected);
  server().serverConnect();
  frame();
  EXPECT_TRUE(connection->connected);
}

TEST_F(Verdict, OfflineRequestBeforeTheVerdictDoesNotLeaveAClosedSocketConnected) {
  frame();
  server().serverConnect();
  connection->loadGame(1);  // the verdict is not taken yet: kept back, socket closed
  frame();
  EXPECT_FALSE(connection->connected);
  EXPECT_TRUE(server().emitted.empty());
  server().serverConnect();
  frame();
  EXPECT_EQ(sentActions(), std::vector<std::string>{"loadGame"});
}

class RequestWait : public ConnectionFixture {};

TEST_F(RequestWait, TenSecondsExactlyDoNotTimeOutOneFrameMoreDoes) {
  connect();
  connection->loadGame(7);
  frames(300);  // 10.0 s of waiting
  EXPECT_TRUE(connection->socketRequestInProgress);
  EXPECT_NEAR(connection->socketRequestTime, 10.0, 1e-6);
  frame();  // 10.0 s and one frame
  EXPECT_EQ(connection->socketRequestTime, 0);
  EXPECT_TRUE(connection->socketRequestInProgress);
  frames(29);
  EXPECT_EQ(p.scenes.currentSceneName(), "");
  frames(1);  // one second after the timeout
  frame();    // the load happens after the frame
  EXPECT_EQ(p.scenes.currentSceneName(), "menu");
}

TEST_F(RequestWait, WithoutAnyAnswerTheMenuReloadsEveryTenSeconds) {
  connect();
  connection->loadInfo(0);
  p.loop.advance(31.5);
  EXPECT_EQ(p.scenes.loadHistory(), (std::vector<std::string>{"menu", "menu", "menu"}));
}

TEST_F(RequestWait, AnyAnswerEndsTheWaitEvenForAnotherRequest) {
  connect();
  connection->loadGame(1);
  connection->getTimeLine(1);
  frames(5);
  answer(R"({"action":"getTimeLine","logs":[]})");
  EXPECT_FALSE(connection->socketRequestInProgress);
  EXPECT_EQ(connection->socketRequestTime, 0);
}

TEST_F(RequestWait, SendingDoesNotResetTheTimeAlreadyCounted) {
  connect();
  connection->loadGame(1);
  frames(150);
  connection->loadGame(2);
  frames(151);
  EXPECT_EQ(connection->socketRequestTime, 0);  // timed out at 10 s after the first
}

class PauseAndResume : public ConnectionFixture {};

TEST_F(PauseAndResume, AddsPlayTimeSincePreviousPauseOrLaunch) {
  connect();
  p.loop.advance(20.0 - p.loop.time());
  p.device.sendPause(true);
  EXPECT_NEAR(p.preferences.getFloat("timePlayed"), 20.0, 1e-3);
  EXPECT_FALSE(connection->connected);
  p.loop.advance(5.0);
  p.device.sendPause(false);
  EXPECT_NEAR(p.preferences.getFloat("timePlayed"), 25.0, 1e-3);
  EXPECT_NEAR(connection->lastPauseTime, 25.0, 1e-3);
}

TEST_F(PauseAndResume, RatedGameAddsNothingButStillDrops) {
  p.preferences.setInt("gameRated", 1);
  connect();
  const int closes = server().closeRequests;
  p.loop.advance(3.0);
  p.device.sendPause(true);
  EXPECT_FALSE(p.preferences.hasKey("timePlayed"));
  EXPECT_FALSE(connection->connected);
  EXPECT_EQ(server().closeRequests, closes + 1);
}

TEST_F(PauseAndResume, DropClearsTheWaitAndTheNextOpenRestoresTheVerdict) {
  connect();
  connection->loadGame(1);
  frame();
  p.device.sendPause(true);
  EXPECT_FALSE(connection->socketRequestInProgress);
  frame();  // the frame loop asks to open again
  server().serverConnect();
  frame();
  EXPECT_TRUE(connection->connected);
}

}  // namespace
}  // namespace net_test
