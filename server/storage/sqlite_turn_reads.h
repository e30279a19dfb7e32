#pragma once
// The turn polls' read on SQLite, straight on the connection's sqlite3
// handle: one statement prepared once per connection and stepped once per
// game. Through SOCI the fetch of a row (its conversions into each column,
// the prepared statement's lookup by its text) cost as much again as
// SQLite's own read, and a poll is little more than that read.
// Internal to the storage; callers hold the connection's lock.
#include <soci/soci.h>

#include <optional>
#include <utility>
#include <vector>

#include "storage/records.h"

namespace sqlite_api {
struct sqlite3;
struct sqlite3_stmt;
}  // namespace sqlite_api

namespace server::storage::detail {

class SqliteTurnReads {
 public:
  SqliteTurnReads() = default;
  SqliteTurnReads(const SqliteTurnReads&) = delete;
  SqliteTurnReads& operator=(const SqliteTurnReads&) = delete;
  ~SqliteTurnReads();

  // The seats, turn and player on turn of game id; nullopt when there is no
  // such game. A database error throws soci::soci_error, as SOCI would.
  std::optional<TurnState> read(soci::session& sql, Id id);

 private:
  sqlite_api::sqlite3_stmt* statement(soci::session& sql);

  sqlite_api::sqlite3* db_ = nullptr;  // the handle the statement was prepared on
  sqlite_api::sqlite3_stmt* statement_ = nullptr;
};

}  // namespace server::storage::detail
