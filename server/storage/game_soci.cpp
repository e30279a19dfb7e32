/*
 * Keeps games and their turns in SQL on the storage's connection, for SQLite and PostgreSQL alike.
 * Public calls run their statements inside db_.guarded and hand shared work to private helpers,
 * which take no guard themselves. Saves and joins open a write transaction, and a player's opening
 * calls queue on lockOpenGames before his open games are counted. A save first looks for its
 * content key, so that a repeat gets the stored answer; otherwise it writes the game, the turn,
 * its draws and the statistics, then commits. Whole rows pass through GameRow, polls through a
 * narrower query.
 */
#include "storage/game_soci.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "storage/advisory_locks.h"
#include "storage/soci_connection.h"
#include "storage/statistics_soci.h"

namespace server::storage::detail {

namespace {

using soci::into;
using soci::use;
using ll = long long;

// The order is a contract with GameRow::bind, which binds by position: a column added here needs
// its into() at the same place. invite_code and player2 may be NULL, and SOCI throws when a NULL
// is fetched without an indicator, so both are read as 0.
constexpr const char* kGameColumns =
    "id, language, rules_type, players_count, host_friend, COALESCE(invite_code, 0), invite_used, "
    "state, current_turn, current_player, deadline, player1, COALESCE(player2, 0), score1, score2, "
    "last_turn_words, record, winner_seat, draw, created, ended, end_reason, history_read1, "
    "history_read2";

// The texts must match those that the SQL below writes and filters by. Anything else, 'waiting'
// included, reads as Waiting.
GameState parseState(const std::string& s) {
  if (s == "running") return GameState::Running;
  if (s == "finished") return GameState::Finished;
  if (s == "cancelled") return GameState::Cancelled;
  return GameState::Waiting;
}

// Column buffers of one games row.
struct GameRow {
  // Numbers and flags alike are fetched as long long; toGame narrows them to int or bool where the
  // Game field needs it.
  ll id = 0, playersCount = 0, hostFriend = 0, inviteCode = 0, inviteUsed = 0, currentTurn = 0, currentPlayer = 0,
     deadline = 0, player1 = 0, player2 = 0, score1 = 0, score2 = 0, winnerSeat = 0, draw = 0, created = 0, ended = 0,
     read1 = 0, read2 = 0;
  std::string language, rulesType, state, lastTurnWords, record, endReason;

