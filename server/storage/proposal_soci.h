/*
 * Declares the ProposalStore that borrows a SociConnection, which must outlive it.
 */
#pragma once
// The word-list proposals on the storage's SOCI connection.
#include "storage/proposal_store.h"

namespace server::storage::detail {

// Only a reference is stored, so a forward declaration is enough here and users of this header are
// spared the connection's own.
class SociConnection;

class SociProposals final : public ProposalStore {
 public:
  explicit SociProposals(SociConnection& db) : db_(db) {}

  Proposal addProposal(Id player, const std::string& language, const std::string& text, const std::string& kind) override;
  std::vector<Proposal> proposals(const std::string& status, int limit) override;
  bool setProposalStatus(Id proposal, const std::string& status) override;

 private:
  SociConnection& db_;
};

}  // namespace server::storage::detail
