#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "game/game_service.h"
#include "main/request_log.h"
#include "main/server_app.h"
#include "main/storage_health.h"
#include "push/delivery_worker.h"
#include "storage/storage.h"

namespace {

constexpr auto kJobPeriod = std::chrono::seconds(30);

// Runs the scheduled jobs while the service lives.
void startJobs(const std::weak_ptr<server::game::GameService>& weak, verdano::server::Logger& logger) {
  std::thread([weak, &logger] {
    for (;;) {
      {
        auto service = weak.lock();
        if (!service) return;
        try {
          service->runScheduledJobs();
        } catch (const std::exception& e) {
          logger.write(verdano::transport::LogLevel::Warning, std::string("scheduled jobs: ") + e.what());
        }
      }
      for (int i = 0; i < 30 && !weak.expired(); ++i) std::this_thread::sleep_for(kJobPeriod / 30);
    }
  }).detach();
}

// The delivery worker lives as long as the process; without a broker the
// notices wait in the outbox (another process, or a later run, sends them).
std::shared_ptr<server::push::DeliveryWorker> startPushDelivery(const verdano::server::ServerSettings& settings,
                                                                const std::shared_ptr<const server::storage::Clock>& clock,
                                                                verdano::server::Logger& logger) {
  using verdano::transport::LogLevel;
  if (settings.pushBroker.empty()) {
    logger.write(LogLevel::Warning, "no push broker set (push-broker): push notices stay queued");
    return nullptr;
  }
  const auto colon = settings.pushBroker.rfind(':');
  const std::string host = colon == std::string::npos ? settings.pushBroker : settings.pushBroker.substr(0, colon);
  const int port = colon == std::string::npos ? 1883 : std::stoi(settings.pushBroker.substr(colon + 1));
  // A client id of its own per process, on any host: the broker drops the
  // older of two connections with one id.
  std::random_device random;
  const std::string clientId = "verdano-server-" + std::to_string(::getpid()) + "-" + std::to_string(random());
  auto publisher = std::make_unique<server::push::MqttPublisher>(host, port, clientId);
  server::push::DeliveryOptions options;
  options.topicPrefix = settings.pushTopicPrefix;
  options.interval = std::chrono::milliseconds(settings.pushIntervalMs);
  auto worker = std::make_shared<server::push::DeliveryWorker>(
      verdano::server::openStorageFrom(settings, clock).storage, clock, std::move(publisher), logger.sink(), options);
  worker->start();
  logger.write(LogLevel::Info, "push notices go to the broker at " + settings.pushBroker);
  return worker;
}

// The outbox's queued notices for the metrics page, counted on a thread and
// a connection of their own every few seconds, so that a scrape never waits
// for the database; with or without a broker (without one they pile up).
std::shared_ptr<std::atomic<long long>> countQueuedNotices(std::shared_ptr<server::storage::Storage> db,
                                                           verdano::server::Logger& logger) {
  auto count = std::make_shared<std::atomic<long long>>(0);
  std::thread([weak = std::weak_ptr(count), db = std::move(db), &logger] {
    for (;;) {
      {
        auto out = weak.lock();
        if (!out) return;
        try {
          out->store(db->pushOutbox().queuedCount());
        } catch (const std::exception& e) {
          logger.write(verdano::transport::LogLevel::Warning, std::string("queued notices count: ") + e.what());
        }
      }
      std::this_thread::sleep_for(std::chrono::seconds(5));
    }
  }).detach();
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace verdano::server;
  namespace game = ::server::game;
  namespace st = ::server::storage;
  return runServer(argc, argv, [](const ServerSettings& settings, Logger& logger) {
    std::shared_ptr<const st::Clock> clock;
    std::function<void(std::int64_t)> advance;
    if (settings.testClockStart > 0) {
      auto manual = std::make_shared<st::ManualClock>(settings.testClockStart);
      advance = [manual](std::int64_t seconds) { manual->advance(seconds); };
      clock = manual;
      logger.write(verdano::transport::LogLevel::Warning,
                   "test clock: the server clock moves only when a test says so");
    } else {
      clock = std::make_shared<st::SystemClock>();
    }
    OpenedStorage opened = openStorageFrom(settings, clock);
    logger.write(verdano::transport::LogLevel::Info, "storage open: " + settings.dbBackend);
    auto words = std::make_shared<const game::WordData>(game::WordData::load(settings.wordsDir));
    for (const auto& lang : game::WordData::languages()) {
      logger.write(verdano::transport::LogLevel::Info,
                   "words " + lang + ": " + std::to_string(words->numberOfWords(lang)));
    }
    game::GameSettings gs;
    gs.clientId = settings.clientId;
    gs.clientSecret = settings.clientSecret;
    gs.latestVersion = settings.latestVersion;
    gs.maxSessions = settings.maxSessions;
    gs.newPlayersPerAddress = settings.newPlayersPerAddress;
    gs.wrongCodesPerAddress = settings.wrongCodesPerAddress;
    gs.chatBurst = settings.chatBurst;
    gs.chatWindowSeconds = settings.chatWindowSeconds;
    gs.chatKeep = settings.chatKeep;
    gs.chatAnswerMessages = settings.chatAnswerMessages;
    gs.clockControl = settings.testClockStart > 0;
    if (gs.clientId.empty() && gs.clientSecret.empty()) {
      logger.write(verdano::transport::LogLevel::Warning, "no client credential set: \"auth\" is not checked");
    }
    std::shared_ptr<const game::IdentityVerifier> identities;
    if (!settings.oidcIssuer.empty()) {
      game::OidcSettings oidc{settings.oidcIssuer, settings.oidcAudience, settings.oidcJwksFile};
      auto verifier = std::make_shared<game::OidcVerifier>(oidc, clock);
      logger.write(verdano::transport::LogLevel::Info, "sign-in: ID tokens of " + settings.oidcIssuer + ", " +
                                                           std::to_string(verifier->keyCount()) + " key(s)");
      identities = verifier;
    }
    auto service = std::make_shared<game::GameService>(opened.storage, words, clock, gs, advance, identities);
    // One database connection per worker thread, so that requests do not
    // queue behind each other's round trips.
    for (unsigned i = 1; i < settings.workerThreads; ++i)
      service->addConnection(openStorageFrom(settings, clock).storage);
    service->setPollConnection(openStorageFrom(settings, clock).storage);
    // SQLite has one writer at a time and an fsync per commit: its saves and
    // chat are committed in groups by one writer. PostgreSQL takes several
    // writers at once and groups their commits itself: there they stay on
    // the handler threads, each with its connection (one writer measured
    // fewer saves a second on two cores, see bench/server-load/README.md).
    if (opened.storage->backend() == server::storage::Backend::Sqlite) {
      // Saves are read and checked on a second connection while the writer commits.
      service->setWriteConnection(openStorageFrom(settings, clock).storage, openStorageFrom(settings, clock).storage);
    }
    service->setLog(logger.sink());
    startJobs(service, logger);
    auto delivery = startPushDelivery(settings, clock, logger);
    // The health check holds the worker: both end with the server, before the logger.
    auto health = opened.health;
    if (delivery) health = [check = opened.health, delivery] { return check(); };
    auto queued = countQueuedNotices(openStorageFrom(settings, clock).storage, logger);
    return Services{service, health, [queued] { return static_cast<std::size_t>(std::max(0LL, queued->load())); }};
  });
}
