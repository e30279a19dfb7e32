// The frame loop asks a closed socket to open in every frame: the client
// must still make no more than one attempt per back-off delay.
#include <gtest/gtest.h>

#include <QTimer>
#include <cctype>

#include "platform/qt/socket_io_client.h"
#include "test_peers.h"

namespace {

using platform::qt::QtSocketIoClient;
using socket_test::optionsFor;
using socket_test::Recorder;

struct Case {
  const char* what;
  bool silentServer;     // else a port nobody listens on
  bool closeEveryFrame;  // the caller also closes what it opened
  bool reconnection;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class QtSocketAttempts : public ::testing::TestWithParam<Case> {};

// With the spread pinned to its middle the delays are 1 s, 2 s, 4 s: over
// 3.5 s of frames the attempts start at 0, 1 and 3 s.
TEST_P(QtSocketAttempts, OneAttemptPerDelayWhileOpenIsCalledEveryFrame) {
  const Case& c = GetParam();
  socket_test::SilentServer silent;
  const int port = c.silentServer ? silent.port() : socket_test::closedPort();
  auto options = optionsFor("ws://127.0.0.1:" + std::to_string(port) + "/socket.io/");
  options.reconnection = c.reconnection;
  options.timeout = 10;
  QtSocketIoClient client(options, [] { return 0.5; });
  Recorder events(client);

  QTimer frames;
  frames.setInterval(33);
  QObject::connect(&frames, &QTimer::timeout, [&] {
    if (!client.isOpen()) client.open();
    if (c.closeEveryFrame) client.close();
  });
  client.open();
  frames.start();
  socket_test::runFor(3500);
  frames.stop();

  std::vector<double> starts;
  if (c.silentServer) {
    EXPECT_EQ(silent.accepted(), 3) << c.what;
  } else {
    for (const auto& e : events.of("error"))
      starts.push_back(std::chrono::duration<double>(e.at - events.entries().front().at).count());
    ASSERT_EQ(events.count("error"), 3) << c.what << " " << events.summary();
    // A refused connection fails at once, so its error marks the attempt.
    EXPECT_NEAR(starts[1], 1.0, 0.25) << c.what;
    EXPECT_NEAR(starts[2], 3.0, 0.25) << c.what;
  }
  EXPECT_FALSE(client.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Frames, QtSocketAttempts,
                         ::testing::Values(Case{"closed port", false, false, true},
                                           Case{"closed port, no reconnection", false, false, false},
                                           Case{"silent server, closed every frame", true, true, true}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The delay doubles from reconnectionDelay up to reconnectionDelayMax, spread
// by +-randomizationFactor and never above the cap (scaled down here: 20 ms
// growing to 100 ms).
TEST(QtSocketBackoff, DelaysGrowWithinTheSpreadAndTheCap) {
  struct Spread {
    double random;
    std::vector<double> delays;  // after the 1st, 2nd ... failure
  };
  const std::vector<Spread> spreads = {
      {0.5, {0.02, 0.04, 0.08, 0.1, 0.1}},
      {0.0, {0.01, 0.02, 0.04, 0.05, 0.05}},
      {0.999999, {0.03, 0.06, 0.1, 0.1, 0.1}},
  };
  for (const auto& s : spreads) {
    auto options = optionsFor("ws://127.0.0.1:" + std::to_string(socket_test::closedPort()) + "/socket.io/");
    options.reconnection = false;
    options.reconnectionDelay = 0.02;
    options.reconnectionDelayMax = 0.1;
    QtSocketIoClient client(options, [r = s.random] { return r; });
    Recorder events(client);
    for (std::size_t i = 0; i < s.delays.size(); ++i) {
      // Each attempt is started by open() at once, as soon as it is allowed.
      const auto due = client.nextAttemptAt();
      socket_test::waitFor([&] { return QtSocketIoClient::Clock::now() >= due; }, 1000);
      client.open();
      ASSERT_TRUE(socket_test::waitFor([&] { return events.count("error") == static_cast<int>(i + 1); }, 3000));
      const double delay = std::chrono::duration<double>(client.nextAttemptAt() - events.entries().back().at).count();
      EXPECT_NEAR(delay, s.delays[i], 0.003) << "random " << s.random << ", failure " << i + 1;
    }
  }
}

// Automatic attempts stop after reconnectionAttempts more failures; the
// caller can still ask again.
TEST(QtSocketBackoff, GivesUpAfterTheAttemptsAllowed) {
  auto options = optionsFor("ws://127.0.0.1:" + std::to_string(socket_test::closedPort()) + "/socket.io/");
  options.reconnectionAttempts = 2;
  options.reconnectionDelay = 0.02;
  options.reconnectionDelayMax = 0.05;
  QtSocketIoClient client(options, [] { return 0.5; });
  Recorder events(client);
  client.open();
  ASSERT_TRUE(socket_test::waitFor([&] { return events.count("reconnect_failed") == 1; }, 3000)) << events.summary();
  socket_test::runFor(300);
  EXPECT_EQ(events.count("error"), 3) << events.summary();
  EXPECT_EQ(events.entries().back().event, "reconnect_failed");
  client.open();
  ASSERT_TRUE(socket_test::waitFor([&] { return events.count("error") == 4; }, 3000)) << events.summary();
}

// autoConnect makes the first attempt without being asked.
TEST(QtSocketBackoff, AutoConnectOpensOnCreation) {
  socket_test::ScriptedServer server;
  for (const bool automatic : {true, false}) {
    auto options = optionsFor(server.url());
    options.autoConnect = automatic;
    QtSocketIoClient client(options);
    socket_test::runFor(300);
    EXPECT_EQ(client.isOpen(), automatic);
  }
}

}  // namespace
