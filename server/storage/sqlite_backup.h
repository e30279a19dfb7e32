#pragma once
// A consistent copy of a live SQLite game database, through SQLite's backup
// API: one read transaction over the source, so the copy is the database as
// of one commit, while the server goes on writing (WAL: readers never block
// the writer).
#include <string>

namespace server::storage {

// Copies `source` to `target`, which must not exist: the pages go to
// "<target>.partial", are checked (PRAGMA integrity_check) and then renamed,
// so a target that exists is always whole. Throws StorageError on failure,
// leaving no target. busyTimeoutMs: how long to wait for a lock on the
// source (a checkpoint in progress, a database not yet in WAL mode).
void backupSqliteDatabase(const std::string& source, const std::string& target, int busyTimeoutMs = 5000);

}  // namespace server::storage
