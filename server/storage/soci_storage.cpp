// The Storage interface on SOCI, one implementation for SQLite and PostgreSQL.
// The SQL is written once for both; the few differences are the connection
// set-up and the BEGIN of a write transaction.
#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "storage/advisory_locks.h"
#include "storage/device_hash.h"
#include "storage/guarded_call.h"
#include "storage/pg_conninfo.h"
#include "storage/prepared_statements.h"
#include "storage/luck_review_soci.h"
#include "storage/schema.h"
#include "storage/storage.h"
#include "storage/transaction.h"
#include "storage/chat_report_soci.h"
#include "storage/wrong_code_soci.h"
#include "storage/push_outbox_soci.h"

namespace server::storage {
namespace {

using detail::Columns;
using detail::WriteTransaction;
using soci::into;
using soci::use;
using ll = long long;

constexpr const char* kGameColumns =
    "id, language, rules_type, players_count, host_friend, COALESCE(invite_code, 0), invite_used, "
    "state, current_turn, current_player, deadline, player1, COALESCE(player2, 0), score1, score2, "
    "last_turn_words, record, winner_seat, draw, created, ended, end_reason, history_read1, "
    "history_read2";

// A player with his all-time points, the input of his level.
constexpr const char* kPlayerSelect =
    "SELECT p.id, COALESCE(p.identity, ''), p.name, p.avatar, p.created, p.last_seen, "
    "p.time_played, COALESCE(s.points, 0) FROM players p LEFT JOIN stats s ON s.player = p.id "
    "AND s.period = 'all' AND s.period_key = 'all' WHERE ";

GameState parseState(const std::string& s) {
  if (s == "running") return GameState::running;
  if (s == "finished") return GameState::finished;
  if (s == "cancelled") return GameState::cancelled;
  return GameState::waiting;
}

// Column buffers of one games row.
struct GameRow {
  ll id = 0, playersCount = 0, hostFriend = 0, inviteCode = 0, inviteUsed = 0, currentTurn = 0,
     currentPlayer = 0, deadline = 0, player1 = 0, player2 = 0, score1 = 0, score2 = 0,
     winnerSeat = 0, draw = 0, created = 0, ended = 0, read1 = 0, read2 = 0;
  std::string language, rulesType, state, lastTurnWords, record, endReason;

  void bind(soci::statement& st) {
    st.exchange(into(id));
    st.exchange(into(language));
    st.exchange(into(rulesType));
    st.exchange(into(playersCount));
    st.exchange(into(hostFriend));
    st.exchange(into(inviteCode));
    st.exchange(into(inviteUsed));
    st.exchange(into(state));
    st.exchange(into(currentTurn));
    st.exchange(into(currentPlayer));
    st.exchange(into(deadline));
    st.exchange(into(player1));
    st.exchange(into(player2));
    st.exchange(into(score1));
    st.exchange(into(score2));
    st.exchange(into(lastTurnWords));
    st.exchange(into(record));
    st.exchange(into(winnerSeat));
    st.exchange(into(draw));
    st.exchange(into(created));
    st.exchange(into(ended));
    st.exchange(into(endReason));
    st.exchange(into(read1));
    st.exchange(into(read2));
  }

  Game toGame() const {
    Game g;
    g.id = id;
    g.language = language;
    g.rulesType = rulesType;
    g.playersCount = int(playersCount);
    g.hostFriend = hostFriend != 0;
    g.inviteCode = inviteCode;
    g.inviteUsed = inviteUsed != 0;
    g.state = parseState(state);
    g.currentTurn = int(currentTurn);
    g.currentPlayer = int(currentPlayer);
    g.deadline = deadline;
    g.player1 = player1;
    g.player2 = player2;
    g.score1 = int(score1);
    g.score2 = int(score2);
    g.lastTurnWords = lastTurnWords;
    g.record = record;
    g.winnerSeat = int(winnerSeat);
    g.draw = draw != 0;
    g.created = created;
    g.ended = ended;
    g.endReason = endReason;
    g.historyRead1 = read1 != 0;
    g.historyRead2 = read2 != 0;
    return g;
  }
};

struct PlayerRow {
  ll id = 0, avatar = 0, created = 0, lastSeen = 0, timePlayed = 0, points = 0;
  std::string identity, name;

  void bind(soci::statement& st) {
    st.exchange(into(id));
    st.exchange(into(identity));
    st.exchange(into(name));
    st.exchange(into(avatar));
    st.exchange(into(created));
    st.exchange(into(lastSeen));
    st.exchange(into(timePlayed));
    st.exchange(into(points));
  }

  Player toPlayer() const {
    return Player{id, identity, name, int(avatar), created, lastSeen, timePlayed, points};
  }
};

struct ChatRow {
  ll id = 0, gameId = 0, seat = 0, sender = 0, created = 0, read = 0;
  std::string text;

  void bind(soci::statement& st) {
    st.exchange(into(id));
    st.exchange(into(gameId));
    st.exchange(into(seat));
    st.exchange(into(sender));
    st.exchange(into(text));
    st.exchange(into(created));
    st.exchange(into(read));
  }

  ChatMessage toMessage() const { return ChatMessage{id, gameId, int(seat), sender, text, created, read != 0}; }
};

// Runs a query whose text changes from call to call (an id list): bind()
// adds the into() buffers, the use() values follow; onRow is called once per
// row. One-time statements: on PostgreSQL one round trip instead of prepare,
// execute and deallocate. Fixed texts go through PreparedStatements instead.
template <typename Row, typename Uses, typename OnRow>
void query(soci::session& sql, const std::string& text, Row& row, Uses&& addUses, OnRow&& onRow) {
  soci::statement st(sql);
  row.bind(st);
  addUses(st);
  st.alloc();
  st.prepare(text, soci::details::st_one_time_query);
  st.define_and_bind();
  st.execute(false);
  while (st.fetch()) onRow();
}

int countLetters(const std::string& letters) {
  int n = 0;
  bool inPiece = false;
  for (char c : letters) {
    if (c == ',') {
      inPiece = false;
    } else if (!inPiece) {
      inPiece = true;
      ++n;
    }
  }
  return n;
}

void checkAvatar(int avatar) {
  if (avatar < 0 || avatar > kMaxAvatar) {
    throw std::invalid_argument("avatar index out of range 0.." + std::to_string(kMaxAvatar));
  }
}

class SociStorage final : public Storage {
 public:
  explicit SociStorage(const Options& options)
      : backend_(options.backend), timeoutMs_(options.timeoutMs), clock_(options.clock) {
    if (!clock_) throw std::invalid_argument("storage needs a clock");
    if (timeoutMs_ < 1) throw std::invalid_argument("the database timeout must be positive");
    try {
      if (backend_ == Backend::sqlite) {
        sql_.open(soci::sqlite3, options.target);
      } else {
        sql_.open(soci::postgresql, detail::keywordConninfo(options.target));
      }
      configureSession();
      detail::migrate(sql_, backend_);
      // After the migration, which may wait for another process's.
      limitStatementTime();
    } catch (const soci::soci_error& e) {
      throw StorageError(std::string("cannot open the database: ") + e.what());
    }
  }

