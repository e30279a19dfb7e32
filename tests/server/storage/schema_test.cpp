/*
 * Checks what opening a storage does to its database: it migrates the schema to the latest
 * version, recording one schema_version row per migration, and refuses a database it cannot reach
 * or that a newer server has migrated. Several processes may open at once, yet no step may be
 * applied twice. A table covers how a setting string picks the back end. The rest needs
 * PostgreSQL: one test cuts a live store's connection, and a fixture watches an index built
 * outside the migration's transaction, which can therefore be left half done.
 */
#include <thread>
#include <vector>

#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class SchemaTest : public StorageTest<B> {};
TYPED_TEST_SUITE(SchemaTest, Backends, BackendNames);

TYPED_TEST(SchemaTest, EmptyDatabaseGetsTheLatestSchema) {
  EXPECT_EQ(this->store->schemaVersion(), latestSchemaVersion());
  EXPECT_EQ(this->db->text("SELECT COUNT(*) FROM schema_version"), std::to_string(latestSchemaVersion()));
}

TYPED_TEST(SchemaTest, ReopeningKeepsDataAndAppliesNothingTwice) {
  const Id p = this->newPlayer("device-a");
  this->store.reset();
  for (int i = 0; i < 2; ++i) {
    auto again = this->open();
    EXPECT_EQ(again->schemaVersion(), latestSchemaVersion());
    ASSERT_TRUE(again->players().player(p).has_value());
  }
  EXPECT_EQ(this->db->text("SELECT COUNT(*) FROM schema_version"), std::to_string(latestSchemaVersion()));
}

TYPED_TEST(SchemaTest, SeveralProcessesStartingAtOnceMigrateOnce) {
  // The fixture's database is already migrated; the race needs an empty one.
  auto fresh = TestDatabase::create(TypeParam::backend);
  std::vector<std::thread> starters;
  // Sized before the threads start, so each thread writes its own slot without a lock. -1 is no
  // valid version and shows a thread that never got one.
  std::vector<int> versions(4, -1);
  std::vector<std::string> errors(4);
  for (int i = 0; i < 4; ++i) {
    starters.emplace_back([&, i] {
      // An exception that left the thread would end the whole test program through std::terminate,
      // so its text is kept for the main thread.
      try {
        Options o;
        o.backend = fresh->backend();
        o.target = fresh->target();
        o.clock = this->clock;
        versions[i] = openStorage(o)->schemaVersion();
      } catch (const std::exception& e) {
        errors[i] = e.what();
      }
    });
  }
  for (auto& t : starters) t.join();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(errors[i], "");
    EXPECT_EQ(versions[i], latestSchemaVersion());
  }
  EXPECT_EQ(fresh->text("SELECT COUNT(*) FROM schema_version"), std::to_string(latestSchemaVersion()));
}

TYPED_TEST(SchemaTest, RefusesADatabaseFromANewerServer) {
  this->store.reset();
  // A row above latestSchemaVersion() stands for a migration this build does not know.
  this->db->exec("INSERT INTO schema_version (version, name, applied_at) VALUES (999, 'future', 0)");
  EXPECT_THROW(this->open(), StorageError);
}

TYPED_TEST(SchemaTest, RefusesAnUnreachableDatabase) {
  Options o;
  o.backend = TypeParam::backend;
  // SQLite creates a missing file but not a missing directory. For PostgreSQL, no server is
  // expected on port 1, and connect_timeout bounds the wait.
  o.target = TypeParam::backend == Backend::Sqlite ? "/nonexistent-dir/x/game.db"
                                                   : "host=127.0.0.1 port=1 dbname=none connect_timeout=2";
  o.clock = this->clock;
  EXPECT_THROW(openStorage(o), StorageError);
}

TEST(DatabaseSetting, NamesTheBackEnd) {
  struct Case {
    std::string setting;
    Backend backend;
    std::string target;
  };
  // Without a known prefix the setting is a SQLite path. A URL is kept whole, since libpq reads it
  // as it is, while the bare postgresql: and sqlite: prefixes are cut off.
  const Case cases[] = {
      {"verdano.db", Backend::Sqlite, "verdano.db"},
      {"sqlite:/var/lib/verdano/game.db", Backend::Sqlite, "/var/lib/verdano/game.db"},
      {"postgresql://u@db/verdano", Backend::Postgresql, "postgresql://u@db/verdano"},
      {"postgres://db/verdano", Backend::Postgresql, "postgres://db/verdano"},
      {"postgresql:host=db dbname=verdano", Backend::Postgresql, "host=db dbname=verdano"},
  };
  for (const Case& c : cases) {
    const Options o = parseDatabase(c.setting);
    EXPECT_EQ(o.backend, c.backend) << c.setting;
    EXPECT_EQ(o.target, c.target) << c.setting;
  }
  EXPECT_THROW(parseDatabase(""), std::invalid_argument);
  EXPECT_THROW(parseDatabase("sqlite:"), std::invalid_argument);
}

}  // namespace
}  // namespace storage_test

