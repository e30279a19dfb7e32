/*
 * Runs parseSettings in-process on made-up command lines and looks at the outcome it returns:
 * settings on success, otherwise a message and an exit code. The parse helper supplies the program
 * name and argv, so a test lists just its flags. TempFile puts config and secret files on disk and
 * must stay alive until parse has returned, since its destructor deletes the file.
 */
#include "main/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace verdano::server {
namespace {

// args is a copy, so the program name can go in front without touching the caller's list. The
// pointers in argv borrow from it and end with this call.
SettingsOutcome parse(std::vector<std::string> args) {
  args.insert(args.begin(), "verdano-server");
  std::vector<const char*> argv;
  // Pointers are taken after the insert, which may move the strings and leave earlier pointers
  // dangling.
  for (auto& a : args) argv.push_back(a.c_str());
  return parseSettings(static_cast<int>(argv.size()), argv.data());
}

class TempFile {
 public:
  explicit TempFile(const std::string& text)
      : path_(std::filesystem::temp_directory_path() /
              ("verdano-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".ini")) {
    // The unnamed stream closes at the end of the statement, so the text is written out before the
    // parser opens the file.
    std::ofstream(path_) << text;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(Settings, DefaultsServePlainOn8080) {
  const auto out = parse({});
  ASSERT_TRUE(out.settings) << out.message;
  EXPECT_EQ(out.settings->port, 8080);
  // -1 means no TLS listener, which is why a lone --port -1 is refused further down.
  EXPECT_EQ(out.settings->tlsPort, -1);
  EXPECT_EQ(out.settings->pingIntervalMs, 25000);
  EXPECT_EQ(out.settings->pingTimeoutMs, 20000);
  EXPECT_EQ(out.settings->maxPayload, 65536u);
}

TEST(Settings, HelpListsEveryFlagAndDoesNotRun) {
  const auto out = parse({"--help"});
  EXPECT_FALSE(out.settings);
  // Code 0 without settings sets help apart from a refused command line, which gives 2.
  EXPECT_EQ(out.exitCode, 0);
  for (const char* flag : {"--config", "--port", "--tls-port", "--cert", "--key", "--bind", "--db-backend",
                           "--words-dir", "--client-id", "--log-level", "--shutdown-timeout-ms"}) {
    EXPECT_NE(out.message.find(flag), std::string::npos) << flag;
  }
}

TEST(Settings, FileIsReadAndFlagsOverrideIt) {
  TempFile file("# local run\nport = 9001\nbind = 127.0.0.1\nclient-id = game\nlog-level = debug\n");
  const auto out = parse({"--config", file.path(), "--port", "9002"});
  ASSERT_TRUE(out.settings) << out.message;
  EXPECT_EQ(out.settings->port, 9002);
  EXPECT_EQ(out.settings->bindAddress, "127.0.0.1");
  EXPECT_EQ(out.settings->clientId, "game");
  EXPECT_EQ(out.settings->logLevel, transport::LogLevel::Debug);
}

// Both bytes of the CRLF must go, or they would become part of the secret.
TEST(Settings, SecretComesFromItsFileWithoutTheLineEnd) {
  TempFile secret("s3cr3t\r\n");
  const auto out = parse({"--client-secret-file", secret.path()});
  ASSERT_TRUE(out.settings) << out.message;
  EXPECT_EQ(out.settings->clientSecret, "s3cr3t");
}

TEST(Settings, RefusesWhatCannotRun) {
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "70000"},
      {"--port", "-1"},        // and TLS is off too
      {"--tls-port", "8443"},  // without cert and key
      {"--log-level", "loud"},
      {"--db-backend", "mysql"},
      {"--db-timeout-ms", "0"},
      {"--new-players-per-address", "-1"},
      {"--wrong-codes-per-address", "-5"},
      {"--ping-interval-ms", "0"},
      {"--max-payload", "10"},
      {"--io-threads", "0"},
      {"--config", "/nonexistent/verdano.ini"},
      {"--client-secret-file", "/nonexistent/secret"},
      {"--no-such-flag"},
      {"--port", "abc"},
      {"--max-payload", "300000"},  // over the read burst: a frame could never be read
      {"--chat-window-seconds", "0"},
      {"--chat-answer-messages", "0"},
      {"--chat-keep", "15"},  // the rate counts over the kept messages of both seats
  };
  for (const auto& args : bad) {
    const auto out = parse(args);
    EXPECT_FALSE(out.settings) << args[0];
    EXPECT_EQ(out.exitCode, 2) << args[0];
    EXPECT_FALSE(out.message.empty());
  }
}

// A misspelt port must stop the start; if the key were skipped, the server would quietly listen on
// the default 8080.
TEST(Settings, UnknownKeyInTheFileIsAnError) {
  TempFile file("prot = 9001\n");
  EXPECT_FALSE(parse({"--config", file.path()}).settings);
}

}  // namespace
}  // namespace verdano::server
