#pragma once
// A fresh, empty database for one test: a file in a temporary directory for
// SQLite, a schema of its own for PostgreSQL (whose server the test command
// starts; its connection string comes in VERDANO_PG_CONNINFO). exec() and
// text() reach the database directly, beside the storage under test.
#include <memory>
#include <string>

#include "storage/storage.h"

namespace storage_test {

class TestDatabase {
 public:
  virtual ~TestDatabase() = default;
  static std::unique_ptr<TestDatabase> create(server::storage::Backend backend);

  virtual server::storage::Backend backend() const = 0;
  // What Options::target must hold to reach this database.
  virtual std::string target() const = 0;
  virtual void exec(const std::string& sql) = 0;
  // The first column of the first row as text; empty when no row.
  virtual std::string text(const std::string& sql) = 0;

  // Until the returned object is destroyed, every write waits, as behind a
  // stalled writer (SQLite: another connection holds the write lock;
  // PostgreSQL: another connection holds every table of the schema against
  // writes). Reads go on.
  struct WriteStall {
    virtual ~WriteStall() = default;
  };
  virtual std::unique_ptr<WriteStall> stallWrites() = 0;
};

}  // namespace storage_test
