/*
 * Gives a test an empty database on the chosen back end, plus a way to read it, change it and
 * block its writers from outside the storage. The constructor makes the private directory or
 * schema, target() tells the storage how to reach it, and the destructor removes it. The SQLite
 * side opens a new connection for each call, while the PostgreSQL side keeps one for its whole
 * life. A stall is a further connection that holds a transaction open.
 */
#include "test_database.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace storage_test {
namespace {

namespace fs = std::filesystem;
using server::storage::Backend;

class SqliteDatabase final : public TestDatabase {
 public:
  SqliteDatabase() {
    std::string pattern = (fs::temp_directory_path() / "verdano-storage-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the string's own buffer, and pattern then
    // holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
  }
  ~SqliteDatabase() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

 private:
  template <typename F>
  auto withDb(F&& f) {
    sqlite3* db = nullptr;
    if (sqlite3_open(target().c_str(), &db) != SQLITE_OK) {
      // SQLite can hand back a handle even when opening fails, so it is closed here too.
      sqlite3_close(db);
      throw std::runtime_error("cannot open " + target());
    }
    sqlite3_busy_timeout(db, 5000);
    try {
      auto r = f(db);
      sqlite3_close(db);
      return r;
    } catch (...) {
      sqlite3_close(db);
      throw;
    }
  }

 public:
  Backend backend() const override { return Backend::Sqlite; }
  std::string target() const override { return (dir_ / "game.db").string(); }

  void exec(const std::string& sql) override {
    withDb([&](sqlite3* db) {
      char* err = nullptr;
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string message = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error("sqlite: " + message + " in: " + sql);
      }
      // withDb keeps the result in a variable, so the callback has to return a value.
      return 0;
    });
  }

  std::unique_ptr<WriteStall> stallWrites() override {
    struct Stall final : WriteStall {
      sqlite3* db = nullptr;
      ~Stall() override {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
      }
    };
    auto stall = std::make_unique<Stall>();
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
    // stall nobody. On failure the throw destroys stall, which closes the handle.
    if (sqlite3_open(target().c_str(), &stall->db) != SQLITE_OK ||
        sqlite3_exec(stall->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw std::runtime_error("cannot take the write lock of " + target());
    }
    return stall;
  }

  std::string text(const std::string& sql) override {
    return withDb([&](sqlite3* db) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db) + " in: " + sql);
      }
      std::string out;
      if (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        // Copied before the finalize below, which frees the column's text.
        if (t) out = reinterpret_cast<const char*>(t);
      }
      sqlite3_finalize(st);
      return out;
    });
  }

 private:
  fs::path dir_;
};

class PostgresDatabase final : public TestDatabase {
 public:
  PostgresDatabase() {
    const char* conninfo = std::getenv("VERDANO_PG_CONNINFO");
    if (!conninfo || !*conninfo) {
      throw std::runtime_error(
          "no PostgreSQL for the tests: VERDANO_PG_CONNINFO is not set. Run the tests through "
          "ctest, or wrap the command in tools/pg-test/with-postgres.sh");
    }
    base_ = conninfo;
    static std::atomic<int> counter{0};
    // Process id and counter keep parallel processes, and the tests inside one process, apart:
    // process 4711 gets t4711_0, then t4711_1.
    schema_ = "t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    conn_ = PQconnectdb(base_.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
      std::string message = PQerrorMessage(conn_);
      // A constructor that throws gets no destructor call, so the connection is freed here.
      PQfinish(conn_);
      conn_ = nullptr;
      throw std::runtime_error("cannot reach the test PostgreSQL: " + message);
    }
    run("SET client_min_messages TO WARNING");
    // A process that died may have left its schema behind, and its id can come round again.
    run("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
    run("CREATE SCHEMA " + schema_);
    run("SET search_path TO " + schema_);
  }
  ~PostgresDatabase() override {
    if (!conn_) return;
    try {
      run("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
    } catch (...) {
    }
    PQfinish(conn_);
  }
  Backend backend() const override { return Backend::Postgresql; }
  // Sessions opened with this string start in the test's schema. The option is appended as text,
  // so base_ must be in keyword=value form, not a URI.
  std::string target() const override { return base_ + " options='-csearch_path=" + schema_ + "'"; }
  void exec(const std::string& sql) override { run(sql); }
  std::string text(const std::string& sql) override { return run(sql); }

  // Destroy the stall before the database, or the DROP SCHEMA in the destructor waits for its
  // locks.
  std::unique_ptr<WriteStall> stallWrites() override {
    struct Stall final : WriteStall {
      PGconn* conn = nullptr;
      ~Stall() override { PQfinish(conn); }  // ends the transaction: the locks go with it
    };
    auto stall = std::make_unique<Stall>();
    stall->conn = PQconnectdb(target().c_str());
    if (PQstatus(stall->conn) != CONNECTION_OK) throw std::runtime_error("cannot reach the test PostgreSQL");
    // With no tables string_agg yields NULL, run returns an empty string and the LOCK below fails,
    // so the storage must have created its tables first.
    const std::string tables = run(
        conn_, "SELECT string_agg(quote_ident(tablename), ', ') FROM pg_tables WHERE schemaname = '" + schema_ + "'");
    run(stall->conn, "BEGIN");
    // EXCLUSIVE: plain reads pass, every write waits.
    run(stall->conn, "LOCK TABLE " + tables + " IN EXCLUSIVE MODE");
    return stall;
  }

 private:
  std::string run(const std::string& sql) { return run(conn_, sql); }
  static std::string run(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      std::string message = PQresultErrorMessage(r);
      PQclear(r);
      throw std::runtime_error("postgresql: " + message + " in: " + sql);
    }
    std::string out;
    if (status == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) out = PQgetvalue(r, 0, 0);
    PQclear(r);
    return out;
  }

  std::string base_;
  std::string schema_;
  PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<TestDatabase> TestDatabase::create(Backend backend) {
  if (backend == Backend::Sqlite) return std::make_unique<SqliteDatabase>();
  return std::make_unique<PostgresDatabase>();
}

}  // namespace storage_test
