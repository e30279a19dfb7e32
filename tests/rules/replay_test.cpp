// Whole games played turn by turn with known draws; the final boards,
// scores, counters and winners were worked out by hand.
#include <gtest/gtest.h>

#include "record_fixture.h"
#include "rules/game_engine.h"
#include "rules/turn_check.h"

namespace {

using rules::GameEngine;
using rules::GameKind;
using rules::ProgressData;

std::map<int, std::string> boardOf(const GameEngine& e) {
  std::map<int, std::string> out;
  for (const auto& s : e.board.BoardSlots) {
    if (s.completed) out[s.index] = s.tile->letter;
  }
  return out;
}

int tilesIn(const GameEngine& e) {
  int n = static_cast<int>(boardOf(e).size() + e.alphabet.LettersFeed.size());
  for (int k = 0; k < e.playersCount; ++k) n += e.players[static_cast<std::size_t>(k)].rack.tilesInHand();
  return n;
}

rules::TurnResult swapSlot(GameEngine& e, int slot) {
  e.SetSwapState(slot, true);
  return e.ApplySwap();
}

// Two players, several words: apply, apply, skip, exchange, a seven-tile
// move with two words and the bonus, then four skips end the game.
TEST(Replay, TwoPlayersOneDevice) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"CATSDOG", "BIRDMEN"}, "ERALIN")).problem.ok());

  ASSERT_TRUE(fixture::lay(e, {112, 113, 114}, "CAT"));
  EXPECT_EQ(e.currentScore, (4 + 1 + 2) * 2);
  ASSERT_TRUE(e.ApplyTurn().record);
  EXPECT_EQ(fixture::rackText(e, 1), "ERASDOG");

  ASSERT_TRUE(fixture::lay(e, {98, 128}, "BD"));
  EXPECT_EQ(e.newWords, (std::vector<std::string>{"BAD"}));
  EXPECT_EQ(e.currentScore, 4 * 2 + 1 + 3 * 2);
  ASSERT_TRUE(e.ApplyTurn().record);
  EXPECT_EQ(fixture::rackText(e, 2), "LIRIMEN");

  ASSERT_TRUE(e.ConfirmSkip().record);
  ASSERT_TRUE(swapSlot(e, 0).record);
  EXPECT_EQ(fixture::rackText(e, 2), "NIRIMEN");
  EXPECT_EQ(e.alphabet.LettersFeed.back(), "L");
  EXPECT_EQ(e.skipCount, 0);
  EXPECT_EQ(e.noWordsTurnsCount, 2);

  ASSERT_TRUE(fixture::lay(e, {141, 142, 143, 144, 145, 146, 147}, "GRADOSE"));
  EXPECT_EQ(e.newTurnLettersIds, (std::vector<std::string>{"141h", "98v"}));
  EXPECT_EQ(e.newWords, (std::vector<std::string>{"GRADOSE", "BADA"}));
  // GRADOSE: D on a triple letter; BADA: plain old tiles; and the bonus.
  EXPECT_EQ(e.currentScore, (3 + 2 + 1 + 9 + 1 + 2 + 1) + (4 + 1 + 3 + 1) + 15);
  const auto applied = e.ApplyTurn();
  ASSERT_TRUE(applied.record);
  EXPECT_EQ(applied.record->pointsToAdd, 43);

  rules::TurnResult last;
  for (int i = 0; i < 4; ++i) last = e.ConfirmSkip();
  EXPECT_TRUE(last.gameOver);
  EXPECT_EQ(last.winner, 1);
  EXPECT_EQ(e.players[0].score, 14 + 43);
  EXPECT_EQ(e.players[1].score, 15);
  EXPECT_EQ(e.skipCount, 4);
  EXPECT_EQ(e.noWordsTurnsCount, 4);
  const std::map<int, std::string> board{{98, "B"},  {112, "C"}, {113, "A"}, {114, "T"}, {128, "D"}, {141, "G"},
                                         {142, "R"}, {143, "A"}, {144, "D"}, {145, "O"}, {146, "S"}, {147, "E"}};
  EXPECT_EQ(boardOf(e), board);
  EXPECT_EQ(tilesIn(e), 109);
}

