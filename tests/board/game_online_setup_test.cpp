// Setting up an Internet game on the screen: two seats whatever the setup
// panel's input says, the history panel's header (names, "???" for a seat
// nobody has taken, avatar pictures without level badges), the history
// request, the last-chance turn of a record whose first rack is empty, and
// the last move's outline told from the board shown a turn before.
#include <gtest/gtest.h>

#include <algorithm>

#include "online_screen_fixture.h"
#include "platform/twin/twin_node.h"
#include "rules/move_check.h"

namespace board::testing {
namespace {

struct SetupCase {
  const char* name;
  bool restored;  // the record has a board; otherwise a new game
  int gameId;
  int noOpponent;
  const char* name1;  // the record's names ("" leaves the key out)
  const char* name2;
  int avatar1, avatar2;  // the record's avatars (-1 leaves the key out)
  // What the header shows.
  const char* nick1;
  const char* nick2;
  const char* picture1;  // nullptr: no picture, the seat is nobody's yet
  const char* picture2;
  bool timeLineAsked;
};

rules::ProgressData recordFor(const SetupCase& c) {
  rules::ProgressData r;
  if (c.restored) {
    r = OnlineScreen::game(1);
  } else {
    // What a "joined" = "no" answer becomes: no board, names and avatars.
    r.hostFriendsGame = "true";
    r.gameRulesType = "oneLine";
  }
  r.game_id = c.gameId;
  r.noOpponent = c.noOpponent;
  r.names.emplace();
  r.avatarsId.emplace();
  for (const auto& [k, name, avatar] : {std::tuple{0, c.name1, c.avatar1}, std::tuple{1, c.name2, c.avatar2}}) {
    if (*name) r.names->set(k, name);
    if (avatar >= 0) r.avatarsId->set(k, avatar);
  }
  return r;
}

class InternetSetup : public OnlineScreen, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(InternetSetup, TheHeaderShowsTheSeatsAndTheHistoryIsAskedForANumberedGame) {
  const auto& c = GetParam();
  // Left over from a three-player game on this device.
  f.p.scenes.find("inputPlayersCount").setInputText("3");
  startFrom(recordFor(c));
  auto& gc = f.gc();
  ASSERT_TRUE(gc.GameUI.activeSelf());
  EXPECT_EQ(gc.engine.playersCount, 2);
  EXPECT_FALSE(gc.engine.players[2].active);

  EXPECT_EQ(f.textOf("timeLinePlayer1Nick"), c.nick1);
  EXPECT_EQ(f.textOf("timeLinePlayer2Nick"), c.nick2);
  const std::pair<const char*, const char*> avatars[] = {{"timeLinePlayer1Avatar", c.picture1},
                                                         {"timeLinePlayer2Avatar", c.picture2}};
  for (const auto& [avatarName, expected] : avatars) {
    const auto avatar = f.p.scenes.find(avatarName);
    EXPECT_FALSE(avatar.find("levelContainer").activeSelf()) << avatarName;
    const auto picture = avatar.find("avatarPicture");
    EXPECT_EQ(picture.activeSelf(), expected != nullptr) << avatarName;
    if (expected) {
      EXPECT_EQ(picture.image(), expected) << avatarName;
    }
  }

