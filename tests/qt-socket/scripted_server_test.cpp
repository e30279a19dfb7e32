// The client's side of the wire against a scripted Engine.IO server: what it
// sends, what it delivers, and how it ends a connection that goes wrong.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/qt/socket_io_client.h"
#include "test_peers.h"

namespace {

using platform::qt::QtSocketIoClient;
using socket_test::optionsFor;
using socket_test::Recorder;
using socket_test::runFor;
using socket_test::ScriptedServer;
using socket_test::waitFor;

// Compares whole frames: "41" does not match a longer frame that merely starts with it.
bool contains(const std::vector<std::string>& frames, const std::string& frame) {
  return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

TEST(QtSocketWire, JoinsTheNamespaceAnswersPingsAndSendsEvents) {
  ScriptedServer server;
  QtSocketIoClient client(optionsFor(server.url()));
  Recorder events(client);
  client.open();
  ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 3000)) << events.summary();
  EXPECT_EQ(server.lastRequestQuery(), "EIO=4&transport=websocket");
  // The list is compared whole, so it also shows that nothing but the join frame was sent before
  // the client counted as open.
  EXPECT_EQ(server.received(), std::vector<std::string>{"40"});
  EXPECT_EQ(events.count("connect"), 1);
  // The optional must hold an empty string. Had no "connect" been recorded, last() would be
  // nullopt and the comparison would fail.
  EXPECT_EQ(events.last("connect"), "");

  // "2" is the Engine.IO ping and "3" its pong. The scripted server never pings by itself, so the
  // test sends each one.
  server.send("2");
  ASSERT_TRUE(waitFor([&] { return server.received().size() == 2; }, 3000));
  EXPECT_EQ(server.received().back(), "3");

  client.emitEvent("message", R"("{\"action\":\"getInfo\",\"name\":\"Оля\"}")");
  ASSERT_TRUE(waitFor([&] { return server.received().size() == 3; }, 3000));
  // The argument appears in the frame exactly as it was passed in, escapes and Cyrillic letters
  // included, placed after the quoted event name.
  EXPECT_EQ(server.received().back(), R"(42["message","{\"action\":\"getInfo\",\"name\":\"Оля\"}"])");

  // Payloads come as the server wrote them; other namespaces, acks and noops
  // are not events of ours.
  server.send(R"(42/other,["response",{"no":1}])");
  server.send("6");
  server.send(R"(43["ignored"])");
  server.send(R"(42["response", {"b":2,"a":"Ж"}])");
  ASSERT_TRUE(waitFor([&] { return events.count("response") == 1; }, 3000));
  // Leaves time for a late duplicate, which the wait above would not notice as it stops at the
  // first match.
  runFor(100);
  EXPECT_EQ(events.of("response").size(), 1u) << events.summary();
  // The keys stay in the order b, a, which a parse and rewrite through QJsonObject would have
  // sorted. The space after the comma in the frame is not part of the payload.
  EXPECT_EQ(events.last("response"), R"({"b":2,"a":"Ж"})");
  EXPECT_TRUE(client.isOpen());
}

TEST(QtSocketWire, EmitsNothingItCannotSendWhole) {
  ScriptedServer server;
  QtSocketIoClient client(optionsFor(server.url()));
  client.emitEvent("message", "1");  // not open yet
  client.open();
  ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 3000));
  // Each argument must be exactly one complete JSON value. The third would otherwise turn into
  // 42["message",{"a":1}],["evil"], closing the array early and starting another.
  for (const char* bad : {"", "1,2", R"({"a":1}],["evil")", "{"}) client.emitEvent("message", bad);
  // A valid event sent last serves as a marker. Frames arrive in order, so if a rejected argument
  // had gone out it would stand before this one and break the comparison below.
  client.emitEvent("message", "7");
  ASSERT_TRUE(waitFor([&] { return server.received().size() == 2; }, 3000));
  runFor(100);
  EXPECT_EQ(server.received(), (std::vector<std::string>{"40", R"(42["message",7])"}));
}