// Internet, one line, the bag empty: player 1 lays his last three tiles (the
// bonus counts finished tiles as none), player 2 gets the last chance. Each
// device restores the game from the record, and the server check passes.
TEST(Replay, InternetLastChanceInOneLine) {
  auto rec = fixture::record("en", {"CAT", "DOGS"}, "O");
  // The rest of the set lies on row 0 and rows 9 to 14, the O on the centre.
  rec.boardData->set(112, rec.LettersFeed->front());
  rec.LettersFeed->erase(rec.LettersFeed->begin());
  int cell = 0;
  for (const auto& l : *rec.LettersFeed) {
    rec.boardData->set(cell, l == "*" ? "E" : l);
    cell = cell == 14 ? 135 : cell + 1;
  }
  rec.LettersFeed->clear();
  rec.gameRulesType = "oneLine";
  fixture::FrontDraws draws;
  std::vector<ProgressData> records{rec};

  {
    GameEngine p1(GameKind::Internet, "en", draws);
    auto r = records.back();
    r.youArePlayer = 1;
    ASSERT_TRUE(p1.StartGame(r).problem.ok());
    ASSERT_TRUE(fixture::lay(p1, {110, 111, 113}, "CAT"));
    EXPECT_EQ(p1.lastTurnWords, "CAOT");
    EXPECT_EQ(p1.currentScore, 4 + 1 + 1 + 2 + 15);
    const auto done = p1.ApplyTurn();
    ASSERT_TRUE(done.record);
    EXPECT_TRUE(p1.players[0].complete);
    EXPECT_FALSE(done.record->justCompletedPlay);
    EXPECT_EQ(done.record->currentPlayer, 2);
    EXPECT_FALSE(done.turnOnThisDevice);
    records.push_back(*done.record);
  }
  {
    GameEngine p2(GameKind::Internet, "en", draws);
    auto r = records.back();
    r.youArePlayer = 2;
    const auto start = p2.StartGame(r);
    ASSERT_TRUE(start.lastChanceTurn);
    ASSERT_TRUE(fixture::lay(p2, {65, 80, 95}, "DOG"));
    EXPECT_EQ(p2.newTurnLettersIds, (std::vector<std::string>{"65v"}));
    EXPECT_EQ(p2.currentScore, 3 + 1 * 3 + 3 + 4);
    const auto done = p2.ApplyTurn();
    ASSERT_TRUE(done.record);
    EXPECT_TRUE(done.record->justCompletedPlay);
    EXPECT_EQ(done.record->currentPlayer, 1);
    records.push_back(*done.record);
  }
  const auto& final = records.back();
  EXPECT_EQ(final.scores->get(0), 23);
  EXPECT_EQ(final.scores->get(1), 13);
  EXPECT_EQ(final.tilesOnHands->get(1), (rules::TextList{"S"}));
  EXPECT_EQ(final.skipCount, 0);
  for (std::size_t i = 0; i + 1 < records.size(); ++i) {
    rules::TurnContext ctx;
    ctx.player = static_cast<int32_t>(i) + 1;
    ctx.gameRulesType = "oneLine";
    const auto v = rules::checkTurn(records[i], records[i + 1], ctx);
    EXPECT_TRUE(v.ok()) << i << ": " << v.text;
    EXPECT_EQ(v.completesPlay, i == 1);
  }
}

// Three players: two give up, the one left wins after his next turn.
TEST(Replay, ThreePlayersTwoGiveUp) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"CATSDOG", "BIRDMEN", "HOPEFUL"}, "AEIOUYW")).problem.ok());
  const auto g1 = e.GiveUp();
  ASSERT_TRUE(g1.record);
  EXPECT_EQ(g1.record->currentPlayer, 2);
  ASSERT_TRUE(fixture::lay(e, {110, 111, 112, 113}, "BIRD"));
  EXPECT_EQ(e.currentScore, (4 + 1 + 2 + 3) * 2);
  ASSERT_TRUE(e.ApplyTurn().record);
  EXPECT_EQ(fixture::rackText(e, 2), "AEIOMEN");
  const auto g3 = e.GiveUp();
  ASSERT_TRUE(g3.record);
  EXPECT_EQ(g3.record->currentPlayer, 2) << "player 1 has left, so player 2 follows player 3";
  ASSERT_TRUE(fixture::lay(e, {98, 128, 143}, "MEN"));
  EXPECT_EQ(e.lastTurnWords, "MDEN");
  EXPECT_EQ(e.currentScore, 3 * 2 + 3 + 1 * 2 + 2);
  const auto end = e.ApplyTurn();
  EXPECT_TRUE(end.gameOver);
  EXPECT_EQ(end.winner, 2);
  EXPECT_EQ(e.players[1].score, 33);
  // The E laid was the first of the rack; slots 1, 4 and 6 drew U, Y, W.
  EXPECT_EQ(fixture::rackText(e, 2), "AUIOYEW");
  const std::map<int, std::string> board{{98, "M"},  {110, "B"}, {111, "I"}, {112, "R"},
                                         {113, "D"}, {128, "E"}, {143, "N"}};
  EXPECT_EQ(boardOf(e), board);
  EXPECT_EQ(e.alphabet.LettersFeed.size(), 95u);
  EXPECT_EQ(tilesIn(e), 109);
}

// Four players tie on points; eight skips end the game and the tie goes to
// the earlier player.
TEST(Replay, FourPlayersTieGoesToTheEarlierPlayer) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"CATSDOG", "BIRDMEN", "HOPEFUL", "WAXJIVE"})).problem.ok());
  ASSERT_TRUE(fixture::lay(e, {112, 113, 114}, "CAT"));
  ASSERT_TRUE(e.ApplyTurn().record);
  ASSERT_TRUE(fixture::lay(e, {98, 128, 143}, "BNE"));
  EXPECT_EQ(e.lastTurnWords, "BANE");
  ASSERT_TRUE(e.ApplyTurn().record);
  rules::TurnResult r;
  int turns = 0;
  while (!r.gameOver && turns < 20) {
    r = e.ConfirmSkip();
    ++turns;
  }
  EXPECT_EQ(turns, 8);
  EXPECT_EQ(e.players[0].score, 14);
  EXPECT_EQ(e.players[1].score, 8 + 1 + 4 + 1);
  EXPECT_EQ(r.winner, 1);
  EXPECT_EQ(e.skipCount, 8);
  EXPECT_EQ(e.noWordsTurnsCount, 8);
  EXPECT_EQ(e.currentPlayer, 2) << "the last skip was player 2's";
}

}  // namespace
