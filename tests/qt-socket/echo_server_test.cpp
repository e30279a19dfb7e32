// Our own server's transport, over plain WebSocket and over TLS verified
// against a local certificate authority.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/qt/socket_io_client.h"
#include "test_peers.h"

namespace {

using platform::qt::QtSocketIoClient;
using socket_test::optionsFor;
using socket_test::Recorder;
using socket_test::waitFor;

// Broken JSON does not throw here: Qt hands back a null document and its object() is empty. The
// value comparisons in expectEcho() then fail and print the raw payload.
QJsonObject objectOf(const std::string& json) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

// Connects, asks once, and checks the answer carries the request back.
void expectEcho(QtSocketIoClient& client, Recorder& events) {
  // A failed ASSERT in this helper leaves only the helper, so the calling test carries on with its
  // next line.
  client.open();
  ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 5000)) << events.summary();
  // The argument is JSON text, so its outer quotes matter: the server receives one string, and
  // that string holds the request as JSON of its own.
  client.emitEvent("message", R"("{\"action\":\"echo\",\"word\":\"ґанок\"}")");
  ASSERT_TRUE(waitFor([&] { return events.count("response") == 1; }, 5000)) << events.summary();
  // The wait above has seen one "response", so last() holds a value when it is dereferenced.
  const QJsonObject answer = objectOf(*events.last("response"));
  EXPECT_EQ(answer.value("action").toString(), "echo") << *events.last("response");
  EXPECT_EQ(answer.value("word").toString(), QString::fromUtf8("ґанок")) << *events.last("response");
}

TEST(QtSocketEchoServer, PlainWebSocket) {
  std::string whyNot;
  auto server = socket_test::startEchoServer({}, &whyNot);
  // A null server with a reason means the server is not available in this build, which skips the
  // test. A null server without a reason means it was there but did not come up, which fails on
  // the next line.
  if (!server && !whyNot.empty()) GTEST_SKIP() << whyNot;
  ASSERT_TRUE(server) << "the echo server did not start";
  QtSocketIoClient client(optionsFor("ws://127.0.0.1:" + std::to_string(server->port(0)) + "/socket.io/"));
  Recorder events(client);
  expectEcho(client, events);
  EXPECT_EQ(events.count("connect"), 1);
}

// GoogleTest builds a new fixture for each test, so each one makes its own certificate set in its
// own directory.
class QtSocketTls : public ::testing::Test {
 protected:
  // A fatal failure in SetUp() keeps the test body from running, so the tests can use the
  // certificate paths without checking them.
  void SetUp() override { ASSERT_TRUE(certificates_.ok) << "make-local-cert.sh failed"; }
  std::unique_ptr<socket_test::ServerProcess> startTls(const QString& bind) {
    std::string whyNot;
    // Passing "--port" here stops startEchoServer() from adding its own "--port 0". The start-up
    // pattern accepts a minus sign, so a reported -1 still parses, and the TLS port stays at index
    // 1.
    auto server = socket_test::startEchoServer(
        {"--bind", bind, "--port", "-1", "--tls-port", "0", "--cert", certificates_.cert, "--key", certificates_.key},
        &whyNot);
    if (!server) skipped_ = whyNot;
    return server;
  }
  socket_test::LocalCertificates certificates_;
  std::string skipped_;
};

TEST_F(QtSocketTls, VerifiedAgainstTheLocalAuthority) {
  auto server = startTls("127.0.0.1");
  if (!server && !skipped_.empty()) GTEST_SKIP() << skipped_;
  ASSERT_TRUE(server) << "the server did not start";
  // One certificate has to cover both the address and the name, so both are tried against the same
  // server.
  for (const char* host : {"127.0.0.1", "localhost"}) {
    auto options = optionsFor(std::string("wss://") + host + ":" + std::to_string(server->port(1)) + "/socket.io/");
    options.caFile = certificates_.ca.toStdString();
    QtSocketIoClient client(options);
    Recorder events(client);
    expectEcho(client, events);
  }
}

// Never switched off: an unknown authority or a host the certificate does
// not name fails the attempt.
TEST_F(QtSocketTls, RefusedWithoutTheAuthorityOrForAnotherHost) {
  auto onTheNamedHost = startTls("127.0.0.1");
  if (!onTheNamedHost && !skipped_.empty()) GTEST_SKIP() << skipped_;
  ASSERT_TRUE(onTheNamedHost) << "the server did not start";
  auto onAnotherHost = startTls("127.0.0.2");  // loopback too, but not in the certificate
  if (!onAnotherHost && !skipped_.empty()) GTEST_SKIP() << skipped_;
  ASSERT_TRUE(onAnotherHost) << "the server did not start";

  struct Case {
    const char* what;
    std::string url;
    std::string caFile;
    std::string errorMentions;
  };
  const std::string named = "wss://127.0.0.1:" + std::to_string(onTheNamedHost->port(1)) + "/socket.io/";
  // Each row breaks one thing and leaves the rest valid. The last row, for example, has the right
  // authority and a running server, so only the host can be the cause.
  const std::vector<Case> cases = {
      {"no authority", named, "", "certificate"},
      {"authority file missing", named, certificates_.dir.filePath("missing.pem").toStdString(),
       "certificate authority file"},
      {"not an authority", named, certificates_.key.toStdString(), "certificate authority file"},
      {"the server's own certificate is no authority", named, certificates_.cert.toStdString(), "certificate"},
      {"another host", "wss://127.0.0.2:" + std::to_string(onAnotherHost->port(1)) + "/socket.io/",
       certificates_.ca.toStdString(), "host name"},
  };
  for (const auto& c : cases) {
    auto options = optionsFor(c.url);
    options.caFile = c.caFile;
    // With retries on, further attempts could add errors, and the wait below asks for exactly one.
    options.reconnection = false;
    QtSocketIoClient client(options);
    Recorder events(client);
    client.open();
    ASSERT_TRUE(waitFor([&] { return events.count("error") == 1; }, 5000)) << c.what << " " << events.summary();
    EXPECT_FALSE(client.isOpen()) << c.what;
    EXPECT_EQ(events.count("connect"), 0) << c.what;
    EXPECT_NE(events.last("error")->find(c.errorMentions), std::string::npos)
        << c.what << ": " << *events.last("error");
  }
}

}  // namespace
