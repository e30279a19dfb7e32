// Turn endings on the game screen: the apply button with its alerts and the
// local word check, the confirmation dialog, skips, give-up, the game end,
// and the record stored after every turn.
#include <gtest/gtest.h>

#include <algorithm>

#include "dictionary/word_case.h"
#include "game_fixture.h"
#include "platform/twin/twin_node.h"
#include "rules/save_file.h"

namespace board::testing {
namespace {

const std::vector<std::string> kTurnsRack1{"C", "A", "T", "S", "E", "R", "O"};
const std::vector<std::string> kTurnsRack2{"D", "O", "G", "S", "I", "N", "K"};

// Reads the save file back from disk, so a test sees what was written and not what the game holds
// in memory. Any status but Loaded gives nullopt, which callers must rule out before they look
// inside.
std::optional<rules::ProgressData> savedRecord(GameFixture& f) {
  auto outcome = rules::loadLocalProgress(f.global().dataPath);
  if (outcome.status != rules::LoadStatus::Loaded) return std::nullopt;
  return outcome.record;
}

int shownScore(GameFixture& f, int k) {
  std::string t = f.gc().players[static_cast<std::size_t>(k)].scoreTxt.text();
  // The mark on the player to move is one character but three bytes in UTF-8, hence the 3: "12"
  // with the mark is 5 bytes long and is cut to 2. A seat without a player shows a dash, which
  // stoi cannot read, so k has to be a seat in play.
  if (t.ends_with("\u2190")) t.erase(t.size() - 3);
  return std::stoi(t);
}

struct AlertCase {
  const char* name;
  std::vector<std::pair<std::string, int>> moves;
  const char* text;
};

class ApplyAlerts : public ::testing::TestWithParam<AlertCase> {};

TEST_P(ApplyAlerts, AFailedCheckShowsItsErrorAndPausesTheBoard) {
  GameFixture f;
  f.startFrom(GameFixture::record("en", {kTurnsRack1, kTurnsRack2}));
  f.lay(GetParam().moves);
  f.click("applyButton");
  ASSERT_TRUE(f.p.scenes.find("ErrorAlert").activeSelf());
  EXPECT_EQ(f.textOf("errorAlertTxt"), GetParam().text);
  EXPECT_TRUE(f.gc().paused);
  EXPECT_FALSE(f.p.scenes.find("confirmationDialog").activeSelf());
  f.click("errorAlertCloseButton");
  // Closing the alert holds the pause for a tenth of a second more. The two frames end on either
  // side of it, 0.0999 s and 0.1001 s after the click.
  f.p.loop.runFrame(0.0999);
  EXPECT_TRUE(f.gc().paused);
  f.p.loop.runFrame(0.0002);
  EXPECT_FALSE(f.gc().paused);
}

// The lone tile lies on the centre, 112, so it fails for want of a neighbour and nothing else; A
// and T on 100 and 101 are joined but miss the centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyAlerts,
    ::testing::Values(AlertCase{"nothing_laid", {}, "YOU HAVE TO PLACE LETTERS FIRST"},
                      AlertCase{"lone_tile", {{"A", 112}}, "LETTERS MUST BE CONNECTED"},
                      AlertCase{"off_centre", {{"A", 100}, {"T", 101}}, "THE FIRST WORD MUST CROSS THE CENTRAL CELL"}),
    [](const auto& info) { return std::string(info.param.name); });

// No word list is loaded here, so with checking on the screen has to wait for an answer and shows
// the loading alert; with checking off nothing is asked and the dialog opens at once.
TEST(ApplyButton, WithoutAWordListOrCheckingTheWordsGoToTheServerOrStraightToTheDialog) {
  for (bool checking : {true, false}) {
    GameFixture f;
    f.startFrom(GameFixture::record("en", {kTurnsRack1, kTurnsRack2}));
    f.gc().dictChecking = checking;
    f.lay({{"A", 112}, {"T", 113}});
    f.click("applyButton");
    EXPECT_EQ(f.p.scenes.find("LoadingAlert").activeSelf(), checking);
    EXPECT_EQ(f.p.scenes.find("confirmationDialog").activeSelf(), !checking);
  }
}

TEST(ApplyButton, TheServersAnswerOpensTheDialogOrTheNotFoundAlert) {
  for (bool valid : {true, false}) {
    GameFixture f;
    f.startFrom(GameFixture::record("en", {kTurnsRack1, kTurnsRack2}));
    // Plays the server: it keeps the words it is given, and the test delivers the answer itself
    // through wordsChecked, so the waiting and the answered state can both be looked at.
    struct Recorder final : OnlineGameLink {
      void checkWords(const std::string& w) override { sent.push_back(w); }
      void saveProgress(const rules::ProgressData&) override {}
      bool wordCheckInProgress() const override { return false; }
      bool connected() const override { return true; }
      void checkForChangedTurn(int32_t) override {}
      std::vector<std::string> sent;
    } link;
    f.gc().online = &link;
    f.lay({{"A", 112}, {"T", 113}, {"S", 114}});
    f.click("applyButton");
    EXPECT_EQ(link.sent, std::vector<std::string>{"ATS"});
    EXPECT_TRUE(f.p.scenes.find("LoadingAlert").activeSelf());
    f.gc().wordsChecked(valid, "\r\nATS ");
    EXPECT_FALSE(f.p.scenes.find("LoadingAlert").activeSelf());
    EXPECT_EQ(f.p.scenes.find("confirmationDialog").activeSelf(), valid);
    EXPECT_EQ(f.p.scenes.find("NoWordAlert").activeSelf(), !valid);
    EXPECT_TRUE(f.gc().paused);
    f.gc().online = nullptr;
  }
}

struct WordCase {
  const char* name;
  const char* language;
  std::vector<std::string> rack;
  std::vector<std::pair<std::string, int>> moves;
  const char* list;
  bool known;
  const char* unknownText;
};

class LocalWordCheck : public ::testing::TestWithParam<WordCase> {};

TEST_P(LocalWordCheck, KnownWordsOpenTheConfirmationAndUnknownOnesTheNotFoundAlert) {
  const auto c = GetParam();
  GameFixture f(c.language);
  // The second rack: a letter every set has.
  f.startFrom(GameFixture::record(c.language, {c.rack, {std::string(c.language) == "en" ? "A" : "\u0410"}}));
  f.loadWords(c.list);
  f.lay(c.moves);
  f.click("applyButton");
  EXPECT_EQ(f.p.scenes.find("confirmationDialog").activeSelf(), c.known);
  EXPECT_EQ(f.p.scenes.find("NoWordAlert").activeSelf(), !c.known);
  EXPECT_TRUE(f.gc().paused);
  if (!c.known) {
    EXPECT_EQ(platform::twin::TwinNode::of(f.p.scenes.find("noWordAlertTxt"))->visibleText(), c.unknownText);
  }
}

// The racks hold capitals and the lists small letters, so a known word is found only if the case
// is mapped on the way. The unknown case lays T before A: TA is not in the list although AT is.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalWordCheck,
    ::testing::Values(WordCase{"english_known", "en", kTurnsRack1, {{"A", 112}, {"T", 113}}, "at\ncat\n", true, ""},
                      WordCase{"english_unknown",
                               "en",
                               kTurnsRack1,
                               {{"T", 112}, {"A", 113}},
                               "at\ncat\n",
                               false,
                               "WORD NOT FOUND IN THE DICTIONARY: \r\n\r\nTA "},
                      WordCase{"ukrainian_with_i",
                               "ua",
                               {"\u041A", "\u0406", "\u0422", "\u0410", "\u0411", "\u0412", "\u0413"},
                               {{"\u041A", 112}, {"\u0406", 113}, {"\u0422", 114}},
                               "\u043A\u0456\u0442\n",
                               true,
                               ""},
                      WordCase{"ukrainian_with_ge",
                               "ua",
                               {"\u0490", "\u0410", "\u0412", "\u041A", "\u0411", "\u0406", "\u0413"},
                               {{"\u0490", 112}, {"\u0410", 113}, {"\u0412", 114}},
                               "\u0491\u0430\u0432\n",
                               true,
                               ""},
                      WordCase{"russian_with_yo",
                               "ru",
                               {"\u0401", "\u0416", "\u0410", "\u0411", "\u0412", "\u0413", "\u0414"},
                               {{"\u0401", 112}, {"\u0416", 113}},
                               "\u0451\u0436\n",
                               true,
                               ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalWordCheck, TheProposalButtonOpensTheDictionaryWithTheWordsAndSaysItNeedsAConnection) {
  GameFixture f;
  f.startFrom(GameFixture::record("en", {kTurnsRack1, kTurnsRack2}));
  f.loadWords("at\n");
  f.lay({{"T", 112}, {"A", 113}});
  f.click("applyButton");
  // This test sets no online link, so the panel shows its no-connection part, yet the words are
  // filled in all the same. The button closes the alert in place of the alert's own close button,
  // so it has to end the pause too.
  f.click("proposeButton");
  EXPECT_FALSE(f.p.scenes.find("NoWordAlert").activeSelf());
  EXPECT_TRUE(f.gc().isVocabularyPanelOpen);
  EXPECT_TRUE(f.p.scenes.find("curtain").activeSelf());
  EXPECT_EQ(f.p.scenes.find("proposalInput").inputText(), "TA (please add to the dictionary)");
  EXPECT_TRUE(f.p.scenes.find("noInternetContainer").activeSelf());
  EXPECT_FALSE(f.p.scenes.find("isInternetContainer").activeSelf());
  EXPECT_FALSE(f.gc().paused);
}

struct CaseMapping {
  const char* in;
  const char* lower;
  const char* upper;
};

class WordCaseMapping : public ::testing::TestWithParam<CaseMapping> {};

TEST_P(WordCaseMapping, MapsTheThreeAlphabetsAndLeavesTheRest) {
  EXPECT_EQ(dictionary::lowerCaseWord(GetParam().in), GetParam().lower);
  EXPECT_EQ(dictionary::upperCaseWord(GetParam().in), GetParam().upper);
}

// Capital and small letters do not lie at one fixed distance: U+041A to U+043A is 0x20, U+0406 to
// U+0456 is 0x50 and U+0490 to U+0491 is 1. In the last case the byte C3 is not followed by a
// continuation byte, so the pair is not valid UTF-8: both bytes must pass unchanged, and the z
// after them is still mapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordCaseMapping,
    ::testing::Values(CaseMapping{"Cat", "cat", "CAT"},
                      CaseMapping{"\u041A\u0406\u0442", "\u043A\u0456\u0442", "\u041A\u0406\u0422"},
                      CaseMapping{"\u0490\u0404\u0407\u0401", "\u0491\u0454\u0457\u0451", "\u0490\u0404\u0407\u0401"},
                      CaseMapping{"\u041C'\u042F\u0427", "\u043C'\u044F\u0447", "\u041C'\u042F\u0427"},
                      CaseMapping{"\u042A\u042B\u042D", "\u044A\u044B\u044D", "\u042A\u042B\u042D"},
                      CaseMapping{"\xC3\xC0z", "\xC3\xC0z", "\xC3\xC0Z"}));

TEST(Turns, AnAppliedMovePulsesItsTilesRefillsTheRackPassesTheTurnAndIsSaved) {
  GameFixture f;
  f.startFrom(GameFixture::record("en", {kTurnsRack1, kTurnsRack2}));
  f.gc().dictChecking = false;
  f.lay({{"A", 112}, {"T", 113}});
  f.p.loop.advance(3);  // the first banner has long ended
  // Taken before the confirmation, because the points belong to player 1's move and the turn
  // passes there. The same number must turn up on his score and in the saved record.
  const int points = f.gc().engine.currentScore;
  f.click("applyButton");
  EXPECT_TRUE(f.textOf("confirmationDialogTxt").starts_with("Dictionary check is successful! Apply \"AT\" for "));
  f.click("confirmBtnYes");
  EXPECT_FALSE(f.p.scenes.find("confirmationDialog").activeSelf());
  EXPECT_TRUE(f.tileOn(112)->completed);
  f.p.loop.runFrame(0.09);
  EXPECT_GT(f.tileOn(112)->object.localScale().x, 1.f);
  EXPECT_EQ(f.p.audio.played().back(), "apply");
  EXPECT_EQ(f.gc().engine.currentPlayer, 2);
  EXPECT_EQ(f.textOf("newPlayerTitleTxt"), "PLAYER 2 TURN");
  EXPECT_EQ(shownScore(f, 0), points);
  // Player 1's rack is full again, each tile in its own slot.
  std::vector<UISlot*> slots;
  for (auto* t : f.gc().players[0].UITiles) {
    EXPECT_TRUE(t->object.activeSelf());
    slots.push_back(t->UISlot);
  }
  // Sorting puts equal pointers side by side, and unique returns the end only when it finds no
  // such pair, so two tiles sharing a slot would show here.
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(std::unique(slots.begin(), slots.end()), slots.end());
  auto saved = savedRecord(f);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->currentPlayer, 2);
  EXPECT_EQ(saved->lastTurnWords, "AT");
  EXPECT_EQ(saved->pointsToAdd, points);
  EXPECT_EQ(saved->boardData->get(112, ""), "A");
  // The banner starts half a second after the change of player.
  f.p.scenes.find("newPlayerTitle").setAnchoredPosition({-500, 0});
  f.p.loop.runFrame(0.3);
  EXPECT_FLOAT_EQ(f.p.scenes.find("newPlayerTitle").anchoredPosition().x, -500);
  f.p.loop.runFrame(0.3);
  f.p.loop.runFrame(0.1);
  EXPECT_GT(f.p.scenes.find("newPlayerTitle").anchoredPosition().x, -500);
}