  const auto asked = sent("getTimeLine");
  ASSERT_EQ(asked.size(), c.timeLineAsked ? 1u : 0u);
  if (c.timeLineAsked) {
    EXPECT_EQ(asked[0].value("gameId", ""), std::to_string(c.gameId));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InternetSetup,
                         ::testing::Values(
                             // The server numbers a new game with its first save; its history is asked for then.
                             SetupCase{"new_game_waits_for_an_opponent", false, 0, 1, "Ann", "", 12, -1, "Ann", "???",
                                       "avatars/avatar_12", nullptr, false},
                             SetupCase{"new_game_keeps_the_creator_only", false, 0, 1, "Ann", "Bob", 12, 40, "Ann",
                                       "???", "avatars/avatar_12", nullptr, false},
                             SetupCase{"new_game_without_a_name", false, 0, 1, "", "", -1, -1, "???", "???",
                                       "avatars/avatar_06", nullptr, false},
                             SetupCase{"restored_game_of_two", true, kGameId, 0, "Ann", "Bob", 3, 40, "Ann", "Bob",
                                       "avatars/avatar_03", "avatars/avatar_40", true},
                             SetupCase{"restored_game_nobody_joined", true, kGameId, 1, "Ann", "", 3, -1, "Ann", "???",
                                       "avatars/avatar_03", nullptr, true},
                             SetupCase{"restored_game_with_a_foreign_avatar", true, kGameId, 0, "Ann", "Bob", 3, 900,
                                       "Ann", "Bob", "avatars/avatar_03", "avatars/avatar_06", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineScreen, ANewGameTakesTheCreatorsVariantAndHostFlagAndWaitsWithoutGivingUp) {
  SetupCase c{"", false, 0, 1, "Ann", "", 12, -1, "", "", nullptr, nullptr, false};
  startFrom(recordFor(c));
  auto& gc = f.gc();
  EXPECT_EQ(gc.engine.noOpponent, 1);
  EXPECT_TRUE(gc.engine.hostFriend);
  EXPECT_EQ(gc.engine.gameRulesType, "oneLine");
  EXPECT_TRUE(gc.gameTypeOneLine.activeSelf());
  EXPECT_FALSE(gc.gameTypeFewWords.activeSelf());
  // Two racks of seven from the full English set.
  EXPECT_EQ(gc.engine.alphabet.LettersFeed.size(), 109u - 14u);
  EXPECT_EQ(f.textOf("playerName_p2"), "???");
  // Nobody to give up to.
  EXPECT_FALSE(gc.giveUpButton.activeSelf());
  EXPECT_TRUE(gc.leftHomeButton.activeSelf());
  EXPECT_FALSE(gc.leftMenuButton.activeSelf());
  EXPECT_TRUE(gc.internetMenuButton.activeSelf());
}

TEST_F(OnlineScreen, TheFirstSaveOfAHostedGameIsNumberedByTheServerAndShowsTheInviteCode) {
  SetupCase c{"", false, 0, 1, "Ann", "", 12, -1, "", "", nullptr, nullptr, false};
  startFrom(recordFor(c));
  f.click("menuSkipBtn");
  f.click("confirmBtnYes");
  const auto saves = sent("saveGame");
  ASSERT_EQ(saves.size(), 1u);
  const auto& form = saves[0];
  for (const auto& [key, value] :
       {std::pair{"game_id", "0"}, std::pair{"playersCount", "2"}, std::pair{"currentPlayer", "2"},
        std::pair{"hostFriend", "true"}, std::pair{"gameRulesType", "oneLine"}, std::pair{"lastTurnWords", "#skip#"}}) {
    EXPECT_EQ(form.value(key, "(none)"), value) << key;
  }
  // Two seats only, whatever the setup panel held.
  EXPECT_TRUE(form.contains("tilesOnHands_1"));
  EXPECT_FALSE(form.contains("tilesOnHands_2"));
  EXPECT_FALSE(form.contains("scores_2"));
  f.frame();
  EXPECT_EQ(panelText(), loadingText());

  answer({{"action", "saveGame"},
          {"game", "new"},
          {"game_id", 77},
          {"invite_code", 1234},
          {"timeout", 86400},
          {"currentTurn", 1}});
  f.frame();
  const auto asked = sent("getTimeLine");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].value("gameId", ""), "77");
  EXPECT_EQ(panelText(),
            str("games_panel_no_opponent") + " " + Language::instance->getFormattedString("games_panel_code", "1234"));
}

struct LastChanceCase {
  const char* name;
  int youArePlayer;
  int currentPlayer;
  int winnerId;
  bool firstRackEmpty;
  bool lastChance;
};

class LastChance : public OnlineScreen, public ::testing::WithParamInterface<LastChanceCase> {};

TEST_P(LastChance, ErrorTenOnEitherDeviceWhenTheSecondPlayerMovesAfterTheFirstRanOut) {
  const auto& c = GetParam();
  // The bag is empty; the first player has laid his last letters.
  auto r = GameFixture::record("en", {c.firstRackEmpty ? std::vector<std::string>{} : kRack1, kRack2}, {},
                               c.currentPlayer, 0);
  r.game_id = kGameId;
  r.youArePlayer = c.youArePlayer;
  r.currentTurn = kTurn;
  r.timeout = 3600;
  r.names.emplace();
  r.names->set(0, "Ann");
  r.names->set(1, "Bob");
  if (c.winnerId) {
    r.winnerId = c.winnerId;
    r.gameEndedDate = "23.12.2026 05:00";
  }
  startFrom(r);
  auto& gc = f.gc();
  ASSERT_TRUE(gc.GameUI.activeSelf());
  EXPECT_EQ(gc.engine.lastChanceTurn, c.lastChance);
  EXPECT_EQ(gc.ErrorAlert.activeSelf(), c.lastChance);
  if (c.lastChance) {
    EXPECT_EQ(f.textOf("errorAlertTxt"), str(rules::errorAlertKey(rules::LastChance)));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LastChance,
                         ::testing::Values(LastChanceCase{"second_players_device", 2, 2, 0, true, true},
                                           LastChanceCase{"first_players_device", 1, 2, 0, true, true},
                                           LastChanceCase{"first_player_moves_next", 2, 1, 0, true, false},
                                           LastChanceCase{"letters_left", 2, 2, 0, false, false},
                                           LastChanceCase{"game_decided", 2, 2, 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineScreen, TheGameMenuLeadsToTheHistoryWhichItsCloseButtonOrTheBackKeyCloses) {
  start(2);
  auto& gc = f.gc();
  // Also while the opponent moves: the waiting panel leaves the menu's button free.
  f.frame();
  ASSERT_TRUE(gc.notYourTurnPanel.activeSelf());
  f.click("internetMenuButton");
  EXPECT_TRUE(gc.isMenuOpen);
  f.click("historyButton");
  EXPECT_FALSE(gc.isMenuOpen);
  EXPECT_TRUE(gc.isDetailsPanelOpen);
  EXPECT_TRUE(gc.curtain.activeSelf());
  f.click("detailsCloseButton");
  EXPECT_FALSE(gc.isDetailsPanelOpen);
  EXPECT_FALSE(gc.curtain.activeSelf());
  f.click("historyButton");
  f.back();
  EXPECT_FALSE(gc.isDetailsPanelOpen);
  EXPECT_EQ(f.p.scenes.currentSceneName(), "game");
}

// The cells whose tile wears the last move's outline.
std::vector<int32_t> outlinedCells() {
  std::vector<int32_t> cells;
  for (auto* bt : GameController::data->BoardTiles) {
    if (bt->object && bt->object.find("lastMoveMark").activeSelf()) cells.push_back(bt->currentslot);
  }
  std::sort(cells.begin(), cells.end());
  return cells;
}

// An Internet game: the opponent's S made CAT into CATS. The word key alone
// cannot tell the S from CAT; the board this screen showed a turn before can.
class LastMoveOnScreen : public OnlineScreen {
 protected:
  rules::ProgressData withBoard(const std::map<int, std::string>& cells, int turn, int currentPlayer) {
    auto r = GameFixture::record("en", {kRack1, kRack2}, cells, currentPlayer);
    r.game_id = kGameId;
    r.youArePlayer = 1;
    r.currentTurn = turn;
    r.timeout = 3600;
    r.names.emplace();
    r.names->set(0, "Ann");
    r.names->set(1, "Bob");
    r.newTurnLetterIds = rules::TextList{"111h"};
    r.lastTurnWords = "CATS";
    return r;
  }
  const std::map<int, std::string> kCat{{111, "C"}, {112, "A"}, {113, "T"}};
  const std::map<int, std::string> kCats{{111, "C"}, {112, "A"}, {113, "T"}, {114, "S"}};
};

TEST_F(LastMoveOnScreen, TheOpponentsTileIsToldFromTheBoardShownBeforeAlsoWhenTheGameOpensAgain) {
  startFrom(withBoard(kCat, kTurn, 2));
  EXPECT_EQ(outlinedCells(), (std::vector<int32_t>{111, 112, 113})) << "his first word, while the opponent moves";
  startFrom(withBoard(kCats, kTurn + 1, 1));
  EXPECT_EQ(outlinedCells(), std::vector<int32_t>{114});
  startFrom(withBoard(kCats, kTurn + 1, 1));
  EXPECT_EQ(outlinedCells(), std::vector<int32_t>{114}) << "the same turn opened again";
  // An app started afresh has seen no board of the game: the word's tiles.
  f.global().shownBoards.clear();
  startFrom(withBoard(kCats, kTurn + 1, 1));
  EXPECT_EQ(outlinedCells(), (std::vector<int32_t>{111, 112, 113, 114}));
}

}  // namespace
}  // namespace board::testing
