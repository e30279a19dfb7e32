// The server's turn check on hand-made turns: what it returns for a legal
// turn, and which reason each kind of fault gets.
#include "rules/turn_check.h"

#include <gtest/gtest.h>

#include "record_fixture.h"
#include "rules/self_play.h"

namespace {

using rules::GameEngine;
using rules::GameKind;
using rules::ProgressData;
using rules::TurnCheckReason;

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
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Internet, "en", draws);
  ProgressData pd = before;
  pd.youArePlayer = pd.currentPlayer;
  EXPECT_TRUE(e.StartGame(pd).problem.ok());
  EXPECT_TRUE(fixture::lay(e, cells, letters));
  EXPECT_EQ(e.errorCode, 0);
  return *e.ApplyTurn().record;
}

ProgressData opening(const std::string& rack1, const std::string& front = "XYZQ", const std::map<int, std::string>& board = {}) {
  auto pd = fixture::record("en", {rack1, "BIRDMEN"}, front, board);
  pd.youArePlayer = 1;
  return pd;
}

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

TEST(TurnCheck, AcceptsEveryJokerPlacementThatGivesTheClaimedPoints) {
  // S T A R A on 112..116: 112 doubles the word, 116 doubles its letter; one
  // A is a joker, but the record does not say which.
  const auto before = opening("*STRADO");
  const auto after = applied(before, {112, 113, 114, 115, 116}, "STARA");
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
    claimed.scores->set(0, c.points);
    EXPECT_EQ(rules::checkTurn(before, claimed, internetPlayer(1)).reason, c.reason) << c.points;
  }
}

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
  for (const auto& [cell, letter] : cells) {
    after.boardData->set(cell, letter);
    auto it = std::find(rack.begin(), rack.end(), letter);
    if (it == rack.end()) {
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
  after.currentPlayer = 2;
  after.lastTurnWords = "XX";
  after.newTurnLetterIds = rules::TextList{"1h"};
  return after;
}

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
  auto noTiles = before;
  noTiles.lastTurnWords = "CAT";
  auto keysWrong = legal;
  keysWrong.newTurnLetterIds = rules::TextList{"113h"};
  auto ended = before;
  ended.gameEndedDate = "1700000000";
  auto notDone = legal;
  notDone.justCompletedPlay = true;
  const std::vector<Case> cases{
      {"a lone first tile", handMade(before, {{112, "C"}}, 0), 1, TurnCheckReason::IllegalPlacement},
      {"a first word beside the centre", handMade(before, {{100, "C"}, {101, "A"}}, 0), 1, TurnCheckReason::IllegalPlacement},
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
  }
  EXPECT_EQ(rules::checkTurn(before, handMade(before, {{112, "C"}}, 0), internetPlayer(1)).placementError, 1);
  EXPECT_EQ(rules::checkTurn(before, handMade(before, {{20, "C"}, {21, "A"}}, 0), internetPlayer(1)).placementError, 2);
  EXPECT_EQ(rules::checkTurn(ended, legal, internetPlayer(1)).reason, TurnCheckReason::GameAlreadyOver);
  auto spoiledStore = before;
  spoiledStore.boardData->set(500, "A");
  EXPECT_EQ(rules::checkTurn(spoiledStore, legal, internetPlayer(1)).reason, TurnCheckReason::BadStoredRecord);
}

TEST(TurnCheck, OneLineGameRefusesAMoveOutsideOneLine) {
  auto before = opening("CATSDOG");
  before.gameRulesType = "oneLine";
  auto after = handMade(before, {{112, "C"}, {113, "A"}, {128, "T"}}, 0);
  const auto v = rules::checkTurn(before, after, internetPlayer(1, "oneLine"));
  EXPECT_EQ(v.reason, TurnCheckReason::IllegalPlacement);
  EXPECT_EQ(v.placementError, 3);
}

ProgressData emptyBag(const std::vector<std::string>& racks, int currentPlayer) {
  auto pd = fixture::record("en", racks);
  int cell = 0;
  for (const auto& l : *pd.LettersFeed) pd.boardData->set(cell++, l == "*" ? "E" : l);
  pd.LettersFeed->clear();
  pd.currentPlayer = currentPlayer;
  pd.youArePlayer = currentPlayer;
  return pd;
}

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
  auto denied = after;
  denied.justCompletedPlay = false;
  EXPECT_EQ(rules::checkTurn(before, denied, internetPlayer(2)).reason, TurnCheckReason::WrongCompletion);
}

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
  e.SetSwapState(0, true);
  e.SetSwapState(6, true);
  const auto swapped = *e.ApplySwap().record;
  const auto v = rules::checkTurn(before, swapped, internetPlayer(1));
  ASSERT_TRUE(v.ok()) << v.text;
  EXPECT_EQ(v.kind, rules::TurnKind::Swap);
  EXPECT_EQ(v.drawnLetters, fixture::tiles("XY"));
  auto kept = swapped;
  std::swap(kept.LettersFeed->back(), kept.LettersFeed->front());
  EXPECT_EQ(rules::checkTurn(before, kept, internetPlayer(1)).reason, TurnCheckReason::BagMismatch)
      << "the returned letters must end the bag";

  GameEngine f(GameKind::Internet, "en", draws);
  ASSERT_TRUE(f.StartGame(before).problem.ok());
  const auto gaveUp = *f.GiveUp().record;
  const auto g = rules::checkTurn(before, gaveUp, internetPlayer(1));
  ASSERT_TRUE(g.ok()) << g.text;
  EXPECT_EQ(g.kind, rules::TurnKind::GiveUp);
  auto passed = gaveUp;
  passed.currentPlayer = 2;
  EXPECT_EQ(rules::checkTurn(before, passed, internetPlayer(1)).reason, TurnCheckReason::WrongNextPlayer);
}

}  // namespace

namespace {

TEST(OpeningTurn, FirstRecordsOfRandomGamesPassAndFaultsFail) {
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
    greedy.pointsToAdd += 5;
    greedy.scores->set(0, greedy.scores->get(0) + 5);
    EXPECT_NE(rules::checkOpeningTurn(greedy, ctx).reason, TurnCheckReason::Ok) << seed;
    EXPECT_EQ(rules::checkOpeningTurn(first, internetPlayer(2)).reason, TurnCheckReason::WrongPlayer);
  }
  auto offCentre = opening("CATSDOG");
  const auto moved = handMade(offCentre, {{100, "C"}, {101, "A"}}, 0);
  EXPECT_EQ(rules::checkOpeningTurn(moved, internetPlayer(1)).reason, TurnCheckReason::IllegalPlacement);
}

}  // namespace
