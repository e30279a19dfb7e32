/*
 * Reads one game's turn state through a cached SQLite statement. Each read first fetches the
 * statement, which is prepared again when the session's handle has changed, then binds the id,
 * steps once and resets. The cache has no lock of its own.
 */
#include "storage/sqlite_turn_reads.h"

#include <soci/sqlite3/soci-sqlite3.h>

#include <string>

namespace server::storage::detail {

using namespace sqlite_api;

namespace {

[[noreturn]] void fail(sqlite3* db, const char* what) {
  throw soci::soci_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

}  // namespace

SqliteTurnReads::~SqliteTurnReads() { sqlite3_finalize(statement_); }

sqlite3_stmt* SqliteTurnReads::statement(soci::session& sql) {
  auto* backend = static_cast<soci::sqlite3_session_backend*>(sql.get_backend());
  sqlite3* db = backend ? backend->conn_ : nullptr;
  if (statement_ && db == db_) return statement_;
  sqlite3_finalize(statement_);
  // Cleared before anything can throw, so that neither the next call nor the destructor finalizes
  // the old statement twice.
  statement_ = nullptr;
  db_ = db;
  if (!db) fail(db, "turn read");
  // An empty second seat is read as player 0.
  static const char kSelect[] =
      "SELECT player1, COALESCE(player2, 0), current_turn, current_player FROM games WHERE id = ?1";
  if (sqlite3_prepare_v3(db, kSelect, sizeof kSelect - 1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
    statement_ = nullptr;
    fail(db, "turn read");
  }
  return statement_;
}

std::optional<TurnState> SqliteTurnReads::read(soci::session& sql, Id id) {
  sqlite3_stmt* st = statement(sql);
  // Reset whatever happens: a statement left mid-result would hold its
  // snapshot and stall WAL checkpoints.
  struct Reset {
    sqlite3_stmt* st;
    ~Reset() { sqlite3_reset(st); }
  } reset{st};
  if (sqlite3_bind_int64(st, 1, id) != SQLITE_OK) fail(db_, "turn read");
  const int step = sqlite3_step(st);
  if (step == SQLITE_DONE) return std::nullopt;
  if (step != SQLITE_ROW) fail(db_, "turn read");
  // The columns are read into the result before the guard's reset makes them invalid.
  return TurnState{sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), int(sqlite3_column_int64(st, 2)),
                   int(sqlite3_column_int64(st, 3))};
}

}  // namespace server::storage::detail
