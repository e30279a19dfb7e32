/*
 * Brings a database, SQLite or PostgreSQL, to the newest schema version from one ordered list of
 * migrations. migrate creates the schema_version table, then gives each list entry its own
 * transaction: it reads the stored version and either skips the entry or runs its statements,
 * records the version and commits. Processes share only what the database holds, so the version is
 * read again for each entry. On PostgreSQL the online indexes come last, outside those
 * transactions and under a second lock, and are judged by the catalog's state of each index, not
 * by the version.
 */
#include "storage/schema.h"

#include <soci/soci.h>

#include "storage/transaction.h"

namespace server::storage::detail {
namespace {

// Edits s in place. `from` must not be empty: it would match at every position and the loop would
// not end.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // expanded again.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

// Any two-process race on start is settled by this lock (PostgreSQL) or by
// SQLite's single writer.
constexpr long long kMigrationLock = 0x5645524441;  // arbitrary, fixed
// Held (per session) by the one process building online indexes.
constexpr long long kIndexBuildLock = 0x5645524449;

// PostgreSQL: does the index exist (in the search path), and is it valid?
struct IndexState {
  // Both false means there is no such index. exists without valid is the leftover of a cut build,
  // which has to be dropped before the name can be used again.
  bool exists = false;
  bool valid = false;
};

// to_regclass gives NULL for an unknown name instead of raising an error, so a missing index shows
// up as no row at all. The name is resolved through the search path, as it is in the CREATE and
// DROP statements below.
IndexState indexState(soci::session& sql, const std::string& name) {
  int valid = 0;
  soci::indicator ind = soci::i_null;
  sql << "SELECT CASE WHEN i.indisvalid THEN 1 ELSE 0 END FROM pg_index i "
         "WHERE i.indexrelid = to_regclass(:n)",
      soci::use(name), soci::into(valid, ind);
  // No row: the default state, with exists false, sends the caller straight to CREATE without a
  // DROP.
  if (!sql.got_data() || ind != soci::i_ok) return {};
  return {true, valid == 1};
}

// Takes the build lock without ever waiting on it inside a statement: a
// CREATE INDEX CONCURRENTLY elsewhere waits for every older snapshot, and a
// session blocked in pg_advisory_lock holds one, which would deadlock.
bool tryIndexBuildLock(soci::session& sql) {
  // pg_try_advisory_lock answers at once, true or false. The CASE turns that boolean into a 1 or 0
  // that can be read into an int.
  int got = 0;
  sql << "SELECT CASE WHEN pg_try_advisory_lock(" + std::to_string(kIndexBuildLock) + ") THEN 1 ELSE 0 END",
      soci::into(got);
  return got == 1;
}

// The lock belongs to the session, not to a transaction: no commit or rollback frees it. It must
// be released on the same session that took it, once for each time it was taken, or other
// processes go on skipping the build until this session ends.
void releaseIndexBuildLock(soci::session& sql) {
  sql << "SELECT pg_advisory_unlock(" + std::to_string(kIndexBuildLock) + ")";
}

// Outside any transaction: CONCURRENTLY refuses to run inside one.
void buildOnlineIndexes(soci::session& sql, const std::vector<const OnlineIndex*>& wanted) {
  if (!tryIndexBuildLock(sql)) return;  // another process is building them
  try {
    for (const OnlineIndex* index : wanted) {
      // Looked up again under the lock, because the caller made its list before holding it. If two
      // processes both list draws_unscored and the first builds it and lets go, the second then
      // gets the lock, finds the index valid here and moves on.
      const IndexState state = indexState(sql, index->name);
      if (state.valid) continue;
      // A leftover of a cut build: it takes writes' upkeep but serves no reads.
      if (state.exists) sql << "DROP INDEX CONCURRENTLY IF EXISTS " + index->name;
      // For the index of migration 2 this reads CREATE INDEX CONCURRENTLY IF NOT EXISTS
      // draws_unscored ON draws (game_id, turn) WHERE scored = 0. IF NOT EXISTS looks at the name
      // only and would also keep an INVALID index, hence the DROP before it.
      sql << "CREATE INDEX CONCURRENTLY IF NOT EXISTS " + index->name + " " + index->definition;
    }
  } catch (...) {
    // A failure to unlock, likely when the connection is what broke, is swallowed so that it does
    // not replace the build's own error. The server frees the lock anyway when the session ends.
    try {
      releaseIndexBuildLock(sql);
    } catch (...) {
    }
    // The migrations are committed by now, so only the index is lost: the next migrate finds it
    // missing or INVALID and tries again.
    throw;
  }
  releaseIndexBuildLock(sql);
}

// The online indexes of the migrations up to and including `version`: none for version 1,
// draws_unscored from version 2 on. The pointers lead into the static list of migrations(), so
// they stay good after this returns; m and index must remain references, since pointers to copies
// would dangle.
std::vector<const OnlineIndex*> appliedOnlineIndexes(int version) {
  std::vector<const OnlineIndex*> out;
  for (const Migration& m : migrations()) {
    // Stopping here rather than skipping relies on the list being in ascending order of version.
    if (m.version > version) break;
    for (const OnlineIndex& index : m.indexes) out.push_back(&index);
  }
  return out;
}

}  // namespace

// Built on the first call and then shared. Versions must ascend, and the last entry must carry the
// highest, since migrate takes it as the newest. A database that has passed a version never runs
// that entry again, so an edit to an old entry reaches new databases only: a schema change needs a
// new entry at the end. The fields after the name are the common, SQLite-only and PostgreSQL-only
// statements, then the online indexes.
const std::vector<Migration>& migrations() {
  static const std::vector<Migration> all = {
      {1,
       "players, games, turns, chat, proposals, statistics, ratings, jobs",
       {
           R"(CREATE TABLE players (
                id {id},
                device_hash TEXT NOT NULL UNIQUE,
                identity TEXT UNIQUE,
                name TEXT NOT NULL DEFAULT '',
                avatar INTEGER NOT NULL DEFAULT 0 CHECK (avatar BETWEEN 0 AND 77),
                created BIGINT NOT NULL,
                last_seen BIGINT NOT NULL,
                time_played BIGINT NOT NULL DEFAULT 0))",
           R"(CREATE TABLE games (
                id {id},
                language TEXT NOT NULL,
                rules_type TEXT NOT NULL,
                players_count INTEGER NOT NULL DEFAULT 2,
                host_friend INTEGER NOT NULL DEFAULT 0,
                invite_code BIGINT UNIQUE,
                invite_used INTEGER NOT NULL DEFAULT 0,
                state TEXT NOT NULL CHECK (state IN ('waiting', 'running', 'finished', 'cancelled')),
                current_turn INTEGER NOT NULL,
                current_player INTEGER NOT NULL,
                deadline BIGINT NOT NULL DEFAULT 0,
                player1 BIGINT NOT NULL REFERENCES players(id),
                player2 BIGINT REFERENCES players(id),
                score1 INTEGER NOT NULL DEFAULT 0,
                score2 INTEGER NOT NULL DEFAULT 0,
                last_turn_words TEXT NOT NULL DEFAULT '',
                record TEXT NOT NULL,
                winner_seat INTEGER NOT NULL DEFAULT 0,
                draw INTEGER NOT NULL DEFAULT 0,
                created BIGINT NOT NULL,
                ended BIGINT NOT NULL DEFAULT 0,
                end_reason TEXT NOT NULL DEFAULT '',
                history_read1 INTEGER NOT NULL DEFAULT 0,
                history_read2 INTEGER NOT NULL DEFAULT 0,
                create_key TEXT NOT NULL,
                create_answer TEXT NOT NULL DEFAULT '',
                CHECK (player2 IS NULL OR player2 <> player1)))",
           "CREATE UNIQUE INDEX games_create_key ON games (player1, create_key)",
           "CREATE INDEX games_player2 ON games (player2)",
           "CREATE INDEX games_waiting ON games (state, language, rules_type, host_friend, created)",
           "CREATE INDEX games_deadline ON games (state, deadline)",
           R"(CREATE TABLE turns (
                game_id BIGINT NOT NULL REFERENCES games(id),
                number INTEGER NOT NULL,
                player BIGINT NOT NULL REFERENCES players(id),
                seat INTEGER NOT NULL,
                words TEXT NOT NULL,
                points INTEGER NOT NULL,
                record TEXT NOT NULL,
                time_taken INTEGER NOT NULL,
                created BIGINT NOT NULL,
                content_key TEXT NOT NULL,
                answer TEXT NOT NULL DEFAULT '',
                PRIMARY KEY (game_id, number)))",
           "CREATE INDEX turns_player ON turns (player)",
           R"(CREATE TABLE draws (
                game_id BIGINT NOT NULL,
                turn INTEGER NOT NULL,
                player BIGINT NOT NULL REFERENCES players(id),
                letters TEXT NOT NULL,
                letter_count INTEGER NOT NULL,
                bag_before INTEGER NOT NULL,
                luck {real} NOT NULL,
                PRIMARY KEY (game_id, turn, player),
                FOREIGN KEY (game_id, turn) REFERENCES turns (game_id, number)))",
           "CREATE INDEX draws_player ON draws (player)",
           R"(CREATE TABLE chat_messages (
                id {id_from_2},
                game_id BIGINT NOT NULL REFERENCES games(id),
                seat INTEGER NOT NULL CHECK (seat IN (1, 2)),
                sender BIGINT NOT NULL REFERENCES players(id),
                text TEXT NOT NULL,
                created BIGINT NOT NULL,
                is_read INTEGER NOT NULL DEFAULT 0))",
           "CREATE INDEX chat_game ON chat_messages (game_id, id)",
           R"(CREATE TABLE proposals (
                id {id},
                player BIGINT NOT NULL REFERENCES players(id),
                language TEXT NOT NULL,
                text TEXT NOT NULL,
                kind TEXT NOT NULL,
                status TEXT NOT NULL DEFAULT 'new',
                created BIGINT NOT NULL))",
           "CREATE INDEX proposals_status ON proposals (status, id)",
           R"(CREATE TABLE stats (
                player BIGINT NOT NULL REFERENCES players(id),
                period TEXT NOT NULL,
                period_key TEXT NOT NULL,
                wins INTEGER NOT NULL DEFAULT 0,
                losses INTEGER NOT NULL DEFAULT 0,
                draws INTEGER NOT NULL DEFAULT 0,
                points BIGINT NOT NULL DEFAULT 0,
                rating_points BIGINT NOT NULL DEFAULT 0,
                PRIMARY KEY (player, period, period_key)))",
           "CREATE INDEX stats_ranking ON stats (period, period_key, rating_points)",
           R"(CREATE TABLE rating_positions (
                period TEXT NOT NULL,
                period_key TEXT NOT NULL,
                position INTEGER NOT NULL,
                player BIGINT NOT NULL REFERENCES players(id),
                points BIGINT NOT NULL,
                PRIMARY KEY (period, period_key, player)))",
           "CREATE INDEX rating_positions_order ON rating_positions (period, period_key, position)",
           R"(CREATE TABLE rating_updates (
                period TEXT NOT NULL,
                period_key TEXT NOT NULL,
                computed_at BIGINT NOT NULL,
                PRIMARY KEY (period, period_key)))",
           R"(CREATE TABLE best_positions (
                player BIGINT NOT NULL REFERENCES players(id),
                period TEXT NOT NULL,
                position INTEGER NOT NULL,
                period_key TEXT NOT NULL,
                PRIMARY KEY (player, period)))",
           R"(CREATE TABLE trophies (
                player BIGINT NOT NULL REFERENCES players(id),
                period TEXT NOT NULL,
                period_key TEXT NOT NULL,
                position INTEGER NOT NULL,
                PRIMARY KEY (period, period_key, player)))",
           "CREATE INDEX trophies_player ON trophies (player)",
           R"(CREATE TABLE job_runs (
                job TEXT NOT NULL,
                run_key TEXT NOT NULL,
                claimed_at BIGINT NOT NULL,
                finished_at BIGINT NOT NULL DEFAULT 0,
                PRIMARY KEY (job, run_key)))",
       },
       // AUTOINCREMENT keeps its counter in sqlite_sequence: start chat ids at 2.
       {"INSERT INTO sqlite_sequence (name, seq) VALUES ('chat_messages', 1)"},
       {},
       {}},
      {2,
       "draw luck review: each draw scored against the bag it came from, one review per player",
       {
           // scored: 0 waiting for the review job, 1 scored, 2 its bag could not be rebuilt.
           "ALTER TABLE draws ADD COLUMN scored INTEGER NOT NULL DEFAULT 0",
           "ALTER TABLE draws ADD COLUMN worth {real} NOT NULL DEFAULT 0",
           "ALTER TABLE draws ADD COLUMN expected_worth {real} NOT NULL DEFAULT 0",
           "ALTER TABLE draws ADD COLUMN worth_variance {real} NOT NULL DEFAULT 0",
           "ALTER TABLE draws ADD COLUMN jokers INTEGER NOT NULL DEFAULT 0",
           "ALTER TABLE draws ADD COLUMN bag_jokers INTEGER NOT NULL DEFAULT 0",
           R"(CREATE TABLE luck_reviews (
                player BIGINT PRIMARY KEY REFERENCES players(id),
                draws INTEGER NOT NULL,
                letters INTEGER NOT NULL,
                worth_z {real} NOT NULL,
                jokers INTEGER NOT NULL,
                expected_jokers {real} NOT NULL,
                joker_tail {real} NOT NULL,
                flagged INTEGER NOT NULL DEFAULT 0,
                flag_reason TEXT NOT NULL DEFAULT '',
                flagged_at BIGINT NOT NULL DEFAULT 0,
                updated_at BIGINT NOT NULL))",
           "CREATE INDEX luck_reviews_flagged ON luck_reviews (flagged, worth_z)",
       },
       {},
       {},
       // draws grows with every save: on PostgreSQL this is built concurrently.
       {{"draws_unscored", "ON draws (game_id, turn) WHERE scored = 0"}}},
      {3,
       "wrong invite codes, per player and per device hash, for the guess limit of every process",
       {
           // device_hash: as in players; '' when the request named no device.
           R"(CREATE TABLE wrong_codes (
                id {id},
                player BIGINT NOT NULL REFERENCES players(id),
                device_hash TEXT NOT NULL DEFAULT '',
                created BIGINT NOT NULL))",
           "CREATE INDEX wrong_codes_player ON wrong_codes (player, created)",
           "CREATE INDEX wrong_codes_device ON wrong_codes (device_hash, created)",
           "CREATE INDEX wrong_codes_created ON wrong_codes (created)",
       },
       {},
       {},
       {}},
      {4,
       "the health check's heartbeat row",
       {
           R"(CREATE TABLE heartbeats (
                name TEXT PRIMARY KEY,
                beat_at BIGINT NOT NULL,
                beats BIGINT NOT NULL DEFAULT 0))",
       },
       {},
       {},
       {}},
      {5,
       "push identifiers of the players and the outbox of push notices",
       {
           R"(CREATE TABLE push_targets (
                player BIGINT PRIMARY KEY REFERENCES players(id),
                push_id TEXT NOT NULL,
                updated_at BIGINT NOT NULL))",
           "CREATE INDEX push_targets_push_id ON push_targets (push_id)",
           // ref: the turn number or chat message id that, with kind, game
           // and addressee, makes a notice unique (queued once).
           R"(CREATE TABLE push_notices (
                id {id},
                player BIGINT NOT NULL REFERENCES players(id),
                push_id TEXT NOT NULL,
                kind TEXT NOT NULL,
                game_id BIGINT NOT NULL,
                ref BIGINT NOT NULL,
                payload TEXT NOT NULL,
                created BIGINT NOT NULL,
                expires BIGINT NOT NULL,
                attempts INTEGER NOT NULL DEFAULT 0,
                next_attempt BIGINT NOT NULL,
                sent_at BIGINT NOT NULL DEFAULT 0,
                state TEXT NOT NULL CHECK (state IN ('queued', 'sent', 'expired'))))",
           "CREATE UNIQUE INDEX push_notices_once ON push_notices (kind, game_id, ref, player)",
           "CREATE INDEX push_notices_due ON push_notices (state, next_attempt)",
           "CREATE INDEX push_notices_player ON push_notices (player, id)",
       },
       {},
       {},
       {}},
      {6,
       "chat reports for the operators; a report mutes the sender for the reporter in that game",
       {
           R"(CREATE TABLE chat_reports (
                id {id},
                game_id BIGINT NOT NULL REFERENCES games(id),
                message_id BIGINT NOT NULL,
                sender_seat INTEGER NOT NULL CHECK (sender_seat IN (1, 2)),
                sender BIGINT NOT NULL REFERENCES players(id),
                reporter BIGINT NOT NULL REFERENCES players(id),
                reporter_seat INTEGER NOT NULL CHECK (reporter_seat IN (1, 2)),
                text TEXT NOT NULL,
                message_time BIGINT NOT NULL,
                created BIGINT NOT NULL,
                UNIQUE (game_id, reporter_seat, message_id)))",
           "CREATE INDEX chat_reports_muted ON chat_reports (game_id, sender_seat)",
       },
       {},
       {},
       {}},
      {7,
       "rematch offers: one per finished game, from one of its players to the other",
       {
           // game_id: the offerer's new friend game, 0 until his first save.
           R"(CREATE TABLE rematch_offers (
                id {id},
                finished_game BIGINT NOT NULL UNIQUE REFERENCES games(id),
                offerer BIGINT NOT NULL REFERENCES players(id),
                addressee BIGINT NOT NULL REFERENCES players(id),
                language TEXT NOT NULL,
                rules_type TEXT NOT NULL,
                game_id BIGINT NOT NULL DEFAULT 0,
                state TEXT NOT NULL DEFAULT 'pending' CHECK (state IN ('pending', 'accepted', 'declined')),
                created BIGINT NOT NULL,
                expires BIGINT NOT NULL,
                answered BIGINT NOT NULL DEFAULT 0,
                CHECK (offerer <> addressee)))",
           "CREATE INDEX rematch_offers_addressee ON rematch_offers (addressee, state, created)",
           "CREATE INDEX rematch_offers_offerer ON rematch_offers (offerer, state, answered)",
       },
       {},
       {},
       {}},
  };
  return all;
}

