// The server's turn check on hand-made turns: what it returns for a legal
// turn, and which reason each kind of fault gets.
#include "rules/turn_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "record_fixture.h"
#include "rules/self_play.h"

namespace {

using rules::GameEngine;
using rules::GameKind;
using rules::ProgressData;
using rules::TurnCheckReason;

// Builds the context a turn is judged in: an English Internet game, with player as the 1-based
// number of whoever sent the turn. A test of another variant passes its name here and sets it in
// the records too.
rules::TurnContext internetPlayer(int player, const char* rules = "fewWords") {
  rules::TurnContext c;
  c.kind = GameKind::Internet;
  c.player = player;
  c.language = "en";
  c.gameRulesType = rules;
  return c;
}

// The record the engine saves after laying letters on cells and applying.
ProgressData applied(const ProgressData& before, const std::vector<int>& cells, const std::string& letters) {
  // Draws come from the front of the bag, so they are known in advance: CAT laid from CATSDOG with
  // a bag that begins XYZ leaves the rack XYZSDOG.
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Internet, "en", draws);
  ProgressData pd = before;
  pd.youArePlayer = pd.currentPlayer;
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The code runs on
  // after a failure, so the cells and letters have to form a turn that yields a record.
  EXPECT_TRUE(e.StartGame(pd).problem.ok());
  EXPECT_TRUE(fixture::lay(e, cells, letters));
  EXPECT_EQ(e.errorCode, 0);
  return *e.ApplyTurn().record;
}

// Player 1 is to move with rack1 against BIRDMEN. The letters of front head the bag, and board
// maps cell numbers to letters that lie there before the turn.
ProgressData opening(const std::string& rack1, const std::string& front = "XYZQ",
                     const std::map<int, std::string>& board = {}) {
  auto pd = fixture::record("en", {rack1, "BIRDMEN"}, front, board);
  pd.youArePlayer = 1;
  return pd;
}

// CAT starts on the centre cell 112, which doubles the word: (4 + 1 + 2) * 2 = 14. The key 112h
// joins the word's first cell to its direction, and the three freed slots take X, Y and Z.
TEST(TurnCheck, LegalApplyReturnsWordsPointsAndDraws) {
  const auto before = opening("CATSDOG");
  const auto after = applied(before, {112, 113, 114}, "CAT");
  const auto v = rules::checkTurn(before, after, internetPlayer(1));
  ASSERT_TRUE(v.ok()) << v.text;
  EXPECT_EQ(v.kind, rules::TurnKind::Apply);
  EXPECT_EQ(v.words, (std::vector<std::string>{"CAT"}));
  EXPECT_EQ(v.wordKeys, (std::vector<std::string>{"112h"}));
  EXPECT_EQ(v.points, 14);
  EXPECT_EQ(v.drawnLetters, fixture::tiles("XYZ"));
  EXPECT_FALSE(v.completesPlay);
}

// Without a list either A may be the joker: on 114 it gives (2 + 2 + 0 + 2 + 2) * 2 = 16, on 116
// it gives 14. A claim of 15 fits neither, and 18 would need two letter tiles.
TEST(TurnCheck, AcceptsEveryJokerPlacementThatGivesTheClaimedPoints) {
  // S T A R A on 112..116: 112 doubles the word, 116 doubles its letter; one
  // A is a joker, but the record (one without a joker list) does not say which.
  const auto before = opening("*STRADO");
  auto after = applied(before, {112, 113, 114, 115, 116}, "STARA");
  // The engine writes a joker list, so it is removed here to leave the question open.
  after.jokerCells.reset();
  struct Claim {
    int points;
    TurnCheckReason reason;
  };
  const std::vector<Claim> claims{{(2 + 2 + 0 + 2 + 2) * 2, TurnCheckReason::Ok},
                                  {(2 + 2 + 1 + 2 + 0) * 2, TurnCheckReason::Ok},
                                  {15, TurnCheckReason::WrongPoints},
                                  {(2 + 2 + 1 + 2 + 2) * 2, TurnCheckReason::WrongPoints}};
  for (const auto& c : claims) {
    auto claimed = after;
    claimed.pointsToAdd = c.points;
    // The total moves with the claimed points, as player 1 started from zero; otherwise the two
    // would disagree and the refusal could have another cause.
    claimed.scores->set(0, c.points);
    EXPECT_EQ(rules::checkTurn(before, claimed, internetPlayer(1)).reason, c.reason) << c.points;
  }
}

