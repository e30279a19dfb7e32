// Setting a session up, the record a running game writes, and its restore.
#include <gtest/gtest.h>

#include <optional>

#include "record_fixture.h"
#include "rules/game_engine.h"

namespace {

using rules::GameEngine;
using rules::GameKind;
using rules::ProgressData;

// Counts tiles wherever they lie: board, racks and bag. Blank cells are left out, but each rack
// entry counts, even an empty one. Board, racks and bag must be present in the record, as they are
// read unchecked.
int tilesIn(const ProgressData& pd) {
  int n = 0;
  for (const auto& [cell, l] : *pd.boardData) n += l.empty() ? 0 : 1;
  for (const auto& [k, rack] : *pd.tilesOnHands) n += static_cast<int>(rack.size());
  return n + static_cast<int>(pd.LettersFeed->size());
}

TEST(NewGame, DealsSevenTilesPerPlayerInTurnOrderFromTheFullBag) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "ua", draws);
  const auto start = e.StartNewGame(3);
  ASSERT_TRUE(start.problem.ok());
  // Three racks of seven take 21 tiles, so the full Ukrainian bag has 115.
  EXPECT_EQ(e.alphabet.LettersFeed.size(), 94u);
  EXPECT_EQ(e.currentPlayer, 1);
  EXPECT_EQ(start.turn.bannerPlayer, 1);
  EXPECT_EQ(e.gameRulesType, "fewWords");
  // The bag starts in table order: nine А, two Б, four В ...
  EXPECT_EQ(fixture::rackText(e, 1), "\u0410\u0410\u0410\u0410\u0410\u0410\u0410");
  // The first rack took seven of the nine А, so this one gets the last two, both Б and three of
  // the four В.
  EXPECT_EQ(fixture::rackText(e, 2), "\u0410\u0410\u0411\u0411\u0412\u0412\u0412");
  // With three players the fourth seat exists but takes no part.
  EXPECT_EQ(e.players[3].active, false);
  EXPECT_FALSE(e.StartNewGame(5).problem.ok());
  GameEngine net(GameKind::Internet, "en", draws);
  EXPECT_FALSE(net.StartNewGame(3).problem.ok()) << "Internet games have two players";
}

TEST(NewGame, InternetGameTakesVariantHostFlagAndNamesFromTheRecord) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Internet, "en", draws);
  ProgressData r;
  r.gameRulesType = "oneLine";
  r.hostFriendsGame = "true";
  r.names = rules::OrderedMap<int32_t, std::string>{};
  // Only the first seat is named, so the second one shows the placeholder checked below.
  r.names->set(0, "Ann");
  ASSERT_TRUE(e.StartNewGame(2, r).problem.ok());
  EXPECT_EQ(e.gameRulesType, "oneLine");
  EXPECT_TRUE(e.hostFriend);
  EXPECT_EQ(e.noOpponent, 1);
  EXPECT_EQ(e.players[0].name, "Ann");
  EXPECT_EQ(e.players[1].name, "???");
}

TEST(SaveProgress, WritesEveryCellAndTheFixedFields) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  // "*" is the joker. The rack has no A, so the A of CAT below has to be laid with it.
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"C*TSDOG", "BIRDMEN"}, "XYZ")).problem.ok());
  ASSERT_TRUE(fixture::lay(e, {112, 113, 114}, "CAT"));
  const auto r = e.ApplyTurn();
  ASSERT_TRUE(r.record);
  const auto& pd = *r.record;
  ASSERT_EQ(pd.boardData->size(), 225u);
  int i = 0;
  // Cells must come in ascending order with no gaps, so the expected key counts up from 0 along
  // with the loop.
  for (const auto& [cell, letter] : *pd.boardData) EXPECT_EQ(cell, i++);
  EXPECT_EQ(pd.boardData->get(113), "A") << "a joker is saved as its letter";
  EXPECT_EQ(pd.boardData->get(0), "");
  // The fallback "?" tells a missing entry from an empty one: a nameless player is still written,
  // with an empty name.
  EXPECT_EQ(pd.names->get(1, "?"), "");
  EXPECT_EQ(pd.avatarsId->get(1), 6);
  EXPECT_EQ(pd.hostFriendsGame, "false");
  EXPECT_EQ(pd.gameRulesType, "fewWords");
  // C gives 4, the joker 0 and T 2; the word is doubled, which makes 12.
  EXPECT_EQ(pd.pointsToAdd, (4 + 0 + 2) * 2);
  EXPECT_EQ(pd.youArePlayer, 0);
  EXPECT_EQ(pd.timeout, 0);
  EXPECT_FALSE(pd.language);
  EXPECT_FALSE(pd.gameEndedDate);
  // The whole English set is 109 tiles, so laying the word and refilling the rack neither lost nor
  // duplicated any.
  EXPECT_EQ(tilesIn(pd), 109);
}

