#pragma once
// The server's settings: a settings file (INI: key = value, # comments) and
// command-line flags of the same names; flags win over the file.
#include <optional>
#include <string>

#include "transport/log_sink.h"

namespace verdano::server {

struct ServerSettings {
  std::string bindAddress = "0.0.0.0";
  int port = 8080;          // plain WebSocket; -1 off, 0 any free port
  int tlsPort = -1;         // secure WebSocket; -1 off, 0 any free port
  std::string certificate;  // PEM chain
  std::string privateKey;   // PEM

  std::string dbBackend = "sqlite";  // sqlite | postgresql
  std::string dbPath = "verdano.sqlite";
  std::string dbUrl;       // PostgreSQL connection string
  int dbTimeoutMs = 5000;  // longest wait of one database statement
  std::string wordsDir = "data/words";

  std::string clientId;
  std::string clientSecret;  // never logged

  std::string latestVersion;      // clients with an older "version" hear of it
  int maxSessions = 5;            // running Internet sessions per player
  int newPlayersPerAddress = 30;  // players made from one address in an hour; 0: no limit
  int wrongCodesPerAddress = 50;  // wrong invite codes from one address in 10 minutes; 0: no limit
  long long testClockStart = 0;
  // tests only: a manual clock from this Unix time, moved by an action
  std::string oidcIssuer;    // sign-in: the ID tokens' issuer; empty: no sign-in
  std::string oidcAudience;  // sign-in: the audience the tokens must name (the app's client id)
  std::string oidcJwksFile;  // sign-in: the issuer's key set (JWKS)

  transport::LogLevel logLevel = transport::LogLevel::Info;
  unsigned ioThreads = 1;
  unsigned workerThreads = 4;

  int pingIntervalMs = 25000;
  int pingTimeoutMs = 20000;
  int connectTimeoutMs = 45000;
  int closeTimeoutMs = 5000;
  int handshakeTimeoutMs = 10000;
  int shutdownTimeoutMs = 10000;
  int drainMs = 0;  // health failing and upgrades refused this long before the stop
  std::size_t maxPayload = 65536;
  std::size_t maxConnections = 20000;
  std::size_t maxConnectionsPerAddress = 50;
  std::size_t maxQueuedBytes = 4u << 20;
  std::size_t readBytesPerSecond = 32768;  // per connection; 0: reads are not paced
  std::size_t readBurstBytes = 262144;

  int chatBurst = 10;  // messages a seat may send in any chat-window-seconds; 0: no limit
  int chatWindowSeconds = 5;
  int chatKeep = 500;           // newest messages a game keeps; 0: all
  int chatAnswerMessages = 50;  // newest messages of one "getChatMessages" answer

  std::string pushBroker;                         // MQTT broker "host:port"; empty: notices stay queued
  std::string pushTopicPrefix = "verdano/push/";  // + the device's push identifier
  int pushIntervalMs = 500;                       // between rounds of the delivery worker
};

struct SettingsOutcome {
  std::optional<ServerSettings> settings;  // set when the server should run
  std::string message;                     // help text or the error
  int exitCode = 0;                        // for when settings is empty
};

SettingsOutcome parseSettings(int argc, const char* const* argv);

std::optional<transport::LogLevel> parseLogLevel(const std::string& text);

}  // namespace verdano::server