TEST(Turns, FourConfirmedSkipsEndATwoPlayerGameWithNobodyWinning) {
  GameFixture f;
  f.startFrom(GameFixture::record("en", {kTurnsRack1, kTurnsRack2}));
  // Four skips are two for each player. The counter in the record runs on across the change of
  // player, and the game must not end before the fourth.
  for (int skip = 1; skip <= 4; ++skip) {
    EXPECT_FALSE(f.p.scenes.find("GameOverUI").activeSelf()) << skip;
    f.click("menuSkipBtn");
    EXPECT_EQ(f.textOf("confirmationDialogTxt"), "Are you sure you want to skip turn?");
    f.click("confirmBtnYes");
    // The fourth skip ends the game, and the record saved then has no board, so it is checked
    // after the loop.
    if (skip < 4) {
      auto saved = savedRecord(f);
      ASSERT_TRUE(saved);
      EXPECT_EQ(saved->lastTurnWords, "#skip#");
      EXPECT_EQ(saved->skipCount, skip);
    }
  }
  EXPECT_TRUE(f.p.scenes.find("GameOverUI").activeSelf());
  EXPECT_EQ(f.textOf("gameOverText"), "PLAYER 0 WINS!");
  EXPECT_EQ(f.p.audio.played().back(), "finish");
  auto saved = savedRecord(f);
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->hasBoard());
}

