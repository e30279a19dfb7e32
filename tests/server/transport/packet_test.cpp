/*
 * Tests the packet layer in both directions: reading Engine.IO frames, the Socket.IO packets
 * inside them and their JSON, and writing the frames sent to clients. Most tests are tables of
 * literal inputs with the expected result. Where the parsers have a library counterpart,
 * nlohmann's own parser serves as the oracle, so values, member order and refusals are compared
 * with it instead of being spelled out. One test joins the directions by parsing what encodeEvent
 * wrote.
 */
#include "transport/packet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verdano::transport {
namespace {

// One row for parseSio. The defaults describe a packet in the root namespace without ack id or
// data, so a row names just what differs, and a refused row needs only its input and false.
struct SioCase {
  const char* input;
  bool valid;
  SioType type = SioType::Connect;
  const char* nsp = "/";
  std::optional<std::uint64_t> ackId = std::nullopt;
  const char* data = nullptr;  // expected JSON, nullptr when none
};

class ParseSio : public ::testing::TestWithParam<SioCase> {};

TEST_P(ParseSio, MatchesTheWireFormat) {
  const SioCase& c = GetParam();
  const auto packet = parseSio(c.input);
  // ASSERT, because the lines below dereference the packet; a mismatch has to end the test here.
  ASSERT_EQ(packet.has_value(), c.valid) << c.input;
  if (!c.valid) return;
  EXPECT_EQ(packet->type, c.type);
  EXPECT_EQ(packet->nsp, c.nsp);
  EXPECT_EQ(packet->ackId, c.ackId);
  // Compared as parsed JSON, so spacing in the expected text is irrelevant. A row without data
  // demands that the packet has none, which differs from an empty array.
  if (c.data) {
    ASSERT_TRUE(packet->data.has_value());
    EXPECT_EQ(*packet->data, Json::parse(c.data));
  } else {
    EXPECT_FALSE(packet->data.has_value());
  }
}

// The digits run together on the wire: in 212["x",1] the first 2 is the event type and 12 the ack
// id, and in 35[] the 3 is the type and 5 the id. In 51-[...] the 1 before the dash counts
// attachments. A namespace ends at its comma, or at the end of the text as in 0/other.
INSTANTIATE_TEST_SUITE_P(
    Packets, ParseSio,
    ::testing::Values(SioCase{"0", true, SioType::Connect},
                      SioCase{"0{\"token\":\"x\"}", true, SioType::Connect, "/", std::nullopt, "{\"token\":\"x\"}"},
                      SioCase{"0/other,", true, SioType::Connect, "/other"},
                      SioCase{"0/other", true, SioType::Connect, "/other"}, SioCase{"1", true, SioType::Disconnect},
                      SioCase{"2[\"message\",\"{\\\"action\\\":\\\"loadInfo\\\"}\"]", true, SioType::Event, "/",
                              std::nullopt, "[\"message\",\"{\\\"action\\\":\\\"loadInfo\\\"}\"]"},
                      SioCase{"2/chat,7[\"x\"]", true, SioType::Event, "/chat", 7u, "[\"x\"]"},
                      SioCase{"212[\"x\",1]", true, SioType::Event, "/", 12u, "[\"x\",1]"},
                      SioCase{"35[]", true, SioType::Ack, "/", 5u, "[]"},
                      SioCase{"51-[\"x\",{\"_placeholder\":true,\"num\":0}]", true, SioType::BinaryEvent, "/",
                              std::nullopt, "[\"x\",{\"_placeholder\":true,\"num\":0}]"},
                      // refused
                      SioCase{"", false}, SioCase{"7", false}, SioCase{"x", false},
                      SioCase{"2", false},                                      // an event needs its array
                      SioCase{"2[]", false},                                    // ... with a name
                      SioCase{"2[1,2]", false},                                 // ... that is a string
                      SioCase{"2{\"a\":1}", false}, SioCase{"2[\"x\"", false},  // bad JSON
                      SioCase{"2[\"x\"]garbage", false},                        // trailing text
                      SioCase{"0[1]", false},                                   // connect data must be an object
                      SioCase{"1{}", false},                                    // disconnect carries nothing
                      SioCase{"5[\"x\"]", false},                               // binary without attachment count
                      SioCase{"21234567890123456[\"x\"]", false}                // ack id beyond any real one
                      ));

// The accepted types end at 6, so 7 is refused, and "/" is the character just before "0", which
// tests the lower edge. In "40" only the 4 is consumed; the 0 stays in data for parseSio.
TEST(ParseEio, ReadsTheTypeDigitAndKeepsTheRest) {
  const struct {
    const char* frame;
    std::optional<EioType> type;
    const char* data;
  } cases[] = {
      {"2", EioType::Ping, ""},      {"3", EioType::Pong, ""}, {"3probe", EioType::Pong, "probe"},
      {"40", EioType::Message, "0"}, {"6", EioType::Noop, ""}, {"1", EioType::Close, ""},
      {"", std::nullopt, ""},        {"7", std::nullopt, ""},  {"a4", std::nullopt, ""},
      {"/", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const auto p = parseEio(c.frame);
    // Both optionals are empty or both are set past this point, so checking p alone also covers
    // the dereference of c.type.
    ASSERT_EQ(p.has_value(), c.type.has_value()) << c.frame;
    if (!p) continue;
    EXPECT_EQ(p->type, *c.type) << c.frame;
    EXPECT_EQ(p->data, c.data) << c.frame;
  }
}

TEST(ParseJson, RefusesDeepNestingThatWouldExhaustTheStack) {
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_FALSE(parseJson(deep).has_value());
  // Nesting of exactly kMaxJsonDepth must still parse: the limit is inclusive.
  const std::string shallow = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(parseJson(shallow).has_value());
}

// The parser builds objects by appending members; the result, member order
// and repeated keys included, must be the library parser's.
TEST(ParseJson, BuildsTheSameDocumentAsTheLibraryParser) {
  // Left without its closing brace at first, so that the repeated keys can be added to a copy;
  // wide itself is closed only after that copy is made. In the copy k7 keeps its eighth place but
  // holds "last", and k299 becomes [1].
  std::string wide = "{";
  for (int i = 0; i < 300; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  std::string wideRepeated = wide + ",\"k7\":\"last\",\"k299\":[1]}";
  wide += "}";
  const std::vector<std::string> valid = {
      R"({"b":1,"a":2,"c":{"z":[1,2,{"y":null}],"x":true}})",
      R"({"a":1,"b":2,"a":3})",  // repeated key: first place, last value
      R"({"a":{"q":1},"b":[{"r":1,"r":2}],"a":{"q":2,"q":3}})",
      R"([1,-2,3.5,"\u00e9\n",false,null,{}, []])",
      R"("text")",
      "12",
      wide,
      wideRepeated,
  };
  for (const auto& text : valid) {
    const auto ours = parseJson(text);
    ASSERT_TRUE(ours.has_value()) << text.substr(0, 40);
    const Json library = Json::parse(text);
    EXPECT_EQ(*ours, library) << text.substr(0, 40);
    EXPECT_EQ(ours->dump(), library.dump()) << text.substr(0, 40);  // member order too
  }
  // Besides broken syntax, the empty text and a string with a byte that is not UTF-8 must be
  // refused.
  for (const char* text : {R"({"a":1,})", R"({"a" 1})", R"([1,2)", R"({"a":1} x)", "", "\"\xff\""}) {
    EXPECT_FALSE(parseJson(text).has_value()) << text;
  }
}

TEST(ParseJson, StopsAtTheRequestLimitsAndSaysSo) {
  // At most five values in a document, and at most four bytes in a string or member name.
  const JsonLimits limits{5, 4};
  struct Case {
    std::string text;
    bool parsed;
    bool overLimit;
  };
  const Case cases[] = {
      {R"({"a":1,"b":[2,3]})", true, false},    // five values: the object, 1, the array, 2, 3
      {R"({"a":1,"b":[2,3,4]})", false, true},  // six
      {R"([[[[[]]]]])", true, false},
      {R"([[[[[[]]]]]])", false, true},
      {R"({"abcd":"wxyz"})", true, false},
      {R"({"abcde":1})", false, true},  // a member name over four bytes
      {R"(["ééé"])", false, true},      // six bytes once unescaped
      {R"({"a":1,})", false, false},    // malformed, within the limits
  };
  for (const Case& c : cases) {
    // Reset for each case, so a true left by an earlier row cannot pass for this one's. The
    // malformed row relies on it: it must fail with the flag still false, which tells bad JSON
    // from too much JSON.
    bool overLimit = false;
    EXPECT_EQ(parseJson(c.text, limits, &overLimit).has_value(), c.parsed) << c.text;
    EXPECT_EQ(overLimit, c.overLimit) << c.text;
  }
}

// A frame opens with the Engine.IO digit, and for messages the Socket.IO digit follows: 40
// acknowledges a connect, 44 refuses one, 42 carries an event. The root namespace is left out,
// while another is written with a comma after it.
TEST(Encode, WritesThePacketsClientsExpect) {
  EXPECT_EQ(encodeOpen({"abc", 25000, 20000, 1000000}),
            "0{\"sid\":\"abc\",\"upgrades\":[],\"pingInterval\":25000,\"pingTimeout\":20000,\"maxPayload\":1000000}");
  EXPECT_EQ(encodeConnectAck("s1"), "40{\"sid\":\"s1\"}");
  EXPECT_EQ(encodeConnectError("/other", "Invalid namespace"), "44/other,{\"message\":\"Invalid namespace\"}");
  EXPECT_EQ(encodeConnectError("/", "nope"), "44{\"message\":\"nope\"}");
  Json answer = Json::object();
  answer["action"] = "loadGame";
  // b is set before a so that sorting the members would show in the expected frame.
  answer["b"] = 1;
  answer["a"] = "ü\"";
  EXPECT_EQ(encodeEvent("response", answer), "42[\"response\",{\"action\":\"loadGame\",\"b\":1,\"a\":\"ü\\\"\"}]");
  EXPECT_EQ(encodePing(), "2");
}

TEST(Encode, ReplacesInvalidUtf8InsteadOfThrowing) {
  Json answer = Json::object();
  // The literal is split because a hex escape takes in all the hex digits after it: written
  // together, the b would become part of the escape.
  answer["text"] = std::string(
      "a\xff"
      "b");
  const std::string out = encodeEvent("response", answer);
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the text around the bad byte
  // is kept.
  EXPECT_EQ(out,
            "42[\"response\",{\"text\":\"a\xEF\xBF\xBD"
            "b\"}]");
}

TEST(Encode, RoundTripsThroughTheParser) {
  Json answer = Json::object();
  answer["action"] = "checkWords";
  answer["words"] = Json::array({"кіт", "a\nb"});
  const std::string frame = encodeEvent("response", answer);
  const auto eio = parseEio(frame);
  ASSERT_TRUE(eio && eio->type == EioType::Message);
  const auto sio = parseSio(eio->data);
  ASSERT_TRUE(sio && sio->type == SioType::Event);
  // The data is the whole event array, with the name "response" at index 0 and the answer at index
  // 1.
  EXPECT_EQ((*sio->data)[1], answer);
}

}  // namespace
}  // namespace verdano::transport

namespace verdano::transport {
namespace {

// readJsonString starts at the opening quote and moves pos just past the closing one. The
// surrogate pairs must join into one character, and the escaped NUL must stay in the result, which
// the std::string comparison sees because it goes by length.
TEST(ReadJsonString, AgreesWithTheFullParserOnValidLiterals) {
  const char* literals[] = {
      R"("")",
      R"("plain")",
      R"("a\"b\\c\/d")",
      R"("\b\f\n\r\t")",
      R"("\u0041\u00e9\u0457")",
      R"("\ud83e\udd94 hedgehog")",
      R"("\uD83D\uDE00")",
      "\"кіт і пес\"",
      R"("{\"action\":\"loadInfo\"}")",
      R"("\u0000")",
  };
  for (const char* literal : literals) {
    std::size_t pos = 0;
    const std::string_view text(literal);
    const auto quick = readJsonString(text, pos);
    ASSERT_TRUE(quick.has_value()) << literal;
    EXPECT_EQ(*quick, Json::parse(text).get<std::string>()) << literal;
    EXPECT_EQ(pos, text.size()) << literal;
  }
}

// Covers cut or unknown escapes, surrogates without their partner, raw control characters and
// missing quotes. In the last literal the backslash escapes the closing quote, so the string has
// no end.
TEST(ReadJsonString, RefusesWhatTheFullParserRefuses) {
  const char* literals[] = {
      R"("unterminated)",  R"("\x")",      R"("\u12")",     R"("\u12G4")",     R"("\udc00")", R"("\ud800")",
      R"("\ud800\u0041")", R"("\ud800x")", "\"tab\there\"", "\"line\nbreak\"", R"(nope)",     R"("\)",
  };
  for (const char* literal : literals) {
    std::size_t pos = 0;
    EXPECT_FALSE(readJsonString(literal, pos).has_value()) << literal;
    // Tests the table itself: a literal that the library accepts does not belong here.
    EXPECT_TRUE(Json::parse(literal, nullptr, false).is_discarded()) << "oracle disagrees: " << literal;
  }
}

// The input is the packet without its type digit. An empty result is no verdict on the JSON, since
// the object argument is valid; it leaves the text to the full parser. Spaces between the tokens
// are allowed.
TEST(ScanTextEvent, TakesOnlyTheExactTwoStringShape) {
  const struct {
    const char* data;
    bool taken;
    const char* name;
    const char* text;
  } cases[] = {
      {R"(["message","{\"a\":1}"])", true, "message", R"({"a":1})"},
      {R"( [ "message" , "x" ] )", true, "message", "x"},
      {R"(["message",{"a":1}])", false, "", ""},  // object argument: full parser
      {R"(["message","x","y"])", false, "", ""},  // more arguments
      {R"(["message","x"]])", false, "", ""},
      {R"(["message","x")", false, "", ""},
      {R"(["message"])", false, "", ""},
      {R"(["message",5])", false, "", ""},
      {R"({"message":"x"})", false, "", ""},
  };
  for (const auto& c : cases) {
    const auto event = scanTextEvent(c.data);
    ASSERT_EQ(event.has_value(), c.taken) << c.data;
    if (!event) continue;
    EXPECT_EQ(event->name, c.name);
    EXPECT_EQ(event->text, c.text);
  }
}

}  // namespace
}  // namespace verdano::transport
