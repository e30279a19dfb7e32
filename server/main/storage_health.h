#pragma once
// Opens the game database named by the settings (bringing its schema up to
// date) and offers the health check that asks it.
#include <functional>
#include <memory>

#include "main/settings.h"
#include "transport/transport_config.h"

namespace server::storage {
class Storage;
class Clock;
}  // namespace server::storage

namespace verdano::server {

struct OpenedStorage {
  std::shared_ptr<::server::storage::Storage> storage;
  std::function<transport::HealthReport()> health;
};

// Throws when the database cannot be opened or migrated.
// clock: the storage's notion of now; null for the real clock.
OpenedStorage openStorageFrom(const ServerSettings& settings,
                              std::shared_ptr<const ::server::storage::Clock> clock = nullptr);

}  // namespace verdano::server
