// A seeded, bounded fuzz run of the answer handling for CI: the seed
// answers, byte mutations of them, and answers built at random from the
// actions and members the client reads, with values of every JSON type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "response_fuzz_target.h"

namespace {

using net::Json;

const std::vector<std::string>& seeds() {
  static const std::vector<std::string> s = {
      R"({"action":"loadGame","game_id":57,"youArePlayer":1,"currentPlayer":2,"board_tiles":["A",""],"letters_feed":"А,,Б","player1_tiles":"В,Г","ended":1700000000})",
      R"({"action":"joinOrLoadGame","joined":"no","player1_name":"Оля","host_friend_game":"true"})",
      R"({"action":"joinFriendsGame","wrongCode":true})",
      R"({"action":"saveGame","game":"new","game_id":57,"invite_code":1234,"timeout":86400,"currentTurn":1})",
      R"({"action":"saveGame","game":"end","game_id":58})",
      R"({"action":"checkForChangedTurn","currentTurn":4})",
      R"({"action":"checkWords","wordsToCheck":"КІТ","valid":true,"row":{"meaning":"m","geo":1}})",
      R"({"action":"loadInfo","facebookId":"fb","sessions":[{"game_id":1}]})",
      R"({"action":"getTimeLine","logs":[{"side":1,"action":"#swap#","time_u":0}]})",
      R"({"action":"setPlayerAvatar"})",
      R"({"action":"failed","failed":true,"reason":"noPlayer"})",
      R"({"action":"readAllHistoryItems"},{"action":"loadInfo"})",
  };
  return s;
}

const char* const kActions[] = {"loadInfo",
                                "loadGame",
                                "joinOrLoadGame",
                                "joinFriendsGame",
                                "checkForChangedTurn",
                                "setPlayerName",
                                "setPlayerAvatar",
                                "getTimeLine",
                                "getPlayerStats",
                                "readAllHistoryItems",
                                "sendProposal",
                                "getChatMessages",
                                "checkWords",
                                "getBoardMeanings",
                                "saveGame",
                                "sendChatMessage",
                                ""};
const char* const kMembers[] = {
    "game_id",        "youArePlayer", "currentPlayer",    "currentTurn",  "timeout",         "lastTurnWords",
    "player1_scores", "player2_name", "player1_avatarId", "letters_feed", "new_letters_ids", "player1_tiles",
    "player2_tiles",  "board_tiles",  "noOpponent",       "winner",       "ended",           "inviteCode",
    "language",       "joined",       "wrongCode",        "game",         "invite_code",     "wordsToCheck",
    "failed",         "reason",       "facebookId",       "logs",         "host_friend_game"};

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : rng_(seed) {}
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  Json value(int depth) {
    switch (below(depth > 2 ? 7 : 9)) {
      case 0: return nullptr;
      case 1: return below(2) == 1;
      case 2: return static_cast<std::int64_t>(rng_()) - (1LL << 31);
      case 3: {
        const double edges[] = {0.0, -1.0, 0.5, 1e18, -1e300, 2147483648.0, 1700000000.0, 225.0};
        return edges[below(8)];
      }
      case 4: return std::string(kActions[below(std::size(kActions))]);
      case 5: return std::string(below(2) ? "no" : "end");
      case 6: return std::string(below(3) ? "А,,Б," : "");
      case 7: {
        Json a = Json::array();
        // Long enough for a board at the top, short below it.
        for (std::size_t i = below(depth == 0 ? 230 : 4); i > 0; --i) a.push_back(value(depth + 1));
        return a;
      }
      default: {
        Json o = Json::object();
        for (std::size_t i = below(4); i > 0; --i) o[kMembers[below(std::size(kMembers))]] = value(depth + 1);
        return o;
      }
    }
  }

  std::string answer() {
    Json o = Json::object();
    o["action"] = kActions[below(std::size(kActions))];
    for (std::size_t i = below(12); i > 0; --i) o[kMembers[below(std::size(kMembers))]] = value(0);
    return o.dump();
  }

  std::string mutate(std::string s) {
    for (std::size_t edits = 1 + below(4); edits > 0; --edits) {
      const std::size_t at = s.empty() ? 0 : below(s.size());
      switch (below(4)) {
        case 0:
          if (!s.empty()) s[at] = static_cast<char>(rng_());
          break;
        case 1:
          if (!s.empty()) s.erase(at, 1 + below(8));
          break;
        case 2: s.insert(at, 1, "{}[]\",:0\\"[below(10)]); break;
        default: s.insert(at, s.substr(at, below(16))); break;
      }
    }
    return s;
  }

 private:
  std::mt19937 rng_;
};

void feed(const std::string& text) {
  net_fuzz::fuzzOneResponse(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Inputs of each kind; NET_FUZZ_RUNS sets a longer run by hand.
const int kRuns = std::getenv("NET_FUZZ_RUNS") ? std::atoi(std::getenv("NET_FUZZ_RUNS")) : 600;

TEST(ProcessResponseFuzz, SeedsMutationsAndRandomAnswersKeepEveryProperty) {
  for (const auto& s : seeds()) feed(s);
  Generator g(20261223);
  for (int i = 0; i < kRuns; ++i) feed(g.mutate(seeds()[g.below(seeds().size())]));
  for (int i = 0; i < kRuns; ++i) feed(g.answer());
  net_fuzz::worldSlot().reset();
  // Reaching here means no property broke (each one aborts the run).
  SUCCEED();
}

}  // namespace