// With a list the points must fit the listed cell: 114 goes with 16 and 116 with 14. Crossing them
// gives points that would pass without a list, so the reason is WrongJokers and not WrongPoints.
TEST(TurnCheck, AJokerListResolvesWhichTileIsTheJoker) {
  const auto before = opening("*STRADO");
  const auto after = applied(before, {112, 113, 114, 115, 116}, "STARA");
  EXPECT_EQ(after.jokerCells, (std::vector<int32_t>{116})) << "the helper lays the second A from the joker";
  struct Claim {
    std::vector<int32_t> jokers;
    int points;
    TurnCheckReason reason;
  };
  const std::vector<Claim> claims{{{114}, (2 + 2 + 0 + 2 + 2) * 2, TurnCheckReason::Ok},
                                  {{116}, (2 + 2 + 1 + 2 + 0) * 2, TurnCheckReason::Ok},
                                  {{116}, (2 + 2 + 0 + 2 + 2) * 2, TurnCheckReason::WrongJokers},
                                  {{114}, (2 + 2 + 1 + 2 + 0) * 2, TurnCheckReason::WrongJokers}};
  for (const auto& c : claims) {
    auto claimed = after;
    claimed.jokerCells = c.jokers;
    claimed.pointsToAdd = c.points;
    claimed.scores->set(0, c.points);
    const auto v = rules::checkTurn(before, claimed, internetPlayer(1));
    EXPECT_EQ(v.reason, c.reason) << c.jokers[0] << " " << c.points << ": " << v.text;
    if (v.ok()) {
      EXPECT_EQ(v.jokerCells, c.jokers);
    }
  }
}

// The Z was on the board before this turn, so ZA scores 10 + 1 = 11. The centre under it doubles
// the word only in the turn that covers it.
TEST(TurnCheck, RestoredTilesScoreTheirLetter) {
  const auto before = opening("ADOGSEN", "XYW", {{112, "Z"}});  // the Z may have been a joker once
  const auto after = applied(before, {113}, "A");
  EXPECT_EQ(after.pointsToAdd, 10 + 1);
  EXPECT_TRUE(rules::checkTurn(before, after, internetPlayer(1)).ok());
}

// A turn edited by hand: letters leave the rack for the cells, the bag's
// front refills their slots, and the claimed points are given.
ProgressData handMade(const ProgressData& before, const std::map<int, std::string>& cells, int points) {
  ProgressData after = before;
  auto rack = after.tilesOnHands->get(0);
  // The map yields cells in ascending order, which fixes the refill: C on 112 and A on 113 from
  // CATSDOG, with a bag that begins XYZQ, leave the rack XYTSDOG and a bag that begins ZQ.
  for (const auto& [cell, letter] : cells) {
    after.boardData->set(cell, letter);
    auto it = std::find(rack.begin(), rack.end(), letter);
    if (it == rack.end()) {
      // A letter the rack lacks comes straight out of the bag, with no slot freed and no refill.
      // The tiles still add up, so the fault is where the tile came from. The bag must hold the
      // letter, because erase needs a valid position.
      auto bagIt = std::find(after.LettersFeed->begin(), after.LettersFeed->end(), letter);
      after.LettersFeed->erase(bagIt);
      continue;
    }
    *it = after.LettersFeed->front();
    after.LettersFeed->erase(after.LettersFeed->begin());
  }
  after.tilesOnHands->set(0, rack);
  after.pointsToAdd = points;
  after.scores->set(0, points);
  // Slot 0 and next player 2 are fixed, so before must be a two-player record with player 1 to
  // move. The words and key set below fit no turn laid here: the cases rely on placement and rack
  // faults being reported ahead of WrongWords.
  after.currentPlayer = 2;
  after.lastTurnWords = "XX";
  after.newTurnLetterIds = rules::TextList{"1h"};
  return after;
}

