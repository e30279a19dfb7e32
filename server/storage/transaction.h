#pragma once
// A write transaction that rolls back unless committed. On SQLite it takes
// the write lock at BEGIN (IMMEDIATE), so two writers queue on the busy
// timeout instead of failing half-way when one upgrades a read lock.
#include <soci/soci.h>

#include "storage/storage.h"

namespace server::storage::detail {

class WriteTransaction {
 public:
  WriteTransaction(soci::session& sql, Backend backend) : sql_(sql) {
    sql_ << (backend == Backend::sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
  }
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  ~WriteTransaction() {
    if (!done_) {
      try {
        sql_ << "ROLLBACK";
      } catch (...) {
        // The connection is gone; the database rolls back on its own.
      }
    }
  }
  void commit() {
    sql_ << "COMMIT";
    done_ = true;
  }
  void rollback() {
    done_ = true;
    sql_ << "ROLLBACK";
  }

 private:
  soci::session& sql_;
  bool done_ = false;
};

}  // namespace server::storage::detail
