// Records from outside must never crash the engine: each broken record gets
// a reason, and a seeded random stream of broken records is survived.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "record_fixture.h"
#include "rules/game_engine.h"
#include "rules/self_play.h"
#include "rules/turn_check.h"

namespace {

using rules::GameEngine;
using rules::GameKind;
using rules::ProgressData;
using rules::RecordProblem;

// One row of the table below. `spoil` gets a freshly built valid record and puts in the fault;
// `internet` picks the kind of game, because some limits differ by kind; `what` is printed when an
// expectation fails.
struct BadRecord {
  const char* what;
  bool internet;
  std::function<void(ProgressData&)> spoil;
  RecordProblem problem;
};

// A thirteenth E on 112: a joker, which the bag no longer holds.
void withJokerE(ProgressData& r) {
  // All the ordinary E tiles are still in the racks and the bag, so this one can only be a joker.
  // Taking one "*" out of the bag keeps the tile count right; otherwise the record would be
  // refused for its letters before it could show a joker cell fault. The bag must still hold a
  // joker, since erasing at `end()` is undefined.
  r.boardData->set(112, "E");
  r.LettersFeed->erase(std::find(r.LettersFeed->begin(), r.LettersFeed->end(), "*"));
}

// Each case starts a good game, saves it, then offers the same engine a spoiled record. The
// refusal must give the expected reason, and a second save must equal the first, so a refused
// record leaves the running game as it was.
TEST(BrokenRecords, EachGetsItsReasonAndChangesNothing) {
  const std::vector<BadRecord> cases{
      {"no board", false, [](ProgressData& r) { r.boardData.reset(); }, RecordProblem::NoBoard},
      {"cell 225", false, [](ProgressData& r) { r.boardData->set(225, "A"); }, RecordProblem::CellOutOfRange},
      {"cell -1", false, [](ProgressData& r) { r.boardData->set(-1, ""); }, RecordProblem::CellOutOfRange},
      {"two letters in a cell", false, [](ProgressData& r) { r.boardData->set(5, "AB"); }, RecordProblem::NotOneLetter},
      {"a Cyrillic letter in English", false, [](ProgressData& r) { r.boardData->set(5, "\u0416"); },
       RecordProblem::UnknownLetter},
      {"a joker on the board", false, [](ProgressData& r) { r.boardData->set(5, "*"); }, RecordProblem::UnknownLetter},
      {"a broken byte", false, [](ProgressData& r) { r.LettersFeed->push_back("\xff"); }, RecordProblem::UnknownLetter},
      {"no feed", false, [](ProgressData& r) { r.LettersFeed.reset(); }, RecordProblem::MissingFeed},
      {"no scores", false, [](ProgressData& r) { r.scores.reset(); }, RecordProblem::MissingScores},
      {"a score missing", false, [](ProgressData& r) { r.scores = rules::OrderedMap<int32_t, int32_t>{}; },
       RecordProblem::MissingScores},
      {"one player", false, [](ProgressData& r) { r.playersCount = 1; }, RecordProblem::PlayersCountOutOfRange},
      {"five players", false, [](ProgressData& r) { r.playersCount = 5; }, RecordProblem::PlayersCountOutOfRange},
      {"three on the Internet", true, [](ProgressData& r) { r.playersCount = 3; }, RecordProblem::PlayersCountOutOfRange},
      {"player 0 next", false, [](ProgressData& r) { r.currentPlayer = 0; }, RecordProblem::CurrentPlayerOutOfRange},
      {"player 3 of 2 next", false, [](ProgressData& r) { r.currentPlayer = 3; }, RecordProblem::CurrentPlayerOutOfRange},
      {"own number 7", true, [](ProgressData& r) { r.youArePlayer = 7; }, RecordProblem::YouArePlayerOutOfRange},
      {"eight on a rack", false, [](ProgressData& r) { r.tilesOnHands->set(0, fixture::tiles("ABCDEFGH")); },
       RecordProblem::RackTooLong},
      {"rack of player 6", false, [](ProgressData& r) { r.tilesOnHands->set(5, {}); }, RecordProblem::PlayerKeyOutOfRange},
      {"winner 3 of a local game of 2", false, [](ProgressData& r) { r.winnerId = 3; }, RecordProblem::NumberOutOfRange},
      {"winner 4 on the Internet", true, [](ProgressData& r) { r.winnerId = 4; }, RecordProblem::NumberOutOfRange},
      {"negative score", false, [](ProgressData& r) { r.scores->set(0, -5); }, RecordProblem::NumberOutOfRange},
      {"huge skip count", false, [](ProgressData& r) { r.skipCount = INT_MAX; }, RecordProblem::NumberOutOfRange},
      {"negative counter", false, [](ProgressData& r) { r.noWordsTurnsCount = -1; }, RecordProblem::NumberOutOfRange},
      {"a tile too many", false, [](ProgressData& r) { r.LettersFeed->push_back("E"); },
       RecordProblem::LettersNotConserved},
      {"a tile missing", false, [](ProgressData& r) { r.LettersFeed->pop_back(); }, RecordProblem::LettersNotConserved},
      {"a fourth joker", false, [](ProgressData& r) { r.LettersFeed->front() = "*"; }, RecordProblem::LettersNotConserved},
      {"a joker cell off the board", false, [](ProgressData& r) { r.jokerCells = std::vector<int32_t>{225}; },
       RecordProblem::BadJokerCell},
      {"a joker cell without a tile", false, [](ProgressData& r) { r.jokerCells = std::vector<int32_t>{5}; },
       RecordProblem::BadJokerCell},
      {"a joker cell twice", true,
       [](ProgressData& r) {
         // The letters add up after this call and 112 really holds a joker, so the repeated cell
         // is the only fault left.
         withJokerE(r);
         r.jokerCells = std::vector<int32_t>{112, 112};
       },
       RecordProblem::BadJokerCell},
      {"a joker cell on a C while the joker laid is an E", false,
       [](ProgressData& r) {
         withJokerE(r);
         // The C comes out of the bag as it goes on the board, so it counts as an ordinary tile.
         // Naming 113 as the joker cell then contradicts the E on 112, which the set can only
         // supply as a joker.
         r.boardData->set(113, "C");
         r.LettersFeed->erase(std::find(r.LettersFeed->begin(), r.LettersFeed->end(), "C"));
         r.jokerCells = std::vector<int32_t>{113};
       },
       RecordProblem::BadJokerCell},
  };
  for (const auto& c : cases) {
    rules::SeededRandom random(1);
    GameEngine e(c.internet ? GameKind::Internet : GameKind::Local, "en", random);
    // The valid start has to come first, as it provides the state that the refusal must not touch.
    ASSERT_TRUE(e.StartGame(fixture::record("en", {"CATSDOG", "BIRDMEN"})).problem.ok());
    const auto before = *e.SaveProgress();
    // Built anew for every case, so that faults do not add up from one row to the next.
    auto bad = fixture::record("en", {"CATSDOG", "BIRDMEN"});
    c.spoil(bad);
    EXPECT_EQ(e.StartGame(bad).problem.problem, c.problem) << c.what;
    EXPECT_EQ(*e.SaveProgress(), before) << c.what;
  }
}

TEST(FinishedRecords, AnInternetDrawOrCancelledGameIsRestored) {
  rules::SeededRandom random(1);
  GameEngine e(GameKind::Internet, "en", random);
  auto rec = fixture::record("en", {"CATSDOG", "BIRDMEN"});
  // With two players, 3 is no player's number. An Internet game accepts it all the same, while the
  // table above has a local game refuse 3 and an Internet game refuse 4.
  rec.winnerId = 3;
  rec.gameEndedDate = "25.12.2026";
  ASSERT_TRUE(e.StartGame(rec).problem.ok());
  EXPECT_EQ(e.winnerId, 3);
}

TEST(BrokenRecords, BlanksInFeedAndRacksAndMissingRacksAreTolerated) {
  rules::SeededRandom random(1);
  GameEngine e(GameKind::Local, "en", random);
  auto rec = fixture::record("en", {"CATSDOG", "BIRDMEN"});
  // The blanks go to the front of the bag, where a draw would meet them first if they were kept as
  // tiles.
  rec.LettersFeed->insert(rec.LettersFeed->begin(), {"", " "});
  rec.tilesOnHands.reset();
  // Without racks the two racks are drawn anew from the bag.
  rec.LettersFeed->insert(rec.LettersFeed->end(),
                          {"C", "A", "T", "S", "D", "O", "G", "B", "I", "R", "D", "M", "E", "N"});
  // The fourteen letters put back are those of the two racks just removed, so the set is whole
  // again and the blanks must not count as tiles.
  ASSERT_TRUE(e.StartGame(rec).problem.ok());
  EXPECT_EQ(e.players[1].rack.tilesInHand(), 7);
}

// A seeded stream of records, each a valid one with a few random faults.
TEST(BrokenRecords, RandomRecordsNeverCrashTheRestoreOrTheTurnCheck) {
  rules::SelfPlayOptions o;
  o.seed = 99;
  o.maxTurns = 12;
  const auto game = rules::playRandomGame(o);
  // Each round needs a record and its successor; three records give at least two places to start
  // from.
  ASSERT_GE(game.records.size(), 3u);
  rules::SeededRandom rng(2024);
  // Valid letters are mixed in with blanks, strings of several letters, Cyrillic letters and a
  // byte that is not valid UTF-8. The last entry is the Cyrillic А, which looks like the Latin one
  // but is a different letter.
  const std::vector<std::string> texts{"", " ", "A", "E", "*", "AB", "\u0416", "\xff", "ZZZZ", "'", "\u0410"};
  const std::vector<int32_t> numbers{0, 1, 2, 3, 4, 5, -1, -7, 224, 225, INT_MAX, INT_MIN, 10'000, 10'001};
  auto pick = [&](const auto& v) { return v[rng.below(v.size())]; };
  // About one key in four comes from the edge values; the others are real cells, 0 to 224, so that
  // many faults hit the letters and not just the range check.
  auto someKey = [&]() -> int32_t { return rng.below(4) == 0 ? pick(numbers) : static_cast<int32_t>(rng.below(225)); };
  const std::vector<std::function<void(ProgressData&)>> faults{
      [&](ProgressData& r) {
        // An earlier fault in the same round may have reset this field, so the faults that edit a
        // container test for it first.
        if (r.boardData) r.boardData->set(someKey(), pick(texts));
      },
      [&](ProgressData& r) {
        if (r.LettersFeed) r.LettersFeed->push_back(pick(texts));
      },
      [&](ProgressData& r) {
        if (r.LettersFeed && !r.LettersFeed->empty()) r.LettersFeed->pop_back();
      },
      [&](ProgressData& r) {
        // The remainder keeps the sign in C++: 225 gives key 3 and -7 gives -1, so both real
        // players and keys out of range turn up.
        if (r.tilesOnHands) r.tilesOnHands->set(someKey() % 6, {pick(texts), pick(texts)});
      },
      [&](ProgressData& r) {
        if (r.scores) r.scores->set(someKey() % 6, pick(numbers));
      },
      [&](ProgressData& r) { r.playersCount = pick(numbers); },
      [&](ProgressData& r) { r.currentPlayer = pick(numbers); },
      [&](ProgressData& r) { r.youArePlayer = pick(numbers); },
      [&](ProgressData& r) { r.skipCount = pick(numbers); },
      [&](ProgressData& r) { r.noWordsTurnsCount = pick(numbers); },
      [&](ProgressData& r) { r.pointsToAdd = pick(numbers); },
      [&](ProgressData& r) { r.winnerId = pick(numbers); },
      [&](ProgressData& r) { r.boardData.reset(); },
      [&](ProgressData& r) { r.LettersFeed.reset(); },
      [&](ProgressData& r) { r.tilesOnHands.reset(); },
      [&](ProgressData& r) { r.scores.reset(); },
      [&](ProgressData& r) {
        // Ids are a cell number followed by h or v. These try a number too big for 32 bits, a
        // negative one and the last cell.
        r.newTurnLetterIds = rules::TextList{pick(texts), "99999999999h", "-5v", "224h"};
      },
      [&](ProgressData& r) { r.gameRulesType = pick(texts); },
      [&](ProgressData& r) { r.gameEndedDate = "x"; },
  };
  // Counts refused starts, not rounds: each round starts two engines, so 400 rounds can add up to
  // 800.
  int refused = 0;
  for (int round = 0; round < 400; ++round) {
    // Stops one short of the last record, because the turn check below also reads `at + 1`.
    const std::size_t at = rng.below(game.records.size() - 1);
    ProgressData r = game.records[at];
    const int count = 1 + static_cast<int>(rng.below(3));
    // The same fault can come up twice, and one can undo another, such as a tile removed and then
    // added, so some records stay valid and go on to be played.
    for (int i = 0; i < count; ++i) faults[rng.below(faults.size())](r);
    // Both kinds get the same record, as a value such as winner 3 may pass in one and be refused
    // in the other.
    for (auto kind : {GameKind::Local, GameKind::Internet}) {
      rules::SeededRandom draws(static_cast<uint64_t>(round));
      GameEngine e(kind, "en", draws);
      const auto start = e.StartGame(r);
      if (!start.problem.ok()) {
        ++refused;
        EXPECT_FALSE(start.problem.detail.empty());
        continue;
      }
      // A record that restores plays on like any other.
      e.PreApply();
      // A record may restore as a game that has already ended, and then there is no turn left to
      // skip.
      if (!e.gameOver) {
        const auto end = e.ConfirmSkip();
        if (end.record) {
          // A record that was accepted must still hold the whole set of tiles after a turn has
          // been played on it.
          EXPECT_TRUE(rules::checkConservation(*end.record, e.alphabet).ok()) << round;
        }
      }
    }
    rules::TurnContext ctx;
    // The player who made the move from record `at` to the next one.
    ctx.player = game.movers[at];
    // The turn check runs even when both engines refused the record, with the broken record first
    // as the result of the turn and then as its starting point. Either verdict is accepted; what
    // counts is that the check returns and that its reason has a text.
    EXPECT_FALSE(rules::describe(rules::checkTurn(game.records[at], r, ctx).reason) == nullptr);
    EXPECT_FALSE(rules::describe(rules::checkTurn(r, game.records[at + 1], ctx).reason) == nullptr);
  }
  EXPECT_GT(refused, 200) << "most random faults must be refused";
}

}  // namespace