// Whatever the server sends that is not Engine.IO of ours ends the
// connection, as the reference server does with a client.
TEST(QtSocketWire, MalformedFramesCloseAnOpenConnection) {
  const std::vector<std::string> frames = {
      "9",                                                                // unknown engine packet
      "",                                                                 // empty frame
      "4x",                                                               // unknown socket packet
      "42[\"response\",{",                                                // broken JSON
      "42{\"a\":1}",                                                      // event that is no array
      "0{\"sid\":\"again\",\"pingInterval\":1000,\"pingTimeout\":1000}",  // a second handshake
      "451-[\"response\",{\"_placeholder\":true,\"num\":0}]",             // binary attachments
  };
  // Each frame gets a new server and client, so the counts start at zero and a closed connection
  // cannot affect the next case.
  for (const auto& frame : frames) {
    ScriptedServer server;
    QtSocketIoClient client(optionsFor(server.url()));
    Recorder events(client);
    client.open();
    ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 3000)) << frame;
    server.send(frame);
    ASSERT_TRUE(waitFor([&] { return events.count("disconnect") == 1; }, 3000)) << frame << " " << events.summary();
    EXPECT_FALSE(client.isOpen()) << frame;
    EXPECT_EQ(events.last("disconnect"), "\"parse error\"") << frame;
    // Some of these frames name "response", so this shows that a rejected frame is not delivered
    // in part before the connection ends.
    EXPECT_EQ(events.count("response"), 0) << frame;
    // The client's own state is not enough: the server must also see the socket close, or the
    // connection would be left hanging.
    EXPECT_TRUE(waitFor([&] { return server.newestClosed(); }, 3000)) << frame;
  }
}

TEST(QtSocketWire, BinaryFrameClosesTheConnection) {
  ScriptedServer server;
  QtSocketIoClient client(optionsFor(server.url()));
  Recorder events(client);
  client.open();
  ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 3000));
  server.sendBinary(QByteArray("\x04\x01\x02", 3));
  ASSERT_TRUE(waitFor([&] { return events.count("disconnect") == 1; }, 3000)) << events.summary();
  EXPECT_FALSE(client.isOpen());
}

// Before the namespace is joined, a bad or refusing answer fails the attempt
// with an "error" whose payload is the message as a JSON string.
TEST(QtSocketWire, AttemptsThatFailBeforeJoining) {
  struct Case {
    std::string handshake;
    std::string joinAnswer;
    std::string error;
  };
  // An empty joinAnswer makes the scripted server stay silent after "40". The rows that use it
  // fail on the handshake frame alone, before any answer to the join could matter.
  const std::vector<Case> cases = {
      {R"(0{"sid":"e","pingInterval":0,"pingTimeout":20000})", "", "\"parse error\""},
      {R"(0{"pingInterval":25000,"pingTimeout":20000})", "", "\"parse error\""},
      {"2", "", "\"parse error\""},  // a ping before the handshake
      {R"(0{"sid":"e","pingInterval":25000,"pingTimeout":20000})", "40", "\"parse error\""},  // no sid
      {R"(0{"sid":"e","pingInterval":25000,"pingTimeout":20000})", R"(44{"message":"not allowed"})", "\"not allowed\""},
      {R"(0{"sid":"e","pingInterval":25000,"pingTimeout":20000})", "41", "\"io server disconnect\""},
      {R"(0{"sid":"e","pingInterval":25000,"pingTimeout":20000})", "1", "\"transport close\""},
  };
  for (const auto& c : cases) {
    ScriptedServer server;
    // Both scripts must be set before open(): the handshake goes out as soon as the connection is
    // accepted, and the answer when "40" arrives.
    server.handshake = c.handshake;
    server.joinAnswer = c.joinAnswer;
    auto options = optionsFor(server.url());
    // A retry would meet the same script and fail again, so the count could pass the single
    // "error" that is waited for.
    options.reconnection = false;
    QtSocketIoClient client(options);
    Recorder events(client);
    client.open();
    ASSERT_TRUE(waitFor([&] { return events.count("error") == 1; }, 3000)) << c.joinAnswer << " " << events.summary();
    EXPECT_EQ(events.last("error"), c.error) << c.handshake << " / " << c.joinAnswer;
    EXPECT_FALSE(client.isOpen());
    EXPECT_EQ(events.count("connect"), 0);
    EXPECT_EQ(events.count("disconnect"), 0) << "a connection never opened is not closed";
  }
}

