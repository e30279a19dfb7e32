// verdano-luck-review: lists the players flagged for improbable draw luck
// (or every reviewed player) and clears a flag after an operator's review.
// It reads the figures the server's scheduled review stored; with --score it
// first scores the draws still waiting, as that review would.
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "game/luck_review_job.h"
#include "game/utc_text.h"
#include "storage/storage.h"

namespace {

namespace st = server::storage;

constexpr const char* kUsage =
    "usage: verdano-luck-review --db DATABASE [--all] [--limit N] [--score] [--clear PLAYER_ID]\n"
    "  DATABASE   an SQLite file (or sqlite:FILE) or a PostgreSQL connection string\n"
    "             (postgresql://... or postgresql:<conninfo>)\n"
    "  --all      every reviewed player, not only the flagged ones\n"
    "  --limit N  at most N rows (default 100)\n"
    "  --score    score the draws still waiting for the server's review first\n"
    "  --clear ID clear the flag of one player after review\n";

using server::game::utcText;

}  // namespace

// Exits with 0 after a listing, the help or a cleared flag, with 1 when the player had no flag or
// an exception ended the work, and with 2 for unusable arguments.
int main(int argc, char** argv) {
  std::string database;
  bool all = false, score = false;
  long long limit = 100, clear = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but stands last matches no branch below and ends in the usage
    // text.
    const bool hasValue = i + 1 < argc;
    try {
      if (arg == "--db" && hasValue) {
        database = argv[++i];
      } else if (arg == "--all") {
        all = true;
      } else if (arg == "--score") {
        score = true;
      } else if (arg == "--limit" && hasValue) {
        // std::stoll throws both for text without a leading number and for one out of range; the
        // catch below reports either, and arg still names the option although i has moved on.
        limit = std::stoll(argv[++i]);
      } else if (arg == "--clear" && hasValue) {
        clear = std::stoll(argv[++i]);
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
  // Zero passes: for clear it means that no player was named, so --clear 0 goes on to the listing.
  if (database.empty() || limit < 0 || clear < 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const auto storage = st::openStorage(st::parseDatabase(database));
    auto& reviews = storage->luckReview();
    // Clearing is a mode of its own: it returns before --score, --all or --limit have any effect.
    if (clear > 0) {
      const bool had = reviews.clearFlag(clear);
      std::printf("player %lld: %s\n", clear, had ? "flag cleared" : "had no flag");
      return had ? 0 : 1;
    }
    if (score) {
      // Uses the default thresholds, as the scheduled review does, but passes no log: a player
      // newly flagged here gets no warning line. The pass stops at its own cap of 10000 draws, so
      // some may still wait afterwards.
      const int scored = server::game::luck::reviewPendingDraws(*storage, st::SystemClock().now());
      std::printf("scored %d waiting draws\n", scored);
    }
    // Read after the optional scoring, so the rows include the verdicts it has just stored.
    const auto rows = reviews.reviews(!all, static_cast<int>(limit));
    std::vector<st::Id> ids;
    for (const auto& r : rows) ids.push_back(r.player);
    std::map<st::Id, std::string> names;
    // One lookup fetches the names of all listed players; an id it does not return prints with an
    // empty name, because names[] below creates an empty entry.
    for (const auto& p : storage->players().players(ids)) names[p.id] = p.name;
    // The nickname last: it is UTF-8 of any width.
    std::printf("%-8s %6s %7s %7s %7s %8s %10s %-12s %-20s %s\n", "player", "draws", "letters", "worth_z", "jokers",
                "expected", "joker_p", "flag", "flagged_at", "name");
    for (const auto& r : rows) {
      // The widths repeat those of the heading above; change both together or the columns drift
      // apart.
      std::printf("%-8lld %6d %7d %7.2f %7d %8.2f %10.3g %-12s %-20s %s\n", static_cast<long long>(r.player), r.draws,
                  r.letters, r.worthZ, r.jokers, r.expectedJokers, r.jokerTail, r.flagged ? r.flagReason.c_str() : "-",
                  utcText(r.flaggedAt).c_str(), names[r.player].c_str());
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "verdano-luck-review: %s\n", e.what());
    return 1;
  }
}
