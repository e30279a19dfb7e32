/*
 * Stores chat reports and answers from them whether a seat is muted. A report is copied from the
 * chat message by a single INSERT ... SELECT and read back in the same transaction; muted() and
 * reports() only read the reports table. The three public operations run through locked() with the
 * storage's mutex, since the session and the prepared statements are shared with the rest of the
 * storage.
 */
#include "storage/chat_report_soci.h"

#include <soci/soci.h>

#include "storage/guarded_call.h"
#include "storage/prepared_statements.h"
#include "storage/soci_connection.h"
#include "storage/transaction.h"

namespace server::storage::detail {

namespace {

using ll = long long;
using ReportColumns = Columns<ll, ll, ll, ll, ll, ll, std::string, ll, ll>;

// The order must match ReportColumns and the unpacking in toReport(): eight of the nine columns
// are integers, so a swap would compile and mix up fields.
constexpr const char* kReportColumns =
    "id, game_id, message_id, sender_seat, sender, reporter, text, message_time, created";

ChatReport toReport(const ReportColumns& row) {
  const auto& [id, game, message, seat, sender, reporter, text, messageTime, created] = row.values;
  return ChatReport{id, game, message, int(seat), sender, reporter, text, messageTime, created};
}

}  // namespace

SociChatReports::SociChatReports(SociConnection& db)
    : sql_(db.sql()), mutex_(db.mutex()), prepared_(db.prepared()), backend_(db.backend()), afterError_(db.afterError()) {}

template <typename F>
auto SociChatReports::locked(F&& f) -> decltype(f()) {
  return guardedCall(mutex_, afterError_, std::forward<F>(f));
}

std::optional<ChatReport> SociChatReports::report(Id game, int reporterSeat, Id reporter, Id messageId, UnixTime now) {
  const ll gid = game, seat = reporterSeat, rid = reporter, mid = messageId, at = now;
  return locked([&]() -> std::optional<ChatReport> {
    // The insert takes the sender, seat and text from the stored message, not from the caller, and
    // its seat test skips the reporter's own messages.
    WriteTransaction tx(sql_, backend_);
    // The text is copied: a game keeps only its newest messages.
    const long long added = prepared_.execute(
        "INSERT INTO chat_reports (game_id, message_id, sender_seat, sender, reporter, reporter_seat, text, "
        "message_time, created) "
        "SELECT game_id, id, seat, sender, :r, :rs, text, created, :t FROM chat_messages "
        "WHERE id = :m AND game_id = :g AND seat <> :rs2 "
        "ON CONFLICT (game_id, reporter_seat, message_id) DO NOTHING",
        rid, seat, at, mid, gid, seat);
    (void)added;
    // Read back rather than judged by the insert count, which is 0 both for a repeat and for a
    // missing message. Reported at time 100 and again at 200, the row keeps 100 and is returned;
    // with no row, out stays empty.
    std::optional<ChatReport> out;
    prepared_.query<ReportColumns>(
        std::string("SELECT ") + kReportColumns +
            " FROM chat_reports WHERE game_id = :g AND reporter_seat = :rs AND message_id = :m",
        [&](const ReportColumns& row) { out = toReport(row); }, gid, seat, mid);
    tx.commit();
    return out;
  });
}

bool SociChatReports::muted(Id game, int senderSeat) {
  const ll gid = game, seat = senderSeat;
  return locked([&] {
    bool found = false;
    // One report is enough. Testing the sender's seat suffices because report() stores no row
    // whose sender sits in the reporter's seat: a report against seat 2 leaves seat 1 unmuted.
    prepared_.query<Columns<ll>>(
        "SELECT 1 FROM chat_reports WHERE game_id = :g AND sender_seat = :s LIMIT 1",
        [&](const Columns<ll>&) { found = true; }, gid, seat);
    return found;
  });
}

std::vector<ChatReport> SociChatReports::reports(int limit) {
  // A negative limit gives no rows; SQLite would take it as no limit and PostgreSQL would reject
  // it.
  const ll n = limit < 0 ? 0 : limit;
  return locked([&] {
    std::vector<ChatReport> out;
    prepared_.query<ReportColumns>(
        std::string("SELECT ") + kReportColumns + " FROM chat_reports ORDER BY id DESC LIMIT :n",
        [&](const ReportColumns& row) { out.push_back(toReport(row)); }, n);
    return out;
  });
}

}  // namespace server::storage::detail
