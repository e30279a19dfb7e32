/*
 * Abstract interface through which callers add, list and re-status proposals without depending on
 * the database.
 */
#pragma once
// Word-list proposals, kept for review.
#include <string>
#include <vector>

#include "storage/records.h"

namespace server::storage {

class ProposalStore {
 public:
  virtual ~ProposalStore() = default;
  virtual Proposal addProposal(Id player, const std::string& language, const std::string& text,
                               const std::string& kind) = 0;
  // At most limit proposals whose status matches exactly, in order of id.
  virtual std::vector<Proposal> proposals(const std::string& status, int limit) = 0;
  virtual bool setProposalStatus(Id proposal, const std::string& status) = 0;
};

}  // namespace server::storage
