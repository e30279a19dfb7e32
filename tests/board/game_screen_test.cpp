// The screen around the board: the back key's order, the side panels, the
// layout for the device's safe area, the labels and leaving to the menu.
#include <gtest/gtest.h>

#include <map>

#include "board/transformer.h"
#include "game_fixture.h"
#include "platform/twin/counting_input.h"
#include "platform/twin/twin_node.h"

namespace board::testing {
namespace {

// Tests pick rack tiles by index, so the order matters: index 1 is the A and index 2 the T.
const std::vector<std::string> kRack1{"C", "A", "T", "S", "E", "R", "O"};
const std::vector<std::string> kRack2{"D", "O", "G", "S", "I", "N", "K"};

class GameScreen : public ::testing::Test {
 protected:
  void SetUp() override { f.startFrom(GameFixture::record("en", {kRack1, kRack2})); }
  GameFixture f;
};

// Swap mode is entered on top of the open menu, so three presses have three things to undo. Each
// stage also checks that the next layer is still there, which catches a press that closes two at
// once.
TEST_F(GameScreen, TheBackKeyClosesOneThingAtATimeThenLeavesToTheMenu) {
  f.click("leftMenuButton");
  f.click("swapButton");
  ASSERT_TRUE(f.gc().swapMode);
  ASSERT_TRUE(f.gc().isMenuOpen);
  f.back();
  EXPECT_FALSE(f.gc().swapMode);
  EXPECT_TRUE(f.gc().isMenuOpen);
  f.back();
  EXPECT_FALSE(f.gc().isMenuOpen);
  EXPECT_FALSE(f.p.scenes.find("curtain").activeSelf());
  EXPECT_EQ(f.p.scenes.pendingScene(), "");
  f.back();
  EXPECT_TRUE(f.p.scenes.find("loading").activeSelf());
  EXPECT_EQ(f.p.log.lines().back(), "go to menu on escape");
  EXPECT_EQ(f.p.scenes.currentSceneName(), "menu");
}

// The screen asks each frame whether the pointer is over the user interface;
// the ray cast walks every shown object, so a resting pointer must not pay it.
TEST_F(GameScreen, AFrameCastsForTheUserInterfaceOnlyWhenThePointerMoved) {
  // Counts the casts made through it. The pointer is still moved on the twin's own input, while
  // the screen now reads through this wrapper.
  platform::twin::CountingInput counted(f.p.input);
  f.services.input = &counted;
  const platform::Object button = f.p.scenes.find("applyButton");
  button.setRaycastTarget(true);
  // The rect is in canvas units and the pointer in screen pixels, so the centre is multiplied by
  // the canvas scale: x 100, width 50 and scale 2 would give 250.
  const platform::Rect r = button.rect();
  const float scale = f.p.scenes.canvasScale();
  const platform::Vec2 onButton{(r.x + r.width / 2) * scale, (r.y + r.height / 2) * scale};
  f.p.input.pointerMoved(f.cellPoint(112));
  f.frame();
  // The count after the first move is the baseline. Its exact size is left open; what matters is
  // that it stops growing.
  const int afterMove = counted.uiCasts();
  EXPECT_GE(afterMove, 1);
  EXPECT_FALSE(f.gc().uiTouched) << "the board's centre is no user interface";
  for (int i = 0; i < 30; ++i) f.frame();
  EXPECT_EQ(counted.uiCasts(), afterMove) << "a second of frames with the pointer at rest";
  f.p.input.pointerMoved(onButton);
  f.frame();
  EXPECT_EQ(counted.uiCasts(), afterMove + 1);
  EXPECT_TRUE(f.gc().uiTouched);
  for (int i = 0; i < 30; ++i) f.frame();
  EXPECT_EQ(counted.uiCasts(), afterMove + 1);
  // counted is local to this body and dies before the fixture, so the services must point back at
  // the twin's input.
  f.services.input = &f.p.input;
}

struct BackCase {
  const char* name;
  std::function<void(GameFixture&)> open;
  const char* object;  // shown before, hidden after one back press
};

class BackKeyCloses : public ::testing::TestWithParam<BackCase> {};

// One setup serves all the cases: index 0 is a joker, index 1 an A and index 2 a T, and the word
// list holds just "at".
TEST_P(BackKeyCloses, TheOpenAlertOrDialogAndNothingElse) {
  GameFixture f;
  f.startFrom(GameFixture::record("en", {{"*", "A", "T", "S", "E", "R", "O"}, kRack2}));
  f.loadWords("at\n");
  GetParam().open(f);
  // Fatal, because a dialog that never opened would let the hidden check after the press pass for
  // nothing.
  ASSERT_TRUE(f.p.scenes.find(GetParam().object).activeSelf());
  f.back();
  EXPECT_FALSE(f.p.scenes.find(GetParam().object).activeSelf());
  EXPECT_EQ(f.p.scenes.currentSceneName(), "game");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackKeyCloses,
    ::testing::Values(BackCase{"error_alert", [](GameFixture& f) { f.click("applyButton"); }, "ErrorAlert"},
                      BackCase{"no_word_alert",
                               [](GameFixture& f) {
                                 // T on 112 and A on 113 read TA, which the one-word list does not
                                 // hold, so applying raises the not-found alert.
                                 f.drag(f.rackTilePoint(2), f.cellPoint(112));
                                 f.drag(f.rackTilePoint(1), f.cellPoint(113));
                                 f.click("applyButton");
                               },
                               "NoWordAlert"},
                      BackCase{"confirmation", [](GameFixture& f) { f.click("menuSkipBtn"); }, "confirmationDialog"},
                      BackCase{"joker_choice", [](GameFixture& f) { f.drag(f.rackTilePoint(0), f.cellPoint(112)); },
                               "SelectJokerLetter"}),
    [](const auto& info) { return std::string(info.param.name); });

// The menu waits one canvas height below its place and rises to 0. The frames straddle the half
// second: after 0.25 s it is on its way, after 0.25 + 0.26 = 0.51 s it has arrived.
TEST_F(GameScreen, SidePanelsSlideInHalfASecondUnderTheCurtain) {
  auto menu = f.p.scenes.find("menuPanel");
  const float h = f.gc().canvasHeight;
  EXPECT_FLOAT_EQ(menu.anchoredPosition().y, -h);
  f.click("leftMenuButton");
  EXPECT_TRUE(f.p.scenes.find("curtain").activeSelf());
  f.p.loop.runFrame(0.25);
  EXPECT_GT(menu.anchoredPosition().y, -h);
  EXPECT_LT(menu.anchoredPosition().y, 0);
  f.p.loop.runFrame(0.26);
  EXPECT_FLOAT_EQ(menu.anchoredPosition().y, 0);
  // The dictionary opens over the menu, which closes; the curtain stays.
  f.click("menuVocabularyBtn");
  EXPECT_FALSE(f.gc().isMenuOpen);
  EXPECT_TRUE(f.gc().isVocabularyPanelOpen);
  EXPECT_TRUE(f.p.scenes.find("curtain").activeSelf());
  f.settle();
  EXPECT_FLOAT_EQ(f.p.scenes.find("vocabularyPanel").anchoredPosition().x, 0);
  f.back();
  f.settle();
  EXPECT_FLOAT_EQ(f.p.scenes.find("vocabularyPanel").anchoredPosition().x, -f.gc().canvasWidth);
  EXPECT_FALSE(f.p.scenes.find("curtain").activeSelf());
}

TEST_F(GameScreen, TheDictionaryPanelStaysPutWhileAWordCheckRuns) {
  struct Busy final : OnlineGameLink {
    void checkWords(const std::string&) override {}
    void saveProgress(const rules::ProgressData&) override {}
    bool wordCheckInProgress() const override { return true; }
    bool connected() const override { return true; }
    void checkForChangedTurn(int32_t) override {}
  } busy;
  f.gc().online = &busy;
  f.gc().switchVocabularyPanel(true);
  EXPECT_FALSE(f.gc().isVocabularyPanelOpen);
  EXPECT_FALSE(f.p.scenes.find("curtain").activeSelf());
  // busy ends with this body while the fixture lives on, so the screen must drop the pointer
  // first.
  f.gc().online = nullptr;
}

// The game menu closes up where a one-device game hides its buttons.
TEST_F(GameScreen, TheGameMenuStacksItsShownButtonsWithoutGaps) {
  f.click("leftMenuButton");
  // Neighbours stand 170 apart. A hidden button that kept its place would push a later one a step
  // lower and fail here.
  const std::vector<std::pair<const char*, float>> shown = {
      {"menuMainMenuBtn", -260}, {"menuVocabularyBtn", -430}, {"skipTurnButton", -600}, {"giveUpButton", -770}};
  for (const auto& [name, y] : shown) {
    const auto button = f.p.scenes.find(name);
    EXPECT_TRUE(button.activeSelf()) << name;
    EXPECT_FLOAT_EQ(button.anchoredPosition().y, y) << name;
  }
}

TEST_F(GameScreen, OneDeviceGamesHideHistoryChatAndMeaningsAndShowTheMenuButton) {
  for (const char* name : {"historyButton", "chatButton", "meaningsButton", "leftHomeButton", "internetMenuButton"}) {
    EXPECT_FALSE(f.p.scenes.find(name).activeSelf()) << name;
  }
  EXPECT_TRUE(f.p.scenes.find("leftMenuButton").activeSelf());
  EXPECT_TRUE(f.p.scenes.find("gameTypeFewWords").activeSelf());
  EXPECT_FALSE(f.p.scenes.find("gameTypeOneLine").activeSelf());
  // The variant is named, not only drawn.
  EXPECT_EQ(f.textOf("gameTypeFewWordsTxt"), "Game rules: Several words");
}

// Not a GameScreen test, because the preference has to be stored before the game starts and that
// class starts it in SetUp.
TEST(GameScreenSound, TheVolumeFollowsTheSoundPreference) {
  for (int sound : {0, 1}) {
    GameFixture f;
    f.p.preferences.setInt("sound", sound);
    f.startFrom(GameFixture::record("en", {kRack1, kRack2}));
    EXPECT_FLOAT_EQ(f.p.audio.masterVolume(), static_cast<float>(sound));
  }
}

TEST_F(GameScreen, LabelsComeFromTheLocalisationTable) {
  EXPECT_EQ(f.textOf("confirmBtnYesTxt"), "Yes");
  EXPECT_EQ(f.textOf("loadingAlertTxt"), "Checking words...");
  EXPECT_EQ(f.textOf("localPlayer3Label"), "P3");
  // This label is added after the start, so its text has to come from the ApplyLanguage call
  // below, which finds it by its tag.
  auto premium = platform::twin::addChild(f.gc().board, "label", false);
  premium.setTag("PremiumTileWord");
  f.gc().ApplyLanguage();
  EXPECT_EQ(premium.text(), "<size=18>" + Language::instance->getString("game_premium_tile_word") + "</size>");
}

TEST_F(GameScreen, TheMenuButtonLeavesForTheMenu) {
  f.click("menuMainMenuBtn");
  EXPECT_TRUE(f.p.scenes.find("loading").activeSelf());
  f.frame();
  EXPECT_EQ(f.p.scenes.currentSceneName(), "menu");
  EXPECT_EQ(f.p.log.lines().back(), "go to main menu");
}

struct SafeAreaCase {
  float bottomInset;
  bool moves;
};

class SafeArea : public ::testing::TestWithParam<SafeAreaCase> {};

TEST_P(SafeArea, ABottomInsetOfMoreThanTwoPixelsMovesBoardButtonsAndRacksDown) {
  GameFixture f;
  // The area starts above the inset and loses that height: an inset of 3 gives y 3 and height
  // 1917.
  f.p.device.setSafeArea({0, GetParam().bottomInset, 1080, 1920 - GetParam().bottomInset});
  float lowered = 0;
  f.global().progress = GameFixture::record("en", {kRack1, kRack2});
  f.loadGame();
  f.gc().lowerCameraYMin = [&](float by) { lowered = by; };
  const auto board = f.gc().board.position();
  const auto buttonsTop = f.p.scenes.find("ButtonsPanel").offsetMax().y;
  const auto rack = f.gc().players[0].UILettersPanel.localPosition();
  f.gc().FitUIElements();
  // The shift is 23 canvas units. For the board it becomes world units: its share of the canvas
  // height times the camera's visible height, twice the orthographic size. A canvas height of 1920
  // and a size of 10 would give about 0.24.
  const float off = 23.f / f.gc().canvasHeight * f.p.scenes.camera().orthographicSize() * 2;
  const float expectBoard = GetParam().moves ? off : 0;
  const float expectUi = GetParam().moves ? 23 : 0;
  EXPECT_NEAR(board.y - f.gc().board.position().y, expectBoard, 1e-4);
  EXPECT_NEAR(lowered, expectBoard / 2, 1e-4);
  // The buttons' top edge comes down; in the shifted layout their bottom edge sits 16 above the anchors.
  EXPECT_NEAR(buttonsTop - f.p.scenes.find("ButtonsPanel").offsetMax().y, expectUi, 1e-3);
  if (GetParam().moves) {
    EXPECT_FLOAT_EQ(f.p.scenes.find("ButtonsPanel").offsetMin().y, 16);
  }
  EXPECT_NEAR(rack.y - f.gc().players[0].UILettersPanel.localPosition().y, expectUi, 1e-3);
  // This anchor comes from the screen's shape and not from the inset, so it is 1 - 0.5625 = 0.4375
  // in all three cases.
  EXPECT_FLOAT_EQ(f.p.scenes.find("ButtonsPanel").anchorMax().y, 1 - 1080.f / 1920.f);
}

// 2 and 3 lie on the two sides of the limit: an inset of exactly 2 leaves the layout alone.
INSTANTIATE_TEST_SUITE_P(Cases, SafeArea,
                         ::testing::Values(SafeAreaCase{3, true}, SafeAreaCase{2, false}, SafeAreaCase{0, false}));

// applied holds the tiles already on the board, by cell; laid is where the rack's A is dropped.
// The preview is expected at x and y, in cell steps from cell 112 at the centre, with y growing
// upwards.
struct PreviewCase {
  const char* name;
  std::map<int, std::string> applied;
  int laid;
  float x, y;
};

class ScorePreview : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(ScorePreview, SitsInAFreeCellBesideTheAnchorAndStaysOnTheBoard) {
  const auto c = GetParam();
  GameFixture f;
  f.startFrom(GameFixture::record("en", {kRack1, kRack2}, c.applied));
  f.drag(f.rackTilePoint(1), f.cellPoint(c.laid));
  auto preview = f.p.scenes.find("newScoreBlock");
  ASSERT_TRUE(preview.activeSelf());
  EXPECT_FLOAT_EQ(preview.position().x, c.x);
  EXPECT_FLOAT_EQ(preview.position().y, c.y);
}

// Fills seven cells. A step of 1 runs along a row and a step of 15 down a column, from 112 to 202.
std::map<int, std::string> cells(int first, int step, const char* letter) {
  std::map<int, std::string> m;
  for (int i = 0; i < 7; ++i) m[first + i * step] = letter;
  return m;
}

// A row up to cell 118 with tiles above and below cell 119, the last of the row.
std::map<int, std::string> boxedIn() {
  // Cell 119 has 118 on its left and the board's edge on its right; 104 and 134 are one row of 15
  // above and below it.
  auto m = cells(112, 1, "E");
  m[104] = "A";
  m[134] = "A";
  return m;
}

// Cell 127 lies at (0, -1), so its right neighbour is (1, -1). Cell 119 lies at (7, 0) with
// nothing to its right, so the preview goes below, to (7, -1). Cell 217 is in the bottom row but
// still has (1, -7) free. Boxed in, the corner is (7.5, 0.5), and x is pulled back to 7.05.
INSTANTIATE_TEST_SUITE_P(Cases, ScorePreview,
                         ::testing::Values(PreviewCase{"right_is_free", cells(112, 1, "E"), 127, 1, -1},
                                           PreviewCase{"right_edge_takes_below", cells(112, 1, "E"), 119, 7, -1},
                                           PreviewCase{"bottom_edge", cells(112, 15, "E"), 217, 1, -7},
                                           // No free neighbour: the anchor's upper right corner,
                                           // pulled in so the whole bubble stays on the board.
                                           PreviewCase{"boxed_in_at_the_edge", boxedIn(), 119, 7.05f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Slot 3 is the middle one, at x 0. A canvas width of 700 would give a step of 100, slots from
// -300 to 300 and colliders 98 wide.
TEST_F(GameScreen, RackSlotsAreLaidOutAcrossTheCanvasWidth) {
  const float j = f.gc().canvasWidth / 7;
  for (int i = 0; i < 7; ++i) {
    const auto& slot = *f.gc().UITileSlots[static_cast<std::size_t>(i)];
    EXPECT_FLOAT_EQ(slot.object.anchoredPosition().x, (static_cast<float>(i) - 3) * j);
    EXPECT_FLOAT_EQ(slot.object.sizeDelta().x, j);
    EXPECT_FLOAT_EQ(slot.UITile->object.colliderSize().x, j - 2);
  }
}

}  // namespace
}  // namespace board::testing

namespace board::testing {
namespace {

struct PollRecorder final : OnlineGameLink {
  void checkWords(const std::string&) override {}
  void saveProgress(const rules::ProgressData&) override {}
  bool wordCheckInProgress() const override { return false; }
  bool connected() const override { return true; }
  void checkForChangedTurn(int32_t gameId) override { polls.push_back(gameId); }
  std::vector<int32_t> polls;
};

// An Internet game in which the opponent (player 2) is to move.
void startWaiting(GameFixture& f, int timeout, int noOpponent, int inviteCode) {
  // The record gives the turn to player 2 while youArePlayer is 1, and this mismatch is what makes
  // the screen wait.
  auto r = GameFixture::record("en", {kRack1, kRack2}, {{112, "A"}, {113, "T"}}, 2);
  r.game_id = 42;
  r.youArePlayer = 1;
  r.timeout = timeout;
  r.noOpponent = noOpponent;
  r.inviteCode = inviteCode;
  // names and avatarsId are optional and need a value before set can be called; their indexes
  // count from 0.
  r.names.emplace();
  r.names->set(0, "Ann");
  r.names->set(1, "Bob");
  r.avatarsId.emplace();
  r.avatarsId->set(0, 6);
  r.avatarsId->set(1, 7);
  f.global().progress = r;
  f.global().gameType = "internet";
  f.loadGame();
}

struct WaitCase {
  const char* name;
  int timeout;
  int noOpponent;
  int inviteCode;
  const char* timeText;  // what fills the opponent's-turn text; none: the no-opponent text
};

class WaitingPanel : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitingPanel, ShowsTheOpponentsTimeOrTheInviteCode) {
  const auto c = GetParam();
  GameFixture f;
  startWaiting(f, c.timeout, c.noOpponent, c.inviteCode);
  f.frame();
  EXPECT_TRUE(f.p.scenes.find("notYourTurnPanel").activeSelf());
  EXPECT_TRUE(f.gc().paused);
  EXPECT_EQ(platform::twin::TwinNode::of(f.p.scenes.find("playerName_p2"))->visibleText(), "Bob");
  const auto& lang = *Language::instance;
  std::string expected;
  if (c.timeText) {
    expected = lang.getFormattedString("game_opponents_turn", c.timeText);
  } else {
    expected = lang.getString("games_panel_no_opponent");
    if (c.inviteCode > 0) expected += " " + lang.getFormattedString("games_panel_code", std::to_string(c.inviteCode));
  }
  EXPECT_EQ(f.textOf("notYourTurnText"), expected);
}

// Seconds are cut off, not rounded: 59 minutes and 59 seconds still show 59m., while 3600 shows 1h
// 0m. with the zero written out. Without an opponent the 500 seconds must not appear at all.
INSTANTIATE_TEST_SUITE_P(Cases, WaitingPanel,
                         ::testing::Values(WaitCase{"hours_and_minutes", 3 * 3600 + 25 * 60 + 10, 0, 0, "3h 25m."},
                                           WaitCase{"minutes_only", 59 * 60 + 59, 0, 0, "59m."},
                                           WaitCase{"one_hour", 3600, 0, 0, "1h 0m."},
                                           WaitCase{"no_opponent", 500, 1, 0, nullptr},
                                           WaitCase{"no_opponent_with_code", 500, 1, 1234, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The timeout of 4 s is shorter than the poll interval of 5 s. Nothing has been asked by 4.9 s; at
// 5.1 s there is one poll, for game 42, and the screen has left for the menu.
TEST(WaitingForTheOpponent, AsksTheServerEveryFiveSecondsAndGivesUpWhenTheTimeHasRunOut) {
  GameFixture f;
  PollRecorder link;
  startWaiting(f, 4, 0, 0);
  f.gc().online = &link;
  f.p.loop.advance(4.9);
  EXPECT_TRUE(link.polls.empty());
  f.p.loop.advance(0.2);
  EXPECT_EQ(link.polls, std::vector<int32_t>{42});
  EXPECT_EQ(f.p.scenes.currentSceneName(), "menu");
  EXPECT_EQ(f.p.log.lines().back(), "timeout less than 0");
}

TEST(WaitingForTheOpponent, ASentTurnShowsLoadingAndTheBackKeyStillLeadsToTheMenu) {
  GameFixture f;
  startWaiting(f, 3600, 0, 0);
  // While this flag is set, as after sending a turn, the panel shows the loading text in place of
  // the remaining time.
  f.gc().notYourTurnPanelInvalid = true;
  f.frame();
  EXPECT_EQ(f.textOf("notYourTurnText"), "Loading...");
  // A lost answer must not hold the player here; the connection keeps the save.
  f.back();
  EXPECT_EQ(f.p.scenes.currentSceneName(), "menu");
  EXPECT_EQ(f.p.log.lines().back(), "go to menu on escape");
}

TEST(WaitingForTheOpponent, WhileASentTurnWaitsTheBackKeyClosesAnOpenPanelFirst) {
  GameFixture f;
  startWaiting(f, 3600, 0, 0);
  f.gc().notYourTurnPanelInvalid = true;
  f.gc().switchDetails(true);
  f.back();
  EXPECT_FALSE(f.gc().isDetailsPanelOpen);
  EXPECT_EQ(f.p.scenes.currentSceneName(), "game");
}

}  // namespace
}  // namespace board::testing
