// The Storage facade on SOCI, one implementation for SQLite and PostgreSQL:
// one connection (soci_connection.h) and the stores on it. The SQL is
// written once for both; the few differences are the connection set-up and
// the BEGIN of a write transaction.
#include <stdexcept>

#include "storage/chat_report_soci.h"
#include "storage/chat_soci.h"
#include "storage/game_soci.h"
#include "storage/job_soci.h"
#include "storage/luck_review_soci.h"
#include "storage/player_soci.h"
#include "storage/proposal_soci.h"
#include "storage/push_outbox_soci.h"
#include "storage/rating_soci.h"
#include "storage/rematch_soci.h"
#include "storage/schema.h"
#include "storage/soci_connection.h"
#include "storage/statistics_soci.h"
#include "storage/storage.h"
#include "storage/wrong_code_soci.h"

namespace server::storage {
namespace {

using ll = long long;

// Owns the one connection and a store object for each concern. The accessors hand out references
// into this object, so a store must not be used after its Storage is gone. They take no lock: the
// locking happens inside the store calls, on the SociConnection they share.
class SociStorage final : public Storage {
 public:
  explicit SociStorage(const Options& options) : db_(options) {}

  Backend backend() const override { return db_.backend(); }

  // Asks the database rather than the build, unlike latestSchemaVersion(). It runs under the lock
  // because the query uses the shared session.
  int schemaVersion() override {
    return db_.guarded([&] { return detail::currentVersion(db_.sql()); });
  }

  // One upsert on the row named 'health': the first call inserts it with beats = 1, the next makes
  // it 2. No write transaction is opened here, so outside a group the statement commits by itself.
  void heartbeat() override {
    const ll now = db_.now();
    db_.guarded([&] {
      return db_.prepared().execute(
          "INSERT INTO heartbeats (name, beat_at, beats) VALUES ('health', :t, 1) ON CONFLICT (name) "
          "DO UPDATE SET beat_at = excluded.beat_at, beats = heartbeats.beats + 1",
          now);
    });
  }

  PlayerStore& players() override { return players_; }
  GameStore& games() override { return games_; }
  ChatStore& chat() override { return chat_; }
  ProposalStore& proposals() override { return proposals_; }
  StatisticsStore& statistics() override { return statistics_; }
  RatingStore& ratings() override { return ratings_; }
  JobStore& jobs() override { return jobs_; }
  LuckReviewStore& luckReview() override { return luckReview_; }
  WrongCodeStore& wrongCodes() override { return wrongCodes_; }
  PushOutboxStore& pushOutbox() override { return pushOutbox_; }
  ChatReportStore& chatReports() override { return chatReports_; }
  RematchStore& rematches() override { return rematches_; }

  // The group's state sits in the connection, not here, because write transactions opened through
  // db_ by different stores must see the same flag to become savepoints.
  void beginGroup() override { db_.beginGroup(); }
  void groupItem(const std::function<void()>& request) override { db_.groupItem(request); }
  void commitGroup() override { db_.commitGroup(); }
  void abandonGroup() noexcept override { db_.abandonGroup(); }

 private:
  // Members are destroyed in reverse order, so the stores also go before the connection they refer
  // to.
  detail::SociConnection db_;  // first: every store below works on it
  detail::SociPlayers players_{db_};
  detail::SociGames games_{db_};
  detail::SociChat chat_{db_};
  detail::SociProposals proposals_{db_};
  detail::SociStatistics statistics_{db_};
  detail::SociRatings ratings_{db_};
  detail::SociJobs jobs_{db_};
  detail::SociLuckReview luckReview_{db_};
  detail::SociWrongCodes wrongCodes_{db_};
  detail::SociPushOutbox pushOutbox_{db_};
  detail::SociChatReports chatReports_{db_};
  detail::SociRematches rematches_{db_};
};

}  // namespace

// The views point at string literals and so stay valid for the whole run.
std::string_view gameStateName(GameState s) {
  switch (s) {
    case GameState::Waiting: return "waiting";
    case GameState::Running: return "running";
    case GameState::Finished: return "finished";
    case GameState::Cancelled: return "cancelled";
  }
  // Reached when s holds a value outside the enumerators, as after a cast from a bad number.
  return "waiting";
}

Options parseDatabase(const std::string& database) {
  Options o;
  auto starts = [&](const char* prefix) { return database.rfind(prefix, 0) == 0; };
  // The URL forms must be tested before the shorter "postgresql:", which is a prefix of one of
  // them. A URL is kept whole, scheme included, while "postgresql:host=db" is cut to "host=db".
  if (starts("postgresql://") || starts("postgres://")) {
    o.backend = Backend::Postgresql;
    o.target = database;
  } else if (starts("postgresql:")) {
    o.backend = Backend::Postgresql;
    o.target = database.substr(std::string("postgresql:").size());
  } else if (starts("sqlite:")) {
    // The backend stays at its default from Options, which is SQLite; the bare path below relies
    // on that too.
    o.target = database.substr(std::string("sqlite:").size());
  } else {
    o.target = database;
  }
  // Catches an empty setting as well as a prefix with nothing after it, such as "sqlite:". This is
  // an argument error, not a StorageError.
  if (o.target.empty()) throw std::invalid_argument("empty database setting");
  return o;
}

std::unique_ptr<Storage> openStorage(const Options& options) { return std::make_unique<SociStorage>(options); }

// Takes the last entry as the newest, so the list must not be empty and a new migration belongs at
// its end.
int latestSchemaVersion() { return detail::migrations().back().version; }

}  // namespace server::storage