TEST(QtSocketWire, GivesUpWhenPingsStop) {
  ScriptedServer server;
  // These values allow 200 + 300 = 500 ms without a ping. The test sends pings by hand, so it
  // decides when they stop.
  server.handshake = R"(0{"sid":"e","upgrades":[],"pingInterval":200,"pingTimeout":300})";
  auto options = optionsFor(server.url());
  options.reconnection = false;
  QtSocketIoClient client(options);
  Recorder events(client);
  client.open();
  ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 3000));
  // Pings in time keep it open well past pingInterval + pingTimeout ...
  for (int i = 0; i < 5; ++i) {
    // Five rounds of 200 ms add up to about 1000 ms, twice the limit. The connection can only last
    // that long if each ping starts the wait afresh.
    runFor(200);
    server.send("2");
  }
  EXPECT_TRUE(client.isOpen()) << events.summary();
  EXPECT_EQ(events.count("disconnect"), 0);
  // ... and without them it lets go.
  ASSERT_TRUE(waitFor([&] { return events.count("disconnect") == 1; }, 3000)) << events.summary();
  EXPECT_EQ(events.last("disconnect"), "\"ping timeout\"");
  EXPECT_FALSE(client.isOpen());
  // Giving up has to close the socket as well as report it, which is checked from the server's
  // side.
  EXPECT_TRUE(waitFor([&] { return server.newestClosed(); }, 3000));
}

// A server that takes the connection and never finishes joining: the
// attempt ends at the connection timeout.
TEST(QtSocketWire, ConnectionTimeout) {
  struct Case {
    const char* what;
    std::string handshake;
  };
  // An empty handshake sends nothing after the WebSocket opens. The two rows therefore stall at
  // different stages, and the same timeout has to cover both.
  for (const Case& c :
       std::vector<Case>{{"handshake but no join", R"(0{"sid":"e","pingInterval":25000,"pingTimeout":20000})"},
                         {"nothing at all", ""}}) {
    ScriptedServer server;
    server.handshake = c.handshake;
    server.joinAnswer.clear();
    auto options = optionsFor(server.url());
    // The option is in seconds while the helpers take milliseconds: this is 500 ms. No error may
    // show after 300 ms, which tells a real timeout from an attempt that fails at once.
    options.timeout = 0.5;
    options.reconnection = false;
    QtSocketIoClient client(options);
    Recorder events(client);
    client.open();
    runFor(300);
    EXPECT_EQ(events.count("error"), 0) << c.what << " " << events.summary();
    ASSERT_TRUE(waitFor([&] { return events.count("error") == 1; }, 3000)) << c.what;
    EXPECT_EQ(events.last("error"), "\"timeout\"") << c.what;
    EXPECT_FALSE(client.isOpen());
    EXPECT_TRUE(waitFor([&] { return server.newestClosed(); }, 3000)) << c.what << ": the socket is let go";
  }
}

TEST(QtSocketWire, TimeoutOnAServerThatNeverUpgrades) {
  // This peer accepts TCP but never answers the HTTP upgrade, so the client is stuck one stage
  // earlier than in the test above.
  socket_test::SilentServer server;
  auto options = optionsFor("ws://127.0.0.1:" + std::to_string(server.port()) + "/socket.io/");
  options.timeout = 0.5;
  options.reconnection = false;
  QtSocketIoClient client(options);
  Recorder events(client);
  client.open();
  ASSERT_TRUE(waitFor([&] { return events.count("error") == 1; }, 3000)) << events.summary();
  // Shows that the TCP connection was made, so the timeout is not just a server that could not be
  // reached.
  EXPECT_EQ(server.accepted(), 1);
  EXPECT_EQ(events.last("error"), "\"timeout\"");
}