namespace storage_test {
namespace {

// A PostgreSQL connection that the server drops (a restart, a failover)
// fails the call under way and is replaced for the next one.
TEST(PostgresConnection, ALostConnectionIsReopened) {
  auto db = TestDatabase::create(Backend::Postgresql);
  Options o;
  o.backend = Backend::Postgresql;
  o.target = db->target();
  o.clock = std::make_shared<ManualClock>(kStart);
  auto store = openStorage(o);
  const Id p = store->players().createPlayer("device", "name", 1).id;
  // Ends the sessions on this database except the one running the query; the backend_type filter
  // leaves PostgreSQL's own workers alone.
  db->exec(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
      "AND datname = current_database() AND backend_type = 'client backend'");
  // The loss shows only when the store next uses the connection. That call throws instead of being
  // repeated quietly, and the one after it runs on a new connection.
  EXPECT_THROW(store->players().player(p), StorageError);
  ASSERT_TRUE(store->players().player(p).has_value());
  EXPECT_TRUE(store->players().setPlayerName(p, "after"));
}

}  // namespace
}  // namespace storage_test

#include <libpq-fe.h>

#include <chrono>

namespace storage_test {
namespace {

// The index of migration 2 on draws, a table every save writes: PostgreSQL
// builds it concurrently, after the migration's transaction.
class PostgresOnlineIndex : public StorageTest<OnPostgres> {
 protected:
  std::string validity() {
    // to_regclass gives null for a missing index instead of raising an error, so the query then
    // finds no row.
    return db->text("SELECT indisvalid FROM pg_index WHERE indexrelid = to_regclass('draws_unscored')");
  }
  std::string definition() { return db->text("SELECT pg_get_indexdef(to_regclass('draws_unscored'))"); }
  // A save with a draw on the running game g; returns its outcome.
  SaveStatus saveWithDraw(Game& g, const std::string& key) {
    TurnSave save = nextSave(g, key);
    save.drawsMade = {DrawRecord{save.player, "A,B", 80, 0.5}};
    const SaveOutcome out = store->games().applyTurn(save, answerOf);
    g = out.game;
    return out.status;
  }
};

TEST_F(PostgresOnlineIndex, IsBuiltValidOnAFreshDatabase) {
  EXPECT_EQ(validity(), "t");
  EXPECT_NE(definition().find("WHERE (scored = 0)"), std::string::npos) << definition();
}

TEST_F(PostgresOnlineIndex, AnInvalidLeftoverOfACutBuildIsBuiltAgain) {
  Game g = runningGame();
  // Two saves leave two draws with the same letters, which is what makes the unique build below
  // fail.
  ASSERT_EQ(saveWithDraw(g, "t2"), SaveStatus::Applied);
  ASSERT_EQ(saveWithDraw(g, "t3"), SaveStatus::Applied);
  store.reset();
  // A concurrent build that fails half-way leaves its index behind, INVALID:
  // here a unique index over two equal draws.
  db->exec("DROP INDEX draws_unscored");
  EXPECT_THROW(db->exec("CREATE UNIQUE INDEX CONCURRENTLY draws_unscored ON draws (letters)"), std::runtime_error);
  ASSERT_EQ(validity(), "f");

  // The version table already says that every migration was applied, so opening must look at the
  // index itself to find it unfit.
  store = open();
  EXPECT_EQ(validity(), "t");
  // No UNIQUE proves that the leftover was replaced by a new build, and not merely marked as
  // valid.
  EXPECT_EQ(definition().find("UNIQUE"), std::string::npos) << definition();
  EXPECT_NE(definition().find("WHERE (scored = 0)"), std::string::npos) << definition();
  EXPECT_EQ(store->schemaVersion(), latestSchemaVersion());
}

TEST_F(PostgresOnlineIndex, SavesGoOnWhileItIsBuilt) {
  Game g = runningGame();
  db->exec("DROP INDEX draws_unscored");
  // A save in flight elsewhere: the build waits for it. A plain CREATE INDEX
  // would queue a lock that every later save on draws waits behind.
  PGconn* inFlight = PQconnectdb(db->target().c_str());
  ASSERT_EQ(PQstatus(inFlight), CONNECTION_OK);
  PQclear(PQexec(inFlight, "BEGIN"));
  // The lock an INSERT or UPDATE takes, held by an open transaction. CREATE INDEX CONCURRENTLY
  // must wait until it ends, but other saves can take the same lock beside it.
  PGresult* locked = PQexec(inFlight, "LOCK TABLE draws IN ROW EXCLUSIVE MODE");
  ASSERT_EQ(PQresultStatus(locked), PGRES_COMMAND_OK);
  PQclear(locked);

  std::string buildError;
  std::thread opener([&] {
    try {
      open();
    } catch (const std::exception& e) {
      buildError = e.what();
    }
  });
  bool waiting = false;
  // Up to 200 looks 50 ms apart, about 10 s. The looking query begins with SELECT, so it does not
  // match its own pattern.
  for (int i = 0; i < 200 && !waiting; ++i) {
    waiting = db->text(
                  "SELECT COUNT(*) FROM pg_stat_activity WHERE query LIKE 'CREATE INDEX CONCURRENTLY%' "
                  "AND wait_event_type = 'Lock'") != "0";
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(waiting) << "the build never started";
  // Within the storage's statement limit (5 s), or it would fail.
  EXPECT_EQ(saveWithDraw(g, "t2"), SaveStatus::Applied);
  EXPECT_EQ(validity(), "f") << "still building";

  // Must come before the join: the opener waits for this transaction, and joining first would
  // leave this thread waiting for the opener.
  PQclear(PQexec(inFlight, "COMMIT"));
  PQfinish(inFlight);
  opener.join();
  EXPECT_EQ(buildError, "");
  EXPECT_EQ(validity(), "t");
  EXPECT_EQ(saveWithDraw(g, "t3"), SaveStatus::Applied);
}

}  // namespace
}  // namespace storage_test