TEST(Turns, LettersOnTheBoardComeBackToTheRackWhenTheTurnIsSkippedOrGivenUp) {
  for (const char* button : {"menuSkipBtn", "menuGiveUpBtn"}) {
    SCOPED_TRACE(button);
    GameFixture f;
    f.startFrom(GameFixture::record("en", {kTurnsRack1, kTurnsRack2, kTurnsRack2}));
    f.lay({{"A", 112}, {"T", 113}});
    // Held from before the turn passes, so the last check still looks at player 1's A and not at a
    // tile of the player who follows.
    UITile& a = f.rackTile(1);
    f.click(button);
    f.click("confirmBtnYes");
    f.settle();
    EXPECT_EQ(f.gc().engine.currentPlayer, 2);
    EXPECT_EQ(f.tileOn(112), nullptr);
    EXPECT_EQ(f.tileOn(113), nullptr);
    EXPECT_TRUE(f.cellFree(112));
    // The skipper keeps his letters; the leaver's go back to the feed.
    EXPECT_EQ(a.object.activeSelf(), std::string(button) == "menuSkipBtn");
  }
}

TEST(Turns, AfterTheEndARestartShowsTheSetupPanelEvenWhenNothingCouldBeSaved) {
  GameFixture f;
  // The directory does not exist, so no save can be written there. The restart must therefore
  // reach the setup panel without the help of a file.
  f.global().dataPath = (f.dir / "missing" / "lexorn_en.dat").string();
  f.startFrom(GameFixture::record("en", {kTurnsRack1, kTurnsRack2}));
  for (int skip = 0; skip < 4; ++skip) {
    f.click("menuSkipBtn");
    f.click("confirmBtnYes");
  }
  ASSERT_TRUE(f.p.scenes.find("GameOverUI").activeSelf());
  EXPECT_FALSE(std::filesystem::exists(f.global().dataPath));
  f.click("restartButton");
  f.frame();
  EXPECT_TRUE(f.p.scenes.find("mainMenu").activeSelf());
  EXPECT_FALSE(f.p.scenes.find("GameUI").activeSelf());
}