TEST(Restore, GivesBackTheSameGameAndTheLastWordsLightUp) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"C*TSDOG", "BIRDMEN"}, "XYZ")).problem.ok());
  ASSERT_TRUE(fixture::lay(e, {112, 113, 114}, "CAT"));
  const auto saved = *e.ApplyTurn().record;

  GameEngine f(GameKind::Local, "en", draws);
  const auto start = f.StartGame(saved);
  ASSERT_TRUE(start.problem.ok());
  EXPECT_TRUE(f.loadedGame);
  EXPECT_EQ(f.currentPlayer, 2);
  EXPECT_EQ(start.turn.bannerPlayer, 2);
  EXPECT_TRUE(f.board.BoardSlots[113].completed);
  EXPECT_FALSE(f.board.BoardSlots[113].free);
  EXPECT_EQ(f.board.BoardSlots[113].tile->score, 0) << "a restored joker scores nothing";
  // The order of the bag must survive as well, since later draws depend on it.
  EXPECT_EQ(f.alphabet.LettersFeed, e.alphabet.LettersFeed);
  EXPECT_EQ(fixture::rackText(f, 1), fixture::rackText(e, 1));
  EXPECT_EQ(fixture::rackText(f, 2), "BIRDMEN");
  EXPECT_EQ(f.players[0].score, 12);
  EXPECT_EQ(f.highlight.lastWords, (std::vector<int32_t>{112, 113, 114}));
  // The turn's points are the one expected difference, so they are checked, then copied over
  // before the records are compared whole.
  auto again = *f.SaveProgress();
  EXPECT_EQ(again.pointsToAdd, 0) << "the points of a turn are not restored";
  again.pointsToAdd = saved.pointsToAdd;
  EXPECT_EQ(again, saved) << "saving the restored game writes the same record";
}

// The record says which cells hold jokers, so a joker laid in an earlier
// turn keeps scoring 0 in every later word through it; a record without the
// list (written before it existed) scores every restored tile by its letter.
TEST(Restore, AJokerOfAnEarlierTurnScoresNothingInALaterWord) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Internet, "en", draws);
  auto first = fixture::record("en", {"C*TSDOG", "BIRDMEN"}, "XYZ");
  // Each Internet game here is seen from one player's side: player 1 lays the first word, and
  // player 2 later opens the saved record.
  first.youArePlayer = 1;
  ASSERT_TRUE(e.StartGame(first).problem.ok());
  ASSERT_TRUE(fixture::lay(e, {112, 113, 114}, "CAT"));  // the A is the joker
  const auto saved = *e.ApplyTurn().record;
  EXPECT_EQ(saved.boardData->get(113), "A");
  EXPECT_EQ(saved.jokerCells, (std::vector<int32_t>{113}));

  struct Case {
    const char* what;
    std::optional<std::vector<int32_t>> jokerCells;
    int tileScore;
  };
  // The same saved game is opened twice, with and without its joker list; the last value is what
  // the A on 113 is then worth.
  for (const Case& c : {Case{"listed", std::vector<int32_t>{113}, 0}, Case{"no list", std::nullopt, 1}}) {
    auto record = saved;
    record.jokerCells = c.jokerCells;
    record.youArePlayer = 2;
    GameEngine g(GameKind::Internet, "en", draws);
    ASSERT_TRUE(g.StartGame(record).problem.ok()) << c.what;
    EXPECT_EQ(g.board.BoardSlots[113].tile->score, c.tileScore) << c.what;
    // B on 98 and D on 128 (both double their letter): "BAD" down through the A on 113.
    ASSERT_TRUE(fixture::lay(g, {98, 128}, "BD")) << c.what;
    ASSERT_EQ(g.errorCode, 0) << c.what;
    // B counts 4 * 2 = 8 and D 3 * 2 = 6, so the word scores 14 with the joker known and 15 when
    // the A counts 1.
    EXPECT_EQ(g.currentScore, 4 * 2 + c.tileScore + 3 * 2) << c.what;
    const auto next = *g.ApplyTurn().record;
    // Without a list in the restored record, the next one still gets a list, but an empty one.
    EXPECT_EQ(next.jokerCells, c.jokerCells ? c.jokerCells : std::vector<int32_t>{})
        << c.what << ": the list goes on; without one no earlier joker is known";
  }
}

