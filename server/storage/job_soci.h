#pragma once
// The scheduled jobs' runs on the storage's SOCI connection.
#include "storage/job_store.h"

namespace server::storage::detail {

class SociConnection;

class SociJobs final : public JobStore {
 public:
  explicit SociJobs(SociConnection& db) : db_(db) {}

  bool claimJob(const std::string& job, const std::string& runKey, int leaseSeconds) override;
  void finishJob(const std::string& job, const std::string& runKey) override;
  bool jobFinished(const std::string& job, const std::string& runKey) override;

 private:
  SociConnection& db_;
};

}  // namespace server::storage::detail
