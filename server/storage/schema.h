#pragma once
// The versioned schema. Each migration runs once, in order, inside its own
// transaction; the schema_version table records the ones applied. Indexes
// on tables that may already be large are built apart (see OnlineIndex).
#include <string>
#include <vector>

#include "storage/storage.h"

namespace soci {
class session;
}

namespace server::storage::detail {

// An index added to a table that may hold many rows. SQLite builds it in the
// migration's transaction (one writer anyway). PostgreSQL builds it after the
// migration has committed, with CREATE INDEX CONCURRENTLY outside any
// transaction, so saves go on writing the table during the build; a build
// cut short (a killed process) leaves an INVALID index, which the next open
// drops and builds again.
struct OnlineIndex {
  std::string name;
  std::string definition;  // what follows "CREATE INDEX <name>"
};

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
  std::vector<OnlineIndex> indexes;
};

const std::vector<Migration>& migrations();

// Expands the placeholders of a common statement for one database.
std::string forBackend(Backend backend, const std::string& statement);

// Brings the schema up to date; safe to run from several processes at once.
// Throws StorageError when the database is newer than this build. On
// PostgreSQL it then builds the applied migrations' online indexes that are
// missing or INVALID, unless another process is building them right now
// (that one finishes the job; this one goes on without waiting).
void migrate(soci::session& sql, Backend backend);

int currentVersion(soci::session& sql);

}  // namespace server::storage::detail