// The local save file keeps which cells hold jokers: restored, a joker shows
// its letter without a score and scores nothing; a save of an older build,
// without the list, restores it with its letter's score as before.
TEST(Turns, AnAppliedJokerIsSavedAsItsLetterAndRestoredWithoutAScore) {
  rules::ProgressData saved;
  {
    // The first game lives in its own block, so it is gone before the record is restored, and
    // nothing but the copied record passes to the new games.
    GameFixture f;
    f.startFrom(GameFixture::record("en", {{"*", "A", "T", "S", "E", "R", "O"}, kTurnsRack2}));
    f.gc().dictChecking = false;
    f.drag(f.rackTilePoint(0), f.cellPoint(112));
    for (auto& j : f.gc().jokerLetters) {
      if (j._letter == "Q") j.object.performClick();
    }
    f.settle();
    f.lay({{"A", 113}});
    f.click("applyButton");
    f.click("confirmBtnYes");
    auto record = savedRecord(f);
    ASSERT_TRUE(record);
    saved = *record;
  }
  EXPECT_EQ(saved.boardData->get(112, ""), "Q");
  EXPECT_EQ(saved.jokerCells, (std::vector<int32_t>{112}));
  for (const bool oldSave : {false, true}) {
    auto record = saved;
    if (oldSave) record.jokerCells.reset();
    GameFixture g;
    g.startFrom(record);
    auto* joker = g.tileOn(112);
    ASSERT_NE(joker, nullptr);
    EXPECT_EQ(platform::twin::TwinNode::of(joker->letterText)->visibleText(), "Q");
    const int q = g.gc().engine.alphabet.GetLetterScore("Q");
    EXPECT_EQ(joker->scoreText.text(), oldSave ? std::to_string(q) : "") << oldSave;
    EXPECT_EQ(g.gc().engine.board.slot(112)->tile->score, oldSave ? q : 0) << oldSave;
    EXPECT_EQ(joker->object.color().hex(), "#63FAFFFF");
    EXPECT_EQ(g.tileOn(113)->scoreText.text(), "1") << "a letter tile keeps its score";
  }
}