// A dropped transport brings the client back by itself and the second open
// is a "reconnect"; being sent away ("41") or close() keeps it away.
TEST(QtSocketWire, ComesBackAfterADropButNotWhenSentAway) {
  struct Case {
    const char* what;
    // Receives both ends, so a row can finish the connection from the server's side or from the
    // client's.
    std::function<void(ScriptedServer&, QtSocketIoClient&)> end;
    std::string reason;  // "" when no "disconnect" is expected
    bool comesBack;
  };
  const std::vector<Case> cases = {
      {"transport closed", [](ScriptedServer& s, QtSocketIoClient&) { s.closeNewest(); }, "\"transport close\"", true},
      {"engine close", [](ScriptedServer& s, QtSocketIoClient&) { s.send("1"); }, "\"transport close\"", true},
      {"sent away", [](ScriptedServer& s, QtSocketIoClient&) { s.send("41"); }, "\"io server disconnect\"", false},
      {"closed here", [](ScriptedServer&, QtSocketIoClient& c) { c.close(); }, "", false},
  };
  for (const auto& c : cases) {
    ScriptedServer server;
    auto options = optionsFor(server.url());
    // Retries are left at their default here and only the delays are shortened, so the return fits
    // the 3000 ms wait.
    options.reconnectionDelay = 0.05;
    options.reconnectionDelayMax = 0.1;
    QtSocketIoClient client(options);
    Recorder events(client);
    client.open();
    ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 3000)) << c.what;
    c.end(server, client);
    if (c.comesBack) {
      ASSERT_TRUE(waitFor([&] { return events.count("reconnect") == 1; }, 3000)) << c.what << " " << events.summary();
      EXPECT_TRUE(client.isOpen()) << c.what;
      // The server's count guards against extra attempts: one first connection and one return, no
      // more.
      EXPECT_EQ(server.connections(), 2) << c.what;
    } else {
      // Several times the longest delay of 0.1 s, so a retry that should not happen has time to
      // show up in the counts.
      runFor(500);
      EXPECT_FALSE(client.isOpen()) << c.what;
      EXPECT_EQ(server.connections(), 1) << c.what;
      EXPECT_EQ(events.count("reconnect"), 0) << c.what;
    }
    // Holds in all four rows: coming back must not be announced as a second "connect".
    EXPECT_EQ(events.count("connect"), 1) << c.what;
    if (c.reason.empty()) {
      EXPECT_EQ(events.count("disconnect"), 0) << c.what;
    } else {
      // Takes the first "disconnect", the one caused by end(), and not whatever might have
      // followed it.
      EXPECT_EQ(events.of("disconnect").front().payload, c.reason) << c.what;
    }
  }
}

TEST(QtSocketWire, CloseLeavesTheNamespaceAndDeliversNothingMore) {
  ScriptedServer server;
  QtSocketIoClient client(optionsFor(server.url()));
  Recorder events(client);
  client.open();
  ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 3000));
  client.close();
  // Checked with no event loop in between: close() must take effect before it returns.
  EXPECT_FALSE(client.isOpen());
  // The server has not yet processed the close, so it still sends this event. The client has to
  // drop it although it was closed only a moment ago.
  server.send(R"(42["response",{}])");
  ASSERT_TRUE(waitFor([&] { return server.newestClosed(); }, 3000));
  // The leave frame must arrive before the socket goes down. Waiting for the close first means
  // that everything the client sent has been received.
  EXPECT_TRUE(contains(server.received(), "41"));
  EXPECT_EQ(events.count("response"), 0);
  EXPECT_EQ(events.count("disconnect"), 0);
  // And it opens again when asked.
  client.open();
  ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 3000)) << events.summary();
  // An open after close() on the same client counts as a "reconnect" too, so that event is not
  // limited to automatic retries.
  EXPECT_EQ(events.count("reconnect"), 1);
}

