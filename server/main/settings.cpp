/*
 * Builds the server's settings from the command line and an optional INI file, or gives back a
 * message and an exit code. Flags are stored first and the file second, so the file fills in just
 * what the flags left open. Only then are the values written into the bound variables and checked
 * against each other. Failures on the way are thrown and become one message at the end, and the
 * settings are handed out after the last check, so their presence tells the caller that all checks
 * passed.
 */
#include "main/settings.h"

#include <boost/program_options.hpp>
#include <fstream>
#include <sstream>

namespace verdano::server {

namespace po = boost::program_options;

// Matches the lower-case names exactly; "INFO" gives nullopt, which parseSettings turns into an
// error.
std::optional<transport::LogLevel> parseLogLevel(const std::string& text) {
  using transport::LogLevel;
  if (text == "debug") return LogLevel::Debug;
  if (text == "info") return LogLevel::Info;
  if (text == "warning") return LogLevel::Warning;
  if (text == "error") return LogLevel::Error;
  return std::nullopt;
}

namespace {

// Takes the first line and drops trailing spaces and carriage returns, so a file with Windows line
// ends gives the same secret. Leading spaces and tabs stay part of it, and an empty file gives an
// empty secret. The error names the path, not the content.
std::string readSecretFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read client-secret-file " + path);
  std::string secret;
  std::getline(in, secret);
  while (!secret.empty() && (secret.back() == '\r' || secret.back() == ' ')) secret.pop_back();
  return secret;
}

// Accepts both special values, -1 for no listener and 0 for any free port; 65536 is refused.
void checkPort(const char* name, int port) {
  if (port < -1 || port > 65535) throw std::runtime_error(std::string(name) + " must be -1 (off) or 0..65535");
}

// For settings where zero has no meaning of its own. It throws like the other checks, and
// parseSettings puts the text in its message.
void checkPositive(const char* name, int value) {
  if (value <= 0) throw std::runtime_error(std::string(name) + " must be positive");
}

}  // namespace

