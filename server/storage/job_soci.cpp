/*
 * Records runs of scheduled jobs in job_runs, one row per job and run key. A run starts with
 * claimJob, whose single upsert decides the owner, and ends with finishJob, whose nonzero
 * finished_at blocks later claims and makes jobFinished true.
 */
#include "storage/job_soci.h"

#include <soci/soci.h>

#include <algorithm>

#include "storage/soci_connection.h"

namespace server::storage::detail {

namespace {

using soci::into;
using soci::use;
using ll = long long;

}  // namespace

bool SociJobs::claimJob(const std::string& job, const std::string& runKey, int leaseSeconds) {
  // With now = 1000 and a lease of 60, stale is 940: a claim made at 939 can be taken over, one
  // made at 940 still holds. A negative lease counts as 0.
  const ll now = db_.now(), stale = now - std::max(0, leaseSeconds);
  return db_.guarded([&] {
    // Inserted: ours. Present: ours only when unfinished and its lease ran out.
    return db_.prepared().execute(
               "INSERT INTO job_runs (job, run_key, claimed_at) VALUES (:j, :k, :t) "
               "ON CONFLICT (job, run_key) DO UPDATE SET claimed_at = excluded.claimed_at "
               "WHERE job_runs.finished_at = 0 AND job_runs.claimed_at < :s",
               job, runKey, now, stale) == 1;
  });
}

void SociJobs::finishJob(const std::string& job, const std::string& runKey) {
  const ll now = db_.now();
  db_.guarded([&] {
    return db_.prepared().execute("UPDATE job_runs SET finished_at = :t WHERE job = :j AND run_key = :k", now, job,
                                  runKey);
  });
}

bool SociJobs::jobFinished(const std::string& job, const std::string& runKey) {
  return db_.guarded([&] {
    ll finished = 0;
    db_.sql() << "SELECT finished_at FROM job_runs WHERE job = :j AND run_key = :k", use(job), use(runKey),
        into(finished);
    // Without a row there is no data, so a run never claimed counts as unfinished.
    return db_.sql().got_data() && finished > 0;
  });
}

}  // namespace server::storage::detail
