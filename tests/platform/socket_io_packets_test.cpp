/*
 * Checks the parsing and encoding of Engine.IO and Socket.IO text frames layer by layer. A frame
 * first loses its engine type digit; the rest goes to the handshake or packet parser, and the
 * packet's data to the event, connect or error parser, while encodeEvent builds a whole frame in
 * the other direction. Malformed input gives an empty result, except that parseConnectErrorMessage
 * falls back to the text it was given. Tables of cases cover the single functions, and the last
 * test sends mutated frames through the whole parsing chain.
 */
#include "platform/socket_io_packets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <vector>

namespace sio = platform::socket_io;

namespace {

TEST(SocketIoPackets, EngineFrames) {
  // type and data are compared only when ok is true, so refused rows leave them empty.
  struct Case {
    std::string frame;
    bool ok;
    sio::EngineType type;
    std::string data;
  };
  // Just one digit is taken off: in 42["x"] the 4 is the engine's message type and the 2 stays as
  // the type of the packet inside. The refused rows include 7, one past the last type, "/", the
  // character just below "0", and a base64 binary frame.
  const std::vector<Case> cases = {
      {"0{\"sid\":\"a\"}", true, sio::EngineType::Open, "{\"sid\":\"a\"}"},
      {"2", true, sio::EngineType::Ping, ""},
      {"42[\"x\"]", true, sio::EngineType::Message, "2[\"x\"]"},
      {"6", true, sio::EngineType::Noop, ""},
      {"1", true, sio::EngineType::Close, ""},
      {"", false, {}, ""},
      {"7", false, {}, ""},
      {"b4AAA", false, {}, ""},
      {"/2", false, {}, ""},
  };
  for (const auto& c : cases) {
    const auto p = sio::parseEnginePacket(c.frame);
    // This has to be an ASSERT: p is dereferenced below and must hold a packet by then.
    ASSERT_EQ(p.has_value(), c.ok) << c.frame;
    if (!c.ok) continue;
    EXPECT_EQ(p->type, c.type) << c.frame;
    EXPECT_EQ(p->data, c.data) << c.frame;
  }
}

TEST(SocketIoPackets, Handshake) {
  const auto h = sio::parseHandshake(
      R"({"sid":"Xy1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->sid, "Xy1");
  EXPECT_EQ(h->pingIntervalMs, 25000);
  EXPECT_EQ(h->pingTimeoutMs, 20000);

  // 1e300 is a valid JSON number that fits no integer type, so the range must be checked before
  // the conversion, which would be undefined behaviour in C++.
  for (const char* bad : {
           "", "{", "[]",
           R"({"pingInterval":25000,"pingTimeout":20000})",              // no sid
           R"({"sid":"","pingInterval":25000,"pingTimeout":20000})",     // empty sid
           R"({"sid":7,"pingInterval":25000,"pingTimeout":20000})",      // sid not text
           R"({"sid":"a","pingTimeout":20000})",                         // no interval
           R"({"sid":"a","pingInterval":"25000","pingTimeout":20000})",  // interval as text
           R"({"sid":"a","pingInterval":0,"pingTimeout":20000})",        // would spin
           R"({"sid":"a","pingInterval":-5,"pingTimeout":20000})",
           R"({"sid":"a","pingInterval":25000,"pingTimeout":1e300})",
           R"({"sid":"a","pingInterval":25000,"pingTimeout":600001})",  // over the cap
       }) {
    EXPECT_FALSE(sio::parseHandshake(bad)) << bad;
  }
}

TEST(SocketIoPackets, SocketPackets) {
  struct Case {
    std::string data;
    bool ok;
    sio::PacketType type;
    std::string nsp;
    std::optional<std::uint64_t> ack;
    std::string payload;
  };
  // The parts are read in order: 2/chat,7["a"] is type 2, the namespace up to the comma, ack id 7,
  // then the payload. Without a leading slash the namespace is "/", so 212["a"] is type 2 with ack
  // id 12. A namespace may also end the packet without a comma, as in 0/chat. The row starting
  // with 51- is a binary event with one attachment and is refused.
  const std::vector<Case> cases = {
      {"0", true, sio::PacketType::Connect, "/", {}, ""},
      {"0{\"sid\":\"s\"}", true, sio::PacketType::Connect, "/", {}, "{\"sid\":\"s\"}"},
      {"1", true, sio::PacketType::Disconnect, "/", {}, ""},
      {"2[\"a\",1]", true, sio::PacketType::Event, "/", {}, "[\"a\",1]"},
      {"212[\"a\"]", true, sio::PacketType::Event, "/", 12, "[\"a\"]"},
      {"2/chat,[\"a\"]", true, sio::PacketType::Event, "/chat", {}, "[\"a\"]"},
      {"2/chat,7[\"a\"]", true, sio::PacketType::Event, "/chat", 7, "[\"a\"]"},
      {"0/chat", true, sio::PacketType::Connect, "/chat", {}, ""},
      {"4{\"message\":\"no\"}", true, sio::PacketType::ConnectError, "/", {}, "{\"message\":\"no\"}"},
      {"", false, {}, "", {}, ""},
      {"9", false, {}, "", {}, ""},
      {"x", false, {}, "", {}, ""},
      {"51-[\"a\",{\"_placeholder\":true,\"num\":0}]", false, {}, "", {}, ""},
      {"2123456789012345678901[\"a\"]", false, {}, "", {}, ""},  // ack id overflows
  };
  for (const auto& c : cases) {
    const auto p = sio::parsePacket(c.data);
    ASSERT_EQ(p.has_value(), c.ok) << c.data;
    if (!c.ok) continue;
    EXPECT_EQ(p->type, c.type) << c.data;
    EXPECT_EQ(p->nsp, c.nsp) << c.data;
    EXPECT_EQ(p->ackId, c.ack) << c.data;
    EXPECT_EQ(p->data, c.payload) << c.data;
  }
}

TEST(SocketIoPackets, EventsKeepTheirArgumentsUndecoded) {
  struct Case {
    std::string data;
    std::string name;
    std::string arguments;
  };
  const std::vector<Case> cases = {
      {R"(["response",{"a":1,"b":"x"}])", "response", R"({"a":1,"b":"x"})"},
      // member order, spacing and escapes stay as the server wrote them
      {R"([ "response" , { "z" : 1.50, "a" : "\u0416" } ])", "response", R"({ "z" : 1.50, "a" : "\u0416" })"},
      {R"(["message","{\"action\":\"x\"}"])", "message", R"("{\"action\":\"x\"}")"},
      {R"(["two",1,[2,3]])", "two", R"(1,[2,3])"},
      {R"(["none"])", "none", ""},
      {R"(["q\"uo]te\\",true])", "q\"uo]te\\", "true"},
      {"[\"\xD0\x96\",\"\xD0\x96\"]", "\xD0\x96", "\"\xD0\x96\""},
  };
  for (const auto& c : cases) {
    const auto e = sio::parseEvent(c.data);
    ASSERT_TRUE(e) << c.data;
    EXPECT_EQ(e->name, c.name) << c.data;
    EXPECT_EQ(e->arguments, c.arguments) << c.data;
  }
  // The first element must be a string, nothing may follow the closing bracket, and the byte FF
  // occurs in no valid UTF-8 text.
  for (const char* bad : {"", "[]", "[1,2]", "{\"a\":1}", "\"x\"", "[\"a\",", "[\"a\"]]", "[\"a\",{]", "[\"\xFF\"]"}) {
    EXPECT_FALSE(sio::parseEvent(bad)) << bad;
  }
}

