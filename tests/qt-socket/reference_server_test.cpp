// Interoperability with the reference Node server.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/qt/socket_io_client.h"
#include "test_peers.h"

namespace {

using platform::qt::QtSocketIoClient;
using socket_test::optionsFor;
using socket_test::Recorder;
using socket_test::runFor;
using socket_test::waitFor;

class QtSocketReferenceServer : public ::testing::Test {
 protected:
  // Called from the test body, not from SetUp(), because the ping timing differs between tests and
  // the server takes it at launch.
  void start(int pingIntervalMs = 25000, int pingTimeoutMs = 20000) {
    std::string whyNot;
    server_ = socket_test::startReferenceServer(pingIntervalMs, pingTimeoutMs, &whyNot);
    if (!server_) skipped_ = whyNot;
  }
  // Dereferences server_, so call it only after the test has asserted that the server started.
  std::string url() const { return "ws://127.0.0.1:" + std::to_string(server_->port()) + "/socket.io/"; }

  std::unique_ptr<socket_test::ServerProcess> server_;
  std::string skipped_;
};

QJsonObject referenceObjectOf(const std::string& json) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

TEST_F(QtSocketReferenceServer, EmitsAndReceives) {
  start();
  if (!server_ && !skipped_.empty()) GTEST_SKIP() << skipped_;
  ASSERT_TRUE(server_) << "the server did not start";
  QtSocketIoClient client(optionsFor(url()));
  Recorder events(client);
  client.open();
  ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 5000)) << events.summary();

  // Lengths are counted in UTF-8 bytes on the wire: non-Latin text and a
  // long answer must come back whole.
  const std::vector<QString> words = {"plain", QString::fromUtf8("Їжак ёж 🦔"), QString(200000, QChar('x'))};
  // The same connection carries all the words, so a length counted wrongly for one would also
  // disturb those after it.
  for (std::size_t i = 0; i < words.size(); ++i) {
    QJsonObject request{{"action", "echo"}, {"word", words[i]}};
    const QByteArray text = QJsonDocument(request).toJson(QJsonDocument::Compact);
    const QByteArray argument = QJsonDocument(QJsonObject{{"t", QString::fromUtf8(text)}}).toJson(QJsonDocument::Compact);
    // the argument is a JSON string holding the request, as the game sends it
    const QByteArray asString = argument.mid(5, argument.size() - 6);
    client.emitEvent("message", asString.toStdString());
    // The recorder keeps earlier answers, so the expected count grows by one per word.
    ASSERT_TRUE(waitFor([&] { return events.count("response") == static_cast<int>(i + 1); }, 5000)) << i;
    const QJsonObject answer = referenceObjectOf(*events.last("response"));
    EXPECT_EQ(answer.value("echo").toObject().value("word").toString(), words[i]) << i;
  }
}

// What the server does to the connection, and what the client makes of it.
TEST_F(QtSocketReferenceServer, ServerSideDisconnects) {
  start();
  if (!server_ && !skipped_.empty()) GTEST_SKIP() << skipped_;
  ASSERT_TRUE(server_) << "the server did not start";
  struct Case {
    const char* action;
    std::string reason;
    bool comesBack;
  };
  for (const Case& c :
       std::vector<Case>{{"leave", "\"io server disconnect\"", false}, {"drop", "\"transport close\"", true}}) {
    auto options = optionsFor(url());
    // Short delays let the client return well inside the 5000 ms wait, and make the 700 ms of
    // quiet below long enough to show that it stays away.
    options.reconnectionDelay = 0.1;
    options.reconnectionDelayMax = 0.2;
    QtSocketIoClient client(options);
    Recorder events(client);
    client.open();
    ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 5000)) << c.action << " " << events.summary();
    // The pieces join into one JSON string argument, for "leave" "{\"action\":\"leave\"}", with
    // the outer quotes and backslashes included.
    client.emitEvent("message", std::string(R"("{\"action\":\")") + c.action + R"(\"}")");
    ASSERT_TRUE(waitFor([&] { return events.count("disconnect") == 1; }, 5000)) << c.action << " " << events.summary();
    // last() gives an optional, and an empty one equals no string, so a missing event fails here
    // too.
    EXPECT_EQ(events.last("disconnect"), c.reason) << c.action;
    if (c.comesBack) {
      ASSERT_TRUE(waitFor([&] { return events.count("reconnect") == 1; }, 5000)) << c.action << " " << events.summary();
      EXPECT_TRUE(client.isOpen());
    } else {
      // An absence has no event to wait for, so the loop simply runs for a while and the counts
      // are checked afterwards.
      runFor(700);
      EXPECT_FALSE(client.isOpen()) << c.action;
      EXPECT_EQ(events.count("reconnect"), 0) << c.action;
    }
  }
}

// The server pings every 200 ms and closes a client whose pong is 300 ms
// late: an idle client stays connected for many rounds.
TEST_F(QtSocketReferenceServer, PingsKeepAnIdleConnectionAlive) {
  // A client that never answered would be closed about 500 ms in, 200 for the first ping plus 300
  // for the pong. The 1500 ms of idling below spans that three times, about seven pings.
  start(200, 300);
  if (!server_ && !skipped_.empty()) GTEST_SKIP() << skipped_;
  ASSERT_TRUE(server_) << "the server did not start";
  QtSocketIoClient client(optionsFor(url()));
  Recorder events(client);
  client.open();
  ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 5000)) << events.summary();
  runFor(1500);
  EXPECT_TRUE(client.isOpen()) << events.summary();
  EXPECT_EQ(events.count("disconnect"), 0) << events.summary();
  // An open flag alone could be stale, so a full round trip shows that both directions still work.
  client.emitEvent("message", R"("{\"action\":\"still\"}")");
  ASSERT_TRUE(waitFor([&] { return events.count("response") == 1; }, 5000)) << events.summary();
}

}  // namespace