// All cases share one stored record. The faulty turns are edits of the legal CAT turn, a copy of
// the stored record with a word claimed, or turns built by handMade.
TEST(TurnCheck, FaultsGetTheirReasons) {
  const auto before = opening("CATSDOG");
  const auto legal = applied(before, {112, 113, 114}, "CAT");
  struct Case {
    const char* what;
    ProgressData after;
    int sender;
    TurnCheckReason reason;
  };
  auto marker = [&](const char* m) {
    auto r = legal;
    r.lastTurnWords = m;
    return r;
  };
  auto withRules = legal;
  withRules.gameRulesType = "oneLine";
  // This one starts from before and not from legal, so CAT is claimed while board, racks and bag
  // are unchanged.
  auto noTiles = before;
  noTiles.lastTurnWords = "CAT";
  auto keysWrong = legal;
  keysWrong.newTurnLetterIds = rules::TextList{"113h"};
  auto ended = before;
  ended.gameEndedDate = "1700000000";
  // Player 1 holds seven tiles again after the refill, so play cannot be complete and the flag is
  // the only fault.
  auto notDone = legal;
  notDone.justCompletedPlay = true;
  const std::vector<Case> cases{
      {"a lone first tile", handMade(before, {{112, "C"}}, 0), 1, TurnCheckReason::IllegalPlacement},
      {"a first word beside the centre", handMade(before, {{100, "C"}, {101, "A"}}, 0), 1,
       TurnCheckReason::IllegalPlacement},
      {"a letter taken from the bag", handMade(before, {{112, "C"}, {113, "Q"}}, 0), 1, TurnCheckReason::TilesNotFromRack},
      {"tiles in a skip", marker("#skip#"), 1, TurnCheckReason::UnexpectedTiles},
      {"words without tiles", noTiles, 1, TurnCheckReason::NoTilesLaid},
      {"another variant", withRules, 1, TurnCheckReason::SettingsChanged},
      {"wrong word keys", keysWrong, 1, TurnCheckReason::WrongWords},
      {"a claimed end of play", notDone, 1, TurnCheckReason::WrongCompletion},
      {"the waiting player", legal, 2, TurnCheckReason::WrongPlayer},
  };
  for (const auto& c : cases) {
    const auto v = rules::checkTurn(before, c.after, internetPlayer(c.sender));
    EXPECT_EQ(v.reason, c.reason) << c.what << ": " << rules::describe(v.reason) << " (" << v.text << ")";
    EXPECT_FALSE(v.text.empty()) << c.what;
    // A shuffled rack hides none of them.
    auto reordered = c.after;
    auto& rack = *reordered.tilesOnHands->find(0);
    std::reverse(rack.begin(), rack.end());
    EXPECT_EQ(rules::checkTurn(before, reordered, internetPlayer(c.sender)).reason, c.reason)
        << c.what << ", rack reversed";
  }
  // IllegalPlacement covers several faults, told apart by placementError: 1 for a lone first tile,
  // 2 for a first word that misses the centre, and 3 in the one-line test below.
  EXPECT_EQ(rules::checkTurn(before, handMade(before, {{112, "C"}}, 0), internetPlayer(1)).placementError, 1);
  EXPECT_EQ(rules::checkTurn(before, handMade(before, {{20, "C"}, {21, "A"}}, 0), internetPlayer(1)).placementError, 2);
  EXPECT_EQ(rules::checkTurn(ended, legal, internetPlayer(1)).reason, TurnCheckReason::GameAlreadyOver);
  // The board is 15 by 15, so its last cell is 224 and 500 lies outside it. The fault is in the
  // stored record, hence BadStoredRecord although the turn sent is the legal one.
  auto spoiledStore = before;
  spoiledStore.boardData->set(500, "A");
  EXPECT_EQ(rules::checkTurn(spoiledStore, legal, internetPlayer(1)).reason, TurnCheckReason::BadStoredRecord);
}