  Backend backend() const override { return backend_; }

  int schemaVersion() override {
    return guarded([&] { return detail::currentVersion(sql_); });
  }

  void heartbeat() override {
    const ll now = clock_->now();
    guarded([&] {
      return prepared_.execute(
          "INSERT INTO heartbeats (name, beat_at, beats) VALUES ('health', :t, 1) ON CONFLICT (name) "
          "DO UPDATE SET beat_at = excluded.beat_at, beats = heartbeats.beats + 1",
          now);
    });
  }

  // --- players

  Player createPlayer(const std::string& deviceId, const std::string& name, int avatar) override {
    checkAvatar(avatar);
    if (deviceId.empty()) throw std::invalid_argument("empty device identifier");
    const std::string hash = hashDeviceId(deviceId);
    return guarded([&] {
      WriteTransaction tx(sql_, backend_, prepared_, group_);
      if (auto existing = playerWhere("p.device_hash = :h", hash)) {
        tx.commit();
        return *existing;
      }
      const ll now = clock_->now();
      const ll av = avatar;
      prepared_.execute(
              "INSERT INTO players (device_hash, name, avatar, created, last_seen) "
              "VALUES (:h, :n, :a, :c, :s) ON CONFLICT DO NOTHING",
              hash, name, av, now, now);
      auto created = playerWhere("p.device_hash = :h", hash);
      tx.commit();
      if (!created) throw StorageError("player row vanished");
      return *created;
    });
  }

  std::optional<Player> playerByDevice(const std::string& deviceId) override {
    const std::string hash = hashDeviceId(deviceId);
    return guarded([&] { return playerWhere("p.device_hash = :h", hash); });
  }

  std::optional<Player> playerByIdentity(const std::string& identity) override {
    if (identity.empty()) return std::nullopt;
    return guarded([&] { return playerWhere("p.identity = :i", identity); });
  }

  std::optional<Player> player(Id id) override {
    const ll pid = id;
    return guarded([&] { return playerWhere("p.id = :i", pid); });
  }

