// verdano-moderation: lists what players sent for the operators to review,
// the word proposals of a status ("new" until reviewed), oldest first, and
// the reported chat messages, newest first: one JSON object a line (the texts are the players'
// own: JSON escapes whatever they hold). --set-proposal ID STATUS records a
// review.
#include <cstdio>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "game/utc_text.h"
#include "storage/storage.h"

namespace {

namespace st = server::storage;

constexpr const char* kUsage =
    "usage: verdano-moderation --db DATABASE [--proposals STATUS] [--limit N] [--set-proposal ID STATUS]\n"
    "  DATABASE       an SQLite file (or sqlite:FILE) or a PostgreSQL connection string\n"
    "                 (postgresql://... or postgresql:<conninfo>)\n"
    "  --proposals S  the proposals of status S (default new)\n"
    "  --limit N      at most N proposals and N reports (default 100)\n"
    "  --set-proposal ID STATUS  mark a proposal reviewed (e.g. added, refused)\n";

using server::game::utcText;

// dump() without an indent escapes line breaks inside the texts, so each object stays on one line.
// It throws on text that is not well-formed UTF-8, which ends the run through main's catch. The
// ordered type keeps the keys as written below.
void print(const nlohmann::ordered_json& row) { std::printf("%s\n", row.dump().c_str()); }

}  // namespace

// Either records one review or prints both lists, never both in one run. Exits with 0 on success,
// 1 when the proposal does not exist or an exception ended the work, and 2 for unusable arguments.
int main(int argc, char** argv) {
  std::string database, status = "new", newStatus;
  long long limit = 100, proposal = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    try {
      if (arg == "--db" && i + 1 < argc) {
        database = argv[++i];
      } else if (arg == "--proposals" && i + 1 < argc) {
        status = argv[++i];
      } else if (arg == "--limit" && i + 1 < argc) {
        limit = std::stoll(argv[++i]);
      } else if (arg == "--set-proposal" && i + 2 < argc) {
        // Two values follow this option, hence the test for i + 2 above. If the id is no number,
        // the throw comes before STATUS is taken.
        proposal = std::stoll(argv[++i]);
        newStatus = argv[++i];
      } else if (arg == "--help" || arg == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      } else {
        std::fputs(kUsage, stderr);
        return 2;
      }
    } catch (const std::exception&) {
      std::fprintf(stderr, "not a number after %s\n", arg.c_str());
      return 2;
    }
  }
  // Id 0 stands for no review to record, so the lists are printed; a real id needs a status that
  // is not empty.
  if (database.empty() || limit < 0 || proposal < 0 || (proposal > 0 && newStatus.empty())) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const auto storage = st::openStorage(st::parseDatabase(database));
    // Returns before the listing, so --proposals and --limit have no effect here.
    if (proposal > 0) {
      const bool had = storage->proposals().setProposalStatus(proposal, newStatus);
      std::printf("proposal %lld: %s\n", proposal, had ? newStatus.c_str() : "no such proposal");
      return had ? 0 : 1;
    }
    // The limit counts for each list separately: with 100, up to 200 lines can come out.
    for (const auto& p : storage->proposals().proposals(status, static_cast<int>(limit))) {
      print({{"kind", "proposal"},
             {"id", p.id},
             {"player", p.player},
             {"language", p.language},
             {"status", p.status},
             {"created", utcText(p.created)},
             {"text", p.text}});
    }
    // Reports follow whatever status was asked for: --proposals narrows only the first list. The
    // "kind" key tells the two sorts of line apart.
    for (const auto& r : storage->chatReports().reports(static_cast<int>(limit))) {
      print({{"kind", "chatReport"},
             {"id", r.id},
             {"game", r.gameId},
             {"message", r.messageId},
             {"sender", r.sender},
             {"senderSeat", r.senderSeat},
             {"reporter", r.reporter},
             {"sent", utcText(r.messageTime)},
             {"reported", utcText(r.created)},
             {"text", r.text}});
    }
    return 0;
  } catch (const std::exception& e) {
    // Errors go to stderr, so stdout holds nothing but JSON lines even when a listing breaks off
    // halfway.
    std::fprintf(stderr, "verdano-moderation: %s\n", e.what());
    return 1;
  }
}
