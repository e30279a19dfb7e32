#pragma once
// Opens the game database named by the settings (bringing its schema up to
// date) and offers the health check that asks it.
#include <functional>
#include <memory>

#include "main/settings.h"
#include "transport/transport_config.h"

namespace server::storage { class Storage; }

namespace verdano::server {

struct OpenedStorage {
  std::shared_ptr<::server::storage::Storage> storage;
  std::function<transport::HealthReport()> health;
};

// Throws when the database cannot be opened or migrated.
OpenedStorage openStorageFrom(const ServerSettings& settings);

}  // namespace verdano::server