// The three cells form a corner: 128 is 113 + 15, straight below the A. The variant is set in
// before, which handMade copies, and in the context, so the settings agree and only the placement
// fails.
TEST(TurnCheck, OneLineGameRefusesAMoveOutsideOneLine) {
  auto before = opening("CATSDOG");
  before.gameRulesType = "oneLine";
  auto after = handMade(before, {{112, "C"}, {113, "A"}, {128, "T"}}, 0);
  const auto v = rules::checkTurn(before, after, internetPlayer(1, "oneLine"));
  EXPECT_EQ(v.reason, TurnCheckReason::IllegalPlacement);
  EXPECT_EQ(v.placementError, 3);
}

// Moves the bag onto the board from cell 0 on, so the bag is empty while the record still accounts
// for the full set. Cells show letters, so a joker goes down as E.
ProgressData emptyBag(const std::vector<std::string>& racks, int currentPlayer) {
  auto pd = fixture::record("en", racks);
  int cell = 0;
  for (const auto& l : *pd.LettersFeed) pd.boardData->set(cell++, l == "*" ? "E" : l);
  pd.LettersFeed->clear();
  pd.currentPlayer = currentPlayer;
  pd.youArePlayer = currentPlayer;
  return pd;
}

// Player 1 has no tiles and the bag is empty, so StartGame marks player 2's turn as the last
// chance. Skipping it completes play, which the record states through justCompletedPlay.
TEST(TurnCheck, LastChanceSkipCompletesPlayWithoutAChangeOfPlayer) {
  const auto before = emptyBag({"", "BIRDMEN"}, 2);
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Internet, "en", draws);
  ASSERT_TRUE(e.StartGame(before).lastChanceTurn);
  const auto after = *e.ConfirmSkip().record;
  EXPECT_TRUE(after.justCompletedPlay);
  EXPECT_EQ(after.currentPlayer, 1);
  const auto v = rules::checkTurn(before, after, internetPlayer(2));
  ASSERT_TRUE(v.ok()) << v.text;
  EXPECT_EQ(v.kind, rules::TurnKind::Skip);
  EXPECT_TRUE(v.completesPlay);
  // With the flag cleared the record claims an ordinary skip. The check must find from the two
  // records that play is complete; this is the reverse of the claimed end of play among the faults
  // above.
  auto denied = after;
  denied.justCompletedPlay = false;
  EXPECT_EQ(rules::checkTurn(before, denied, internetPlayer(2)).reason, TurnCheckReason::WrongCompletion);
}

// For two players the game ends when the skip count reaches 4, so a stored count of 3 makes this
// skip the last. The record then carries a game-over marker, and putting #skip# back is refused.
TEST(TurnCheck, TheLimitingSkipIsRecordedAsGameOver) {
  auto before = opening("CATSDOG");
  before.skipCount = 3;
  before.noWordsTurnsCount = 3;
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Internet, "en", draws);
  ASSERT_TRUE(e.StartGame(before).problem.ok());
  const auto after = *e.ConfirmSkip().record;
  const auto v = rules::checkTurn(before, after, internetPlayer(1));
  ASSERT_TRUE(v.ok()) << v.text;
  EXPECT_EQ(v.kind, rules::TurnKind::GameOver);
  EXPECT_TRUE(v.gameOver);
  auto plainSkip = after;
  plainSkip.lastTurnWords = "#skip#";
  EXPECT_EQ(rules::checkTurn(before, plainSkip, internetPlayer(1)).reason, TurnCheckReason::WrongMarker);
}