TEST(SocketIoPackets, ConnectAnswers) {
  EXPECT_EQ(sio::parseConnectSid(R"({"sid":"abc"})"), "abc");
  for (const char* bad : {"", "{}", "[\"abc\"]", R"({"sid":1})", "{"}) EXPECT_FALSE(sio::parseConnectSid(bad)) << bad;

  struct Case {
    std::string data;
    std::string message;
  };
  // The message member comes first, then a bare JSON string, decoded. Other JSON is returned as it
  // stands, and text that is not JSON is only trimmed, so " broken{ " gives "broken{".
  const std::vector<Case> cases = {
      {R"({"message":"Invalid namespace"})", "Invalid namespace"},
      {R"("not allowed")", "not allowed"},
      {R"({"data":1})", R"({"data":1})"},
      {" broken{ ", "broken{"},
  };
  for (const auto& c : cases) EXPECT_EQ(sio::parseConnectErrorMessage(c.data), c.message) << c.data;
}

TEST(SocketIoPackets, EncodeEvent) {
  struct Case {
    std::string name;
    std::string argument;
    std::optional<std::string> frame;
  };
  // In the prefix 42, 4 is the engine's message type and 2 the event type. The name is plain text
  // and gets escaped here; the argument is already JSON and goes in as it is, apart from the space
  // around it.
  const std::vector<Case> cases = {
      {"message", R"("{\"action\":\"x\"}")", R"(42["message","{\"action\":\"x\"}"])"},
      {"message", R"({"a":[1,2]})", R"(42["message",{"a":[1,2]}])"},
      {"message", "  7 \n", R"(42["message",7])"},
      {"we\"ird\n", "null", "42[\"we\\\"ird\\n\",null]"},
      // anything but one JSON value would break out of the array
      {"message", "", std::nullopt},
      {"message", "1,2", std::nullopt},
      {"message", "{\"a\":1}]", std::nullopt},
      {"message", "{\"a\":1},[\"evil\"", std::nullopt},
      {"message", "\"\xC3\"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(sio::encodeEvent(c.name, c.argument), c.frame) << c.argument;
}

TEST(SocketIoPackets, JsonStringNeverCarriesBadText) {
  EXPECT_EQ(sio::jsonString("Connection refused"), "\"Connection refused\"");
  EXPECT_EQ(sio::jsonString("a\"b\\c\n"), R"("a\"b\\c\n")");
  const std::string s = sio::jsonString("x\xFFy");
  // Only valid JSON is required, which leaves open what takes the place of the bad byte.
  EXPECT_TRUE(nlohmann::json::accept(s)) << s;
}

// Mutated server frames: the parsers never read out of bounds (the
// sanitizer tree runs this) and an event taken apart puts back together into
// the same JSON.
TEST(SocketIoPackets, MutatedFramesParseSafelyAndEventsRoundTrip) {
  const std::vector<std::string> seeds = {
      R"(42["response",{"a":[1,2,{"b":"\u0416\""}],"c":null}])",
      R"(42["message","{\"action\":\"x\"}"])",
      R"(42[ "e\\" , 1 , "two" ])",
      R"(0{"sid":"s","pingInterval":25000,"pingTimeout":20000})",
      R"(42/chat,17["x"])",
      R"(40{"sid":"a"})",
  };
  // The fixed seed makes every run try the same frames, so a failure can be repeated. The standard
  // fixes the numbers of mt19937, and plain remainders keep the choices equal across libraries,
  // which std distributions do not promise.
  std::mt19937 random(12345);
  // Mostly JSON punctuation, digits and namespace characters, so that edits hit the structure of a
  // frame more often than its text.
  const std::string alphabet = "[]{}\",:\\ 0123456789/-aeu";
  int events = 0;
  for (int round = 0; round < 5000; ++round) {
    std::string frame = seeds[random() % seeds.size()];
    // One to three edits. The empty check matters because erasing can use up the frame, and the
    // remainder by its size would then divide by zero.
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0 && !frame.empty(); --edits) {
      const std::size_t at = random() % frame.size();
      switch (random() % 3) {
        case 0: frame[at] = alphabet[random() % alphabet.size()]; break;
        case 1: frame.erase(at, 1); break;
        default: frame.insert(at, 1, alphabet[random() % alphabet.size()]); break;
      }
    }
    const auto engine = sio::parseEnginePacket(frame);
    // Refusing a mutated frame is a valid outcome. The parsers below run on whatever data got
    // through, whatever its type, and some results are dropped because returning normally is all
    // that is asked of them.
    if (!engine) continue;
    (void)sio::parseHandshake(engine->data);
    const auto packet = sio::parsePacket(engine->data);
    if (!packet) continue;
    (void)sio::parseConnectSid(packet->data);
    (void)sio::parseConnectErrorMessage(packet->data);
    const auto event = sio::parseEvent(packet->data);
    if (!event) continue;
    ++events;
    // Without arguments the comma must go too, as ["none",] is not JSON. Both sides are compared
    // as parsed values because the spacing and the escapes in the name may differ.
    const std::string rebuilt = "[" + sio::jsonString(event->name) +
                                (event->arguments.empty() ? "" : "," + std::string(event->arguments)) + "]";
    ASSERT_EQ(nlohmann::json::parse(rebuilt), nlohmann::json::parse(packet->data)) << frame;
  }
  EXPECT_GT(events, 100);  // the mutations still reach the event parser
}

}  // namespace
