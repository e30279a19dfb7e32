#include "storage/chat_soci.h"

#include <soci/soci.h>

#include <algorithm>

#include "storage/soci_connection.h"

namespace server::storage::detail {

namespace {

using soci::into;
using ll = long long;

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

}  // namespace

ChatOutcome SociChat::addChatMessage(Id gameId, int seat, const std::string& text, const ChatLimits& limits) {
  const ll gid = gameId, st = seat;
  return db_.guarded([&]() -> ChatOutcome {
    // A flood is refused by this read first, without the write lock that
    // every other writer of the database waits for; the check inside the
    // transaction below is the one that counts.
    if (sentTooFast(gid, st, limits)) return {ChatStatus::TooFast, {}};
    // Pollers ask for ids above the last one they saw, so within a game the
    // ids must become visible in increasing order: the game row's lock
    // makes each insert wait for the previous one's commit (on SQLite the
    // write lock of BEGIN IMMEDIATE does the same). The same lock makes the
    // rate check exact across server processes.
    auto tx = db_.writeTransaction();
    if (db_.backend() == Backend::Postgresql) {
      db_.firstRow<ll>("SELECT id FROM games WHERE id = :g FOR UPDATE", gid);
    }
    // Only the seats: the game's record can be kilobytes.
    const auto seats = db_.firstRow<ll, ll>("SELECT player1, COALESCE(player2, 0) FROM games WHERE id = :g", gid);
    if (!seats) return {};
    const ll sender = seat == 1 ? std::get<0>(*seats) : seat == 2 ? std::get<1>(*seats) : 0;
    if (sender == 0) return {};
    if (sentTooFast(gid, st, limits)) return {ChatStatus::TooFast, {}};
    const ll now = db_.now();
    const auto inserted = db_.firstRow<ll>(
        "INSERT INTO chat_messages (game_id, seat, sender, text, created) "
        "VALUES (:g, :s, :p, :t, :c) RETURNING id",
        gid, st, sender, text, now);
    if (!inserted) throw StorageError("chat insert returned no id");
    const ll id = std::get<0>(*inserted);
    if (limits.keep > 0) {
      // Drops what lies beyond the newest `keep`: one message at a time
      // once a game is full, found through the (game_id, id) index.
      const ll skip = limits.keep;
      db_.prepared().execute(
          "DELETE FROM chat_messages WHERE game_id = :g AND id <= "
          "(SELECT id FROM chat_messages WHERE game_id = :g2 ORDER BY id DESC LIMIT 1 OFFSET :k)",
          gid, gid, skip);
    }
    tx.commit();
    return {ChatStatus::Added, ChatMessage{id, gid, seat, sender, text, now, false}};
  });
}

// True when the seat's limits.burst-th newest message of the game is younger
// than the window.
bool SociChat::sentTooFast(ll gid, ll seat, const ChatLimits& limits) {
  if (limits.burst <= 0 || limits.windowSeconds <= 0) return false;
  const ll skip = limits.burst - 1;
  const auto oldest = db_.firstRow<ll>(
      "SELECT created FROM chat_messages WHERE game_id = :g AND seat = :s "
      "ORDER BY id DESC LIMIT 1 OFFSET :k",
      gid, seat, skip);
  return oldest && std::get<0>(*oldest) > db_.now() - limits.windowSeconds;
}

std::vector<ChatMessage> SociChat::chatMessages(Id gameId, Id afterId, int fromSeat, int newest) {
  const ll gid = gameId, after = afterId, seat = fromSeat, limit = newest < 0 ? 0 : newest;
  return db_.guarded([&] {
    std::vector<ChatMessage> out;
    static const std::string bothSeats =
        "SELECT id, game_id, seat, sender, text, created, is_read FROM chat_messages WHERE "
        "game_id = :g AND id > :a AND 0 = :s ORDER BY id DESC LIMIT :n";
    static const std::string oneSeat =
        "SELECT id, game_id, seat, sender, text, created, is_read FROM chat_messages WHERE "
        "game_id = :g AND id > :a AND seat = :s ORDER BY id DESC LIMIT :n";
    db_.prepared().query<ChatRow>(
        fromSeat == 0 ? bothSeats : oneSeat, [&](const ChatRow& row) { out.push_back(row.toMessage()); }, gid, after,
        seat, limit);
    std::reverse(out.begin(), out.end());
    return out;
  });
}

int SociChat::markChatRead(Id gameId, int readerSeat) {
  const ll gid = gameId, seat = readerSeat;
  return db_.guarded([&] {
    return int(
        db_.prepared().execute("UPDATE chat_messages SET is_read = 1 WHERE game_id = :g AND seat <> :s "
                               "AND is_read = 0",
                               gid, seat));
  });
}

int SociChat::unreadChatCount(Id gameId, int readerSeat) {
  const ll gid = gameId, seat = readerSeat;
  return db_.guarded([&] {
    const auto n = db_.firstRow<ll>(
        "SELECT COUNT(*) FROM chat_messages WHERE game_id = :g AND seat <> :s AND is_read = 0", gid, seat);
    return n ? int(std::get<0>(*n)) : 0;
  });
}

}  // namespace server::storage::detail