TEST(TurnCheck, ExchangeAndGiveUp) {
  const auto before = opening("CATSDOG");
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Internet, "en", draws);
  ASSERT_TRUE(e.StartGame(before).problem.ok());
  // Slots 0 and 6 hold C and G. The engine draws X and Y for them and then appends C and G, so the
  // rack becomes XATSDOY.
  e.SetSwapState(0, true);
  e.SetSwapState(6, true);
  const auto swapped = *e.ApplySwap().record;
  const auto v = rules::checkTurn(before, swapped, internetPlayer(1));
  ASSERT_TRUE(v.ok()) << v.text;
  EXPECT_EQ(v.kind, rules::TurnKind::Swap);
  EXPECT_EQ(v.drawnLetters, fixture::tiles("XY"));
  auto kept = swapped;
  // Trades the G at the end of the bag for the Z at its front. The bag holds the same letters as
  // before, so only their order shows the edit.
  std::swap(kept.LettersFeed->back(), kept.LettersFeed->front());
  EXPECT_EQ(rules::checkTurn(before, kept, internetPlayer(1)).reason, TurnCheckReason::BagMismatch)
      << "the returned letters must end the bag";

  GameEngine f(GameKind::Internet, "en", draws);
  ASSERT_TRUE(f.StartGame(before).problem.ok());
  const auto gaveUp = *f.GiveUp().record;
  const auto g = rules::checkTurn(before, gaveUp, internetPlayer(1));
  ASSERT_TRUE(g.ok()) << g.text;
  EXPECT_EQ(g.kind, rules::TurnKind::GiveUp);
  // After a give-up in an Internet game the record still names the player who gave up, so one that
  // passes the turn on is refused.
  auto passed = gaveUp;
  passed.currentPlayer = 2;
  EXPECT_EQ(rules::checkTurn(before, passed, internetPlayer(1)).reason, TurnCheckReason::WrongNextPlayer);
}

// ------------------------------------------------------------ rack order

// The turns of the mover, each after he pressed the shuffle button.
struct ShuffledTurn {
  const char* name;
  rules::TurnKind kind;
  // Receives an engine that is started and already shuffled, so a letter may sit in any slot.
  std::function<rules::TurnResult(GameEngine&)> play;
};

const std::vector<ShuffledTurn>& shuffledTurns() {
  static const std::vector<ShuffledTurn> turns{
      {"a word", rules::TurnKind::Apply,
       [](GameEngine& e) {
         EXPECT_TRUE(fixture::lay(e, {112, 113, 114}, "CAT"));
         return e.ApplyTurn();
       }},
      {"an exchange", rules::TurnKind::Swap,
       [](GameEngine& e) {
         // Slots are marked and not letters, so the seed decides which three letters go back. The
         // first RackOrder test reads the last three bag letters as the returned ones; the two
         // counts must change together.
         e.SetSwapState(0, true);
         e.SetSwapState(3, true);
         e.SetSwapState(6, true);
         return e.ApplySwap();
       }},
      {"a skip", rules::TurnKind::Skip, [](GameEngine& e) { return e.ConfirmSkip(); }},
      {"a give-up", rules::TurnKind::GiveUp, [](GameEngine& e) { return e.GiveUp(); }},
  };
  return turns;
}

// The record of one turn kind after a shuffle with the given seed.
ProgressData afterShuffle(const ProgressData& before, const ShuffledTurn& turn, uint64_t seed) {
  rules::SeededRandom random(seed);
  GameEngine e(GameKind::Internet, "en", random);
  ProgressData pd = before;
  pd.youArePlayer = pd.currentPlayer;
  EXPECT_TRUE(e.StartGame(pd).problem.ok());
  e.ShuffleUITiles();
  auto result = turn.play(e);
  EXPECT_TRUE(result.record) << turn.name;
  // Without a record the caller gets an empty ProgressData, which fails its check there, instead
  // of an empty optional being dereferenced here.
  return result.record ? *result.record : ProgressData{};
}

// Works on its own copy. Two sorted lists are equal when they hold the same letters equally often,
// whatever order they came in.
rules::TextList sortedLetters(rules::TextList l) {
  std::sort(l.begin(), l.end());
  return l;
}

