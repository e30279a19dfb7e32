/*
 * Feeds text frames to a ConnectionProtocol and checks the step it returns: replies to send, a
 * request to serve, or a code to close with. No socket is involved, so the rules of the framing
 * are tested alone. The protocol object keeps state between frames, above all whether the default
 * namespace has joined, so each case gets a new one and lists its frames in order.
 */
#include "transport/connection_protocol.h"

#include <gtest/gtest.h>

namespace verdano::transport {
namespace {

// Frames a client sends after the open packet, and what the last one must cause.
struct Exchange {
  // Becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  std::vector<std::string> frames;
  // nullopt means the connection must stay open.
  std::optional<CloseCode> close;        // expected on the last frame
  std::vector<std::string> lastReplies;  // expected on the last frame
  // Left null, the test demands that no request comes out.
  const char* request = nullptr;         // expected request object on the last frame
};

class Protocol : public ::testing::TestWithParam<Exchange> {};

TEST_P(Protocol, AnswersEachFrameAsTheReferenceServerDoes) {
  const Exchange& e = GetParam();
  ConnectionProtocol protocol("SOCKETID");
  // Overwritten by each frame, so only the last step is compared; the reply to a leading 40 is not
  // checked again in every case.
  ConnectionProtocol::Step step;
  for (std::size_t i = 0; i < e.frames.size(); ++i) {
    step = protocol.onText(e.frames[i]);
    if (i + 1 < e.frames.size()) {
      // An early close would make the last frame's result meaningless, so the test stops here.
      ASSERT_FALSE(step.close) << "closed early on " << e.frames[i] << ": " << step.why;
    }
  }
  EXPECT_EQ(step.close, e.close) << step.why;
  EXPECT_EQ(step.replies, e.lastReplies);
  if (e.request) {
    ASSERT_TRUE(step.request.has_value());
    // Compared as parsed values, so the spacing of the text does not matter.
    EXPECT_EQ(*step.request, Json::parse(e.request));
  } else {
    EXPECT_FALSE(step.request.has_value());
  }
}

// The sid is the id handed to the constructor above.
const std::string kAck = "40{\"sid\":\"SOCKETID\"}";

// The first digit is the outer frame type; after a 4 the second digit is the inner one, so 42 is
// an event. In messageAsJsonText the argument is a string that holds JSON, and it must be decoded
// a second time to give the same kind of request as a plain object. In 423 the 3 is an ack id: the
// request is served, with no reply from this step. An event or ack is accepted only after 40,
// while a pong or noop needs no join.
INSTANTIATE_TEST_SUITE_P(
    Frames, Protocol,
    ::testing::Values(
        Exchange{"connect", {"40"}, std::nullopt, {kAck}},
        Exchange{"connectWithAuth", {"40{\"token\":\"t\"}"}, std::nullopt, {kAck}},
        Exchange{"otherNamespace", {"40/other,"}, std::nullopt, {"44/other,{\"message\":\"Invalid namespace\"}"}},
        Exchange{"messageAsJsonText",
                 {"40", "42[\"message\",\"{\\\"action\\\":\\\"loadInfo\\\",\\\"x\\\":\\\"1\\\"}\"]"},
                 std::nullopt,
                 {},
                 "{\"action\":\"loadInfo\",\"x\":\"1\"}"},
        Exchange{"messageAsObject",
                 {"40", "42[\"message\",{\"action\":\"loadGame\"}]"},
                 std::nullopt,
                 {},
                 "{\"action\":\"loadGame\"}"},
        Exchange{"messageWithAckIdStillServed",
                 {"40", "423[\"message\",{\"action\":\"a\"}]"},
                 std::nullopt,
                 {},
                 "{\"action\":\"a\"}"},
        Exchange{"otherEventIgnored", {"40", "42[\"hello\",1]"}, std::nullopt, {}},
        Exchange{"pong", {"3"}, std::nullopt, {}}, Exchange{"noop", {"6"}, std::nullopt, {}},
        Exchange{"ackIgnored", {"40", "431[]"}, std::nullopt, {}},
        Exchange{"otherNamespaceDisconnectIgnored", {"40", "41/other,"}, std::nullopt, {}},
        // closes
        Exchange{"clientClose", {"40", "1"}, CloseCode::Normal, {}},
        Exchange{"clientDisconnect", {"40", "41"}, CloseCode::Normal, {}},
        Exchange{"clientPing", {"2"}, CloseCode::PolicyViolation, {}},
        Exchange{"unknownEngineType", {"9"}, CloseCode::PolicyViolation, {}},
        Exchange{"emptyFrame", {""}, CloseCode::PolicyViolation, {}},
        Exchange{"openFromClient", {"0{}"}, CloseCode::PolicyViolation, {}},
        Exchange{"upgradeFromClient", {"5"}, CloseCode::PolicyViolation, {}},
        Exchange{"unknownSocketType", {"49"}, CloseCode::PolicyViolation, {}},
        Exchange{"badJson", {"40", "42[\"message\",{]"}, CloseCode::PolicyViolation, {}},
        Exchange{"eventBeforeConnect", {"42[\"message\",{\"action\":\"a\"}]"}, CloseCode::PolicyViolation, {}},
        Exchange{"eventOnOtherNamespace", {"40", "42/other,[\"message\",{}]"}, CloseCode::PolicyViolation, {}},
        Exchange{"ackBeforeConnect", {"431[]"}, CloseCode::PolicyViolation, {}},
        Exchange{"messageWithoutArgument", {"40", "42[\"message\"]"}, CloseCode::PolicyViolation, {}},
        Exchange{"messageTextNotJson", {"40", "42[\"message\",\"{nope\"]"}, CloseCode::PolicyViolation, {}},
        Exchange{"messageTextNotObject", {"40", "42[\"message\",\"[1,2]\"]"}, CloseCode::PolicyViolation, {}},
        Exchange{"messageNumber", {"40", "42[\"message\",5]"}, CloseCode::PolicyViolation, {}},
        Exchange{"connectErrorFromClient", {"44{\"message\":\"x\"}"}, CloseCode::PolicyViolation, {}},
        Exchange{
            "binaryEvent", {"40", "451-[\"message\",{\"_placeholder\":true,\"num\":0}]"}, CloseCode::UnsupportedData, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Protocol, BinaryFramesAreRefused) {
  ConnectionProtocol protocol("S");
  EXPECT_EQ(protocol.onBinary().close, CloseCode::UnsupportedData);
}

// Joining another namespace is answered with an error frame and must not count as connected; only
// a bare 40 does.
TEST(Protocol, ConnectedOnlyAfterTheDefaultNamespaceJoins) {
  ConnectionProtocol protocol("S");
  EXPECT_FALSE(protocol.connected());
  protocol.onText("40/other,");
  EXPECT_FALSE(protocol.connected());
  protocol.onText("40");
  EXPECT_TRUE(protocol.connected());
}

}  // namespace
}  // namespace verdano::transport