  std::vector<Player> players(const std::vector<Id>& ids) override {
    if (ids.empty()) return {};
    // Ids are numbers: written into the statement, they cannot inject anything.
    std::string list;
    for (Id id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
    return guarded([&] {
      PlayerRow row;
      std::vector<Player> out;
      query(
          sql_, kPlayerSelect + ("p.id IN (" + list + ") ORDER BY p.id"), row,
          [](soci::statement&) {}, [&] { out.push_back(row.toPlayer()); });
      return out;
    });
  }

  LinkStatus linkIdentity(Id playerId, const std::string& identity) override {
    if (identity.empty()) throw std::invalid_argument("empty identity");
    const ll pid = playerId;
    return guarded([&] {
      WriteTransaction tx(sql_, backend_, prepared_, group_);
      if (!playerWhere("p.id = :i", pid)) return LinkStatus::noPlayer;
      if (auto holder = playerWhere("p.identity = :i", identity); holder && holder->id != pid) {
        return LinkStatus::takenByOther;
      }
      prepared_.execute("UPDATE players SET identity = :i WHERE id = :p", identity, pid);
      tx.commit();
      return LinkStatus::linked;
    });
  }

  bool setPlayerName(Id playerId, const std::string& name) override {
    const ll pid = playerId;
    return guarded([&] {
      return prepared_.execute("UPDATE players SET name = :n WHERE id = :p", name, pid) == 1;
    });
  }

  bool setPlayerAvatar(Id playerId, int avatar) override {
    checkAvatar(avatar);
    const ll pid = playerId, av = avatar;
    return guarded([&] {
      return prepared_.execute("UPDATE players SET avatar = :a WHERE id = :p", av, pid) == 1;
    });
  }

  bool touchPlayer(Id playerId, std::int64_t secondsPlayed) override {
    const ll pid = playerId, add = std::max<ll>(0, secondsPlayed), now = clock_->now();
    return guarded([&] {
      return prepared_.execute(
                     "UPDATE players SET last_seen = :n, time_played = time_played + :t WHERE id = :p",
                     now, add, pid) == 1;
    });
  }

  int touchPlayers(const std::vector<Id>& ids) override {
    if (ids.empty()) return 0;
    const ll now = clock_->now();
    return guarded([&] {
      WriteTransaction tx(sql_, backend_, prepared_, group_);
      ll changed = 0;
      for (const Id id : ids) {
        const ll pid = id;
        changed += prepared_.execute("UPDATE players SET last_seen = :n WHERE id = :p", now, pid);
      }
      tx.commit();
      return int(changed);
    });
  }

  // --- games

  SaveOutcome createGame(const NewGame& g, const AnswerBuilder& answer) override {
    if (g.contentKey.empty()) throw std::invalid_argument("a save needs a content key");
    return guarded([&] {
      SaveOutcome out;
      WriteTransaction tx(sql_, backend_, prepared_, group_);
      const ll host = g.host;
      lockOpenGames(host);
      if (auto repeat = repeatedCreation(host, g.contentKey)) {
        tx.commit();
        return *repeat;
      }
      if (g.maxOpenGames > 0 && openGames(host) >= g.maxOpenGames) {
        out.status = SaveStatus::tooManyGames;
        return out;
      }
      const ll now = clock_->now();
      const ll hostFriend = g.hostFriend ? 1 : 0, code = g.inviteCode, player = g.currentPlayer,
               s1 = g.score1, s2 = g.score2, deadline = g.deadline;
      soci::indicator codeInd = g.inviteCode == 0 ? soci::i_null : soci::i_ok;
      ll id = 0;
      sql_ << "INSERT INTO games (language, rules_type, host_friend, invite_code, state, current_turn, "
              "current_player, deadline, player1, score1, score2, last_turn_words, record, created, "
              "create_key) VALUES (:l, :r, :h, :c, 'waiting', 1, :cp, :d, :p1, :s1, :s2, :w, :rec, "
              ":t, :k) ON CONFLICT DO NOTHING RETURNING id",
          use(g.language), use(g.rulesType), use(hostFriend), use(code, codeInd), use(player),
          use(deadline), use(host), use(s1), use(s2), use(g.words), use(g.record), use(now),
          use(g.contentKey), into(id);
      if (!sql_.got_data()) {
        tx.rollback();
        // Either the same creation raced in from another process, or the code is taken.
        if (auto repeat = repeatedCreation(host, g.contentKey)) return *repeat;
        out.status = SaveStatus::inviteCodeTaken;
        return out;
      }
      insertTurn(id, 1, g.host, 1, g.words, g.points, g.record, g.timeTaken, g.contentKey, now);
      insertDraws(id, 1, g.drawsMade);
      applyStats(g.stats, now);
      out.game = *gameWhere(id);
      out.answer = answer ? answer(out.game) : std::string();
      prepared_.execute("UPDATE games SET create_answer = :a WHERE id = :i", out.answer, id);
      storeTurnAnswer(id, 1, out.answer);
      tx.commit();
      out.status = SaveStatus::applied;
      return out;
    });
  }

  SaveOutcome applyTurn(const TurnSave& s, const AnswerBuilder& answer) override {
    if (s.contentKey.empty()) throw std::invalid_argument("a save needs a content key");
    if (s.turn < 2) throw std::invalid_argument("turn 1 is the creating save");
    return guarded([&] {
      SaveOutcome out;
      WriteTransaction tx(sql_, backend_, prepared_, group_);
      const ll gid = s.gameId, turn = s.turn;
      auto before = gameWhere(gid);
      if (!before) {
        out.status = SaveStatus::notFound;
        return out;
      }
      out.game = *before;
      // A repeat of a save that was applied: answer as before, change nothing.
      static const std::string storedTurn =
          "SELECT content_key, answer FROM turns WHERE game_id = :g AND number = :n";
      if (auto stored = firstRow<std::string, std::string>(storedTurn, gid, turn)) {
        const auto& [key, storedAnswer] = *stored;
        out.status = key == s.contentKey ? SaveStatus::repeated : SaveStatus::staleTurn;
        if (out.status == SaveStatus::repeated) out.answer = storedAnswer;
        return out;
      }
      if (!before->isOpen()) {
        out.status = SaveStatus::closed;
        return out;
      }
      if (before->playerAt(s.seat) != s.player || s.player == 0) {
        throw std::invalid_argument("the saving player does not sit at that seat");
      }
      const ll now = clock_->now();
      const ll cp = s.currentPlayer, s1 = s.score1, s2 = s.score2, deadline = s.deadline;
      const ll previous = turn - 1;
      const std::string state(s.end ? (s.end->cancelled ? "cancelled" : "finished")
                                    : gameStateName(before->state));
      const ll winner = s.end ? s.end->winnerSeat : 0;
      const ll draw = s.end && s.end->draw ? 1 : 0;
      const ll ended = s.end ? now : 0;
      const std::string reason = s.end ? s.end->reason : std::string();
      // The turn number is the optimistic lock: only one save of turn N can
      // find the stored turn at N - 1.
      const ll changed = prepared_.execute("UPDATE games SET current_turn = :n, current_player = :cp, score1 = :s1, score2 = :s2, "
          "last_turn_words = :w, record = :r, deadline = :d, state = :st, winner_seat = :ws, "
          "draw = :dr, ended = :e, end_reason = :er WHERE id = :g AND current_turn = :prev AND "
          "state IN ('waiting', 'running')",
          turn, cp, s1, s2, s.words, s.record, deadline, state,
          winner, draw, ended, reason, gid, previous);
      if (changed != 1) {
        // Another process applied this turn (or a later one) meanwhile; it
        // may have been this very save, sent twice.
        tx.rollback();
        out.status = SaveStatus::staleTurn;
        if (auto stored = firstRow<std::string, std::string>(storedTurn, gid, turn);
            stored && std::get<0>(*stored) == s.contentKey) {
          out.status = SaveStatus::repeated;
          out.answer = std::get<1>(*stored);
        }
        if (auto after = gameWhere(gid)) out.game = *after;
        return out;
      }
      insertTurn(gid, s.turn, s.player, s.seat, s.words, s.points, s.record, s.timeTaken, s.contentKey,
                 now);
      insertDraws(gid, s.turn, s.drawsMade);
      if (!(s.end && s.end->cancelled)) applyStats(s.stats, now);
      // The row as the update left it, without reading it (and its record) again.
      Game& g = out.game;
      g.currentTurn = s.turn;
      g.currentPlayer = s.currentPlayer;
      g.score1 = s.score1;
      g.score2 = s.score2;
      g.lastTurnWords = s.words;
      g.record = s.record;
      g.deadline = s.deadline;
      g.state = parseState(state);
      g.winnerSeat = int(winner);
      g.draw = draw != 0;
      g.ended = ended;
      g.endReason = reason;
      out.answer = answer ? answer(out.game) : std::string();
      storeTurnAnswer(gid, s.turn, out.answer);
      tx.commit();
      out.status = SaveStatus::applied;
      return out;
    });
  }

  std::optional<Game> game(Id id) override {
    const ll gid = id;
    return guarded([&] { return gameWhere(gid); });
  }

  std::optional<Game> gameSummary(Id id) override {
    const ll gid = id;
    return guarded([&]() -> std::optional<Game> {
      auto games = gameSummariesWhere("id = :i", gid);
      if (games.empty()) return std::nullopt;
      return games.front();
    });
  }

  std::optional<TurnState> turnState(Id id) override {
    const ll gid = id;
    return guarded([&] { return turnStateRow(gid); });
  }

  std::optional<TurnState> turnStateRow(ll gid) {
    const auto row = firstRow<ll, ll, ll, ll>(
        "SELECT player1, COALESCE(player2, 0), current_turn, current_player FROM games WHERE id = :i", gid);
    if (!row) return std::nullopt;
    const auto& [p1, p2, turn, player] = *row;
    return TurnState{p1, p2, int(turn), int(player)};
  }

  std::vector<std::pair<Id, TurnState>> turnStates(const std::vector<Id>& ids) override {
    std::vector<std::pair<Id, TurnState>> out;
    if (ids.empty()) return out;
    if (ids.size() == 1) {
      if (auto state = turnState(ids.front())) out.emplace_back(ids.front(), *state);
      return out;
    }
    // SQLite answers a row by key without a round trip: the single-row
    // statement per id is as cheap as any list. One read transaction for the
    // batch: each statement on its own took and dropped the file's locks.
    if (backend_ == Backend::sqlite) {
      return guarded([&] {
        detail::ReadTransaction tx(prepared_);
        for (const Id id : ids)
          if (auto state = turnStateRow(id)) out.emplace_back(id, *state);
        tx.end();
        return out;
      });
    }
    // PostgreSQL: one round trip for all, the ids as one array literal so
    // that a single prepared statement serves every batch size.
    std::string list = "{";
    for (const Id id : ids) {
      if (list.size() > 1) list += ',';
      list += std::to_string(id);
    }
    list += '}';
    return guarded([&] {
      out.reserve(ids.size());
      prepared_.query<Columns<ll, ll, ll, ll, ll>>(
          "SELECT id, player1, COALESCE(player2, 0), current_turn, current_player FROM games "
          "WHERE id = ANY(CAST(:ids AS BIGINT[]))",
          [&](const Columns<ll, ll, ll, ll, ll>& row) {
            const auto& [id, p1, p2, turn, player] = row.values;
            out.emplace_back(id, TurnState{p1, p2, int(turn), int(player)});
          },
          list);
      return out;
    });
  }

  JoinOutcome joinRandomGame(Id playerId, const std::string& language, const std::string& rulesType,
                             UnixTime deadline, int maxOpenGames) override {
    const ll pid = playerId, d = deadline, now = clock_->now();
    return guarded([&] {
      JoinOutcome out;
      out.status = JoinStatus::noneWaiting;
      WriteTransaction tx(sql_, backend_, prepared_, group_);
      lockOpenGames(pid);
      if (maxOpenGames > 0 && openGames(pid) >= maxOpenGames) {
        out.status = JoinStatus::tooManyGames;
        return out;
      }
      // Another process may take the game between the look and the update:
      // then look again. A game whose wait has lapsed is about to be cancelled.
      for (int attempt = 0; attempt < 8; ++attempt) {
        const auto waiting = firstRow<ll>(
            "SELECT id FROM games WHERE state = 'waiting' AND host_friend = 0 AND language = :l "
            "AND rules_type = :r AND player1 <> :p AND player2 IS NULL AND "
            "(deadline = 0 OR deadline >= :t) ORDER BY created, id LIMIT 1",
            language, rulesType, pid, now);
        if (!waiting) break;
        const ll id = std::get<0>(*waiting);
        if (prepared_.execute(
                    "UPDATE games SET player2 = :p, state = 'running', deadline = :d "
                    "WHERE id = :i AND state = 'waiting' AND player2 IS NULL",
                    pid, d, id) == 1) {
          out.status = JoinStatus::joined;
          out.game = *gameWhere(id);
          break;
        }
      }
      tx.commit();
      return out;
    });
  }

  JoinOutcome joinByInviteCode(Id playerId, std::int64_t code, const std::string& language,
                               UnixTime deadline, int maxOpenGames) override {
    JoinOutcome out;
    if (code == 0) return out;
    const ll pid = playerId, c = code, d = deadline, now = clock_->now();
    return guarded([&] {
      WriteTransaction tx(sql_, backend_, prepared_, group_);
      lockOpenGames(pid);
      if (maxOpenGames > 0 && openGames(pid) >= maxOpenGames) {
        out.status = JoinStatus::tooManyGames;
        return out;
      }
      // One statement: the code is used at most once however many join at once.
      if (prepared_.execute(
                  "UPDATE games SET player2 = :p, state = 'running', invite_used = 1, deadline = :d "
                  "WHERE invite_code = :c AND invite_used = 0 AND state = 'waiting' AND "
                  "language = :l AND player1 <> :p1 AND player2 IS NULL AND "
                  "(deadline = 0 OR deadline >= :t)",
                  pid, d, c, language, pid, now) == 1) {
        const auto joined = firstRow<ll>("SELECT id FROM games WHERE invite_code = :c", c);
        if (!joined) throw StorageError("joined game vanished");
        out.status = JoinStatus::joined;
        out.game = *gameWhere(std::get<0>(*joined));
      }
      tx.commit();
      return out;
    });
  }

  std::vector<Game> gamesOfPlayer(Id playerId, int finishedLimit) override {
    const ll pid = playerId, limit = std::max(0, finishedLimit);
    return guarded([&] {
      std::vector<Game> out = gameSummariesWhere(
          "state IN ('waiting', 'running') AND (player1 = :a OR player2 = :b) ORDER BY id DESC", pid,
          pid);
      std::vector<Game> finished = gameSummariesWhere(
          "state = 'finished' AND (player1 = :a OR player2 = :b) ORDER BY ended DESC, id DESC "
          "LIMIT :n",
          pid, pid, limit);
      out.insert(out.end(), finished.begin(), finished.end());
      return out;
    });
  }

  std::vector<Game> finishedGamesBetween(Id a, Id b, int limit) override {
    const ll one = a, other = b, n = std::max(0, limit);
    return guarded([&] {
      return gameSummariesWhere(
          "state = 'finished' AND ((player1 = :a AND player2 = :b) OR (player1 = :c AND player2 = :d)) "
          "ORDER BY ended DESC, id DESC LIMIT :n",
          one, other, other, one, n);
    });
  }

  int openGamesOf(Id playerId) override {
    const ll pid = playerId;
    return guarded([&] { return openGames(pid); });
  }

  std::vector<Game> gamesPastDeadline(int limit) override {
    const ll now = clock_->now(), n = std::max(0, limit);
    return guarded([&] {
      return gameSummariesWhere(
          "state IN ('waiting', 'running') AND deadline > 0 AND deadline < :t "
          "ORDER BY deadline, id LIMIT :n",
          now, n);
    });
  }

  int markHistoryRead(Id playerId) override {
    const ll pid = playerId;
    return guarded([&] {
      WriteTransaction tx(sql_, backend_, prepared_, group_);
      const ll a = prepared_.execute(
                           "UPDATE games SET history_read1 = 1 WHERE player1 = :p AND "
                           "state = 'finished' AND history_read1 = 0",
                           pid);
      const ll b = prepared_.execute(
                           "UPDATE games SET history_read2 = 1 WHERE player2 = :p AND "
                           "state = 'finished' AND history_read2 = 0",
                           pid);
      tx.commit();
      return int(a + b);
    });
  }

  std::vector<Turn> turnsOf(Id gameId) override {
    const ll gid = gameId;
    return guarded([&] {
      std::vector<Turn> out;
      using Row = Columns<ll, ll, ll, ll, std::string, ll, ll, ll>;
      prepared_.query<Row>(
          "SELECT game_id, number, player, seat, words, points, time_taken, created "
          "FROM turns WHERE game_id = :g ORDER BY number",
          [&](const Row& row) {
            const auto& [gameCol, number, player, seat, words, points, time, created] = row.values;
            out.push_back(Turn{gameCol, int(number), player, int(seat), words, int(points), int(time),
                               created});
          },
          gid);
      return out;
    });
  }

  std::optional<std::string> turnRecord(Id gameId, int number) override {
    const ll gid = gameId, n = number;
    return guarded([&]() -> std::optional<std::string> {
      auto record = firstRow<std::string>("SELECT record FROM turns WHERE game_id = :g AND number = :n",
                                          gid, n);
      if (!record) return std::nullopt;
      return std::get<0>(std::move(*record));
    });
  }

  std::optional<std::string> repeatedSaveAnswer(Id gameId, int number, const std::string& contentKey) override {
    if (contentKey.empty()) throw std::invalid_argument("a save needs a content key");
    const ll gid = gameId, n = number;
    return guarded([&]() -> std::optional<std::string> {
      // The statement applyTurn looks its repeats up with.
      auto stored = firstRow<std::string, std::string>(
          "SELECT content_key, answer FROM turns WHERE game_id = :g AND number = :n", gid, n);
      if (!stored || std::get<0>(*stored) != contentKey) return std::nullopt;
      return std::get<1>(std::move(*stored));
    });
  }

  // --- chat

  ChatOutcome addChatMessage(Id gameId, int seat, const std::string& text, const ChatLimits& limits) override {
    const ll gid = gameId, st = seat;
    return guarded([&]() -> ChatOutcome {
      // A flood is refused by this read first, without the write lock that
      // every other writer of the database waits for; the check inside the
      // transaction below is the one that counts.
      if (sentTooFast(gid, st, limits)) return {ChatStatus::tooFast, {}};
      // Pollers ask for ids above the last one they saw, so within a game the
      // ids must become visible in increasing order: the game row's lock
      // makes each insert wait for the previous one's commit (on SQLite the
      // write lock of BEGIN IMMEDIATE does the same). The same lock makes the
      // rate check exact across server processes.
      WriteTransaction tx(sql_, backend_, prepared_, group_);
      if (backend_ == Backend::postgresql) {
        firstRow<ll>("SELECT id FROM games WHERE id = :g FOR UPDATE", gid);
      }
      // Only the seats: the game's record can be kilobytes.
      const auto seats = firstRow<ll, ll>(
          "SELECT player1, COALESCE(player2, 0) FROM games WHERE id = :g", gid);
      if (!seats) return {};
      const ll sender = seat == 1 ? std::get<0>(*seats) : seat == 2 ? std::get<1>(*seats) : 0;
      if (sender == 0) return {};
      if (sentTooFast(gid, st, limits)) return {ChatStatus::tooFast, {}};
      const ll now = clock_->now();
      const auto inserted = firstRow<ll>(
          "INSERT INTO chat_messages (game_id, seat, sender, text, created) "
          "VALUES (:g, :s, :p, :t, :c) RETURNING id",
          gid, st, sender, text, now);
      if (!inserted) throw StorageError("chat insert returned no id");
      const ll id = std::get<0>(*inserted);
      if (limits.keep > 0) {
        // Drops what lies beyond the newest `keep`: one message at a time
        // once a game is full, found through the (game_id, id) index.
        const ll skip = limits.keep;
        prepared_.execute(
            "DELETE FROM chat_messages WHERE game_id = :g AND id <= "
            "(SELECT id FROM chat_messages WHERE game_id = :g2 ORDER BY id DESC LIMIT 1 OFFSET :k)",
            gid, gid, skip);
      }
      tx.commit();
      return {ChatStatus::added, ChatMessage{id, gid, seat, sender, text, now, false}};
    });
  }

  // True when the seat's limits.burst-th newest message of the game is younger
  // than the window.
  bool sentTooFast(ll gid, ll seat, const ChatLimits& limits) {
    if (limits.burst <= 0 || limits.windowSeconds <= 0) return false;
    const ll skip = limits.burst - 1;
    const auto oldest = firstRow<ll>(
        "SELECT created FROM chat_messages WHERE game_id = :g AND seat = :s "
        "ORDER BY id DESC LIMIT 1 OFFSET :k",
        gid, seat, skip);
    return oldest && std::get<0>(*oldest) > clock_->now() - limits.windowSeconds;
  }

  std::vector<ChatMessage> chatMessages(Id gameId, Id afterId, int fromSeat, int newest) override {
    const ll gid = gameId, after = afterId, seat = fromSeat, limit = newest < 0 ? 0 : newest;
    return guarded([&] {
      std::vector<ChatMessage> out;
      static const std::string bothSeats =
          "SELECT id, game_id, seat, sender, text, created, is_read FROM chat_messages WHERE "
          "game_id = :g AND id > :a AND 0 = :s ORDER BY id DESC LIMIT :n";
      static const std::string oneSeat =
          "SELECT id, game_id, seat, sender, text, created, is_read FROM chat_messages WHERE "
          "game_id = :g AND id > :a AND seat = :s ORDER BY id DESC LIMIT :n";
      prepared_.query<ChatRow>(
          fromSeat == 0 ? bothSeats : oneSeat,
          [&](const ChatRow& row) { out.push_back(row.toMessage()); }, gid, after, seat, limit);
      std::reverse(out.begin(), out.end());
      return out;
    });
  }

  // --- group commit

  void beginGroup() override {
    if (group_) throw std::logic_error("a group is already open");
    guarded([&] {
      static const std::string kBeginImmediate = "BEGIN IMMEDIATE";
      if (backend_ == Backend::sqlite) {
        prepared_.execute(kBeginImmediate);
      } else {
        sql_ << "BEGIN";
      }
    });
    group_ = true;
    groupLost_ = false;
  }

  void groupItem(const std::function<void()>& request) override {
    if (!group_) throw std::logic_error("a group item outside a group");
    static const std::string kSavepoint = "SAVEPOINT item", kRelease = "RELEASE item";
    guarded([&] { prepared_.execute(kSavepoint); });
    try {
      request();
    } catch (...) {
      rollBackItem();
      throw;
    }
    try {
      guarded([&] { prepared_.execute(kRelease); });
    } catch (const StorageError&) {
      // A statement of the request failed and left the PostgreSQL
      // transaction aborted: its writes go, the group's earlier ones stay.
      rollBackItem();
    }
  }

  void commitGroup() override {
    if (!group_) throw std::logic_error("no group to commit");
    group_ = false;
    guarded([&] {
      // A transaction lost or aborted on the way would "commit" without
      // error and keep nothing: then the whole group fails.
      if (groupLost_ || !transactionOpen()) throw StorageError("the group's transaction was lost");
      static const std::string kCommit = "COMMIT";
      if (backend_ == Backend::sqlite) {
        prepared_.execute(kCommit);
      } else {
        sql_ << "COMMIT";
      }
    });
  }

  void abandonGroup() noexcept override {
    if (!group_) return;
    group_ = false;
    try {
      guarded([&] { sql_ << "ROLLBACK"; });
    } catch (...) {
      // Lost with the connection: the database rolls back on its own.
    }
  }

  void rollBackItem() noexcept {
    static const std::string kRollbackTo = "ROLLBACK TO item", kRelease = "RELEASE item";
    try {
      guarded([&] {
        prepared_.execute(kRollbackTo);
        prepared_.execute(kRelease);
      });
    } catch (...) {
      groupLost_ = true;  // what the group holds is unknown: it must not commit
    }
  }

  // Whether this connection is inside a transaction that can still commit.
  bool transactionOpen() {
    if (backend_ == Backend::sqlite) {
      auto* b = static_cast<soci::sqlite3_session_backend*>(sql_.get_backend());
      return b && b->conn_ && sqlite_api::sqlite3_get_autocommit(b->conn_) == 0;
    }
    auto* b = static_cast<soci::postgresql_session_backend*>(sql_.get_backend());
    return b && b->conn_ && PQtransactionStatus(b->conn_) == PQTRANS_INTRANS;
  }

  int markChatRead(Id gameId, int readerSeat) override {
    const ll gid = gameId, seat = readerSeat;
    return guarded([&] {
      return int(prepared_.execute(
                         "UPDATE chat_messages SET is_read = 1 WHERE game_id = :g AND seat <> :s "
                         "AND is_read = 0",
                         gid, seat));
    });
  }

  int unreadChatCount(Id gameId, int readerSeat) override {
    const ll gid = gameId, seat = readerSeat;
    return guarded([&] {
      const auto n = firstRow<ll>(
          "SELECT COUNT(*) FROM chat_messages WHERE game_id = :g AND seat <> :s AND is_read = 0", gid,
          seat);
      return n ? int(std::get<0>(*n)) : 0;
    });
  }

  // --- proposals

  Proposal addProposal(Id playerId, const std::string& language, const std::string& text,
                       const std::string& kind) override {
    const ll pid = playerId, now = clock_->now();
    return guarded([&] {
      ll id = 0;
      sql_ << "INSERT INTO proposals (player, language, text, kind, created) "
              "VALUES (:p, :l, :t, :k, :c) RETURNING id",
          use(pid), use(language), use(text), use(kind), use(now), into(id);
      return Proposal{id, pid, language, text, kind, "new", now};
    });
  }

  std::vector<Proposal> proposals(const std::string& status, int limit) override {
    const ll n = std::max(0, limit);
    return guarded([&] {
      std::vector<Proposal> out;
      ll id = 0, player = 0, created = 0;
      std::string language, text, kind, st;
      soci::statement q =
          (sql_.prepare << "SELECT id, player, language, text, kind, status, created FROM proposals "
                           "WHERE status = :s ORDER BY id LIMIT :n",
           use(status), use(n), into(id), into(player), into(language), into(text), into(kind),
           into(st), into(created));
      q.execute(false);
      while (q.fetch()) out.push_back(Proposal{id, player, language, text, kind, st, created});
      return out;
    });
  }

  bool setProposalStatus(Id proposal, const std::string& status) override {
    const ll id = proposal;
    return guarded([&] {
      return prepared_.execute("UPDATE proposals SET status = :s WHERE id = :i", status, id) == 1;
    });
  }

  // --- statistics

  PeriodStats stats(Id playerId, Period period, const std::string& key) override {
    const ll pid = playerId;
    const std::string name(periodName(period));
    return guarded([&] {
      const auto row = firstRow<ll, ll, ll, ll, ll>(
          "SELECT wins, losses, draws, points, rating_points FROM stats WHERE player = :p AND "
          "period = :n AND period_key = :k",
          pid, name, key);
      if (!row) return PeriodStats{};
      const auto& [w, l, d, p, r] = *row;
      return PeriodStats{int(w), int(l), int(d), p, r};
    });
  }

  TurnSummary turnSummary(Id playerId) override {
    const ll pid = playerId;
    return guarded([&] {
      TurnSummary out;
      ll turns = 0;
      double avg = 0;
      // A timeout is the server's record of a turn nobody took.
      sql_ << "SELECT COUNT(*), COALESCE(AVG(time_taken), 0) FROM turns WHERE player = :p AND "
              "words <> '#timeout#'",
          use(pid), into(turns), into(avg);
      out.turns = int(turns);
      out.averageTurnSeconds = avg;
      ll points = 0;
      std::string words, language;
      sql_ << "SELECT t.words, t.points, g.language FROM turns t JOIN games g ON g.id = t.game_id "
              "WHERE t.player = :p AND t.words NOT LIKE '#%' AND t.words <> '' "
              "ORDER BY t.points DESC, t.created, t.game_id LIMIT 1",
          use(pid), into(words), into(points), into(language);
      if (sql_.got_data()) {
        out.bestWords = words;
        out.bestPoints = int(points);
        out.bestLanguage = language;
      }
      return out;
    });
  }

  LuckSummary luckOf(Id playerId) override {
    const ll pid = playerId;
    return guarded([&] {
      ll draws = 0, letters = 0;
      double luck = 0;
      sql_ << "SELECT COUNT(*), COALESCE(SUM(letter_count), 0), COALESCE(SUM(luck), 0) FROM draws "
              "WHERE player = :p",
          use(pid), into(draws), into(letters), into(luck);
      return LuckSummary{pid, int(draws), int(letters), luck};
    });
  }

  std::vector<LuckSummary> luckiestPlayers(int minDraws, int limit) override {
    const ll m = std::max(1, minDraws), n = std::max(0, limit);
    return guarded([&] {
      std::vector<LuckSummary> out;
      ll player = 0, draws = 0, letters = 0;
      double luck = 0;
      soci::statement st =
          (sql_.prepare << "SELECT player, COUNT(*), SUM(letter_count), SUM(luck) FROM draws "
                           "GROUP BY player HAVING COUNT(*) >= :m ORDER BY SUM(luck) DESC, player "
                           "LIMIT :n",
           use(m), use(n), into(player), into(draws), into(letters), into(luck));
      st.execute(false);
      while (st.fetch()) out.push_back(LuckSummary{player, int(draws), int(letters), luck});
      return out;
    });
  }

  LuckReviewStore& luckReview() override { return luckReview_; }

  WrongCodeStore& wrongCodes() override { return wrongCodes_; }
  PushOutboxStore& pushOutbox() override { return pushOutbox_; }
  ChatReportStore& chatReports() override { return chatReports_; }

  // --- ratings

  std::vector<RatingRow> rankPeriod(Period period, const std::string& key, int limit) override {
    const std::string name(periodName(period));
    const ll n = std::max(0, limit);
    return guarded([&] {
      std::vector<RatingRow> out;
      ll player = 0, points = 0;
      soci::statement st =
          (sql_.prepare << "SELECT player, rating_points FROM stats WHERE period = :n AND "
                           "period_key = :k ORDER BY rating_points DESC, points DESC, player LIMIT :l",
           use(name), use(key), use(n), into(player), into(points));
      st.execute(false);
      while (st.fetch()) out.push_back(RatingRow{int(out.size()) + 1, player, points});
      return out;
    });
  }

  void storeRatings(Period period, const std::string& key, const std::vector<RatingRow>& rows) override {
    const std::string name(periodName(period));
    const ll now = clock_->now();
    guarded([&] {
      WriteTransaction tx(sql_, backend_, prepared_, group_);
      prepared_.execute("DELETE FROM rating_positions WHERE period = :n AND period_key = :k", name,
              key);
      for (const RatingRow& r : rows) {
        const ll pos = r.position, player = r.player, points = r.points;
        prepared_.execute(
                "INSERT INTO rating_positions (period, period_key, position, player, points) "
                "VALUES (:n, :k, :pos, :p, :pts)",
                name, key, pos, player, points);
      }
      prepared_.execute(
              "INSERT INTO rating_updates (period, period_key, computed_at) VALUES (:n, :k, :t) "
              "ON CONFLICT (period, period_key) DO UPDATE SET computed_at = excluded.computed_at",
              name, key, now);
      tx.commit();
      return 0;
    });
  }

  std::vector<RatingRow> ratings(Period period, const std::string& key, int limit) override {
    const std::string name(periodName(period));
    const ll n = std::max(0, limit);
    return guarded([&] {
      std::vector<RatingRow> out;
      ll pos = 0, player = 0, points = 0;
      soci::statement st =
          (sql_.prepare << "SELECT position, player, points FROM rating_positions WHERE period = :n "
                           "AND period_key = :k ORDER BY position LIMIT :l",
           use(name), use(key), use(n), into(pos), into(player), into(points));
      st.execute(false);
      while (st.fetch()) out.push_back(RatingRow{int(pos), player, points});
      return out;
    });
  }

  int ratingPosition(Id playerId, Period period, const std::string& key) override {
    const std::string name(periodName(period));
    const ll pid = playerId;
    return guarded([&] {
      const auto pos = firstRow<ll>(
          "SELECT position FROM rating_positions WHERE period = :n AND period_key = :k AND "
          "player = :p",
          name, key, pid);
      return pos ? int(std::get<0>(*pos)) : 0;
    });
  }

  UnixTime ratingsComputedAt() override {
    return guarded([&] {
      ll t = 0;
      sql_ << "SELECT COALESCE(MAX(computed_at), 0) FROM rating_updates", into(t);
      return UnixTime(t);
    });
  }

  void closePeriod(Period period, const std::string& key, int trophyPlaces) override {
    if (period == Period::all) throw std::invalid_argument("the all-time period never closes");
    const std::string name(periodName(period));
    const ll places = std::max(0, trophyPlaces);
    guarded([&] {
      WriteTransaction tx(sql_, backend_, prepared_, group_);
      // The WHERE of each SELECT also keeps SQLite from reading ON CONFLICT as a join.
      prepared_.execute(
              "INSERT INTO best_positions (player, period, position, period_key) "
              "SELECT player, period, position, period_key FROM rating_positions "
              "WHERE period = :n AND period_key = :k "
              "ON CONFLICT (player, period) DO UPDATE SET position = excluded.position, "
              "period_key = excluded.period_key WHERE excluded.position < best_positions.position",
              name, key);
      prepared_.execute(
              "INSERT INTO trophies (player, period, period_key, position) "
              "SELECT player, period, period_key, position FROM rating_positions "
              "WHERE period = :n AND period_key = :k AND position <= :l "
              "ON CONFLICT (period, period_key, player) DO NOTHING",
              name, key, places);
      tx.commit();
      return 0;
    });
  }

  int bestPosition(Id playerId, Period period) override {
    const std::string name(periodName(period));
    const ll pid = playerId;
    return guarded([&] {
      const auto pos =
          firstRow<ll>("SELECT position FROM best_positions WHERE player = :p AND period = :n", pid, name);
      return pos ? int(std::get<0>(*pos)) : 0;
    });
  }

  TrophyCounts trophies(Id playerId) override {
    const ll pid = playerId;
    return guarded([&] {
      TrophyCounts out;
      std::string period;
      ll n = 0;
      soci::statement st =
          (sql_.prepare << "SELECT period, COUNT(*) FROM trophies WHERE player = :p GROUP BY period",
           use(pid), into(period), into(n));
      st.execute(false);
      while (st.fetch()) {
        if (period == "day") out.day = int(n);
        if (period == "week") out.week = int(n);
        if (period == "month") out.month = int(n);
        if (period == "year") out.year = int(n);
      }
      return out;
    });
  }

  // --- scheduled jobs

  bool claimJob(const std::string& job, const std::string& runKey, int leaseSeconds) override {
    const ll now = clock_->now(), stale = now - std::max(0, leaseSeconds);
    return guarded([&] {
      // Inserted: ours. Present: ours only when unfinished and its lease ran out.
      return prepared_.execute(
                     "INSERT INTO job_runs (job, run_key, claimed_at) VALUES (:j, :k, :t) "
                     "ON CONFLICT (job, run_key) DO UPDATE SET claimed_at = excluded.claimed_at "
                     "WHERE job_runs.finished_at = 0 AND job_runs.claimed_at < :s",
                     job, runKey, now, stale) == 1;
    });
  }

  void finishJob(const std::string& job, const std::string& runKey) override {
    const ll now = clock_->now();
    guarded([&] {
      return prepared_.execute("UPDATE job_runs SET finished_at = :t WHERE job = :j AND run_key = :k",
                     now, job, runKey);
    });
  }

  bool jobFinished(const std::string& job, const std::string& runKey) override {
    return guarded([&] {
      ll finished = 0;
      sql_ << "SELECT finished_at FROM job_runs WHERE job = :j AND run_key = :k", use(job),
          use(runKey), into(finished);
      return sql_.got_data() && finished > 0;
    });
  }

 private:
  // Serialises the calls on this connection and turns database errors into
  // StorageError. Argument errors pass through unchanged.
  template <typename F>
  auto guarded(F&& f) -> decltype(f()) {
    return detail::guardedCall(mutex_, reconnect_, std::forward<F>(f));
  }

  void configureSession() {
    const int busyTimeoutMs = timeoutMs_;
    if (backend_ == Backend::sqlite) {
      // The busy timeout first: switching to WAL itself waits for other writers.
      ll timeout = 0;
      sql_ << "PRAGMA busy_timeout=" + std::to_string(busyTimeoutMs), into(timeout);
      // Several processes opening a new file at once: the switch to WAL needs
      // the file to itself and SQLite does not wait on the busy timeout for it.
      std::string mode;
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
      for (;;) {
        try {
          sql_ << "PRAGMA journal_mode=WAL", into(mode);
          break;
        } catch (const soci::soci_error&) {
          if (std::chrono::steady_clock::now() > giveUp) throw;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      }
      if (mode != "wal") throw StorageError("SQLite refused WAL mode (got \"" + mode + "\")");
      // FULL: a commit survives a power cut too, not only a crash.
      sql_ << "PRAGMA synchronous=FULL";
      sql_ << "PRAGMA foreign_keys=ON";
    } else {
      // Keep the server's log free of notices such as "already exists, skipping".
      sql_ << "SET client_min_messages TO WARNING";
    }
  }

  // SQLite: the busy timeout does it. PostgreSQL: a statement that waits on
  // a lock or a stalled server is cancelled, its transaction rolled back.
  void limitStatementTime() {
    if (backend_ == Backend::postgresql) sql_ << "SET statement_timeout = " + std::to_string(timeoutMs_);
  }

  // A PostgreSQL restart or a dropped connection fails the call under way
  // (its transaction is gone, nothing half-applied); the next call gets a
  // new connection.
  void reconnectIfLost() noexcept {
    if (backend_ != Backend::postgresql || sql_.is_connected()) return;
    if (group_) groupLost_ = true;  // the group's transaction went with the connection
    try {
      prepared_.forget();
      sql_.reconnect();
      configureSession();
      limitStatementTime();
    } catch (...) {
      // Still down: the next call tries again.
    }
  }

  int openGames(ll pid) {
    const auto n = firstRow<ll>(
        "SELECT COUNT(*) FROM games WHERE state IN ('waiting', 'running') AND "
        "(player1 = :a OR player2 = :b)",
        pid, pid);
    return n ? int(std::get<0>(*n)) : 0;
  }

  // Inside a write transaction: the game-opening calls of one player take
  // turns from here to their commit (SQLite: its single writer already).
  void lockOpenGames(ll pid) {
    if (backend_ != Backend::postgresql) return;
    const int lockClass = detail::kOpenGamesLockClass, key = detail::lockKey(static_cast<std::uint64_t>(pid));
    prepared_.execute("SELECT pg_advisory_xact_lock(:c, :k)", lockClass, key);
  }

  // The first row of a fixed query; nullopt when there is none.
  template <typename... Ts, typename... Args>
  std::optional<std::tuple<Ts...>> firstRow(const std::string& text, const Args&... args) {
    std::optional<std::tuple<Ts...>> out;
    prepared_.query<Columns<Ts...>>(
        text, [&](const Columns<Ts...>& row) { if (!out) out = row.values; }, args...);
    return out;
  }

  template <typename... Args>
  std::optional<Player> playerWhere(const std::string& where, const Args&... args) {
    std::optional<Player> out;
    prepared_.query<PlayerRow>(
        kPlayerSelect + where, [&](const PlayerRow& row) { out = row.toPlayer(); }, args...);
    return out;
  }

  template <typename... Args>
  std::vector<Game> gamesWhere(const std::string& where, const Args&... args) {
    return gamesSelect(kGameColumns, where, args...);
  }

  // The same without the game records, for lists that never show them.
  template <typename... Args>
  std::vector<Game> gameSummariesWhere(const std::string& where, const Args&... args) {
    static const std::string columns = [] {
      std::string c = kGameColumns;
      const std::string record = " record,";
      c.replace(c.find(record), record.size(), " '',");
      return c;
    }();
    return gamesSelect(columns, where, args...);
  }

  template <typename... Args>
  std::vector<Game> gamesSelect(const std::string& columns, const std::string& where,
                                const Args&... args) {
    std::vector<Game> out;
    prepared_.query<GameRow>(
        "SELECT " + columns + " FROM games WHERE " + where,
        [&](const GameRow& row) { out.push_back(row.toGame()); }, args...);
    return out;
  }

  std::optional<Game> gameWhere(ll id) {
    // The statement's text built once: it is the key of the prepared statement.
    static const std::string text = std::string("SELECT ") + kGameColumns + " FROM games WHERE id = :i";
    std::optional<Game> out;
    prepared_.query<GameRow>(text, [&](const GameRow& row) { out = row.toGame(); }, id);
    return out;
  }

  std::optional<SaveOutcome> repeatedCreation(ll host, const std::string& key) {
    auto created =
        firstRow<ll, std::string>("SELECT id, create_answer FROM games WHERE player1 = :p AND create_key = :k",
                                  host, key);
    if (!created) return std::nullopt;
    SaveOutcome out;
    out.status = SaveStatus::repeated;
    out.game = *gameWhere(std::get<0>(*created));
    out.answer = std::move(std::get<1>(*created));
    return out;
  }

  void insertTurn(ll game, ll number, ll player, ll seat, const std::string& words, ll points,
                  const std::string& record, ll timeTaken, const std::string& key, ll now) {
    prepared_.execute(
            "INSERT INTO turns (game_id, number, player, seat, words, points, record, time_taken, "
            "created, content_key) VALUES (:g, :n, :p, :s, :w, :pt, :r, :tt, :c, :k)",
            game, number, player, seat, words, points, record,
            timeTaken, now, key);
  }

  void storeTurnAnswer(ll game, ll number, const std::string& answer) {
    prepared_.execute("UPDATE turns SET answer = :a WHERE game_id = :g AND number = :n", answer,
            game, number);
  }

  void insertDraws(ll game, ll turn, const std::vector<DrawRecord>& draws) {
    for (const DrawRecord& d : draws) {
      const ll player = d.player, count = countLetters(d.letters), bag = d.bagBefore;
      const double luck = d.luck;
      prepared_.execute(
              "INSERT INTO draws (game_id, turn, player, letters, letter_count, bag_before, luck) "
              "VALUES (:g, :t, :p, :l, :c, :b, :k)",
              game, turn, player, d.letters, count, bag, luck);
    }
  }

  // One upsert per player and period. Players go in id order so that two
  // concurrent saves lock the same rows in the same order (no deadlock).
  void applyStats(std::vector<StatsDelta> deltas, ll now) {
    std::sort(deltas.begin(), deltas.end(),
              [](const StatsDelta& a, const StatsDelta& b) { return a.player < b.player; });
    for (const StatsDelta& d : deltas) {
      const ll player = d.player, w = d.wins, l = d.losses, dr = d.draws, p = d.points,
               r = d.ratingPoints;
      for (Period period : kAllPeriods) {
        const std::string name(periodName(period));
        const std::string key = periodKey(period, now);
        prepared_.execute(
                "INSERT INTO stats (player, period, period_key, wins, losses, draws, points, "
                "rating_points) VALUES (:p, :n, :k, :w, :l, :d, :pt, :r) "
                "ON CONFLICT (player, period, period_key) DO UPDATE SET "
                "wins = stats.wins + excluded.wins, losses = stats.losses + excluded.losses, "
                "draws = stats.draws + excluded.draws, points = stats.points + excluded.points, "
                "rating_points = stats.rating_points + excluded.rating_points",
                player, name, key, w, l, dr, p, r);
      }
    }
  }

  Backend backend_;
  int timeoutMs_ = 5000;
  std::shared_ptr<const Clock> clock_;
  std::mutex mutex_;
  bool group_ = false;      // between beginGroup and commitGroup: write transactions are savepoints
  bool groupLost_ = false;  // the group's transaction cannot be trusted to commit
  soci::session sql_;
  detail::PreparedStatements prepared_{sql_, backend_ == Backend::sqlite};
  const std::function<void()> reconnect_{[this] { reconnectIfLost(); }};
  detail::SociLuckReview luckReview_{sql_, mutex_, backend_, reconnect_};
  detail::SociWrongCodes wrongCodes_{sql_, mutex_, prepared_, backend_, reconnect_};
  detail::SociPushOutbox pushOutbox_{sql_, mutex_, backend_, reconnect_};
  detail::SociChatReports chatReports_{sql_, mutex_, prepared_, backend_, reconnect_};
};

}  // namespace

std::string_view gameStateName(GameState s) {
  switch (s) {
    case GameState::waiting: return "waiting";
    case GameState::running: return "running";
    case GameState::finished: return "finished";
    case GameState::cancelled: return "cancelled";
  }
  return "waiting";
}

Options parseDatabase(const std::string& database) {
  Options o;
  auto starts = [&](const char* prefix) { return database.rfind(prefix, 0) == 0; };
  if (starts("postgresql://") || starts("postgres://")) {
    o.backend = Backend::postgresql;
    o.target = database;
  } else if (starts("postgresql:")) {
    o.backend = Backend::postgresql;
    o.target = database.substr(std::string("postgresql:").size());
  } else if (starts("sqlite:")) {
    o.target = database.substr(std::string("sqlite:").size());
  } else {
    o.target = database;
  }
  if (o.target.empty()) throw std::invalid_argument("empty database setting");
  return o;
}

std::unique_ptr<Storage> openStorage(const Options& options) {
  return std::make_unique<SociStorage>(options);
}

int latestSchemaVersion() { return detail::migrations().back().version; }

}  // namespace server::storage