// Any order of the mover's rack is accepted after every kind of turn, and
// the drawn letters are what the new rack holds beyond the old one less the
// tiles laid or returned.
TEST(RackOrder, EveryTurnKindAcceptsTheMoversRackInAnyOrder) {
  const auto before = opening("CATSDOG");
  const auto oldRack = before.tilesOnHands->get(0);
  for (const auto& turn : shuffledTurns()) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      auto after = afterShuffle(before, turn, seed);
      const auto rack = after.tilesOnHands->get(0);
      for (const bool reverse : {false, true}) {
        if (reverse) std::reverse(after.tilesOnHands->find(0)->begin(), after.tilesOnHands->find(0)->end());
        const auto v = rules::checkTurn(before, after, internetPlayer(1));
        ASSERT_TRUE(v.ok()) << turn.name << ", seed " << seed << (reverse ? ", reversed" : "") << ": " << v.text;
        EXPECT_EQ(v.kind, turn.kind) << turn.name;
        // What was drawn: the new rack less what stayed of the old one.
        auto kept = oldRack;
        // Each erase removes one occurrence, so doubled letters are counted properly. For the
        // word, CATSDOG less C, A and T leaves SDOG, and the other three letters of the new rack
        // are the draws. A skip or give-up removes nothing, so no draws are expected.
        if (turn.kind == rules::TurnKind::Apply) {
          for (const char* l : {"C", "A", "T"}) kept.erase(std::find(kept.begin(), kept.end(), l));
        }
        if (turn.kind == rules::TurnKind::Swap) {
          const auto& bag = *after.LettersFeed;
          for (auto it = bag.end() - 3; it != bag.end(); ++it) kept.erase(std::find(kept.begin(), kept.end(), *it));
        }
        auto expectedDrawn = sortedLetters(rack);
        for (const auto& l : kept) expectedDrawn.erase(std::find(expectedDrawn.begin(), expectedDrawn.end(), l));
        EXPECT_EQ(sortedLetters(v.drawnLetters), expectedDrawn) << turn.name << ", seed " << seed;
      }
    }
  }
}

// Whatever the order, a rack that gains or changes a letter is refused.
TEST(RackOrder, ARackThatGainsOrChangesALetterIsStillRefused) {
  const auto before = opening("CATSDOG");
  struct Change {
    const char* name;
    std::function<bool(ProgressData&)> apply;  // false: does not fit this turn
    // One of these reasons is enough, as the fault found first may depend on the kind of turn.
    std::vector<TurnCheckReason> reasons;
  };
  auto rackOf = [](ProgressData& r) -> rules::TextList& { return *r.tilesOnHands->find(0); };
  // Trades the last tile of the rack for the first bag letter that is another.
  auto tradeWithBag = [&rackOf](ProgressData& r, const std::string& wanted) {
    // An equal letter is passed over, since swapping it would leave an honest record. An empty
    // wanted accepts any other letter. If nothing fits, such as a joker wanted from a bag without
    // one, false makes the caller leave the case out.
    auto& rack = rackOf(r);
    for (auto& l : *r.LettersFeed) {
      if (l != rack.back() && (wanted.empty() || l == wanted)) {
        std::swap(l, rack.back());
        return true;
      }
    }
    return false;
  };
  const std::vector<Change> changes{
      {"a rack letter traded for a bag letter",
       [&](ProgressData& r) { return tradeWithBag(r, ""); },
       {TurnCheckReason::RackMismatch, TurnCheckReason::BagMismatch}},
      {"a rack letter traded for a joker of the bag",
       [&](ProgressData& r) { return tradeWithBag(r, "*"); },
       {TurnCheckReason::RackMismatch, TurnCheckReason::BagMismatch}},
      {"a letter from nowhere",
       [&](ProgressData& r) {
         // The new letter must differ from the one it replaces, so a Z becomes Q. Nothing is given
         // back for it, which upsets the letter counts.
         rackOf(r).back() = rackOf(r).back() == "Z" ? "Q" : "Z";
         return true;
       },
       {TurnCheckReason::LettersNotConserved}},
      {"an eighth tile from the bag",
       [&](ProgressData& r) {
         // The tile is moved and not copied, so the letters still add up and the rack of eight is
         // the fault.
         rackOf(r).push_back(r.LettersFeed->front());
         r.LettersFeed->erase(r.LettersFeed->begin());
         return true;
       },
       {TurnCheckReason::BadRecord}},
      {"a tile taken from the opponent",
       [&](ProgressData& r) {
         auto& other = *r.tilesOnHands->find(1);
         // If the two letters are equal the swap changes nothing, and the false returned leaves
         // the case out.
         std::swap(other.front(), rackOf(r).back());
         return other.front() != rackOf(r).back();
       },
       {TurnCheckReason::RackMismatch}},
      {"the opponent's rack reordered",
       [](ProgressData& r) {
         // Only the mover's rack may change its order: BIRDMEN turned into NEMDRIB is refused
         // though the letters are the same.
         auto& other = *r.tilesOnHands->find(1);
         std::reverse(other.begin(), other.end());
         return true;
       },
       {TurnCheckReason::RackMismatch}},
  };
  for (const auto& turn : shuffledTurns()) {
    // The unedited record has to pass first, so that a refusal below can be put down to the
    // change.
    const auto honest = afterShuffle(before, turn, 3);
    ASSERT_TRUE(rules::checkTurn(before, honest, internetPlayer(1)).ok()) << turn.name;
    for (const auto& change : changes) {
      auto forged = honest;
      if (!change.apply(forged)) continue;
      const auto v = rules::checkTurn(before, forged, internetPlayer(1));
      EXPECT_NE(std::find(change.reasons.begin(), change.reasons.end(), v.reason), change.reasons.end())
          << turn.name << ", " << change.name << ": " << rules::describe(v.reason) << " (" << v.text << ")";
    }
  }
}