// A handler may remove handlers or destroy the client it was called by.
TEST(QtSocketWire, HandlersMayChangeTheClient) {
  ScriptedServer server;
  // Held by pointer so that a handler can destroy it while the client is still calling that
  // handler.
  auto client = std::make_unique<QtSocketIoClient>(optionsFor(server.url()));
  int responses = 0;
  client->on("response", [&](const std::string&) {
    ++responses;
    // Removes the handler that is running at this moment, so the client must not depend on its own
    // stored copy during the call.
    client->offAll();
  });
  client->open();
  ASSERT_TRUE(waitFor([&] { return client->isOpen(); }, 3000));
  // Two events sent back to back: the first removes the handlers, and the second must then find
  // none, even if both arrive together.
  server.send(R"(42["response",1])");
  server.send(R"(42["response",2])");
  ASSERT_TRUE(waitFor([&] { return responses == 1; }, 3000));
  runFor(100);
  EXPECT_EQ(responses, 1);

  // offAll() does not disable the client, since a new handler still works. This one destroys the
  // client in mid-delivery, so nothing after the call may touch it.
  client->on("response", [&](const std::string&) { client.reset(); });
  server.send(R"(42["response",3])");
  // Tests only the pointer, because calling into the client here would fail once the handler has
  // reset it.
  ASSERT_TRUE(waitFor([&] { return !client; }, 3000));
  EXPECT_TRUE(waitFor([&] { return server.newestClosed(); }, 3000));
}

// Whatever the configured address carries, the request asks for Engine.IO 4
// over WebSocket (a missing EIO would mean version 3 to the server).
TEST(QtSocketWire, RequestAddress) {
  // One server takes all the cases, and its last path and query belong to the newest connection,
  // the one opened in the current round.
  ScriptedServer server;
  const std::string base = "127.0.0.1:" + std::to_string(server.port());
  struct Case {
    std::string url;
    QString path;
    QString query;
  };
  // The rows cover an http scheme, a missing path that becomes /socket.io/, and a query with
  // conflicting values. In the last, EIO=3 and transport=polling are replaced while token=a is
  // kept and comes first.
  const std::vector<Case> cases = {
      {"ws://" + base + "/socket.io/", "/socket.io/", "EIO=4&transport=websocket"},
      {"http://" + base + "/socket.io/", "/socket.io/", "EIO=4&transport=websocket"},
      {"ws://" + base, "/socket.io/", "EIO=4&transport=websocket"},
      {"ws://" + base + "/socket.io/?EIO=3&transport=polling&token=a", "/socket.io/",
       "token=a&EIO=4&transport=websocket"},
  };
  for (const auto& c : cases) {
    QtSocketIoClient client(optionsFor(c.url));
    client.open();
    ASSERT_TRUE(waitFor([&] { return client.isOpen(); }, 3000)) << c.url;
    EXPECT_EQ(server.lastRequestPath(), c.path) << c.url;
    EXPECT_EQ(server.lastRequestQuery(), c.query) << c.url;
  }
}

TEST(QtSocketWire, UnusableAddressesFailLikeAnyAttempt) {
  // The addresses are an empty one, one with a foreign scheme, one with no scheme and one with no
  // host. All must end in the same error.
  for (const char* url : {"", "ftp://127.0.0.1/socket.io/", "not a url", "ws:///socket.io/"}) {
    auto options = optionsFor(url);
    options.reconnection = false;
    QtSocketIoClient client(options);
    Recorder events(client);
    client.open();
    // No events have been processed since open(), so an error seen here would have been raised
    // inside the call, before a caller could finish its own setup.
    EXPECT_EQ(events.count("error"), 0) << "reported from the event loop, not inside open()";
    ASSERT_TRUE(waitFor([&] { return events.count("error") == 1; }, 3000)) << url;
    EXPECT_EQ(events.last("error"), "\"invalid server address\"") << url;
  }
}

}  // namespace
