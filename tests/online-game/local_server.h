#pragma once
// Our game server on a free loopback port: TLS on a certificate made for
// 127.0.0.1 at start, SQLite in a temporary folder, the English word list
// and meanings, a client credential, and the manual test clock.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace online_test {

class LocalServer {
 public:
  // The server clock starts here: 2026-03-04 10:00 UTC.
  static constexpr int64_t kClockStart = 1772618400;

  // Throws std::runtime_error when the server does not come up.
  LocalServer();
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  int port() const { return port_; }
  std::string endpoint() const;  // wss://127.0.0.1:<port>/socket.io/
  std::string caFile() const { return (dir_ / "tls" / "ca.pem").string(); }
  const std::string& clientId() const { return clientId_; }
  // The server's SQLite file, for the operators' commands.
  std::string databaseFile() const { return (dir_ / "game.sqlite").string(); }
  const std::string& clientSecret() const { return clientSecret_; }
  // What the server wrote to stderr so far, for failure messages.
  std::string log() const;

 private:
  std::filesystem::path dir_;
  std::string clientId_ = "verdano-app";
  std::string clientSecret_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace online_test
