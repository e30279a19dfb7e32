#pragma once
// Statements prepared once per database connection and run again with new
// values: the SQL is parsed (on PostgreSQL also planned) once, not on every
// request. Internal to the storage; callers hold the connection's lock.
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>

namespace server::storage::detail {

// The into() buffers of a row of plain columns.
template <typename... Ts>
struct Columns {
  std::tuple<Ts...> values;
  void bind(soci::statement& st) {
    std::apply([&](auto&... v) { (st.exchange(soci::into(v)), ...); }, values);
  }
};
struct NoColumns {
  void bind(soci::statement&) {}
};

class PreparedStatements {
 public:
  PreparedStatements(soci::session& sql, bool sqlite) : sql_(sql), sqlite_(sqlite) {}

  // Runs text with args bound in order and calls onRow(row) for each row;
  // Row is a row type with bind() (GameRow, Columns<...>).
  template <typename Row, typename OnRow, typename... Args>
  void query(const std::string& text, OnRow&& onRow, const Args&... args) {
    auto& e = entry<Row, Args...>(text);
    e.args = std::tie(args...);
    const Done done{*this, e.st};
    e.st.execute(false);
    while (e.st.fetch()) onRow(e.row);
  }

  // Runs a statement without result rows; returns how many rows it changed.
  template <typename... Args>
  long long execute(const std::string& text, const Args&... args) {
    auto& e = entry<NoColumns, Args...>(text);
    e.args = std::tie(args...);
    const Done done{*this, e.st};
    e.st.execute(true);
    return e.st.get_affected_rows();
  }

  // After the connection was replaced: its statements went with it.
  void forget() { entries_.clear(); }

 private:
  struct Base {
    virtual ~Base() = default;
  };
  template <typename Row, typename... Args>
  struct Entry final : Base {
    explicit Entry(soci::session& sql) : st(sql) {}
    Row row;
    std::tuple<Args...> args;
    soci::statement st;  // last: it goes before the buffers it points into
  };

  // Ends the statement's read at once, whatever happened: a SQLite statement
  // left mid-result would hold its snapshot and stall WAL checkpoints.
  struct Done {
    PreparedStatements& owner;
    soci::statement& st;
    ~Done() {
      if (!owner.sqlite_) return;
      auto* backend = static_cast<soci::sqlite3_statement_backend*>(st.get_backend());
      if (backend && backend->stmt_) sqlite_api::sqlite3_reset(backend->stmt_);
    }
  };

  template <typename Row, typename... Args>
  Entry<Row, Args...>& entry(const std::string& text) {
    using E = Entry<Row, Args...>;
    auto& slot = entries_[text];
    if (slot) {
      auto* found = dynamic_cast<E*>(slot.get());
      if (!found) throw std::logic_error("one statement text used with different bindings: " + text);
      return *found;
    }
    auto fresh = std::make_unique<E>(sql_);
    fresh->row.bind(fresh->st);
    std::apply([&](const auto&... v) { (fresh->st.exchange(soci::use(v)), ...); }, fresh->args);
    fresh->st.alloc();
    try {
      fresh->st.prepare(text, soci::details::st_repeatable_query);
      fresh->st.define_and_bind();
    } catch (...) {
      entries_.erase(text);
      throw;
    }
    slot = std::move(fresh);
    return static_cast<E&>(*slot);
  }

  soci::session& sql_;
  bool sqlite_;
  std::unordered_map<std::string, std::unique_ptr<Base>> entries_;
};

}  // namespace server::storage::detail
