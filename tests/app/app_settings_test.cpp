/*
 * Checks that AppSettings::fromJson fills its members from a JSON text, turns down text of the
 * wrong shape with an error message, and reads the settings file of the source tree as pointing at
 * the local server.
 */
#include "app/app_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(AppSettingsTest, ReadsEveryMember) {
  const auto s = AppSettings::fromJson(R"({"connection": {"endpoint": "wss://h/socket.io/", "clientId": "app",
      "clientSecret": "s", "caFile": "/ca.pem"}, "supportEmail": "help@h", "storePage": "https://store",
      "creditsPage": "https://credits"})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->connection.endpoint, "wss://h/socket.io/");
  EXPECT_EQ(s->connection.clientId, "app");
  EXPECT_EQ(s->connection.caFile, "/ca.pem");
  EXPECT_EQ(s->supportEmail, "help@h");
  EXPECT_EQ(s->storePage, "https://store");
  EXPECT_EQ(s->creditsPage, "https://credits");
}

TEST(AppSettingsTest, RefusesWhatIsNotASettingsObject) {
  // The texts fail at different depths: no JSON, JSON that is not an object, an object cut short,
  // and members of the wrong type, the last of them nested inside connection.
  for (const char* text :
       {"", "[]", "42", "{", R"({"supportEmail": 3})", R"({"connection": "x"})", R"({"connection": {"endpoint": 7}})"}) {
    std::string error;
    EXPECT_FALSE(AppSettings::fromJson(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(AppSettingsTest, TheCompiledInDefaultsPointAtTheLocalServerWithNoSecret) {
  std::ifstream file(std::string(VERDANO_SOURCE_DIR) + "/config/app-settings.json");
  std::stringstream text;
  text << file.rdbuf();
  const auto s = AppSettings::fromJson(text.str());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->connection.endpoint, "wss://127.0.0.1:8443/socket.io/");
  EXPECT_TRUE(s->connection.clientSecret.empty());
}

}  // namespace