// ------------------------------------------------------------------ jokers

// A joker the stored record lists scores 0 in a later word through it; a
// stored record without the list scores it as its letter, as before.
TEST(TurnCheck, AJokerCellOfTheStoredRecordScoresNothing) {
  // The A of CAT on 113 is the joker. Player 2 lays B on 98 and D on 128, the cells above and
  // below it, so BAD scores 8 + 0 + 6 = 14 with the stored list and 15 without.
  const auto first = opening("C*TSDOG");
  const auto laid = applied(first, {112, 113, 114}, "CAT");
  ASSERT_EQ(laid.jokerCells, (std::vector<int32_t>{113}));
  const auto v1 = rules::checkTurn(first, laid, internetPlayer(1));
  ASSERT_TRUE(v1.ok()) << v1.text;
  EXPECT_EQ(v1.jokerCells, (std::vector<int32_t>{113}));

  struct Case {
    const char* what;
    std::optional<std::vector<int32_t>> stored;
    int honestPoints;
  };
  for (const Case& c :
       {Case{"listed", std::vector<int32_t>{113}, 8 + 0 + 6}, Case{"not listed", std::nullopt, 8 + 1 + 6}}) {
    auto stored = laid;
    stored.jokerCells = c.stored;
    const auto next = applied(stored, {98, 128}, "BD");  // BAD down through the A
    EXPECT_EQ(next.pointsToAdd, c.honestPoints) << c.what;
    const auto v = rules::checkTurn(stored, next, internetPlayer(2));
    ASSERT_TRUE(v.ok()) << c.what << ": " << v.text;
    EXPECT_EQ(v.points, c.honestPoints);
    EXPECT_EQ(v.jokerCells, c.stored.value_or(std::vector<int32_t>{})) << c.what;
    // Each case also tries the total that is right for the other one, so 14 and 15 are each
    // accepted once and refused once.
    for (const int other : {8 + 0 + 6, 8 + 1 + 6}) {
      if (other == c.honestPoints) continue;
      auto claimed = next;
      claimed.pointsToAdd = other;
      claimed.scores->set(1, other);
      EXPECT_EQ(rules::checkTurn(stored, claimed, internetPlayer(2)).reason, TurnCheckReason::WrongPoints) << c.what;
    }
  }
}

