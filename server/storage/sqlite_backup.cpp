/*
 * Copies a SQLite database into a partial file beside the target, checks the copy and renames it
 * into place. Each step reports failure by throwing StorageError, and the outer function then
 * deletes the partial file. Connections are held by owning pointers, so they close on every path
 * out.
 */
#include "storage/sqlite_backup.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "storage/storage.h"

namespace server::storage {
namespace {

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

Db openDb(const std::string& path, int flags, const char* what) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // SQLite usually hands back a handle even when opening fails, and it must still be closed.
  // Taking ownership before the check lets the throw close it, after the message has been read
  // from it.
  Db db(raw);
  if (rc != SQLITE_OK) {
    throw StorageError(std::string("backup: cannot open the ") + what + " " + path + ": " +
                       (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  }
  return db;
}

// Returns "ok" for a sound database, otherwise the first problem found or SQLite's own error text.
// The text is copied before finalize frees the column's memory.
std::string integrity(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  std::string out = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                                                   : sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return out;
}

void copyPages(sqlite3* from, sqlite3* to, int busyTimeoutMs) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) throw StorageError(std::string("backup: ") + sqlite3_errmsg(to));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
  int rc = SQLITE_OK;
  // All pages in one step: one read transaction, so one commit's state.
  while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
    // Tested after a failed attempt, so even a timeout of 0 tries the copy once.
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Must run before either connection closes. It also leaves an error of the backup on the
  // destination handle, which is read below.
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    throw StorageError(std::string("backup: copying failed: ") + sqlite3_errstr(rc));
  }
  if (sqlite3_errcode(to) != SQLITE_OK) throw StorageError(std::string("backup: ") + sqlite3_errmsg(to));
}

}  // namespace

void backupSqliteDatabase(const std::string& source, const std::string& target, int busyTimeoutMs) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(target, ec)) throw StorageError("backup: " + target + " exists; it is never overwritten");
  const std::string partial = target + ".partial";
  fs::remove(partial, ec);
  try {
    {
      // The inner block closes both connections before the rename. Opening without the create flag
      // makes a mistyped source path an error instead of a new empty database.
      Db from = openDb(source, SQLITE_OPEN_READONLY, "database");
      sqlite3_busy_timeout(from.get(), busyTimeoutMs);
      Db to = openDb(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "copy");
      copyPages(from.get(), to.get(), busyTimeoutMs);
      // The copy keeps the source's WAL mode; leave it as one file.
      sqlite3_exec(to.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
      if (const std::string check = integrity(to.get()); check != "ok") {
        throw StorageError("backup: the copy fails its integrity check: " + check);
      }
    }
    fs::rename(partial, target);
  } catch (...) {
    // The error_code overload does not throw on a failed removal, so the original exception is the
    // one that goes on.
    fs::remove(partial, ec);
    throw;
  }
}

}  // namespace server::storage
