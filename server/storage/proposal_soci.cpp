/*
 * Writes word-list proposals to the proposals table and reads them back by status. Each method
 * copies its numbers into long long locals, which SOCI binds by reference, and then runs its SQL
 * inside db_.guarded. A proposal's status starts as "new" and changes only through
 * setProposalStatus.
 */
#include "storage/proposal_soci.h"

#include <soci/soci.h>

#include <algorithm>

#include "storage/soci_connection.h"

namespace server::storage::detail {

namespace {

using soci::into;
using soci::use;
using ll = long long;

}  // namespace

Proposal SociProposals::addProposal(Id playerId, const std::string& language, const std::string& text,
                                    const std::string& kind) {
  const ll pid = playerId, now = db_.now();
  return db_.guarded([&] {
    ll id = 0;
    // The status column is left out of the INSERT, so the "new" returned below has to agree with
    // that column's default in the schema.
    db_.sql() << "INSERT INTO proposals (player, language, text, kind, created) "
                 "VALUES (:p, :l, :t, :k, :c) RETURNING id",
        use(pid), use(language), use(text), use(kind), use(now), into(id);
    return Proposal{id, pid, language, text, kind, "new", now};
  });
}

std::vector<Proposal> SociProposals::proposals(const std::string& status, int limit) {
  // A negative limit becomes 0 and yields no rows; SQLite would read a negative LIMIT as no limit.
  const ll n = std::max(0, limit);
  return db_.guarded([&] {
    std::vector<Proposal> out;
    ll id = 0, player = 0, created = 0;
    std::string language, text, kind, st;
    soci::statement q = (db_.sql().prepare << "SELECT id, player, language, text, kind, status, created FROM proposals "
                                              "WHERE status = :s ORDER BY id LIMIT :n",
                         use(status), use(n), into(id), into(player), into(language), into(text), into(kind), into(st),
                         into(created));
    // false runs the query without fetching, so the loop's first fetch() gets the first row; with
    // true that row would be skipped.
    q.execute(false);
    while (q.fetch()) out.push_back(Proposal{id, player, language, text, kind, st, created});
    return out;
  });
}

bool SociProposals::setProposalStatus(Id proposal, const std::string& status) {
  const ll id = proposal;
  // False when no proposal has this id. The old status is not checked, so any status can replace
  // any other.
  return db_.guarded(
      [&] { return db_.prepared().execute("UPDATE proposals SET status = :s WHERE id = :i", status, id) == 1; });
}

}  // namespace server::storage::detail