// Tiles already in the saved rack must stay in their slots; the bag fills only the others.
TEST(Restore, DrawsOnlyForSlotsBeyondTheSavedRack) {
  fixture::FrontDraws draws;
  auto rec = fixture::record("en", {"CAT", "BIRDMEN"}, "XYZQ");
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(rec).problem.ok());
  // Three letters were saved, so the four open slots take X, Y, Z and Q from the front of the bag.
  EXPECT_EQ(fixture::rackText(e, 1), "CATXYZQ");
  EXPECT_EQ(fixture::rackText(e, 2), "BIRDMEN");

  auto gaps = fixture::record("en", {"CT", "BIRDMEN"}, "XYZQ");
  gaps.tilesOnHands->set(0, {"C", "", " ", "T"});
  GameEngine f(GameKind::Local, "en", draws);
  ASSERT_TRUE(f.StartGame(gaps).problem.ok());
  // The two blank slots are filled first, with X and Y; the three slots past the saved four take
  // Z, Q and then A, the next letter in the bag.
  EXPECT_EQ(fixture::rackText(f, 1), "CXYTZQA") << "blank entries are drawn for too";
}

TEST(Restore, ShortRackWithAnEmptyBagLeavesFinishedSlots) {
  fixture::FrontDraws draws;
  auto rec = fixture::record("en", {"CAT", "BIRDMEN"});
  int cell = 0;
  // Puts the whole bag on the board, so the bag can be empty while the tile count still holds.
  // Jokers go down as E, because the board stores a joker as its letter.
  for (const auto& l : *rec.LettersFeed) rec.boardData->set(cell++, l == "*" ? "E" : l);
  rec.LettersFeed->clear();
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(rec).problem.ok());
  EXPECT_EQ(e.players[0].rack.tilesInHand(), 3);
  // The three tiles leave four slots that cannot be filled, and the last of them is marked
  // finished. The player still holds tiles, so he is not complete.
  EXPECT_TRUE(e.players[0].rack.tiles[6].finished);
  EXPECT_FALSE(e.players[0].complete);
}

TEST(Restore, InternetRecordCarriesNamesAvatarsAndTheResultOnlyWithAnEndDate) {
  fixture::FrontDraws draws;
  auto rec = fixture::record("en", {"CATSDOG", "BIRDMEN"});
  rec.youArePlayer = 2;
  rec.currentPlayer = 2;
  rec.names = rules::OrderedMap<int32_t, std::string>{};
  rec.names->set(0, "Ann");
  rec.names->set(1, "Bob");
  rec.avatarsId = rules::OrderedMap<int32_t, int32_t>{};
  rec.avatarsId->set(0, 12);
  rec.avatarsId->set(1, 40);
  // A winner is set while the end date is still missing, which the first restore has to ignore.
  rec.winnerId = 1;
  rec.inviteCode = 1234;
  rec.timeout = 500;
  GameEngine e(GameKind::Internet, "en", draws);
  const auto start = e.StartGame(rec);
  ASSERT_TRUE(start.problem.ok());
  EXPECT_EQ(e.winnerId, 0) << "no end date, no winner";
  EXPECT_EQ(e.players[1].name, "Bob");
  EXPECT_EQ(e.players[0].avatarId, 12);
  EXPECT_EQ(e.inviteCode, 1234);
  EXPECT_EQ(e.timeout, 500);
  EXPECT_TRUE(start.turn.turnOnThisDevice);

  // Adding the end date is the only change: the same winner now counts, and nobody is to move any
  // more.
  rec.gameEndedDate = "1700000000";
  GameEngine f(GameKind::Internet, "en", draws);
  const auto ended = f.StartGame(rec);
  EXPECT_EQ(f.winnerId, 1);
  EXPECT_FALSE(ended.turn.turnOnThisDevice);
  EXPECT_FALSE(ended.turn.bannerPlayer);
}