TEST(Turns, AGiveUpRunsAfterAQuarterSecondAndTheOtherPlayerWinsAfterHisTurn) {
  GameFixture f;
  f.startFrom(GameFixture::record("en", {kTurnsRack1, kTurnsRack2}));
  const auto feed = f.gc().engine.alphabet.LettersFeed.size();
  f.click("menuGiveUpBtn");
  EXPECT_EQ(f.textOf("confirmationDialogTxt"), "Give up?");
  f.click("confirmBtnYes");
  // The two frames fix the moment of the hand-over: player 1 is still to move after 0.34 s and no
  // longer after 0.34 + 0.02 = 0.36 s.
  f.p.loop.runFrame(0.34);
  EXPECT_EQ(f.gc().engine.currentPlayer, 1);
  f.p.loop.runFrame(0.02);
  EXPECT_EQ(f.gc().engine.currentPlayer, 2);
  // The whole rack of seven goes back to the feed.
  EXPECT_EQ(f.gc().engine.alphabet.LettersFeed.size(), feed + 7);
  // With player 1 gone, this one skip is the last turn and ends the game, where two players who
  // both stay need four.
  f.click("menuSkipBtn");
  f.click("confirmBtnYes");
  EXPECT_TRUE(f.p.scenes.find("GameOverUI").activeSelf());
  EXPECT_EQ(f.textOf("gameOverText"), "PLAYER 2 WINS!");
}

TEST(Turns, AWholeGameUntilTheTilesRunOutEndsWithTheHigherScore) {
  GameFixture f;
  f.startFrom(GameFixture::record("en", {{"A", "T", "S"}, {"O", "N"}}, {}, 1, 0));
  f.gc().dictChecking = false;
  auto play = [&](const std::vector<std::pair<std::string, int>>& moves) {
    f.lay(moves);
    f.click("applyButton");
    // A failed ASSERT leaves this lambda and not the test, so the steps after play would still
    // run.
    ASSERT_TRUE(f.p.scenes.find("confirmationDialog").activeSelf());
    f.click("confirmBtnYes");
    f.settle();
  };
  play({{"A", 112}, {"T", 113}});
  EXPECT_EQ(f.gc().engine.currentPlayer, 2);
  // O and N go one row below A and T, on 112 + 15 and 113 + 15, so they touch the first word. The
  // columns then read AO and TN; checking is off, so no list is asked about them.
  play({{"O", 127}, {"N", 128}});
  // The second player emptied his rack last in turn order: the first gets one more turn.
  EXPECT_FALSE(f.p.scenes.find("GameOverUI").activeSelf());
  EXPECT_EQ(f.gc().engine.currentPlayer, 1);
  // The feed is empty, so player 1 has just the S left; on 114 it makes ATS and empties his rack
  // as well.
  play({{"S", 114}});
  ASSERT_TRUE(f.p.scenes.find("GameOverUI").activeSelf());
  const int s1 = shownScore(f, 0), s2 = shownScore(f, 1);
  ASSERT_NE(s1, s2);
  EXPECT_EQ(f.textOf("gameOverText"), std::string("PLAYER ") + (s1 > s2 ? "1" : "2") + " WINS!");
  auto saved = savedRecord(f);
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->hasBoard());
  EXPECT_FALSE(f.global().progress.hasBoard());
}

}  // namespace
}  // namespace board::testing
