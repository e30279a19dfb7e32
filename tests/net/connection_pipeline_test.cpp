// The request pipeline: the pending request behind the offline overlay, the
// envelope, the back-off of re-opening, and the save that is never lost.
#include <algorithm>

#include "connection_fixture.h"
#include "platform/base64.h"

namespace net_test {
namespace {

class Pipeline : public ConnectionFixture {
 protected:
  // Connected, then the server goes away.
  void connectThenDrop() {
    connect();
    server().serverDisconnect();
    frame();
    ASSERT_FALSE(connection->connected);
  }
  void reconnect() {
    p.loop.advance(6.0);  // past any back-off delay
    server().serverConnect();
    frame();
    ASSERT_TRUE(connection->connected);
  }
};

TEST_F(Pipeline, OfflineRequestRaisesOverlayWaitsAndGoesOutOnReconnect) {
  connectThenDrop();
  EXPECT_FALSE(overlayShown());  // a disconnect alone does not raise it
  const int closes = server().closeRequests;
  connection->loadGame(11);
  EXPECT_TRUE(overlayShown());
  EXPECT_EQ(server().closeRequests, closes + 1);
  connection->getTimeLine(12);  // a second offline request is lost
  ASSERT_TRUE(connection->formDataToBeLoaded.has_value());
  EXPECT_EQ(connection->formDataToBeLoaded->action(), "loadGame");
  EXPECT_TRUE(server().emitted.empty());
  reconnect();
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(connection->formDataToBeLoaded.has_value());
  ASSERT_EQ(sentActions(), (std::vector<std::string>{"loadGame"}));
  EXPECT_EQ(lastSent()["gameId"], "11");
  EXPECT_TRUE(lastSent().contains("auth"));
}

TEST_F(Pipeline, OfflineChatPollIsDroppedSilently) {
  connectThenDrop();
  connection->loadGame(3);
  connection->getChatMessages(3, 1, 0);
  EXPECT_EQ(connection->formDataToBeLoaded->action(), "loadGame");
  build();
  frame();
  connection->getChatMessages(3, 1, 0);
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(connection->formDataToBeLoaded.has_value());
}

TEST_F(Pipeline, EnvelopeFollowsTheFieldsInItsOrder) {
  p.device.setModel("Pixel 9");
  p.device.setName("Olha's phone");
  p.device.setAppVersion("2.4.1");
  p.preferences.setString("facebookId", "fb-77");
  build();
  global->language = "ua";
  connect();
  connection->checkForChangedTurn(5);
  const Json form = lastSent();
  std::vector<std::string> keys;
  for (const auto& [key, value] : form.items()) {
    keys.push_back(key);
    EXPECT_TRUE(value.is_string()) << key;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"action", "gameId", "deviceModel", "deviceUniqueIdentifier", "deviceName",
                                            "facebookId", "language", "version", "auth"}));
  EXPECT_EQ(form["deviceModel"], "Pixel 9");
  EXPECT_EQ(form["deviceName"], "Olha's phone");
  EXPECT_EQ(form["facebookId"], "fb-77");
  EXPECT_EQ(form["language"], "ua");
  EXPECT_EQ(form["version"], "2.4.1");
  EXPECT_EQ(form["auth"], "Basic " + platform::base64Encode(std::string_view("client:s3cret")));
  // The identifier is the platform's: random, made once and kept.
  const std::string id = form["deviceUniqueIdentifier"];
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(id, p.preferences.getString(platform::kDeviceIdentifierKey));
  connection->checkForChangedTurn(5);
  EXPECT_EQ(lastSent()["deviceUniqueIdentifier"], id);
}

TEST_F(Pipeline, TestModeUsesPort8080OfTheSameHost) {
  p.preferences.setInt("testmode", 1);
  build();
  EXPECT_EQ(server().options.url, "wss://game.example:8080/socket.io/");
}

