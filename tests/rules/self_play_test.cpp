// Engine self-play against the server's turn check: every real turn passes,
// every single corruption of a record fails with its own reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "rules/self_play.h"
#include "rules/turn_check.h"

namespace {

using rules::GameKind;
using rules::ProgressData;
using rules::TurnCheckReason;

// One parameter of the suite; rules holds the variant's name, such as "fewWords".
struct GameSetup {
  GameKind kind;
  int32_t players;
  const char* rules;
  const char* language;
};

// Becomes the test's name, so it has to be unique among the setups and use only letters and
// digits: the first setup below gives "internet2fewWordsen".
std::string name(const GameSetup& s) {
  return std::string(s.kind == GameKind::Internet ? "internet" : "local") + std::to_string(s.players) + s.rules +
         s.language;
}

class SelfPlay : public ::testing::TestWithParam<GameSetup> {};

// mover is a player number counted from 1. It is passed separately from the records, so a test can
// claim a sender who did not make the turn.
rules::TurnContext contextFor(const GameSetup& s, int32_t mover) {
  rules::TurnContext c;
  c.kind = s.kind;
  c.player = mover;
  c.language = s.language;
  c.gameRulesType = s.rules;
  return c;
}

// Scans from cell 0 and gives -1 on a full board. A cell without an entry counts as free, because
// the lookup falls back to an empty string.
int32_t firstFreeCell(const ProgressData& r) {
  for (int32_t i = 0; i < 225; ++i) {
    if (r.boardData->get(i, "").empty()) return i;
  }
  return -1;
}

// The tile is an old one only when the record before the turn is passed; given the later record,
// it may find a tile just laid. Gives -1 on an empty board.
int32_t firstOldTile(const ProgressData& before) {
  for (int32_t i = 0; i < 225; ++i) {
    if (!before.boardData->get(i, "").empty()) return i;
  }
  return -1;
}

// A corruption of the sent record and the reason the check must give.
struct Mutation {
  const char* what;
  // One corruption can be caught by different checks depending on the position, so any reason in
  // this list is accepted.
  std::vector<TurnCheckReason> reasons;
  // Changes after (and may change the sender); false when it does not apply.
  std::function<bool(const ProgressData& before, ProgressData& after, int32_t& sender)> apply;
};

// The list is built once and reused for each turn. An entry edits a copy of the later record, so
// entries do not build on each other.
const std::vector<Mutation>& mutations() {
  static const std::vector<Mutation> list{
      // A moved joker leaves its listed joker cell empty: a malformed record.
      {"an old tile moved",
       {TurnCheckReason::BoardChanged, TurnCheckReason::BadRecord},
       [](const ProgressData& before, ProgressData& after, int32_t&) {
         const int32_t from = firstOldTile(before);
         // The target is looked up in the later record, so the old tile cannot land on one laid
         // this turn.
         const int32_t to = firstFreeCell(after);
         if (from < 0 || to < 0) return false;
         after.boardData->set(to, after.boardData->get(from));
         after.boardData->set(from, "");
         return true;
       }},
      {"a new tile moved to another free cell",
       {TurnCheckReason::IllegalPlacement, TurnCheckReason::WrongPoints, TurnCheckReason::WrongWords,
        TurnCheckReason::BadRecord},
       [](const ProgressData& before, ProgressData& after, int32_t&) {
         for (int32_t i = 0; i < 225; ++i) {
           // Skips cells that were filled before the turn or are still blank after it, which
           // leaves the tiles laid this turn. A turn that laid none falls through to false.
           if (!before.boardData->get(i).empty() || after.boardData->get(i).empty()) continue;
           // The target is found before the tile's own cell is cleared; otherwise that cell could
           // be chosen and nothing would move.
           const int32_t to = firstFreeCell(after);
           after.boardData->set(to, after.boardData->get(i));
           after.boardData->set(i, "");
           return true;
         }
         return false;
       }},
      {"a board letter copied into the bag",
       {TurnCheckReason::LettersNotConserved},
       [](const ProgressData&, ProgressData& after, int32_t&) {
         const int32_t cell = firstOldTile(after);
         if (cell < 0) return false;
         // The letter stays on the board too, so the record holds one tile too many.
         after.LettersFeed->push_back(after.boardData->get(cell));
         return true;
       }},
      {"a bag letter duplicated",
       {TurnCheckReason::LettersNotConserved},
       [](const ProgressData&, ProgressData& after, int32_t&) {
         if (after.LettersFeed->empty()) return false;
         after.LettersFeed->push_back(after.LettersFeed->front());
         return true;
       }},
      {"a letter of a waiting rack swapped with the bag",
       {TurnCheckReason::RackMismatch},
       [](const ProgressData&, ProgressData& after, int32_t& sender) {
         // Racks are keyed from 0: for sender 1 this is key 1, the second player's rack, and for
         // any other sender key 0, the first player's.
         const int32_t other = sender == 1 ? 1 : 0;
         auto* rack = after.tilesOnHands->find(other);
         if (!rack || rack->empty()) return false;
         for (auto& bag : *after.LettersFeed) {
           // Swapping equal letters would change nothing, so a different one is sought. The swap
           // keeps the total of each letter, which leaves the rack comparison to notice it.
           if (bag != rack->front()) {
             std::swap(bag, rack->front());
             return true;
           }
         }
         return false;
       }},
      {"wrong points",
       {TurnCheckReason::WrongPoints},
       [](const ProgressData&, ProgressData& after, int32_t& sender) {
         // The turn's points and the player's total rise together and still agree, so the error
         // shows only when the words are scored again.
         after.pointsToAdd += 1;
         after.scores->set(sender - 1, after.scores->get(sender - 1) + 1);
         return true;
       }},
      {"the wrong player",
       {TurnCheckReason::WrongPlayer},
       [](const ProgressData& before, ProgressData&, int32_t& sender) {
         // Takes the next seat, wrapping round: player 1 of 4 becomes 2, and player 2 of 2 becomes
         // 1. The record stays correct; only the claimed sender is false.
         sender = before.currentPlayer % before.playersCount + 1;
         return true;
       }},
      {"a wrong next player",
       {TurnCheckReason::WrongNextPlayer},
       [](const ProgressData&, ProgressData& after, int32_t&) {
         // Moves on one more seat: of three players, 3 becomes 1. With a single player it would
         // come back to the same one, so the mutation then does not apply.
         after.currentPlayer = after.currentPlayer % after.playersCount + 1;
         return after.playersCount > 1;
       }},
      {"a changed skip counter",
       {TurnCheckReason::WrongCounters},
       [](const ProgressData&, ProgressData& after, int32_t&) {
         after.skipCount += 1;
         return true;
       }},
      {"a changed no-words counter",
       {TurnCheckReason::WrongCounters},
       [](const ProgressData&, ProgressData& after, int32_t&) {
         after.noWordsTurnsCount += 1;
         return true;
       }},
  };
  return list;
}

TEST_P(SelfPlay, EveryTurnPassesAndEveryCorruptionFailsWithItsReason) {
  const auto setup = GetParam();
  // Corruptions on the first game only, to keep the test short under sanitizers.
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    rules::SelfPlayOptions o;
    o.kind = setup.kind;
    o.players = setup.players;
    o.gameRulesType = setup.rules;
    o.language = setup.language;
    // Adding the seat count gives setups of different sizes different seeds: the first game has
    // seed 7921 with two players and 7922 with three.
    o.seed = seed * 7919 + static_cast<uint64_t>(setup.players);
    const auto game = rules::playRandomGame(o);
    ASSERT_GE(game.records.size(), 2u);
    EXPECT_TRUE(game.ended) << "seed " << o.seed;
    // movers[i] made the turn that leads from records[i] to records[i + 1], so the loop stops one
    // short of the last record.
    for (std::size_t i = 0; i + 1 < game.records.size(); ++i) {
      const auto& before = game.records[i];
      const auto& after = game.records[i + 1];
      const auto v = rules::checkTurn(before, after, contextFor(setup, game.movers[i]));
      // An assertion, because corrupting a turn that is already refused would prove nothing.
      ASSERT_TRUE(v.ok()) << "seed " << o.seed << " turn " << i << ": " << rules::describe(v.reason) << " (" << v.text
                          << ") words " << after.lastTurnWords.value_or("");
      if (seed > 1) continue;
      // The mover may have shuffled his rack: any order of it passes.
      ProgressData reordered = after;
      // Movers count from 1 and rack keys from 0. A rack of fewer than two tiles reads the same
      // reversed, so it is left out.
      if (auto* rack = reordered.tilesOnHands->find(game.movers[i] - 1); rack && rack->size() > 1) {
        std::reverse(rack->begin(), rack->end());
        const auto r = rules::checkTurn(before, reordered, contextFor(setup, game.movers[i]));
        EXPECT_TRUE(r.ok()) << "rack reversed, seed " << o.seed << " turn " << i << ": " << r.text;
      }
      for (const auto& m : mutations()) {
        ProgressData bad = after;
        // Starts from the real mover for each mutation, since the one before may have changed it.
        int32_t sender = game.movers[i];
        if (!m.apply(before, bad, sender)) continue;
        const auto w = rules::checkTurn(before, bad, contextFor(setup, sender));
        // A corrupted record that passes fails here as well, because none of the lists holds a
        // reason for success.
        EXPECT_NE(std::find(m.reasons.begin(), m.reasons.end(), w.reason), m.reasons.end())
            << m.what << ", seed " << o.seed << " turn " << i << ": got " << rules::describe(w.reason) << " (" << w.text
            << ")";
      }
    }
  }
}

// Internet setups have two players, and local ones two to four; both variants and all three
// languages occur.
INSTANTIATE_TEST_SUITE_P(
    Games, SelfPlay,
    ::testing::Values(GameSetup{GameKind::Internet, 2, "fewWords", "en"},
                      GameSetup{GameKind::Internet, 2, "oneLine", "ua"},
                      GameSetup{GameKind::Internet, 2, "oneLine", "en"}, GameSetup{GameKind::Local, 2, "fewWords", "ru"},
                      GameSetup{GameKind::Local, 3, "fewWords", "en"}, GameSetup{GameKind::Local, 4, "fewWords", "ua"},
                      GameSetup{GameKind::Local, 3, "oneLine", "ru"}, GameSetup{GameKind::Local, 4, "oneLine", "en"}),
    [](const auto& info) { return name(info.param); });

}  // namespace
