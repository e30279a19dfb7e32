#include "storage/soci_connection.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "storage/pg_conninfo.h"
#include "storage/schema.h"

namespace server::storage::detail {

using soci::into;
using ll = long long;

SociConnection::SociConnection(const Options& options)
    : backend_(options.backend), timeoutMs_(options.timeoutMs), clock_(options.clock) {
  if (!clock_) throw std::invalid_argument("storage needs a clock");
  if (timeoutMs_ < 1) throw std::invalid_argument("the database timeout must be positive");
  try {
    if (backend_ == Backend::Sqlite) {
      sql_.open(soci::sqlite3, options.target);
    } else {
      sql_.open(soci::postgresql, keywordConninfo(options.target));
    }
    configureSession();
    migrate(sql_, backend_);
    // After the migration, which may wait for another process's.
    limitStatementTime();
  } catch (const soci::soci_error& e) {
    throw StorageError(std::string("cannot open the database: ") + e.what());
  }
}

void SociConnection::configureSession() {
  const int busyTimeoutMs = timeoutMs_;
  if (backend_ == Backend::Sqlite) {
    // The busy timeout first: switching to WAL itself waits for other writers.
    ll timeout = 0;
    sql_ << "PRAGMA busy_timeout=" + std::to_string(busyTimeoutMs), into(timeout);
    // Several processes opening a new file at once: the switch to WAL needs
    // the file to itself and SQLite does not wait on the busy timeout for it.
    std::string mode;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    for (;;) {
      try {
        sql_ << "PRAGMA journal_mode=WAL", into(mode);
        break;
      } catch (const soci::soci_error&) {
        if (std::chrono::steady_clock::now() > giveUp) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    if (mode != "wal") throw StorageError("SQLite refused WAL mode (got \"" + mode + "\")");
    // FULL: a commit survives a power cut too, not only a crash.
    sql_ << "PRAGMA synchronous=FULL";
    sql_ << "PRAGMA foreign_keys=ON";
    // Reads map the file instead of copying each page out of the OS's cache:
    // a poll's row is one page, and at a thousand games the pages no longer
    // fit the connection's own cache (which every commit elsewhere empties).
    ll mapped = 0;
    sql_ << "PRAGMA mmap_size=1073741824", into(mapped);
  } else {
    // Keep the server's log free of notices such as "already exists, skipping".
    sql_ << "SET client_min_messages TO WARNING";
  }
}

// SQLite: the busy timeout does it. PostgreSQL: a statement that waits on
// a lock or a stalled server is cancelled, its transaction rolled back.
void SociConnection::limitStatementTime() {
  if (backend_ == Backend::Postgresql) sql_ << "SET statement_timeout = " + std::to_string(timeoutMs_);
}

// A PostgreSQL restart or a dropped connection fails the call under way
// (its transaction is gone, nothing half-applied); the next call gets a
// new connection.
void SociConnection::reconnectIfLost() noexcept {
  if (backend_ != Backend::Postgresql || sql_.is_connected()) return;
  if (group_) groupLost_ = true;  // the group's transaction went with the connection
  try {
    prepared_.forget();
    sql_.reconnect();
    configureSession();
    limitStatementTime();
  } catch (...) {
    // Still down: the next call tries again.
  }
}

// --- group commit

void SociConnection::beginGroup() {
  if (group_) throw std::logic_error("a group is already open");
  guarded([&] {
    static const std::string kBeginImmediate = "BEGIN IMMEDIATE";
    if (backend_ == Backend::Sqlite) {
      prepared_.execute(kBeginImmediate);
    } else {
      sql_ << "BEGIN";
    }
  });
  group_ = true;
  groupLost_ = false;
}

void SociConnection::groupItem(const std::function<void()>& request) {
  if (!group_) throw std::logic_error("a group item outside a group");
  static const std::string kSavepoint = "SAVEPOINT item", kRelease = "RELEASE item";
  guarded([&] { prepared_.execute(kSavepoint); });
  try {
    request();
  } catch (...) {
    rollBackItem();
    throw;
  }
  try {
    guarded([&] { prepared_.execute(kRelease); });
  } catch (const StorageError&) {
    // A statement of the request failed and left the PostgreSQL
    // transaction aborted: its writes go, the group's earlier ones stay.
    rollBackItem();
  }
}

void SociConnection::commitGroup() {
  if (!group_) throw std::logic_error("no group to commit");
  group_ = false;
  guarded([&] {
    // A transaction lost or aborted on the way would "commit" without
    // error and keep nothing: then the whole group fails.
    if (groupLost_ || !transactionOpen()) throw StorageError("the group's transaction was lost");
    static const std::string kCommit = "COMMIT";
    if (backend_ == Backend::Sqlite) {
      prepared_.execute(kCommit);
    } else {
      sql_ << "COMMIT";
    }
  });
}

void SociConnection::abandonGroup() noexcept {
  if (!group_) return;
  group_ = false;
  try {
    guarded([&] { sql_ << "ROLLBACK"; });
  } catch (...) {
    // Lost with the connection: the database rolls back on its own.
  }
}

void SociConnection::rollBackItem() noexcept {
  static const std::string kRollbackTo = "ROLLBACK TO item", kRelease = "RELEASE item";
  try {
    guarded([&] {
      prepared_.execute(kRollbackTo);
      prepared_.execute(kRelease);
    });
  } catch (...) {
    groupLost_ = true;  // what the group holds is unknown: it must not commit
  }
}

// Whether this connection is inside a transaction that can still commit.
bool SociConnection::transactionOpen() {
  if (backend_ == Backend::Sqlite) {
    auto* b = static_cast<soci::sqlite3_session_backend*>(sql_.get_backend());
    return b && b->conn_ && sqlite_api::sqlite3_get_autocommit(b->conn_) == 0;
  }
  auto* b = static_cast<soci::postgresql_session_backend*>(sql_.get_backend());
  return b && b->conn_ && PQtransactionStatus(b->conn_) == PQTRANS_INTRANS;
}

}  // namespace server::storage::detail