SettingsOutcome parseSettings(int argc, const char* const* argv) {
  // The initial values of the fields double as the defaults: most options below pass the field
  // itself to default_value, so the help text shows them too. The options also keep pointers to
  // these variables, which therefore have to live until notify has run.
  ServerSettings s;
  std::string configFile, logLevel = "info", secretFile;

  // Kept apart from the other options because the settings file is parsed against the second group
  // alone: a "help" or "config" key in the file is an unknown option and an error.
  po::options_description general("General");
  general.add_options()("help,h", "show this help and exit")("config,c", po::value(&configFile),
                                                             "settings file (INI, key = value; flags override it)");

  po::options_description file("Settings (also allowed in the settings file)");
  // An option without default_value leaves its field untouched when neither the flags nor the file
  // name it. A new setting needs an entry here to be accepted in either place, and a check further
  // down if its range is limited.
  file.add_options()("bind", po::value(&s.bindAddress)->default_value(s.bindAddress), "address to listen on")(
      "port", po::value(&s.port)->default_value(s.port), "plain WebSocket port (-1 off, 0 any free port)")(
      "tls-port", po::value(&s.tlsPort)->default_value(s.tlsPort), "TLS WebSocket port (-1 off, 0 any free port)")(
      "cert", po::value(&s.certificate), "certificate chain, PEM (TLS)")("key", po::value(&s.privateKey),
                                                                         "private key, PEM (TLS)")(
      "db-backend", po::value(&s.dbBackend)->default_value(s.dbBackend), "storage: sqlite or postgresql")(
      "db-path", po::value(&s.dbPath)->default_value(s.dbPath), "SQLite database file")(
      "db-url", po::value(&s.dbUrl), "PostgreSQL connection string (keywords or a postgresql:// URL)")(
      "db-timeout-ms", po::value(&s.dbTimeoutMs)->default_value(s.dbTimeoutMs),
      "longest wait of one database statement; then the client is told to try again")(
      "words-dir", po::value(&s.wordsDir)->default_value(s.wordsDir), "folder of the word data")(
      "client-id", po::value(&s.clientId), "client credential name expected in \"auth\"")(
      "client-secret", po::value(&s.clientSecret), "client credential secret (prefer client-secret-file)")(
      "client-secret-file", po::value(&secretFile), "file whose first line is the client secret")(
      "latest-version", po::value(&s.latestVersion), "newest client version; older clients are told")(
      "max-sessions", po::value(&s.maxSessions)->default_value(s.maxSessions), "running Internet sessions per player")(
      "new-players-per-address", po::value(&s.newPlayersPerAddress)->default_value(s.newPlayersPerAddress),
      "players made from one address in an hour (0: no limit)")(
      "wrong-codes-per-address", po::value(&s.wrongCodesPerAddress)->default_value(s.wrongCodesPerAddress),
      "wrong invite codes from one address in 10 minutes (0: no limit)")(
      "test-clock-start", po::value(&s.testClockStart)->default_value(0),
      "tests only: start a manual server clock at this Unix time (0: the real clock)")(
      "oidc-issuer", po::value(&s.oidcIssuer), "sign-in: issuer of the OpenID Connect ID tokens; empty: no sign-in")(
      "oidc-audience", po::value(&s.oidcAudience), "sign-in: the audience the ID tokens must name")(
      "oidc-jwks-file", po::value(&s.oidcJwksFile), "sign-in: the issuer's signing keys, a JWKS file")(
      "log-level", po::value(&logLevel)->default_value(logLevel), "debug, info, warning or error")(
      "io-threads", po::value(&s.ioThreads)->default_value(s.ioThreads), "network threads")(
      "worker-threads", po::value(&s.workerThreads)->default_value(s.workerThreads),
      "request handler threads (0: on the network threads, for handlers that never block)")(
      "ping-interval-ms", po::value(&s.pingIntervalMs)->default_value(s.pingIntervalMs), "time between server pings")(
      "ping-timeout-ms", po::value(&s.pingTimeoutMs)->default_value(s.pingTimeoutMs),
      "time a client has to answer a ping")("connect-timeout-ms",
                                            po::value(&s.connectTimeoutMs)->default_value(s.connectTimeoutMs),
                                            "time a client has to join the namespace")(
      "handshake-timeout-ms", po::value(&s.handshakeTimeoutMs)->default_value(s.handshakeTimeoutMs),
      "limit for TCP/TLS/HTTP up to the upgrade")(
      "close-timeout-ms", po::value(&s.closeTimeoutMs)->default_value(s.closeTimeoutMs),
      "limit of one close handshake")("drain-ms", po::value(&s.drainMs)->default_value(s.drainMs),
                                      "on SIGTERM, fail /health and refuse new connections this long before stopping")(
      "shutdown-timeout-ms", po::value(&s.shutdownTimeoutMs)->default_value(s.shutdownTimeoutMs),
      "limit for requests in flight at shutdown")("max-payload", po::value(&s.maxPayload)->default_value(s.maxPayload),
                                                  "largest frame a client may send, bytes")(
      "max-connections", po::value(&s.maxConnections)->default_value(s.maxConnections), "connections served at once")(
      "max-queued-bytes", po::value(&s.maxQueuedBytes)->default_value(s.maxQueuedBytes),
      "unsent answers per connection before it is closed")(
      "max-connections-per-address", po::value(&s.maxConnectionsPerAddress)->default_value(s.maxConnectionsPerAddress),
      "connections from one address (IPv6: one /64) at once; 0: no cap")(
      "read-bytes-per-second", po::value(&s.readBytesPerSecond)->default_value(s.readBytesPerSecond),
      "what one connection may send on average before its reads are paced; 0: no pacing")(
      "read-burst-bytes", po::value(&s.readBurstBytes)->default_value(s.readBurstBytes),
      "what one connection may send at once before pacing starts")(
      "chat-burst", po::value(&s.chatBurst)->default_value(s.chatBurst),
      "chat messages one seat may send in any chat-window-seconds; 0: no limit")(
      "chat-window-seconds", po::value(&s.chatWindowSeconds)->default_value(s.chatWindowSeconds),
      "window of chat-burst")("chat-keep", po::value(&s.chatKeep)->default_value(s.chatKeep),
                              "newest chat messages a game keeps; 0: all")(
      "chat-answer-messages", po::value(&s.chatAnswerMessages)->default_value(s.chatAnswerMessages),
      "newest chat messages one answer carries")(
      "push-broker", po::value(&s.pushBroker), "MQTT broker of the push notices, host:port; empty: notices stay queued")(
      "push-topic-prefix", po::value(&s.pushTopicPrefix)->default_value(s.pushTopicPrefix),
      "topic of a device: this prefix and its push identifier")(
      "push-interval-ms", po::value(&s.pushIntervalMs)->default_value(s.pushIntervalMs),
      "time between the push delivery worker's rounds");

  // The union of both groups serves the command line and the help text.
  po::options_description all;
  all.add(general).add(file);

  SettingsOutcome out;
  try {
    po::variables_map vm;
    // In a variables_map the first explicit value wins, while a default gives way to a later
    // explicit one. With --port 9000 and port = 8000 in the file the result is 9000; without the
    // flag it is 8000. Storing the file first would turn this round.
    po::store(po::parse_command_line(argc, argv, all), vm);
    // Answered before notify and the checks, so help does not depend on a usable combination of
    // settings. The settings stay unset, which makes runServer print the message and return.
    if (vm.count("help")) {
      std::ostringstream help;
      // argv may be empty, so the program name has a fallback.
      help << "Usage: " << (argc > 0 ? argv[0] : "verdano-server") << " [--config FILE] [flags]\n" << all;
      out.message = help.str();
      return out;
    }
    if (vm.count("config")) {
      // Read from the map because configFile is still empty here; the bound variables are filled
      // by notify, which has to wait until the file is stored as well.
      const std::string path = vm["config"].as<std::string>();
      std::ifstream in(path);
      if (!in) throw std::runtime_error("cannot read settings file " + path);
      po::store(po::parse_config_file(in, file), vm);
    }
    // From here on s, logLevel and secretFile hold the final values. Code that reads them has to
    // stay below this call.
    po::notify(vm);

    // When both are given, the secret from the file replaces the one from client-secret.
    if (!secretFile.empty()) s.clientSecret = readSecretFile(secretFile);
    const auto level = parseLogLevel(logLevel);
    if (!level) throw std::runtime_error("log-level must be debug, info, warning or error");
    s.logLevel = *level;
    checkPort("port", s.port);
    checkPort("tls-port", s.tlsPort);
    // Each port may be off by itself, but a server with neither would have nothing to listen on.
    if (s.port == -1 && s.tlsPort == -1) throw std::runtime_error("both port and tls-port are off");
    // Port 0 still opens a TLS listener, so it needs the two files as well; -1 alone lifts the
    // demand. Just the presence of the paths is tested here, not whether the files can be read.
    if (s.tlsPort != -1 && (s.certificate.empty() || s.privateKey.empty())) {
      throw std::runtime_error("tls-port needs cert and key");
    }
    if (s.dbBackend != "sqlite" && s.dbBackend != "postgresql") {
      throw std::runtime_error("db-backend must be sqlite or postgresql");
    }
    checkPositive("max-sessions", s.maxSessions);
    checkPositive("db-timeout-ms", s.dbTimeoutMs);
    // Zero means no limit for this setting and the next, so just negative numbers are refused.
    if (s.newPlayersPerAddress < 0) throw std::runtime_error("new-players-per-address must not be negative");
    if (s.wrongCodesPerAddress < 0) throw std::runtime_error("wrong-codes-per-address must not be negative");
    checkPositive("ping-interval-ms", s.pingIntervalMs);
    checkPositive("ping-timeout-ms", s.pingTimeoutMs);
    checkPositive("connect-timeout-ms", s.connectTimeoutMs);
    checkPositive("close-timeout-ms", s.closeTimeoutMs);
    checkPositive("handshake-timeout-ms", s.handshakeTimeoutMs);
    // Zero is allowed and makes runServer skip the drain phase altogether.
    if (s.drainMs < 0) throw std::runtime_error("drain-ms must not be negative");
    if (s.shutdownTimeoutMs < 0) throw std::runtime_error("shutdown-timeout-ms must not be negative");
    if (s.maxPayload < 64) throw std::runtime_error("max-payload must be at least 64");
    // The largest frame a client may send has to fit into one burst. With max-payload 100000 a
    // burst of 65536 is refused, unless read-bytes-per-second is 0 and reads are not paced at all.
    if (s.readBytesPerSecond > 0 && s.readBurstBytes < s.maxPayload) {
      throw std::runtime_error("read-burst-bytes must be at least max-payload");
    }
    if (s.chatBurst < 0 || s.chatKeep < 0) throw std::runtime_error("chat-burst and chat-keep must not be negative");
    checkPositive("chat-window-seconds", s.chatWindowSeconds);
    checkPositive("chat-answer-messages", s.chatAnswerMessages);
    // With a burst of 10 and just 15 messages kept, ten from one seat would leave five of the
    // other's, too few to see that it reached its limit. So 20 is the least allowed here. A
    // chat-keep of 0 keeps all messages and passes with any burst.
    if (s.chatKeep > 0 && s.chatKeep < 2 * s.chatBurst) {
      // The rate is counted over the kept messages of both seats.
      throw std::runtime_error("chat-keep must be 0 or at least twice chat-burst");
    }
    // Worker threads may be 0, as handlers then run on the network threads; those threads
    // themselves cannot be done without.
    if (s.ioThreads == 0) throw std::runtime_error("io-threads must be positive");
    // Stays the last step of the try block, so that a failed check can never leave settings in the
    // outcome.
    out.settings = s;
  } catch (const std::exception& e) {
    // Errors from the option parser and from the checks above end up here alike. Exit code 2
    // stands for a wrong command line or settings file, apart from the 1 that runServer returns
    // when starting or serving fails.
    out.message = std::string("verdano-server: ") + e.what() + "\n(try --help)\n";
    out.exitCode = 2;
  }
  return out;
}

}  // namespace verdano::server