// Works on a copy, as the migration list is shared and const. A placeholder stands for the
// column's type and constraints, so in a statement it follows the column name: "id {id}".
std::string forBackend(Backend backend, const std::string& statement) {
  std::string s = statement;
  if (backend == Backend::Sqlite) {
    // On SQLite both id forms expand to the same text. The first value of 2 comes from migration
    // 1's sqlite_sequence row instead: with seq at 1, the next id is 2. The closing brace keeps
    // "{id}" from matching inside "{id_from_2}", so the order of these calls does not matter.
    replaceAll(s, "{id_from_2}", "INTEGER PRIMARY KEY AUTOINCREMENT");
    replaceAll(s, "{id}", "INTEGER PRIMARY KEY AUTOINCREMENT");
    replaceAll(s, "{real}", "REAL");
  } else {
    // BY DEFAULT, unlike ALWAYS, still accepts an INSERT that names its own id.
    replaceAll(s, "{id_from_2}", "BIGINT GENERATED BY DEFAULT AS IDENTITY (START WITH 2) PRIMARY KEY");
    replaceAll(s, "{id}", "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    // PostgreSQL's own REAL has four bytes; this matches the eight of SQLite's REAL.
    replaceAll(s, "{real}", "DOUBLE PRECISION");
  }
  return s;
}

// The highest applied version, or 0 for a database with none. The schema_version table must exist
// already, or the query throws.
int currentVersion(soci::session& sql) {
  long long v = 0;
  // MAX over an empty table still gives one row, holding NULL. SOCI throws on a NULL read without
  // an indicator; with it, a new database counts as version 0, below the first migration.
  soci::indicator ind = soci::i_ok;
  sql << "SELECT MAX(version) FROM schema_version", soci::into(v, ind);
  return ind == soci::i_ok ? int(v) : 0;
}

// A database at version 5 with a list up to 7 skips entries 1 to 5 and applies 6, then 7. If 7
// fails, 6 stays committed and the next run starts again at 7. On PostgreSQL the session must not
// be in a transaction already, because of the concurrent index builds at the end.
void migrate(soci::session& sql, Backend backend) {
  {
    // A transaction of its own, so that the table is there before the first currentVersion call
    // below.
    WriteTransaction tx(sql, backend);
    if (backend == Backend::Postgresql) {
      // Needed even for IF NOT EXISTS: two PostgreSQL sessions creating the same table at once can
      // both find it absent, and one then fails on a duplicate key in the catalog.
      sql << "SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLock) + ")";
    }
    sql << "CREATE TABLE IF NOT EXISTS schema_version ("
           "version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at BIGINT NOT NULL)";
    tx.commit();
  }
  const int latest = migrations().back().version;
  for (const Migration& m : migrations()) {
    WriteTransaction tx(sql, backend);
    if (backend == Backend::Postgresql) {
      // The earlier lock ended with its transaction, so each round takes it anew, and before the
      // version is read. Otherwise two processes could both read 6 and both try to create
      // rematch_offers.
      sql << "SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLock) + ")";
    }
    // Another process may have moved on while this one waited for the lock: if it has just applied
    // 6, this reads 6 and skips that entry.
    const int have = currentVersion(sql);
    // With a list up to 7, a database at 8 is refused in the first round, before any migration
    // statement runs. The check repeats each round, as a newer server may migrate in between.
    if (have > latest) {
      throw StorageError("the database schema (version " + std::to_string(have) +
                         ") is newer than this server (version " + std::to_string(latest) + ")");
    }
    if (have >= m.version) continue;  // the transaction rolls back: nothing was written
    for (const std::string& s : m.common) sql << forBackend(backend, s);
    // These must follow the common statements: sqlite_sequence exists only once a table with
    // AUTOINCREMENT has been created. They run as written, without forBackend, so a placeholder in
    // them would reach the database unexpanded.
    for (const std::string& s : backend == Backend::Sqlite ? m.sqliteOnly : m.postgresqlOnly) sql << s;
    if (backend == Backend::Sqlite) {
      // PostgreSQL skips this and commits the version without the index, so there a recorded
      // version does not prove that its online indexes exist.
      for (const OnlineIndex& index : m.indexes) sql << "CREATE INDEX " + index.name + " " + index.definition;
    }
    const long long version = m.version;
    const long long now = SystemClock().now();
    // In the same transaction as the schema changes, which both databases can roll back: a version
    // is recorded together with its tables, or neither is kept.
    sql << "INSERT INTO schema_version (version, name, applied_at) VALUES (:v, :n, :t)", soci::use(version),
        soci::use(m.name), soci::use(now);
    tx.commit();
  }
  // Runs at each call, even when no migration was due, so an index left missing or INVALID by an
  // earlier run is picked up again.
  if (backend == Backend::Postgresql) {
    std::vector<const OnlineIndex*> wanted;
    for (const OnlineIndex* index : appliedOnlineIndexes(currentVersion(sql))) {
      // Checked first without the lock, so a start with nothing to build never takes it.
      if (!indexState(sql, index->name).valid) wanted.push_back(index);
    }
    if (!wanted.empty()) buildOnlineIndexes(sql, wanted);
  }
}

}  // namespace server::storage::detail
