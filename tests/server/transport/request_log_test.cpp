/*
 * Tests RequestLog, which wraps a message handler and writes a line for each request it sees
 * answered or failing. The handlers here stand in for the wrapped one: one answers or throws at
 * once, the other keeps the answer callback for the test to call. Each test logs into a string
 * stream and searches the text for the action, the outcome and the line count, and for values that
 * must not appear. Deferred requests are logged through the wrapped callback, not on the call
 * itself.
 */
#include "main/request_log.h"

#include <gtest/gtest.h>

#include <sstream>

namespace verdano::server {
namespace {

using transport::Json;

// Does not override handleDeferred; the last test relies on the inherited one declining the
// request.
class FixedHandler : public transport::MessageHandler {
 public:
  explicit FixedHandler(Json answer, bool throws = false) : answer_(std::move(answer)), throws_(throws) {}
  Json handle(const transport::Request&) override {
    if (throws_) throw std::runtime_error("db down");
    return answer_;
  }

 private:
  Json answer_;
  bool throws_;
};

// The values are distinctive so that a plain text search finds a leak. They are repeated in the
// lists of the tests below, and a change here must be made there too, or those searches would pass
// without checking anything.
transport::Request requestWithSecrets() {
  Json message = Json::object();
  message["action"] = "loadInfo";
  message["deviceUniqueIdentifier"] = "DEVICE-0123456789";
  message["auth"] = "Basic Z2AnNKztL5AgJ3Q=";
  message["accessToken"] = "TOKEN-abcdef";
  return {"CONNID0123", "127.0.0.1", message};
}

TEST(RequestLog, WritesOneLineWithActionOutcomeAndDurationButNoSecret) {
  // The spaces around each outcome make the search match the whole field, so "ok" inside another
  // word does not count. Failure is recognised both from "failed":true and from "result":"failed".
  // The JSON escape in bad\ncode parses to a real line break, which the log must show as a
  // question mark.
  const struct {
    Json answer;
    const char* outcome;
  } cases[] = {
      {Json::parse(R"({"action":"loadInfo","result":"ok"})"), " ok "},
      {Json::parse(R"({"action":"loadInfo","failed":true,"reason":"noPlayer"})"), " failed:noPlayer "},
      {Json::parse(R"({"action":"loadInfo","result":"failed","reason":"bad\ncode"})"), " failed:bad?code "},
      // A refused save: the reason and the check's code, never the detail (it may quote the record).
      {Json::parse(R"({"action":"saveGame","failed":true,"reason":"illegalTurn","check":"wrongWords",
                       "detail":"wrong words: words \"QUIZ\", expected \"QUIT\""})"),
       " failed:illegalTurn check=wrongWords "},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    Logger logger(out, transport::LogLevel::Info);
    RequestLog log(std::make_shared<FixedHandler>(c.answer), logger);
    // The wrapper must hand on the inner answer unchanged.
    EXPECT_EQ(log.handle(requestWithSecrets()), c.answer);
    const std::string line = out.str();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_NE(line.find("action=loadInfo"), std::string::npos) << line;
    EXPECT_NE(line.find(c.outcome), std::string::npos) << line;
    // The duration closes the line.
    EXPECT_NE(line.find("ms\n"), std::string::npos) << line;
    // "QUI" begins both words quoted in the detail of the refused save, so it catches either of
    // them.
    for (const char* secret : {"DEVICE-0123456789", "Z2AnNKztL5AgJ3Q=", "TOKEN-abcdef", "CONNID0123", "QUI"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST(RequestLog, LogsAndPassesOnHandlerExceptions) {
  std::ostringstream out;
  Logger logger(out, transport::LogLevel::Info);
  RequestLog log(std::make_shared<FixedHandler>(Json::object(), true), logger);
  EXPECT_THROW(log.handle(requestWithSecrets()), std::runtime_error);
  EXPECT_NE(out.str().find("exception"), std::string::npos);
}

TEST(RequestLog, ClientTextCannotForgeLogLines) {
  std::ostringstream out;
  Logger logger(out, transport::LogLevel::Info);
  RequestLog log(std::make_shared<FixedHandler>(Json::object()), logger);
  auto request = requestWithSecrets();
  // The line break would start a second, invented entry if written as it is. Only the count of
  // line ends is checked, so the rest of the text may stay within the one line.
  request.message["action"] = "x\n2026-01-01T00:00:00.000Z error forged";
  log.handle(request);
  const std::string text = out.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// Eight hex digits are the first four bytes of the digest. Equal inputs give equal hashes, so
// entries can be matched without showing the value.
TEST(ShortHash, IsStableShortAndHidesTheValue) {
  EXPECT_EQ(shortHash("abc"), "ba7816bf");  // SHA-256("abc") begins so
  EXPECT_EQ(shortHash("abc"), shortHash("abc"));
  EXPECT_NE(shortHash("abc"), shortHash("abd"));
}

// Takes every request for later, as the turn polls are taken.
class DeferringHandler : public transport::MessageHandler {
 public:
  Json handle(const transport::Request&) override { return Json::object(); }
  bool handleDeferred(const transport::Request&, std::function<void(Json)> answer) override {
    // There is a single slot: a second request would replace the callback of the first.
    pending = std::move(answer);
    return true;
  }
  std::function<void(Json)> pending;
};

TEST(RequestLog, ADeferredRequestIsLoggedWhenItsAnswerComesEvenAfterTheWrapperIsGone) {
  std::ostringstream out;
  Logger logger(out, transport::LogLevel::Info);
  auto inner = std::make_shared<DeferringHandler>();
  Json delivered;
  {
    // The wrapper dies at the end of this block while inner keeps the callback, so the callback
    // must own or share what it needs and not reach back into the wrapper. The logger, the stream
    // and delivered are declared outside and outlive it.
    RequestLog log(inner, logger);
    EXPECT_TRUE(log.handleDeferred(requestWithSecrets(), [&](Json a) { delivered = std::move(a); }));
  }
  EXPECT_TRUE(out.str().empty()) << "nothing is logged before the answer";
  // Calling an empty std::function would throw, so the test stops here instead.
  ASSERT_TRUE(inner->pending);
  const Json answer = Json::parse(R"({"action":"loadInfo","failed":true,"reason":"tryAgain"})");
  inner->pending(answer);
  EXPECT_EQ(delivered, answer);
  const std::string line = out.str();
  EXPECT_NE(line.find("action=loadInfo"), std::string::npos) << line;
  EXPECT_NE(line.find(" failed:tryAgain "), std::string::npos) << line;
  for (const char* secret : {"DEVICE-0123456789", "Z2AnNKztL5AgJ3Q=", "TOKEN-abcdef", "CONNID0123"}) {
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

TEST(RequestLog, ARequestTheInnerHandlerDoesNotDeferIsLeftToTheUsualPath) {
  std::ostringstream out;
  Logger logger(out, transport::LogLevel::Info);
  RequestLog log(std::make_shared<FixedHandler>(Json::object()), logger);
  // Declining must neither call the callback nor log; the caller then uses handle, which writes
  // the line, and one written here would count the request twice.
  EXPECT_FALSE(log.handleDeferred(requestWithSecrets(), [](Json) { ADD_FAILURE() << "no deferred answer"; }));
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace verdano::server