  // SOCI keeps references to these members, so the row must stay at its address while the
  // statement fetches. The calls follow kGameColumns one for one; swapping two of the same type
  // would fill the wrong fields without an error.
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

// Counts the non-empty pieces between commas, not bytes, so a letter of several UTF-8 bytes counts
// once. "A,B,,C" gives 3: the first byte after a comma opens a piece, and the gap between the two
// adjacent commas adds nothing. An empty text gives 0.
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

}  // namespace

// Counts waiting and running games in either seat; the id is passed twice, once for each
// placeholder. A call that is about to open a game must hold lockOpenGames first, or two calls at
// once could both see room for one more.
int SociGames::openGames(ll pid) {
  const auto n = db_.firstRow<ll>(
      "SELECT COUNT(*) FROM games WHERE state IN ('waiting', 'running') AND "
      "(player1 = :a OR player2 = :b)",
      pid, pid);
  return n ? int(std::get<0>(*n)) : 0;
}

// Inside a write transaction: the game-opening calls of one player take
// turns from here to their commit (SQLite: its single writer already).
void SociGames::lockOpenGames(ll pid) {
  if (db_.backend() != Backend::Postgresql) return;
  // The two-argument advisory lock takes 32-bit keys, so the id is reduced to an int. Two players
  // whose ids reduce to the same key merely wait for each other. PostgreSQL drops the lock when
  // the transaction ends, by commit or by rollback.
  const int lockClass = kOpenGamesLockClass, key = lockKey(static_cast<std::uint64_t>(pid));
  db_.prepared().execute("SELECT pg_advisory_xact_lock(:c, :k)", lockClass, key);
}

// Games without their records, for lists that never show them.
template <typename... Args>
std::vector<Game> SociGames::gameSummariesWhere(const std::string& where, const Args&... args) {
  // The record is replaced by an empty literal in its own place, so the list keeps its 24 columns
  // and GameRow::bind still fits. The searched text, with its leading space and trailing comma,
  // must stay in kGameColumns: without it find gives npos and replace throws.
  static const std::string columns = [] {
    std::string c = kGameColumns;
    const std::string record = " record,";
    c.replace(c.find(record), record.size(), " '',");
    return c;
  }();
  return gamesSelect(columns, where, args...);
}

// The where text is joined into the SQL as it stands and may go on with ORDER BY and LIMIT. Values
// belong in args, in the order of their placeholders.
template <typename... Args>
std::vector<Game> SociGames::gamesSelect(const std::string& columns, const std::string& where, const Args&... args) {
  std::vector<Game> out;
  db_.prepared().query<GameRow>(
      "SELECT " + columns + " FROM games WHERE " + where, [&](const GameRow& row) { out.push_back(row.toGame()); },
      args...);
  return out;
}

// Reads the whole row, record included, and gives nullopt when no game has this id.
std::optional<Game> SociGames::gameWhere(ll id) {
  // The statement's text built once: it is the key of the prepared statement.
  static const std::string text = std::string("SELECT ") + kGameColumns + " FROM games WHERE id = :i";
  std::optional<Game> out;
  db_.prepared().query<GameRow>(
      text, [&](const GameRow& row) { out = row.toGame(); }, id);
  return out;
}

// A repeated creation knows no game id yet, so the host and his content key identify it. The game
// comes back as it stands now, the answer as it was stored then; nullopt means that the creation
// is new.
std::optional<SaveOutcome> SociGames::repeatedCreation(ll host, const std::string& key) {
  auto created = db_.firstRow<ll, std::string>(
      "SELECT id, create_answer FROM games WHERE player1 = :p AND create_key = :k", host, key);
  if (!created) return std::nullopt;
  SaveOutcome out;
  out.status = SaveStatus::Repeated;
  out.game = *gameWhere(std::get<0>(*created));
  out.answer = std::move(std::get<1>(*created));
  return out;
}

// The values follow the column list, where created stands before content_key, while the parameters
// have key before now.
void SociGames::insertTurn(ll game, ll number, ll player, ll seat, const std::string& words, ll points,
                           const std::string& record, ll timeTaken, const std::string& key, ll now,
                           const std::string& answer) {
  db_.prepared().execute(
      "INSERT INTO turns (game_id, number, player, seat, words, points, record, time_taken, "
      "created, content_key, answer) VALUES (:g, :n, :p, :s, :w, :pt, :r, :tt, :c, :k, :a)",
      game, number, player, seat, words, points, record, timeTaken, now, key, answer);
}

// Writes one row per draw and derives letter_count from the letters: "A,B,C" is stored with 3.
void SociGames::insertDraws(ll game, ll turn, const std::vector<DrawRecord>& draws) {
  for (const DrawRecord& d : draws) {
    const ll player = d.player, count = countLetters(d.letters), bag = d.bagBefore;
    const double luck = d.luck;
    db_.prepared().execute(
        "INSERT INTO draws (game_id, turn, player, letters, letter_count, bag_before, luck) "
        "VALUES (:g, :t, :p, :l, :c, :b, :k)",
        game, turn, player, d.letters, count, bag, luck);
  }
}

SaveOutcome SociGames::createGame(const NewGame& g, const AnswerBuilder& answer) {
  // Without a key a repeat could not be told from a new save. This is checked before the guard, so
  // a bad call never waits for the connection.
  if (g.contentKey.empty()) throw std::invalid_argument("a save needs a content key");
  return db_.guarded([&] {
    SaveOutcome out;
    auto tx = db_.writeTransaction();
    const ll host = g.host;
    lockOpenGames(host);
    // The repeat is looked for before the limit. If a host with room for 3 games sends his third
    // creation twice, the second must get that game's answer and not TooManyGames.
    if (auto repeat = repeatedCreation(host, g.contentKey)) {
      tx.commit();
      return *repeat;
    }
    // A limit of 0 switches the check off. The early return needs no commit, as nothing has been
    // written yet.
    if (g.maxOpenGames > 0 && openGames(host) >= g.maxOpenGames) {
      out.status = SaveStatus::TooManyGames;
      return out;
    }
    const ll now = db_.now();
    const ll hostFriend = g.hostFriend ? 1 : 0, code = g.inviteCode, player = g.currentPlayer, s1 = g.score1,
             s2 = g.score2, deadline = g.deadline;
    // Code 0 means no code and is stored as NULL; kGameColumns turns it back into 0.
    soci::indicator codeInd = g.inviteCode == 0 ? soci::i_null : soci::i_ok;
    ll id = 0;
    db_.sql() << "INSERT INTO games (language, rules_type, host_friend, invite_code, state, current_turn, "
                 "current_player, deadline, player1, score1, score2, last_turn_words, record, created, "
                 "create_key) VALUES (:l, :r, :h, :c, 'waiting', 1, :cp, :d, :p1, :s1, :s2, :w, :rec, "
                 ":t, :k) ON CONFLICT DO NOTHING RETURNING id",
        use(g.language), use(g.rulesType), use(hostFriend), use(code, codeInd), use(player), use(deadline), use(host),
        use(s1), use(s2), use(g.words), use(g.record), use(now), use(g.contentKey), into(id);
    // On a conflict DO NOTHING returns no row, so missing data means that nothing was inserted and
    // id is still 0.
    if (!db_.sql().got_data()) {
      tx.rollback();
      // Either the same creation raced in from another process, or the code is taken.
      if (auto repeat = repeatedCreation(host, g.contentKey)) return *repeat;
      out.status = SaveStatus::InviteCodeTaken;
      return out;
    }
    // Read back rather than copied from g, because columns that the INSERT leaves out, such as
    // players_count, get their values from the database.
    out.game = *gameWhere(id);
    // The builder runs inside the open transaction and under the connection's guard, so it should
    // be quick and must not call this store again. If it throws, the commit is not reached.
    out.answer = answer ? answer(out.game) : std::string();
    insertTurn(id, 1, g.host, 1, g.words, g.points, g.record, g.timeTaken, g.contentKey, now, out.answer);
    insertDraws(id, 1, g.drawsMade);
    addStats(db_, g.stats, now);
    // The answer is kept twice: here for repeatedCreation, which looks in the games row, and in
    // turn 1 for repeatedSaveAnswer.
    db_.prepared().execute("UPDATE games SET create_answer = :a WHERE id = :i", out.answer, id);
    tx.commit();
    out.status = SaveStatus::Applied;
    return out;
  });
}

// The outcomes are tried in a fixed order: no such game, turn already stored, game closed, then
// the update itself. The stored turn comes before the closed check so that a repeat of the save
// that ended the game still gets its answer and not Closed.
SaveOutcome SociGames::applyTurn(const TurnSave& s, const AnswerBuilder& answer) {
  if (s.contentKey.empty()) throw std::invalid_argument("a save needs a content key");
  if (s.turn < 2) throw std::invalid_argument("turn 1 is the creating save");
  return db_.guarded([&] {
    SaveOutcome out;
    auto tx = db_.writeTransaction();
    const ll gid = s.gameId, turn = s.turn;
    auto before = gameWhere(gid);
    if (!before) {
      out.status = SaveStatus::NotFound;
      return out;
    }
    out.game = *before;
    // A repeat of a save that was applied: answer as before, change nothing.
    static const std::string storedTurn = "SELECT content_key, answer FROM turns WHERE game_id = :g AND number = :n";
    if (auto stored = db_.firstRow<std::string, std::string>(storedTurn, gid, turn)) {
      const auto& [key, storedAnswer] = *stored;
      // The same key is the same save sent again. Another key means that a different save took
      // this turn, and its answer is not handed out.
      out.status = key == s.contentKey ? SaveStatus::Repeated : SaveStatus::StaleTurn;
      if (out.status == SaveStatus::Repeated) out.answer = storedAnswer;
      return out;
    }
    if (!before->isOpen()) {
      out.status = SaveStatus::Closed;
      return out;
    }
    // Player 0 is refused separately: an empty second seat is read as 0, so the comparison alone
    // could accept him.
    if (before->playerAt(s.seat) != s.player || s.player == 0) {
      throw std::invalid_argument("the saving player does not sit at that seat");
    }
    // One reading of the clock serves the turn, the end of the game and the statistics, so they
    // agree on the moment.
    const ll now = db_.now();
    const ll cp = s.currentPlayer, s1 = s.score1, s2 = s.score2, deadline = s.deadline;
    // A save of turn 5 matches only a row at current_turn 4 and leaves it at 5, so a second save
    // of turn 5 changes no row. A save of turn 7 would then find neither its own turn stored nor a
    // row at 6, and ends as StaleTurn.
    const ll previous = turn - 1;
    // Without an end the state is written back as it was read, so a waiting game stays waiting
    // after a turn, and ended stays 0.
    const std::string state(s.end ? (s.end->cancelled ? "cancelled" : "finished") : gameStateName(before->state));
    const ll winner = s.end ? s.end->winnerSeat : 0;
    const ll draw = s.end && s.end->draw ? 1 : 0;
    const ll ended = s.end ? now : 0;
    const std::string reason = s.end ? s.end->reason : std::string();
    // The turn number is the optimistic lock: only one save of turn N can
    // find the stored turn at N - 1.
    const ll changed = db_.prepared().execute(
        "UPDATE games SET current_turn = :n, current_player = :cp, score1 = :s1, score2 = :s2, "
        "last_turn_words = :w, record = :r, deadline = :d, state = :st, winner_seat = :ws, "
        "draw = :dr, ended = :e, end_reason = :er WHERE id = :g AND current_turn = :prev AND "
        "state IN ('waiting', 'running')",
        turn, cp, s1, s2, s.words, s.record, deadline, state, winner, draw, ended, reason, gid, previous);
    if (changed != 1) {
      // Another process applied this turn (or a later one) meanwhile; it
      // may have been this very save, sent twice.
      tx.rollback();
      out.status = SaveStatus::StaleTurn;
      if (auto stored = db_.firstRow<std::string, std::string>(storedTurn, gid, turn);
          stored && std::get<0>(*stored) == s.contentKey) {
        out.status = SaveStatus::Repeated;
        out.answer = std::get<1>(*stored);
      }
      // The caller gets the row as it stands after the other save, not the copy read at the start.
      if (auto after = gameWhere(gid)) out.game = *after;
      return out;
    }
    // The row as the update left it, without reading it (and its record) again.
    Game& g = out.game;
    // These assignments mirror the SET list of the UPDATE. A column added there needs its line
    // here too, or the answer is built from the old value.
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
    // The answer goes in with the turn: one write of its row, not two.
    insertTurn(gid, s.turn, s.player, s.seat, s.words, s.points, s.record, s.timeTaken, s.contentKey, now, out.answer);
    insertDraws(gid, s.turn, s.drawsMade);
    // A save that cancels the game still stores its turn and draws but leaves the statistics
    // alone.
    if (!(s.end && s.end->cancelled)) addStats(db_, s.stats, now);
    tx.commit();
    out.status = SaveStatus::Applied;
    return out;
  });
}

std::optional<Game> SociGames::game(Id id) {
  const ll gid = id;
  return db_.guarded([&] { return gameWhere(gid); });
}

std::optional<Game> SociGames::gameSummary(Id id) {
  const ll gid = id;
  return db_.guarded([&]() -> std::optional<Game> {
    auto games = gameSummariesWhere("id = :i", gid);
    if (games.empty()) return std::nullopt;
    return games.front();
  });
}

std::optional<TurnState> SociGames::turnState(Id id) {
  const ll gid = id;
  return db_.guarded([&] { return turnStateRow(gid); });
}

// Takes no guard itself: turnState holds one for a single id, turnStates one for a whole batch. An
// unknown game gives nullopt.
std::optional<TurnState> SociGames::turnStateRow(ll gid) {
  if (db_.backend() == Backend::Sqlite) return turnReads_.read(db_.sql(), gid);
  const auto row = db_.firstRow<ll, ll, ll, ll>(
      "SELECT player1, COALESCE(player2, 0), current_turn, current_player FROM games WHERE id = :i", gid);
  if (!row) return std::nullopt;
  const auto& [p1, p2, turn, player] = *row;
  return TurnState{p1, p2, int(turn), int(player)};
}

// Callers must match results by the id in each pair, not by position: missing games leave no gap,
// and on PostgreSQL a batch gives one pair for a repeated id, in whatever order the database
// returns the rows.
std::vector<std::pair<Id, TurnState>> SociGames::turnStates(const std::vector<Id>& ids) {
  std::vector<std::pair<Id, TurnState>> out;
  if (ids.empty()) return out;
  if (ids.size() == 1) {
    // turnState takes the guard, so this path has to stay outside db_.guarded.
    if (auto state = turnState(ids.front())) out.emplace_back(ids.front(), *state);
    return out;
  }
  // SQLite answers a row by key without a round trip: the single-row
  // statement per id (sqlite_turn_reads.h) is as cheap as any list. One
  // read transaction for the batch: each statement on its own took and
  // dropped the file's locks.
  if (db_.backend() == Backend::Sqlite) {
    return db_.guarded([&] {
      out.reserve(ids.size());
      ReadTransaction tx(db_.prepared());
      for (const Id id : ids)
        if (auto state = turnStateRow(id)) out.emplace_back(id, *state);
      tx.end();
      return out;
    });
  }
  // PostgreSQL: one round trip for all, the ids as one array literal so
  // that a single prepared statement serves every batch size.
  std::string list = "{";
  // Ids 3 and 7 give {3,7}. The size is 1 only before the first id, which therefore gets no comma.
  for (const Id id : ids) {
    if (list.size() > 1) list += ',';
    list += std::to_string(id);
  }
  list += '}';
  return db_.guarded([&] {
    out.reserve(ids.size());
    db_.prepared().query<Columns<ll, ll, ll, ll, ll>>(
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

// Finds the oldest fitting game, then claims it with an UPDATE that checks again that it is
// waiting with a free seat. The claim holds only if it changed one row; otherwise the loop looks
// again. After eight lost claims the outcome is NoneWaiting.
JoinOutcome SociGames::joinRandomGame(Id playerId, const std::string& language, const std::string& rulesType,
                                      UnixTime deadline, int maxOpenGames) {
  const ll pid = playerId, d = deadline, now = db_.now();
  return db_.guarded([&] {
    JoinOutcome out;
    out.status = JoinStatus::NoneWaiting;
    auto tx = db_.writeTransaction();
    lockOpenGames(pid);
    if (maxOpenGames > 0 && openGames(pid) >= maxOpenGames) {
      out.status = JoinStatus::TooManyGames;
      return out;
    }
    // Another process may take the game between the look and the update:
    // then look again. A game whose wait has lapsed is about to be cancelled.
    for (int attempt = 0; attempt < 8; ++attempt) {
      // A deadline of exactly now still admits: at time 1000 a game with deadline 1000 can be
      // joined, while at 1001 it cannot and gamesPastDeadline begins to list it. A deadline of 0
      // never lapses.
      const auto waiting = db_.firstRow<ll>(
          "SELECT id FROM games WHERE state = 'waiting' AND host_friend = 0 AND language = :l "
          "AND rules_type = :r AND player1 <> :p AND player2 IS NULL AND "
          "(deadline = 0 OR deadline >= :t) ORDER BY created, id LIMIT 1",
          language, rulesType, pid, now);
      if (!waiting) break;
      const ll id = std::get<0>(*waiting);
      // The deadline passed in replaces the one that limited the wait.
      if (db_.prepared().execute("UPDATE games SET player2 = :p, state = 'running', deadline = :d "
                                 "WHERE id = :i AND state = 'waiting' AND player2 IS NULL",
                                 pid, d, id) == 1) {
        out.status = JoinStatus::Joined;
        out.game = *gameWhere(id);
        break;
      }
    }
    tx.commit();
    return out;
  });
}

JoinOutcome SociGames::joinByInviteCode(Id playerId, std::int64_t code, const std::string& language, UnixTime deadline,
                                        int maxOpenGames) {
  JoinOutcome out;
  // 0 stands for no code, so no game can match, and the default outcome goes back without a query.
  if (code == 0) return out;
  const ll pid = playerId, c = code, d = deadline, now = db_.now();
  return db_.guarded([&] {
    auto tx = db_.writeTransaction();
    lockOpenGames(pid);
    if (maxOpenGames > 0 && openGames(pid) >= maxOpenGames) {
      out.status = JoinStatus::TooManyGames;
      return out;
    }
    // One statement: the code is used at most once however many join at once.
    if (db_.prepared().execute("UPDATE games SET player2 = :p, state = 'running', invite_used = 1, deadline = :d "
                               "WHERE invite_code = :c AND invite_used = 0 AND state = 'waiting' AND "
                               "language = :l AND player1 <> :p1 AND player2 IS NULL AND "
                               "(deadline = 0 OR deadline >= :t)",
                               pid, d, c, language, pid, now) == 1) {
      // The UPDATE reports a count and no id, so the game is found again by its code. This needs a
      // code to belong to one game only.
      const auto joined = db_.firstRow<ll>("SELECT id FROM games WHERE invite_code = :c", c);
      if (!joined) throw StorageError("joined game vanished");
      out.status = JoinStatus::Joined;
      out.game = *gameWhere(std::get<0>(*joined));
    }
    // Also reached when no row matched, whether for a wrong code, the player's own game, another
    // language or a lapsed wait; out then keeps its default status.
    tx.commit();
    return out;
  });
}

std::vector<Game> SociGames::gamesOfPlayer(Id playerId, int finishedLimit) {
  // A negative limit becomes 0, because SQLite takes a negative LIMIT as no limit and PostgreSQL
  // rejects it.
  const ll pid = playerId, limit = std::max(0, finishedLimit);
  return db_.guarded([&] {
    // Two queries, because only the finished games are limited and the parts sort differently:
    // open games by id, finished ones by when they ended. Cancelled games appear in neither.
    std::vector<Game> out = gameSummariesWhere(
        "state IN ('waiting', 'running') AND (player1 = :a OR player2 = :b) ORDER BY id DESC", pid, pid);
    std::vector<Game> finished = gameSummariesWhere(
        "state = 'finished' AND (player1 = :a OR player2 = :b) ORDER BY ended DESC, id DESC "
        "LIMIT :n",
        pid, pid, limit);
    out.insert(out.end(), finished.begin(), finished.end());
    return out;
  });
}

std::vector<Game> SociGames::finishedGamesBetween(Id a, Id b, int limit) {
  const ll one = a, other = b, n = std::max(0, limit);
  return db_.guarded([&] {
    // Either player may have been the host, so both seatings are asked for, which is why each id
    // is passed twice.
    return gameSummariesWhere(
        "state = 'finished' AND ((player1 = :a AND player2 = :b) OR (player1 = :c AND player2 = :d)) "
        "ORDER BY ended DESC, id DESC LIMIT :n",
        one, other, other, one, n);
  });
}

int SociGames::openGamesOf(Id playerId) {
  const ll pid = playerId;
  return db_.guarded([&] { return openGames(pid); });
}

std::vector<Game> SociGames::gamesPastDeadline(int limit) {
  const ll now = db_.now(), n = std::max(0, limit);
  return db_.guarded([&] {
    // Games without a deadline hold 0 and are kept out by the first test. With the earliest
    // deadline first, a small limit still picks the games that are longest overdue.
    return gameSummariesWhere(
        "state IN ('waiting', 'running') AND deadline > 0 AND deadline < :t "
        "ORDER BY deadline, id LIMIT :n",
        now, n);
  });
}

// Each seat has its own flag, hence two updates, committed together. Rows already marked are
// filtered out, so the sum counts real changes, and calling again with no newly finished game
// gives 0.
int SociGames::markHistoryRead(Id playerId) {
  const ll pid = playerId;
  return db_.guarded([&] {
    auto tx = db_.writeTransaction();
    const ll a = db_.prepared().execute(
        "UPDATE games SET history_read1 = 1 WHERE player1 = :p AND "
        "state = 'finished' AND history_read1 = 0",
        pid);
    const ll b = db_.prepared().execute(
        "UPDATE games SET history_read2 = 1 WHERE player2 = :p AND "
        "state = 'finished' AND history_read2 = 0",
        pid);
    tx.commit();
    return int(a + b);
  });
}

std::vector<Turn> SociGames::turnsOf(Id gameId) {
  const ll gid = gameId;
  return db_.guarded([&] {
    std::vector<Turn> out;
    using Row = Columns<ll, ll, ll, ll, std::string, ll, ll, ll>;
    // Leaves out the record and the stored answer; turnRecord fetches a record on its own. The
    // column order must match Row and the names bound from it.
    db_.prepared().query<Row>(
        "SELECT game_id, number, player, seat, words, points, time_taken, created "
        "FROM turns WHERE game_id = :g ORDER BY number",
        [&](const Row& row) {
          const auto& [gameCol, number, player, seat, words, points, time, created] = row.values;
          out.push_back(Turn{gameCol, int(number), player, int(seat), words, int(points), int(time), created});
        },
        gid);
    return out;
  });
}

std::optional<std::string> SociGames::turnRecord(Id gameId, int number) {
  const ll gid = gameId, n = number;
  return db_.guarded([&]() -> std::optional<std::string> {
    auto record = db_.firstRow<std::string>("SELECT record FROM turns WHERE game_id = :g AND number = :n", gid, n);
    // A missing turn gives nullopt, while a turn stored with an empty record gives an empty
    // string.
    if (!record) return std::nullopt;
    return std::get<0>(std::move(*record));
  });
}

std::optional<std::string> SociGames::repeatedSaveAnswer(Id gameId, int number, const std::string& contentKey) {
  if (contentKey.empty()) throw std::invalid_argument("a save needs a content key");
  const ll gid = gameId, n = number;
  return db_.guarded([&]() -> std::optional<std::string> {
    // The statement applyTurn looks its repeats up with.
    auto stored = db_.firstRow<std::string, std::string>(
        "SELECT content_key, answer FROM turns WHERE game_id = :g AND number = :n", gid, n);
    // A turn saved under another key counts as no repeat, so its answer stays hidden. Turn 1 works
    // as well, since createGame stores its key and answer in that row.
    if (!stored || std::get<0>(*stored) != contentKey) return std::nullopt;
    return std::get<1>(std::move(*stored));
  });
}

}  // namespace server::storage::detail
