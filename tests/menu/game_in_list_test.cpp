// Session entries of the menu's list, the time-left text and the avatar
// pictures.
#include "menu/game_in_list.h"

#include "menu_fixture.h"
#include "platform/markup.h"
#include "views/avatar.h"

namespace menu_test {
namespace {

// Builds entries inside the menu fixture's scene and records which player's statistics a click
// asks for.
class Entries : public MenuFixture {
 protected:
  // The expected time texts in these tests, such as "5h 30m.", are the English ones.
  Entries() { global->language = "en"; }
  // The player's own data is fixed here: id 77, avatar 9, level "3". Callers may pass a temporary
  // game, and me and actions end with this call, so the returned entry has to work without them.
  // The click callback captures this fixture, which therefore has to outlive any click.
  menu::GameInList make(const Json& game) {
    const menu::PlayerPanelData me{"Ann", 77, 9, "3"};
    menu::EntryActions actions;
    actions.showPlayerStats = [this](int id) { statsOf = id; };
    return menu::makeSessionEntry(p.scenes, find("GamesList"), net::JsonReader(game), me, *language, actions);
  }
  // 0 is no id used here, so a click that reports nothing fails the comparison.
  int statsOf = 0;
};

// Seconds are dropped, not rounded: 59 gives "0m." and 3599 gives "59m.". From one hour on,
// minutes stay even when they are 0, and 19800 splits into 5 * 3600 + 30 * 60. Zero and negative
// times give an empty text.
TEST_F(Entries, TimeLeftText) {
  const std::vector<std::pair<int, std::string>> cases = {
      {-5, ""}, {0, ""}, {1, "0m."}, {59, "0m."}, {60, "1m."}, {3599, "59m."}, {3600, "1h 0m."}, {19800, "5h 30m."}};
  for (const auto& [seconds, expected] : cases) {
    EXPECT_EQ(menu::turnTimeText(seconds, *language), expected) << seconds;
  }
}

// NaN has to read as "0", and 1e300 fits no built-in integer type, so it must come out in exponent
// form and not through an integer conversion.
TEST(NumberText, WholeNumbersWithoutDecimals) {
  const std::vector<std::pair<double, std::string>> cases = {{0, "0"},     {12, "12"},          {-3, "-3"},
                                                             {2.5, "2.5"}, {std::nan(""), "0"}, {1e300, "1e+300"}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(menu::numberText(value), expected) << value;
}

// 77 is the highest index with its own picture. 78 and -1, one step outside either end, both fall
// back to avatar_06.
TEST(AvatarPicture, TwoDigitNamesAndOutOfRange) {
  const std::vector<std::pair<int, std::string>> cases = {{0, "avatars/avatar_00"},
                                                          {7, "avatars/avatar_07"},
                                                          {77, "avatars/avatar_77"},
                                                          {78, "avatars/avatar_06"},
                                                          {-1, "avatars/avatar_06"}};
  for (const auto& [index, expected] : cases) EXPECT_EQ(Avatar::pictureName(index), expected) << index;
}

// Fields up to lastTurnWords go into the game's JSON; the rest say what the entry must show.
struct LayoutCase {
  const char* name;
  int youArePlayer;
  int currentPlayer;
  int unknownOpponent;
  int inviteCode;
  // "#swap#" and "#skip#" stand for a turn without a word and are shown as translated text; other
  // values are shown as they are.
  const char* lastTurnWords;
  // Expected
  int lastTurnSide;
  bool knownOpponent;
  const char* side1Nick;
  const char* side2Nick;
  // IconHosted is expected in the cases with a nonzero inviteCode, IconInternet in the others.
  const char* icon;
  // True exactly when youArePlayer equals currentPlayer.
  bool yourTurn;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from Entries.
class Layout : public Entries, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, SidesLastTurnAndMarkers) {
  const auto& c = GetParam();
  // The opponent's name carries tags to show that a nick is displayed literally, and the timeout
  // of 3600 seconds is the "1h 0m." expected at the end.
  const Json game{{"id", 5},
                  {"youArePlayer", c.youArePlayer},
                  {"currentPlayer", c.currentPlayer},
                  {"unknownOpponent", c.unknownOpponent},
                  {"inviteCode", c.inviteCode},
                  {"lastTurnWords", c.lastTurnWords},
                  {"myPoints", 40},
                  {"opponentPoints", 31.5},
                  {"opponentName", "<b>Olga</b>"},
                  {"opponentAvatar", 12},
                  {"opponentLevel", 4},
                  {"opponentId", 900},
                  {"timeout", 3600}};
  const auto item = make(game);
  const auto& e = item.entry;
  EXPECT_EQ(item.game_id, 5);
  EXPECT_EQ(item.gameType, "internet");
  EXPECT_TRUE(e.find("Side1Internet").activeSelf());
  EXPECT_FALSE(e.find("Side1Local").activeSelf());
  EXPECT_TRUE(e.find(c.icon).activeSelf());
  EXPECT_FALSE(e.find("IconOneDevice").activeSelf());

  // 3 - side swaps 1 and 2. The last turn belongs to the seat that is not to move now, so
  // currentPlayer 1 puts the words on side 2 and leaves side 1 hidden.
  const std::string shown = "Player" + std::to_string(c.lastTurnSide) + "LastTurnText";
  const std::string hidden = "Player" + std::to_string(3 - c.lastTurnSide) + "LastTurnText";
  EXPECT_TRUE(e.find(shown + "Container").activeSelf());
  EXPECT_FALSE(e.find(hidden + "Container").activeSelf());
  std::string expectedWords = c.lastTurnWords;
  if (expectedWords == "#swap#") expectedWords = language->getString("games_panel_letters_swap");
  if (expectedWords == "#skip#") expectedWords = language->getString("games_panel_skip_turn");
  EXPECT_EQ(e.find(shown).text(), expectedWords);

  EXPECT_EQ(e.find("knownOpponentContainer").activeSelf(), c.knownOpponent);
  EXPECT_EQ(e.find("unknownOpponentContainer").activeSelf(), !c.knownOpponent);
  // Without an opponent no second avatar or level badge sits over the code.
  EXPECT_EQ(e.find("Player2Avatar").activeInHierarchy(), c.knownOpponent);
  EXPECT_EQ(e.find("Player2Avatar").find("levelContainer").activeInHierarchy(), c.knownOpponent);
  // Compares what a player would see, so "<b>Olga</b>" must appear with its tags as plain
  // characters.
  EXPECT_EQ(platform::visibleText(e.find("Player1Nick").text()), c.side1Nick);
  EXPECT_EQ(platform::visibleText(e.find("Player2Nick").text()), c.side2Nick);

  EXPECT_EQ(e.find("yourTurn").activeSelf(), c.yourTurn);
  EXPECT_EQ(e.find("hisTurn").activeSelf(), !c.yourTurn);
  // The remaining time is read from the counter that belongs to the visible turn marker.
  EXPECT_EQ(e.find(c.yourTurn ? "yourTurnCounter" : "hisTurnCounter").text(), "1h 0m.");
}

// Sides follow seats, not "me first": with youArePlayer 2 the opponent's nick is on side 1 and Ann
// on side 2. In waiting_for_friend the second nick is empty and the opponent container gives way
// to the unknown-opponent one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"seat1_my_turn", 1, 1, 0, 0, "CAT", 2, true, "Ann", "<b>Olga</b>", "IconInternet", true},
        LayoutCase{"seat1_his_turn", 1, 2, 0, 0, "#swap#", 1, true, "Ann", "<b>Olga</b>", "IconInternet", false},
        LayoutCase{"seat2_my_turn", 2, 2, 0, 4321, "#skip#", 1, true, "<b>Olga</b>", "Ann", "IconHosted", true},
        LayoutCase{"seat2_his_turn", 2, 1, 0, 0, "DOG", 2, true, "<b>Olga</b>", "Ann", "IconInternet", false},
        LayoutCase{"waiting_for_friend", 1, 2, 1, 4321, "#skip#", 1, false, "Ann", "", "IconHosted", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The player sits in seat 2, so side 1 shows the opponent's JSON values (31.5 points, avatar 12,
// level 4) and side 2 shows 40 points with the avatar and level set in make.
TEST_F(Entries, ScoresLevelsAndAvatarButtons) {
  const auto item = make(Json{{"id", 5},
                              {"youArePlayer", 2},
                              {"currentPlayer", 1},
                              {"myPoints", 40},
                              {"opponentPoints", 31.5},
                              {"opponentAvatar", 12},
                              {"opponentLevel", 4},
                              {"opponentId", 900}});
  const auto& e = item.entry;
  EXPECT_EQ(e.find("Player1ScoreInternet").text(), "31.5");
  EXPECT_EQ(e.find("Player2ScoreInternet").text(), "40");
  EXPECT_EQ(e.find("Player1Avatar").find("avatarPicture").image(), "avatars/avatar_12");
  EXPECT_EQ(e.find("Player1Avatar").find("level").text(), "4");
  EXPECT_EQ(e.find("Player2Avatar").find("avatarPicture").image(), "avatars/avatar_09");
  EXPECT_EQ(e.find("Player2Avatar").find("level").text(), "3");
  // Both clicks write the same statsOf, so each result is checked before the next click overwrites
  // it.
  e.find("Player1Avatar").performClick();
  EXPECT_EQ(statsOf, 900);
  e.find("Player2Avatar").performClick();
  EXPECT_EQ(statsOf, 77);
}

// An inviteCode of 0 means no code, and the text must then end without a trailing space or an
// empty code phrase. With 4321, the code phrase follows after one space.
TEST_F(Entries, WaitingForAnOpponentShowsTheCodeOnlyWhenThereIsOne) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, language->getString("games_panel_no_opponent")},
      {4321,
       language->getString("games_panel_no_opponent") + " " + language->getFormattedString("games_panel_code", "4321")}};
  for (const auto& [code, expected] : cases) {
    const auto item = make(
        Json{{"id", 5}, {"youArePlayer", 1}, {"currentPlayer", 1}, {"unknownOpponent", 1}, {"inviteCode", code}});
    EXPECT_EQ(item.entry.find("unknownOpponentText").text(), expected) << code;
  }
}

// With currentPlayer 2 the words land on side 1. Read as markup, the size tag would vanish and
// only X would stay visible.
TEST_F(Entries, WordsFromTheServerAreNotMarkup) {
  const auto item = make(Json{{"id", 5}, {"youArePlayer", 1}, {"currentPlayer", 2}, {"lastTurnWords", "<size=99>X"}});
  EXPECT_EQ(platform::visibleText(item.entry.find("Player1LastTurnText").text()), "<size=99>X");
}

}  // namespace
}  // namespace menu_test
