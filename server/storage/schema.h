#pragma once
// The versioned schema. Each migration runs once, in order, inside its own
// transaction; the schema_version table records the ones applied.
#include <string>
#include <vector>

#include "storage/storage.h"

namespace soci {
class session;
}

namespace server::storage::detail {

struct Migration {
  int version;
  std::string name;
  // Statements for both databases; "{id}" (an auto-increment primary key),
  // "{id_from_2}" (the same, whose first value is 2) and "{real}" are
  // replaced per database.
  std::vector<std::string> common;
  // Run after the common ones, on one database only.
  std::vector<std::string> sqliteOnly;
  std::vector<std::string> postgresqlOnly;
};

const std::vector<Migration>& migrations();

// Expands the placeholders of a common statement for one database.
std::string forBackend(Backend backend, const std::string& statement);

// Brings the schema up to date; safe to run from several processes at once.
// Throws StorageError when the database is newer than this build.
void migrate(soci::session& sql, Backend backend);

int currentVersion(soci::session& sql);

}  // namespace server::storage::detail
