// One-device games with computer seats: the computer's turn, a reloaded
// game's seats, hints, and the review of every turn.
#include <gtest/gtest.h>

#include "ai/rules_bridge.h"
#include "computer_fixture.h"
#include "rules/save_file.h"

namespace board::testing {
namespace {

// The person at seat 1 skips; the computer's turn follows.
void personSkips(GameFixture& f) {
  // The skip goes through a confirmation, so both clicks are needed before the turn passes on.
  f.click("menuSkipBtn");
  f.click("confirmBtnYes");
}

// Its pause, its tiles' glide and the turn's end.
void computerMoves(GameFixture& f) { f.p.loop.advance(3.5); }

// Follows one computer turn in stages: the turn is handed over with the person's controls locked,
// half a second passes with nothing laid, then the move is made and the controls come back. The
// score is compared with the best move found before the computer laid a tile.
TEST(ComputerSeat, MovesAfterAPauseAndTheGameGoesOnToThePerson) {
  GameFixture f("en");
  shipGraphs(f, "en");
  f.loadGame();
  // One click turns a person's seat into the strong computer; the points-lost test below needs
  // three clicks to reach the weak one.
  f.click("seatChoice_p2");
  EXPECT_EQ(f.textOf("seatChoiceTxt_p2"), "Player 2: computer, strong");
  EXPECT_EQ(f.textOf("seatChoiceTxt_p1"), "Player 1: person");
  f.click("startGameButton");
  auto& gc = f.gc();
  ASSERT_TRUE(gc.computerSeat(2));
  EXPECT_EQ(f.textOf("localPlayer2Label"), "CPU2");
  personSkips(f);
  ASSERT_EQ(gc.engine.currentPlayer, 2);
  EXPECT_EQ(f.textOf("newPlayerTitleTxt"), "COMPUTER 2 TURN");
  EXPECT_TRUE(gc.paused) << "the person cannot touch the computer's tiles";
  EXPECT_FALSE(f.p.scenes.find("rightButtonsPanel").activeSelf());
  // At 0.5 s the computer is still waiting, but the search has already found its move. The 3.5 s
  // of computerMoves come on top, 4 s in all.
  f.p.loop.advance(0.5);
  EXPECT_EQ(tilesOnBoard(gc), 0) << "a short pause first";
  ASSERT_TRUE(gc.turnBest() && gc.turnBest()->played());
  // The score is copied out now, because the turn changes hands before it is compared.
  const int32_t best = gc.turnBest()->score;
  computerMoves(f);
  EXPECT_EQ(gc.engine.currentPlayer, 1);
  EXPECT_EQ(f.textOf("newPlayerTitleTxt"), "PLAYER 1 TURN");
  EXPECT_GT(tilesOnBoard(gc), 1);
  // currentPlayer and the seats count from 1 but the players vector from 0, so players[1] is seat
  // 2.
  EXPECT_EQ(gc.engine.players[1].score, best) << "strong plays the best move";
  EXPECT_FALSE(gc.paused);
  EXPECT_TRUE(f.p.scenes.find("rightButtonsPanel").activeSelf());
  // Its tiles glided onto their cells.
  for (const auto& cell : gc.engine.board.BoardSlots) {
    if (!cell.completed) continue;
    const auto* tile = f.tileOn(cell.index);
    ASSERT_NE(tile, nullptr);
    const auto at = tile->object.position();
    // Two arrays share the name BoardSlots: the engine's holds the state of the cells, the
    // controller's their scene objects. The same index addresses both, which lets a tile's
    // position be checked against its cell.
    const auto want = gc.BoardSlots[static_cast<std::size_t>(cell.index)].object.position();
    EXPECT_NEAR(at.x, want.x, 1e-3);
    EXPECT_NEAR(at.y, want.y, 1e-3);
  }
  // The review gets one entry for each finished turn, skips included: first the person's skip,
  // then the computer's move. The size is asserted because the next lines index into it.
  ASSERT_EQ(gc.review.size(), 2u);
  EXPECT_EQ(gc.review[0].kind, TurnKind::Skip);
  EXPECT_EQ(gc.review[1].seat, 2);
  EXPECT_EQ(gc.review[1].played.score, best);
}

// The start button must refuse a table without a person and leave the menu open with the warning.
// The refusal is not final: the same menu starts the game once a person has a seat.
TEST(ComputerSeat, AGameOfComputersAloneIsNotStarted) {
  GameFixture f("en");
  shipGraphs(f, "en");
  f.loadGame();
  f.click("seatChoice_p1");
  f.click("seatChoice_p2");
  f.click("startGameButton");
  EXPECT_TRUE(f.p.scenes.find("mainMenu").activeSelf());
  EXPECT_TRUE(f.p.scenes.find("setupWarningTxt").activeSelf());
  EXPECT_EQ(f.textOf("setupWarningTxt"), "At least one player must be a person");
  // A third seat for a person: the game starts.
  f.click("playersCountPlusButton");
  // The added seat begins as a person while seats 1 and 2 stay computers, so this one click is
  // enough to meet the rule.
  EXPECT_TRUE(f.p.scenes.find("seatChoice_p3").activeSelf());
  f.click("startGameButton");
  EXPECT_TRUE(f.p.scenes.find("GameUI").activeSelf());
  EXPECT_EQ(f.gc().engine.playersCount, 3);
}

// The save keeps the seats; a save without them (older) is of persons, and
// one of computers alone is played by persons rather than by itself.
struct SavedSeats {
  // Becomes the last part of the test's name, so it must be unique in the suite and hold only
  // characters that GoogleTest accepts there.
  const char* name;
  // nullopt stands for a save with no seats entry at all, which is not the same as a list of
  // persons.
  std::optional<rules::TextList> seats;
  // Whether seat 2, whose turn it is in the save, is expected to play by itself.
  bool computerMoves;
};

class ReloadedSeats : public ::testing::TestWithParam<SavedSeats> {};

// Loads a game saved at seat 2's turn and lets enough time pass for a computer to move. Whether
// the turn has gone on to seat 1 tells who sits there.
TEST_P(ReloadedSeats, KeepTheirPlayers) {
  const auto& c = GetParam();
  GameFixture f("en");
  shipGraphs(f, "en");
  // The board is empty and the last argument gives the turn to seat 2, so a tile on the board
  // later can only come from that seat's move.
  auto record = GameFixture::record("en", {{"C", "A", "T", "E", "R", "S", "O"}, {"D", "O", "G", "N", "I", "L", "U"}},
                                    {}, 2);
  record.seats = c.seats;
  f.startFrom(record);
  computerMoves(f);
  auto& gc = f.gc();
  EXPECT_EQ(gc.engine.currentPlayer, c.computerMoves ? 1 : 2);
  EXPECT_EQ(tilesOnBoard(gc) > 0, c.computerMoves);
  // The file is judged only where a turn was played; for the other rows the test says nothing
  // about it. The seats must be written back as they were read, or the computer would be lost at
  // the next load.
  const auto saved = rules::loadLocalProgress(f.dir / "lexorn_en.dat");
  if (c.computerMoves) {
    ASSERT_EQ(saved.status, rules::LoadStatus::Loaded);
    EXPECT_EQ(saved.record.seats, c.seats);
  }
}

// The last row names computers for both seats and still expects no move: seat 2 waits for a person
// although the save calls it weak.
INSTANTIATE_TEST_SUITE_P(Saves, ReloadedSeats,
                         ::testing::Values(SavedSeats{"OlderSaveHasPersons", std::nullopt, false},
                                           SavedSeats{"WeakComputer", rules::TextList{"person", "weak"}, true},
                                           SavedSeats{"MediumComputer", rules::TextList{"person", "medium"}, true},
                                           SavedSeats{"ComputersAlone", rules::TextList{"strong", "weak"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no word on its rack the computer exchanges, and the turn passes on.
TEST(ComputerSeat, WithoutAWordExchangesItsTiles) {
  GameFixture f("en");
  shipGraphs(f, "en");
  // There is no vowel here and the board is empty, so no letter is at hand to build a word on.
  const std::vector<std::string> hopeless = {"Q", "V", "V", "J", "X", "Z", "K"};
  auto record = GameFixture::record("en", {{"C", "A", "T", "E", "R", "S", "O"}, hopeless}, {}, 2);
  record.seats = rules::TextList{"person", "strong"};
  f.startFrom(record);
  auto& gc = f.gc();
  // Counted after the load and before the exchange. As many tiles are drawn as are put back, so
  // the size must be the same afterwards.
  const auto bag = gc.engine.alphabet.LettersFeed.size();
  computerMoves(f);
  EXPECT_EQ(gc.engine.currentPlayer, 1);
  EXPECT_EQ(tilesOnBoard(gc), 0);
  EXPECT_EQ(gc.engine.noWordsTurnsCount, 1);
  EXPECT_EQ(gc.engine.alphabet.LettersFeed.size(), bag);
  // An unchanged bag alone would fit a plain skip too; the changed rack shows that tiles were
  // really exchanged.
  EXPECT_NE(gc.engine.players[1].rack.savedLetters(), hopeless);
  ASSERT_EQ(gc.review.size(), 1u);
  EXPECT_EQ(gc.review[0].kind, TurnKind::Swap);
  // No move was possible, so the entry has no best move; code that reads best must allow for that.
  EXPECT_FALSE(gc.review[0].best);
  EXPECT_FALSE(gc.paused) << "the person's turn";
}

TEST(Hints, LayTheBestMoveCountDownAndStopAtZero) {
  GameFixture f("en");
  shipGraphs(f, "en");
  f.loadGame();
  // Two clicks take the count from its default of 3 down to 1, so that a single hint uses up the
  // supply.
  f.click("hintsCountMinusButton");
  f.click("hintsCountMinusButton");
  EXPECT_EQ(f.p.scenes.find("inputHintsCount").inputText(), "1");
  f.click("startGameButton");
  f.p.loop.runFrames(1);  // the turn's search
  auto& gc = f.gc();
  EXPECT_EQ(f.textOf("hintButtonTxt"), "1");
  ASSERT_TRUE(gc.turnBest() && gc.turnBest()->played());
  const auto best = *gc.turnBest();
  f.click("hintButton");
  f.settle();
  // Laid, not played: the rules engine takes it with the hint's points.
  EXPECT_EQ(gc.engine.newLetterIds.size(), best.tiles.size());
  EXPECT_EQ(gc.engine.errorCode, rules::MoveOk);
  EXPECT_EQ(gc.engine.currentScore, best.score);
  EXPECT_EQ(f.textOf("hintButtonTxt"), "0");
  // The turn is still open here, so the lower count must have been saved when the hint was given
  // and not at the turn's end. Each seat has its own count: seat 1 has 0 left, seat 2 still 1.
  const auto saved = rules::loadLocalProgress(f.dir / "lexorn_en.dat");
  ASSERT_EQ(saved.status, rules::LoadStatus::Loaded);
  EXPECT_EQ(saved.record.hintsLeft, (std::vector<int32_t>{0, 1})) << "a hint is not had back by leaving";
  // Taken back, and asked again: no hint is left.
  f.click("recallButton");
  EXPECT_TRUE(gc.engine.newLetterIds.empty());
  f.click("hintButton");
  EXPECT_TRUE(gc.engine.newLetterIds.empty());
  EXPECT_TRUE(f.p.scenes.find("ErrorAlert").activeSelf());
  EXPECT_EQ(f.textOf("errorAlertTxt"), "No hints left");
  f.click("errorAlertCloseButton");
  f.settle();
  // The refused request must leave the count at 0 and not take it to -1.
  EXPECT_EQ(gc.hintsLeft[0], 0);
}

// A hint only lays the tiles; the turn ends through the same apply button and confirmation as a
// move laid by hand. It then scores in full and counts as the best move in the review.
TEST(Hints, AConfirmedHintIsPlayedAsAnyMove) {
  GameFixture f("en");
  shipGraphs(f, "en");
  f.loadGame();
  f.click("startGameButton");
  f.p.loop.runFrames(1);  // the turn's search
  auto& gc = f.gc();
  const auto best = *gc.turnBest();
  f.click("hintButton");
  f.settle();
  f.click("applyButton");
  ASSERT_TRUE(f.p.scenes.find("confirmationDialog").activeSelf());
  f.click("confirmBtnYes");
  f.settle();
  EXPECT_EQ(gc.engine.currentPlayer, 2);
  EXPECT_EQ(gc.engine.players[0].score, best.score);
  // Only the seat that asked pays: 3 - 1 = 2 for seat 1, while seat 2 keeps its 3.
  EXPECT_EQ(gc.hintsLeft[0], 2);
  EXPECT_EQ(gc.hintsLeft[1], 3);
  ASSERT_EQ(gc.review.size(), 1u);
  EXPECT_EQ(gc.review[0].pointsLost(), 0);
  EXPECT_EQ(gc.review[0].played.tiles.size(), best.tiles.size());
}

// A person who only skips against a weak computer: each turn's points lost
// are the best move's points above those played, never below zero.
TEST(Review, PointsLostAreTheBestAboveThePlayedAndNeverNegative) {
  GameFixture f("en");
  shipGraphs(f, "en");
  f.loadGame();
  f.click("seatChoice_p2");
  f.click("seatChoice_p2");
  f.click("seatChoice_p2");
  EXPECT_EQ(f.textOf("seatChoiceTxt_p2"), "Player 2: computer, weak");
  f.click("startGameButton");
  auto& gc = f.gc();
  // Three rounds of two turns give the six entries expected below.
  for (int round = 0; round < 3; ++round) {
    personSkips(f);
    computerMoves(f);
  }
  ASSERT_EQ(gc.review.size(), 6u);
  bool weakLost = false;
  for (const auto& turn : gc.review) {
    ASSERT_TRUE(turn.best) << "a move exists on each of these boards";
    EXPECT_EQ(turn.pointsLost(), std::max(0, turn.best->score - turn.played.score));
    EXPECT_GE(turn.pointsLost(), 0);
    if (turn.seat == 1) {
      // A skip scores 0, so the whole of the best move's score is lost.
      EXPECT_EQ(turn.pointsLost(), turn.best->score);
    }
    // One weaker turn out of three is enough, since the weak computer may also happen on the best
    // move.
    if (turn.seat == 2) weakLost = weakLost || turn.pointsLost() > 0;
  }
  EXPECT_TRUE(weakLost) << "weak plays below the best";
  TurnReview beyond;
  // Built by hand, as the game above need not produce it: 25 - 40 is -15, which must come out as
  // 0.
  beyond.played.score = 40;
  beyond.best = ReviewMove{25, {"CAT"}, {}};
  EXPECT_EQ(beyond.pointsLost(), 0) << "a several-word move above the one-line best";
}

// Plays four turns, skip and move by turns, then steps back through them. Looking at an earlier
// turn may only hide tiles, never lose them, since closing the review must bring the whole board
// back.
TEST(Review, ShowsAPlayedTurnOnTheBoardAsItStoodAndItsBestMove) {
  GameFixture f("en");
  shipGraphs(f, "en");
  f.loadGame();
  f.click("seatChoice_p2");
  f.click("startGameButton");
  auto& gc = f.gc();
  personSkips(f);
  computerMoves(f);
  personSkips(f);
  computerMoves(f);
  ASSERT_EQ(gc.review.size(), 4u);
  f.click("leftMenuButton");
  gc.ShowReview();
  EXPECT_TRUE(f.p.scenes.find("reviewPanel").activeSelf());
  EXPECT_EQ(f.p.scenes.find("reviewList").children().size(), 4u);
  // Turn 2 as played: the tiles of turn 4 are off the board.
  gc.ShowReviewedTurn(1, false);
  // The index counts from 0, so review[3] is turn 4. A cell of that turn may have no tile or a
  // hidden one; both mean it is not seen.
  for (const auto& t : gc.review[3].played.tiles) {
    const auto* tile = f.tileOn(t.cell);
    if (tile) {
      EXPECT_FALSE(tile->object.activeSelf()) << t.cell;
    }
  }
  EXPECT_EQ(f.textOf("reviewShownTxt"), "Turn 2: played");
  // Turn 3 was the person's skip: nothing was played, yet its best move can still be shown.
  gc.ShowReviewedTurn(2, true);
  EXPECT_EQ(f.textOf("reviewShownTxt"), "Turn 3: best");
  gc.CloseReview();
  for (const auto& cell : gc.engine.board.BoardSlots) {
    if (cell.completed) {
      EXPECT_TRUE(f.tileOn(cell.index)->object.activeSelf());
    }
  }
}

TEST(TurnReviewText, ComesBackAsItWasAndRefusesWhatIsNotOne) {
  // The two samples cover both shapes: a move with words, tiles and a best move, and a swap with
  // none of them. One tile has its flag set and the others do not, so a flag lost on the way would
  // show.
  TurnReview move{2, TurnKind::Move, ReviewMove{12, {"CAT", "AT"}, {{112, "C", false}, {113, "A", true}}},
                  ReviewMove{20, {"TACO"}, {{97, "T", false}}}};
  TurnReview swap{1, TurnKind::Swap, {}, std::nullopt};
  for (const auto& turn : {move, swap}) EXPECT_EQ(decodeTurnReview(encodeTurnReview(turn)), turn);
  // Fields are parted by tabs. After the first row, each breaks one thing: seat 5, an unknown
  // kind, a score that is no number, cell 300, a tile without its letter, and a tile without the
  // colon.
  for (const char* bad : {"", "5\tmove\t0\t\t", "1\tdance\t0\t\t", "1\tmove\tx\t\t", "1\tmove\t0\t\t300:A",
                          "1\tmove\t0\t\t12:", "1\tmove\t0\t\t12A"}) {
    EXPECT_FALSE(decodeTurnReview(bad)) << bad;
  }
}

}  // namespace
}  // namespace board::testing