TEST(Restore, InternetSecondPlayerGetsTheLastChanceWhenTheFirstRackIsEmpty) {
  fixture::FrontDraws draws;
  // The first rack is empty, and with the bag emptied below it cannot be refilled.
  auto rec = fixture::record("en", {"", "BIRDMEN"});
  int cell = 0;
  for (const auto& l : *rec.LettersFeed) rec.boardData->set(cell++, l == "*" ? "E" : l);
  rec.LettersFeed->clear();
  rec.currentPlayer = 2;
  rec.youArePlayer = 2;
  GameEngine e(GameKind::Internet, "en", draws);
  const auto start = e.StartGame(rec);
  ASSERT_TRUE(start.problem.ok());
  EXPECT_TRUE(start.lastChanceTurn);
  EXPECT_EQ(e.currentPlayer, 2);
  // The board is 15 cells wide, so 127 lies directly below 112 and the word runs down.
  ASSERT_TRUE(fixture::lay(e, {112, 127}, "BI"));
  const auto r = e.ApplyTurn();
  ASSERT_TRUE(r.record);
  EXPECT_TRUE(r.record->justCompletedPlay);
  EXPECT_EQ(r.record->currentPlayer, 1);

  // The racks and the bag are the same as before; only the player to move differs.
  rec.currentPlayer = 1;
  GameEngine f(GameKind::Internet, "en", draws);
  EXPECT_FALSE(f.StartGame(rec).lastChanceTurn) << "only when the second player moves next";
}

TEST(Restore, RefusedRecordLeavesTheGameAsItWas) {
  fixture::FrontDraws draws;
  GameEngine e(GameKind::Local, "en", draws);
  ASSERT_TRUE(e.StartGame(fixture::record("en", {"CATSDOG", "BIRDMEN"})).problem.ok());
  // Taken before the refused load, so that a partial change to the running game would show.
  const auto before = *e.SaveProgress();
  auto bad = fixture::record("en", {"CATSDOG", "BIRDMEN"});
  // Cells run from 0 to 224, so this one entry makes an otherwise good record unusable.
  bad.boardData->set(300, "A");
  const auto start = e.StartGame(bad);
  EXPECT_EQ(start.problem.problem, rules::RecordProblem::CellOutOfRange);
  EXPECT_EQ(*e.SaveProgress(), before);
  // Applying a record to a running game must refuse it in the same way as starting from it.
  EXPECT_EQ(e.ApplyProgress(bad).problem, rules::RecordProblem::CellOutOfRange);
  EXPECT_EQ(*e.SaveProgress(), before);
}

// One-device give-up: the leaver's letters go to the bag once, so the count
// of tiles holds through every save and restore.
TEST(GiveUp, TileCountSurvivesSaveAndRestore) {
  for (int players = 2; players <= 4; ++players) {
    // A fixed seed for each player count keeps the deal the same from run to run.
    rules::SeededRandom random(static_cast<uint64_t>(players));
    GameEngine e(GameKind::Local, "ru", random);
    ASSERT_TRUE(e.StartNewGame(players).problem.ok());
    const auto r = e.GiveUp();
    ASSERT_TRUE(r.record) << players;
    // 117 tiles is the full Russian set; adding the leaver's seven letters to the bag twice would
    // give 124.
    EXPECT_EQ(tilesIn(*r.record), 117) << players;
    EXPECT_TRUE(rules::checkConservation(*r.record, e.alphabet).ok());
    GameEngine f(GameKind::Local, "ru", random);
    ASSERT_TRUE(f.StartGame(*r.record).problem.ok()) << players;
    const auto again = *f.SaveProgress();
    EXPECT_EQ(tilesIn(again), 117) << "the restored leaver draws a new rack from the bag";
    // A new game starts with player 1, so he is the one who gave up. His rack is full again after
    // the restore, and the total above shows that those seven tiles left the bag.
    EXPECT_EQ(f.players[0].rack.tilesInHand(), 7);
  }
}

}  // namespace