// The sent list is checked, never believed: the list to keep is the check's
// own finding. A list that claims a letter tile, hides a joker, names an
// earlier tile or a cell twice is refused; a record without a list is
// judged by the stored list all the same.
TEST(TurnCheck, ForgedJokerListsAreRefused) {
  // An E of an earlier turn on 112; the joker laid as E on 113.
  const auto before = opening("*ADOGSN", "XYW", {{112, "E"}});
  const auto honest = applied(before, {113}, "E");
  ASSERT_EQ(honest.jokerCells, (std::vector<int32_t>{113}));
  struct Case {
    const char* what;
    std::optional<std::vector<int32_t>> list;
    TurnCheckReason reason;
  };
  // The lists fall into two groups. One that leaves out the joker or names the earlier E in its
  // place gets WrongJokers; one with a cell too many, a repeated cell or an empty cell gets
  // BadRecord.
  const std::vector<Case> cases{
      {"the honest list", std::vector<int32_t>{113}, TurnCheckReason::Ok},
      {"no list", std::nullopt, TurnCheckReason::Ok},
      {"the joker hidden", std::vector<int32_t>{}, TurnCheckReason::WrongJokers},
      {"the earlier E claimed instead", std::vector<int32_t>{112}, TurnCheckReason::WrongJokers},
      {"both E claimed", std::vector<int32_t>{112, 113}, TurnCheckReason::BadRecord},
      {"the joker twice", std::vector<int32_t>{113, 113}, TurnCheckReason::BadRecord},
      {"an empty cell", std::vector<int32_t>{113, 5}, TurnCheckReason::BadRecord},
  };
  for (const auto& c : cases) {
    auto sent = honest;
    sent.jokerCells = c.list;
    const auto v = rules::checkTurn(before, sent, internetPlayer(1));
    EXPECT_EQ(v.reason, c.reason) << c.what << ": " << v.text;
    if (v.ok()) {
      EXPECT_EQ(v.jokerCells, (std::vector<int32_t>{113})) << c.what;
    }
  }
  // A letter tile claimed as a joker, where that letter is not over its count.
  auto claimsLetter = fixture::record("en", {"CATSDOG", "BIRDMEN"}, "XYZQ");
  claimsLetter.youArePlayer = 1;
  auto word = applied(claimsLetter, {112, 113, 114}, "CAT");
  word.jokerCells = std::vector<int32_t>{112};
  EXPECT_EQ(rules::checkTurn(claimsLetter, word, internetPlayer(1)).reason, TurnCheckReason::BadRecord);
}

}  // namespace

namespace {

TEST(OpeningTurn, FirstRecordsOfRandomGamesPassAndFaultsFail) {
  // Odd seeds play fewWords and even ones oneLine, six games each. One turn per game leaves two
  // records, the start and the first turn, and checkOpeningTurn is given only the second.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    rules::SelfPlayOptions o;
    o.seed = seed;
    o.maxTurns = 1;
    o.gameRulesType = seed % 2 ? "fewWords" : "oneLine";
    o.skipPerMille = 150;
    o.swapPerMille = 200;
    o.giveUpPerMille = 50;
    const auto game = rules::playRandomGame(o);
    ASSERT_EQ(game.records.size(), 2u);
    const auto& first = game.records[1];
    auto ctx = internetPlayer(1, o.gameRulesType.c_str());
    const auto v = rules::checkOpeningTurn(first, ctx);
    ASSERT_TRUE(v.ok()) << seed << " " << first.lastTurnWords.value_or("") << ": " << v.text;
    auto greedy = first;
    // Points and total rise together so that they still agree. Only some refusal is asked for,
    // because the first turn may be a word, a skip, an exchange or a give-up.
    greedy.pointsToAdd += 5;
    greedy.scores->set(0, greedy.scores->get(0) + 5);
    EXPECT_NE(rules::checkOpeningTurn(greedy, ctx).reason, TurnCheckReason::Ok) << seed;
    // The context falls back to fewWords here, yet WrongPlayer is expected for the oneLine games
    // of the even seeds as well.
    EXPECT_EQ(rules::checkOpeningTurn(first, internetPlayer(2)).reason, TurnCheckReason::WrongPlayer);
  }
  auto offCentre = opening("CATSDOG");
  const auto moved = handMade(offCentre, {{100, "C"}, {101, "A"}}, 0);
  EXPECT_EQ(rules::checkOpeningTurn(moved, internetPlayer(1)).reason, TurnCheckReason::IllegalPlacement);
}

}  // namespace
