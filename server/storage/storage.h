#pragma once
// The storage of the game server: one facade (Storage) that hands out a
// store per concern. Two back ends: SQLite (a file, the default) and
// PostgreSQL (shared by several server processes). Every write commits
// before it returns, so an answer sent after a call never announces a change
// that a crash could lose. Database failures are thrown as StorageError;
// expected outcomes (a stale turn, a wrong code) are values. One Storage
// object is one connection and serialises the calls of all its stores; open
// one per thread for parallel work.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "storage/chat_report_store.h"
#include "storage/chat_store.h"
#include "storage/clock.h"
#include "storage/game_store.h"
#include "storage/job_store.h"
#include "storage/luck_review_store.h"
#include "storage/periods.h"
#include "storage/player_store.h"
#include "storage/proposal_store.h"
#include "storage/push_outbox_store.h"
#include "storage/rating_store.h"
#include "storage/records.h"
#include "storage/rematch_store.h"
#include "storage/statistics_store.h"
#include "storage/wrong_code_store.h"

namespace server::storage {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Backend { Sqlite, Postgresql };

struct Options {
  Backend backend = Backend::Sqlite;
  // SQLite: the database file. PostgreSQL: a libpq connection string.
  std::string target = "verdano.db";
  std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
  // How long one statement may wait for the database before the call fails
  // with StorageError (the client is told to try again): SQLite's busy
  // timeout (a writer waiting for the lock), PostgreSQL's statement_timeout
  // (locks, a stalled server process). Under the client's own 10 s limit.
  int timeoutMs = 5000;
};

// "postgresql://...", "postgres://..." and "postgresql:<conninfo>" name
// PostgreSQL; "sqlite:<file>" or a bare path name SQLite.
Options parseDatabase(const std::string& database);

// The facade of one database connection: it hands out one store per
// concern, all on that connection and its lock, and runs the group commit.
// To add a store: its interface (storage/<name>_store.h), its SOCI
// implementation (storage/<name>_soci.*, taking the SociConnection), one
// accessor here and one member in soci_storage.cpp.
class Storage {
 public:
  virtual ~Storage() = default;

  virtual Backend backend() const = 0;

  // --- schema
  virtual int schemaVersion() = 0;
  // Writes the heartbeat row (the health check's proof that a write commits).
  virtual void heartbeat() = 0;

  // --- the stores
  virtual PlayerStore& players() = 0;
  // Games, turns, saves and polls.
  virtual GameStore& games() = 0;
  virtual ChatStore& chat() = 0;
  virtual ProposalStore& proposals() = 0;
  virtual StatisticsStore& statistics() = 0;
  // Ratings, best positions, trophies.
  virtual RatingStore& ratings() = 0;
  virtual JobStore& jobs() = 0;
  // The scored draws and the players flagged for review (draw_luck in server/game).
  virtual LuckReviewStore& luckReview() = 0;
  // Wrong invite codes, counted for the guess limit.
  virtual WrongCodeStore& wrongCodes() = 0;
  // Push identifiers and the outbox of push notices.
  virtual PushOutboxStore& pushOutbox() = 0;
  // Chat reports and the mutes they make.
  virtual ChatReportStore& chatReports() = 0;
  // Rematch offers between the players of a finished game.
  virtual RematchStore& rematches() = 0;

  // --- group commit: several requests' writes made durable by one commit.
  // From beginGroup to commitGroup (or abandonGroup) every write transaction
  // of this connection's players, games, chat, proposals, statistics,
  // ratings and jobs is a savepoint of one transaction (the luck review,
  // the wrong codes, the push outbox and the chat reports begin
  // transactions of their own: keep those out of a group);
  // groupItem runs one request in a savepoint of its own, so that a request
  // that fails takes only its own writes back. Nothing is durable before
  // commitGroup returns: answer no request of the group before. For a
  // connection that no other thread uses meanwhile.
  virtual void beginGroup() = 0;
  virtual void groupItem(const std::function<void()>& request) = 0;
  virtual void commitGroup() = 0;
  virtual void abandonGroup() noexcept = 0;
};

// Opens the database and brings its schema up to date.
std::unique_ptr<Storage> openStorage(const Options& options);

// The schema version this build writes.
int latestSchemaVersion();

}  // namespace server::storage