TEST_F(Pipeline, ReopeningAClosedSocketBacksOffInsteadOfEveryFrame) {
  // A server that is down: every attempt fails, 60 s of frames.
  frame();
  for (int i = 0; i < 1800; ++i) {
    if (server().openRequests > 0 && i % 7 == 0) server().serverError("connection refused");
    frame();
  }
  // At once, then after 1, 2, 4, then 5 s each (each +-50 %, capped at 5 s):
  // between 14 (longest delays) and 26 (shortest), far from 1800.
  EXPECT_GE(server().openRequests, 13);
  EXPECT_LE(server().openRequests, 27);
}

TEST_F(Pipeline, BackOffStartsAgainAfterASuccessfulOpen) {
  frame();
  p.loop.advance(30.0);  // attempts pile up the delay to 5 s
  server().serverConnect();
  frame();
  server().serverDisconnect();
  const int before = server().openRequests;
  p.loop.advance(7.5);  // after a success the next delays are short again
  EXPECT_GE(server().openRequests - before, 2);
}

TEST_F(Pipeline, UnansweredSaveIsSentAgainAfterEveryReconnectUntilAnswered) {
  connect();
  rules::ProgressData record;
  record.game_id = 9;
  record.currentTurn = 4;
  connection->saveProgress(record);
  EXPECT_TRUE(connection->saveAwaitingAnswer());
  server().serverDisconnect();  // the answer is lost with the socket
  frame();
  reconnect();
  reconnect();  // no answer came after the first resend either
  EXPECT_EQ(sentActions(), (std::vector<std::string>{"saveGame", "saveGame"}));
  server().serverDisconnect();
  frame();
  reconnect();
  ASSERT_EQ(sentActions().size(), 3u);
  answer(R"({"action":"saveGame","game_id":9,"game":"","timeout":100,"currentTurn":5})");
  EXPECT_FALSE(connection->saveAwaitingAnswer());
  server().serverDisconnect();
  frame();
  reconnect();
  EXPECT_EQ(sentActions().size(), 3u);
}

TEST_F(Pipeline, SaveOutranksAnyOtherPendingRequestAndIsSentOnce) {
  connectThenDrop();
  connection->checkForChangedTurn(9);
  rules::ProgressData record;
  record.game_id = 9;
  connection->saveProgress(record);
  EXPECT_EQ(connection->formDataToBeLoaded->action(), "saveGame");
  connection->loadGame(9);  // later requests still do not replace it
  EXPECT_EQ(connection->formDataToBeLoaded->action(), "saveGame");
  reconnect();
  EXPECT_EQ(sentActions(), (std::vector<std::string>{"saveGame"}));
}

TEST_F(Pipeline, ResentSaveGoesBeforeThePendingRequest) {
  connect();
  rules::ProgressData record;
  record.game_id = 2;
  connection->saveProgress(record);
  server().serverDisconnect();
  frame();
  connection->checkForChangedTurn(2);
  reconnect();
  EXPECT_EQ(sentActions(), (std::vector<std::string>{"saveGame", "saveGame", "checkForChangedTurn"}));
}

TEST_F(Pipeline, RefusedSaveIsNotSentAgain) {
  connect();
  connection->saveProgress(rules::ProgressData{});
  answer(R"({"action":"saveGame","failed":true,"reason":"badMove"})");
  EXPECT_FALSE(connection->saveAwaitingAnswer());
}

TEST_F(Pipeline, FormTextIsOneJsonStringArgumentEvenForOddInput) {
  connect();
  connection->setPlayerName("Ол\"я\n\xff", true);
  ASSERT_EQ(server().emitted.size(), 1u);
  const Json form = lastSent();
  // Invalid UTF-8 is replaced, not thrown on.
  EXPECT_EQ(form["playerName"], "Ол\"я\n\xEF\xBF\xBD");
  EXPECT_EQ(form["newPlayer"], "true");
}

}  // namespace
}  // namespace net_test
