#pragma once
// Device identifiers act as a player's key: the database keeps only their
// SHA-256, so a copy of it does not let anyone act as a player.
#include <string>

namespace server::storage {

// Lower-case hex SHA-256 of the identifier.
std::string hashDeviceId(const std::string& deviceId);

}  // namespace server::storage
