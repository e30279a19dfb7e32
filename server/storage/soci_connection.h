#pragma once
// One database connection on SOCI, shared by every store of one Storage: the
// session, the lock that keeps calls on it from overlapping, its prepared
// statements, the back end, the clock, the reconnect after a lost
// PostgreSQL connection, and the group commit's state. Internal to the
// storage: the stores (*_soci.cpp) run their SQL through it.
#include <soci/soci.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "storage/guarded_call.h"
#include "storage/prepared_statements.h"
#include "storage/storage.h"
#include "storage/transaction.h"

namespace server::storage::detail {

class SociConnection {
 public:
  // Opens the database and brings its schema up to date; StorageError when
  // it cannot.
  explicit SociConnection(const Options& options);
  SociConnection(const SociConnection&) = delete;
  SociConnection& operator=(const SociConnection&) = delete;

  Backend backend() const { return backend_; }
  UnixTime now() const { return clock_->now(); }

  // Runs f under the connection's lock; a database error becomes
  // StorageError after the reconnect had its chance. Argument errors pass
  // through unchanged.
  template <typename F>
  auto guarded(F&& f) -> decltype(f()) {
    return guardedCall(mutex_, reconnect_, std::forward<F>(f));
  }

  // The rest is for code that holds the lock (inside guarded).
  soci::session& sql() { return sql_; }
  PreparedStatements& prepared() { return prepared_; }

  // A write transaction; inside a group, a savepoint of the group's.
  WriteTransaction writeTransaction() { return WriteTransaction(sql_, backend_, prepared_, group_); }

  // The first row of a fixed query; nullopt when there is none.
  template <typename... Ts, typename... Args>
  std::optional<std::tuple<Ts...>> firstRow(const std::string& text, const Args&... args) {
    std::optional<std::tuple<Ts...>> out;
    prepared_.query<Columns<Ts...>>(
        text,
        [&](const Columns<Ts...>& row) {
          if (!out) out = row.values;
        },
        args...);
    return out;
  }

  // For stores that keep the pieces apart (the luck review, the wrong
  // codes, the push outbox, the chat reports): the lock and the reconnect.
  std::mutex& mutex() { return mutex_; }
  const std::function<void()>& afterError() const { return reconnect_; }

  // --- group commit (see Storage)
  void beginGroup();
  void groupItem(const std::function<void()>& request);
  void commitGroup();
  void abandonGroup() noexcept;

 private:
  void configureSession();
  void limitStatementTime();
  void reconnectIfLost() noexcept;
  void rollBackItem() noexcept;
  bool transactionOpen();

  Backend backend_;
  int timeoutMs_ = 5000;
  std::shared_ptr<const Clock> clock_;
  std::mutex mutex_;
  bool group_ = false;      // between beginGroup and commitGroup: write transactions are savepoints
  bool groupLost_ = false;  // the group's transaction cannot be trusted to commit
  soci::session sql_;
  PreparedStatements prepared_{sql_, backend_ == Backend::Sqlite};
  const std::function<void()> reconnect_{[this] { reconnectIfLost(); }};
};

// Runs a query whose text changes from call to call (an id list): bind()
// adds the into() buffers, the use() values follow; onRow is called once per
// row. One-time statements: on PostgreSQL one round trip instead of prepare,
// execute and deallocate. Fixed texts go through PreparedStatements instead.
template <typename Row, typename Uses, typename OnRow>
void oneTimeQuery(soci::session& sql, const std::string& text, Row& row, Uses&& addUses, OnRow&& onRow) {
  soci::statement st(sql);
  row.bind(st);
  addUses(st);
  st.alloc();
  st.prepare(text, soci::details::st_one_time_query);
  st.define_and_bind();
  st.execute(false);
  while (st.fetch()) onRow();
}

}  // namespace server::storage::detail
