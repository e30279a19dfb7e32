#pragma once
// Runs of the scheduled jobs: a claim is true for exactly one caller across
// all processes. A claim that was not finished within leaseSeconds may be
// taken over (its process died); a finished run is never claimed again.
#include <string>

namespace server::storage {

class JobStore {
 public:
  virtual ~JobStore() = default;
  virtual bool claimJob(const std::string& job, const std::string& runKey, int leaseSeconds) = 0;
  virtual void finishJob(const std::string& job, const std::string& runKey) = 0;
  virtual bool jobFinished(const std::string& job, const std::string& runKey) = 0;
};

}  // namespace server::storage
