#include "main/storage_health.h"

#include <mutex>

#include "storage/storage.h"

namespace verdano::server {

OpenedStorage openStorageFrom(const ServerSettings& settings, std::shared_ptr<const ::server::storage::Clock> clock) {
  namespace st = ::server::storage;
  st::Options options;
  if (clock) options.clock = std::move(clock);
  if (settings.dbBackend == "postgresql") {
    if (settings.dbUrl.empty()) throw std::runtime_error("db-backend postgresql needs db-url");
    options.backend = st::Backend::postgresql;
    options.target = settings.dbUrl;
  } else {
    options.backend = st::Backend::sqlite;
    options.target = settings.dbPath;
  }
  std::shared_ptr<st::Storage> storage = st::openStorage(options);

  // A connection of its own, so that a check never waits behind a slow request.
  auto probe = std::shared_ptr<st::Storage>(st::openStorage(options));
  auto mutex = std::make_shared<std::mutex>();
  auto health = [probe, mutex]() -> transport::HealthReport {
    std::lock_guard lock(*mutex);
    try {
      const int version = probe->schemaVersion();
      if (version != st::latestSchemaVersion()) {
        return {false, "storage: schema version " + std::to_string(version) + ", expected " +
                           std::to_string(st::latestSchemaVersion())};
      }
      return {true, "ok"};
    } catch (const std::exception&) {
      return {false, "storage: unavailable"};  // the detail may hold the connection string
    }
  };
  return {std::move(storage), std::move(health)};
}

}  // namespace verdano::server
