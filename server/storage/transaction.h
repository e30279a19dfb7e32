#pragma once
// A write transaction that rolls back unless committed. On SQLite it takes
// the write lock at BEGIN (IMMEDIATE), so two writers queue on the busy
// timeout instead of failing half-way when one upgrades a read lock.
#include <soci/soci.h>

#include <string>

#include "storage/prepared_statements.h"
#include "storage/storage.h"

namespace server::storage::detail {

class WriteTransaction {
 public:
  WriteTransaction(soci::session& sql, Backend backend) : sql_(sql), sqlite_(backend == Backend::Sqlite) {
    run(Step::Begin);
  }
  // On SQLite BEGIN, COMMIT and ROLLBACK go through the connection's
  // prepared statements: each save and chat message had them parsed anew.
  // savepoint: inside a group's transaction (group commit) the transaction
  // is a savepoint of it, released or rolled back to, and durable only with
  // the group's commit.
  WriteTransaction(soci::session& sql, Backend backend, PreparedStatements& prepared, bool savepoint = false)
      : sql_(sql), sqlite_(backend == Backend::Sqlite), savepoint_(savepoint), prepared_(&prepared) {
    run(Step::Begin);
  }
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  ~WriteTransaction() {
    if (!done_) {
      try {
        run(Step::Rollback);
      } catch (...) {
        // The connection is gone; the database rolls back on its own.
      }
    }
  }
  void commit() {
    run(Step::Commit);
    done_ = true;
  }
  void rollback() {
    done_ = true;
    run(Step::Rollback);
  }

 private:
  enum class Step { Begin, Commit, Rollback };

  void run(Step step) {
    static const std::string kBeginImmediate = "BEGIN IMMEDIATE", kBegin = "BEGIN", kCommit = "COMMIT",
                             kRollback = "ROLLBACK", kSavepoint = "SAVEPOINT tx", kRelease = "RELEASE tx",
                             kRollbackTo = "ROLLBACK TO tx";
    if (savepoint_) {
      // A savepoint rolled back to stays open: it is released after.
      prepared_->execute(step == Step::Begin ? kSavepoint : step == Step::Commit ? kRelease : kRollbackTo);
      if (step == Step::Rollback) prepared_->execute(kRelease);
      return;
    }
    const std::string& text = step == Step::Commit     ? kCommit
                              : step == Step::Rollback ? kRollback
                              : sqlite_                ? kBeginImmediate
                                                       : kBegin;
    // PostgreSQL runs transaction control as one-time statements, as before.
    if (prepared_ && sqlite_) {
      prepared_->execute(text);
    } else {
      sql_ << text;
    }
  }

  soci::session& sql_;
  bool sqlite_;
  bool savepoint_ = false;
  PreparedStatements* prepared_ = nullptr;
  bool done_ = false;
};

// A SQLite read transaction over several statements: one snapshot and one
// taking of the file's locks for all of them. Ends (COMMIT) when told, else
// rolls back.
class ReadTransaction {
 public:
  explicit ReadTransaction(PreparedStatements& prepared) : prepared_(prepared) { prepared_.execute(begin()); }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;
  ~ReadTransaction() {
    if (done_) return;
    try {
      static const std::string kRollback = "ROLLBACK";
      prepared_.execute(kRollback);
    } catch (...) {
      // The connection is gone; nothing was written.
    }
  }
  void end() {
    static const std::string kCommit = "COMMIT";
    prepared_.execute(kCommit);
    done_ = true;
  }

 private:
  static const std::string& begin() {
    static const std::string kBegin = "BEGIN";
    return kBegin;
  }
  PreparedStatements& prepared_;
  bool done_ = false;
};

}  // namespace server::storage::detail
