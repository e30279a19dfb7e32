#include "main/storage_health.h"

#include <mutex>

#include "storage/storage.h"

namespace verdano::server {

OpenedStorage openStorageFrom(const ServerSettings& settings, std::shared_ptr<const ::server::storage::Clock> clock) {
  namespace st = ::server::storage;
  st::Options options;
  if (clock) options.clock = std::move(clock);
  options.timeoutMs = settings.dbTimeoutMs;
  if (settings.dbBackend == "postgresql") {
    if (settings.dbUrl.empty()) throw std::runtime_error("db-backend postgresql needs db-url");
    options.backend = st::Backend::Postgresql;
    // A URL or libpq's keywords, also with the "postgresql:" prefix of --db elsewhere.
    const st::Options named = st::parseDatabase(settings.dbUrl);
    options.target = named.backend == st::Backend::Postgresql ? named.target : settings.dbUrl;
  } else {
    options.backend = st::Backend::Sqlite;
    options.target = settings.dbPath;
  }
  std::shared_ptr<st::Storage> storage = st::openStorage(options);

  // A connection of its own, so that a check never waits behind a slow request.
  auto probe = std::shared_ptr<st::Storage>(st::openStorage(options));
  struct Probe {
    std::mutex checking;
    std::mutex lastMutex;
    transport::HealthReport last{false, "storage: not checked yet"};
  };
  auto state = std::make_shared<Probe>();
  auto health = [probe, state]() -> transport::HealthReport {
    // One check at a time; checks arriving meanwhile get the latest answer
    // rather than holding a worker thread each while the database stalls.
    std::unique_lock checking(state->checking, std::try_to_lock);
    if (!checking.owns_lock()) {
      std::lock_guard lock(state->lastMutex);
      return state->last;
    }
    transport::HealthReport report;
    try {
      const int version = probe->schemaVersion();
      if (version != st::latestSchemaVersion()) {
        report = {false, "storage: schema version " + std::to_string(version) + ", expected " +
                             std::to_string(st::latestSchemaVersion())};
      } else {
        try {
          // Reads can succeed while writes cannot (a full disk, a held lock):
          // only a committed write shows that saves can be taken.
          probe->heartbeat();
          report = {true, "ok"};
        } catch (const std::exception&) {
          report = {false, "storage: cannot write"};
        }
      }
    } catch (const std::exception&) {
      report = {false, "storage: unavailable"};  // the detail may hold the connection string
    }
    std::lock_guard lock(state->lastMutex);
    state->last = report;
    return report;
  };
  return {std::move(storage), std::move(health)};
}

}  // namespace verdano::server
