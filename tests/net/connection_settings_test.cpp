#include "net/connection_settings.h"

#include <gtest/gtest.h>

#include "dictionary/word_case.h"

namespace {

struct PortCase {
  const char* url;
  const char* expected;
};

class TestPort : public ::testing::TestWithParam<PortCase> {};

TEST_P(TestPort, SameHostAndPathOnPort8080) { EXPECT_EQ(net::withTestPort(GetParam().url), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Table, TestPort,
    ::testing::Values(PortCase{"wss://game.example/socket.io/", "wss://game.example:8080/socket.io/"},
                      PortCase{"wss://127.0.0.1:8443/socket.io/", "wss://127.0.0.1:8080/socket.io/"},
                      PortCase{"wss://[::1]:443/socket.io/", "wss://[::1]:8080/socket.io/"},
                      PortCase{"wss://[::1]/socket.io/", "wss://[::1]:8080/socket.io/"},
                      PortCase{"wss://game.example", "wss://game.example:8080"}, PortCase{"game.example/socket.io/", ""},
                      PortCase{"wss:///socket.io/", ""}, PortCase{"wss://[::1/socket.io/", ""}, PortCase{"", ""}));

TEST(ConnectionSettings, ReadsItsMembersAndIgnoresWrongTypes) {
  const auto s = net::ConnectionSettings::fromJson(
      R"({"endpoint":"wss://a.example/socket.io/","clientId":"id","clientSecret":7,"caFile":"/etc/ca.pem"})");
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->endpoint, "wss://a.example/socket.io/");
  EXPECT_EQ(s->clientId, "id");
  EXPECT_EQ(s->clientSecret, "");
  EXPECT_EQ(s->caFile, "/etc/ca.pem");
  EXPECT_EQ(s->endpointFor(false), "wss://a.example/socket.io/");
  EXPECT_EQ(s->endpointFor(true), "wss://a.example:8080/socket.io/");
  EXPECT_FALSE(net::ConnectionSettings::fromJson("[1]").has_value());
  EXPECT_FALSE(net::ConnectionSettings::fromJson("{").has_value());
}

TEST(ConnectionSettings, ExplicitTestEndpointWinsAndAuthorizationIsBasic) {
  net::ConnectionSettings s;
  s.endpoint = "wss://a.example/socket.io/";
  s.testEndpoint = "wss://test.example/socket.io/";
  s.clientId = "Aladdin";
  s.clientSecret = "open sesame";
  EXPECT_EQ(s.endpointFor(true), "wss://test.example/socket.io/");
  EXPECT_EQ(s.authorization(), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
}

TEST(UpperCase, CoversTheLettersOfTheThreeLanguages) {
  EXPECT_EQ(dictionary::upperCaseWord("кіт"), "КІТ");
  EXPECT_EQ(dictionary::upperCaseWord("ґанок їжак єнот"), "ҐАНОК ЇЖАК ЄНОТ");
  EXPECT_EQ(dictionary::upperCaseWord("ёлка щука"), "ЁЛКА ЩУКА");
  EXPECT_EQ(dictionary::upperCaseWord("dog, Cat"), "DOG, CAT");
  EXPECT_EQ(dictionary::upperCaseWord("ÿé÷"), "ÿÉ÷");  // ÿ has no upper case in Latin-1, ÷ is no letter
  EXPECT_EQ(dictionary::upperCaseWord("ПЕС"), "ПЕС");
  const std::string broken = "a\xd0\xff\xd0";
  EXPECT_EQ(dictionary::upperCaseWord(broken), "A\xd0\xff\xd0");
}

}  // namespace
