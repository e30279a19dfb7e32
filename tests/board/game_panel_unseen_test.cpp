// The tiles still unseen on the in-memory platform: a tap on the letters left
// opens the panel, its grid shows every letter of the set with what the bag
// and the other racks hold of it, and it closes like the other panels.
#include <fstream>
#include <iterator>
#include <map>

#include "online_screen_fixture.h"
#include "platform/markup.h"

namespace board::testing {
namespace {

struct Shown {
  std::string score;
  int count = 0;
  bool none = false;
};

// What the grid shows, by letter.
std::map<std::string, Shown> shownTiles(const GameFixture& f) {
  std::map<std::string, Shown> out;
  for (const auto& tile : f.p.scenes.find("unseenTilesGrid").children()) {
    Shown s;
    s.score = tile.find("unseenScoreTxt").text();
    s.count = std::stoi(tile.find("unseenCountTxt").text());
    s.none = tile.find("unseenNoneMark").activeSelf();
    out[platform::visibleText(tile.find("unseenLetterTxt").text())] = s;
  }
  return out;
}

// What the engine holds out of viewer's sight: the bag and the other racks.
std::map<std::string, int> hiddenFrom(const rules::GameEngine& e, int viewer) {
  std::map<std::string, int> out;
  for (const auto& l : e.alphabet.LettersList) out[l.letter] = 0;
  for (const auto& l : e.alphabet.LettersFeed) ++out[l];
  for (int k = 1; k <= e.playersCount; ++k) {
    if (k == viewer) continue;
    for (const auto& l : e.players[static_cast<std::size_t>(k - 1)].rack.savedLetters()) ++out[l];
  }
  return out;
}

void expectCountsFor(const GameFixture& f, int viewer, const std::string& when) {
  const auto shown = shownTiles(f);
  std::map<std::string, int> counts;
  int total = 0;
  for (const auto& [letter, s] : shown) {
    counts[letter] = s.count;
    total += s.count;
    EXPECT_EQ(s.none, s.count == 0) << when << " " << letter;
  }
  EXPECT_EQ(counts, hiddenFrom(f.gc().engine, viewer)) << when;
  const auto key = f.gc().engine.alphabet.LettersFeed.empty() ? "game_unseen_count_bag_empty" : "game_unseen_count";
  EXPECT_EQ(f.textOf("unseenSummaryTxt"), Language::instance->getFormattedString(key, std::to_string(total))) << when;
}

bool panelShown(const GameFixture& f) {
  const auto at = f.p.scenes.find("unseenPanel").anchoredPosition();
  return at.x == 0 && at.y == 0;
}

// C, a joker standing for A and T applied across the centre; the player to
// move holds Q, Z and a joker, so all of Q and Z are in his sight.
rules::ProgressData jokerGame() {
  auto r = GameFixture::record("en", {{"Q", "U", "I", "Z", "*", "E", "S"}, {"J", "A", "X", "O", "N", "E", "D"}},
                               {{112, "C"}, {113, "A"}, {114, "T"}});
  // The A on 113 is a joker: one joker fewer in the bag, the A back in it.
  auto& feed = *r.LettersFeed;
  feed.erase(std::find(feed.begin(), feed.end(), "*"));
  feed.push_back("A");
  r.jokerCells = std::vector<int32_t>{113};
  return r;
}

TEST(UnseenPanel, OpensFromTheCounterShowsThePlayerToMovesCountsAndClosesLikeThePanels) {
  GameFixture f;
  f.startFrom(jokerGame());
  ASSERT_EQ(f.gc().engine.currentPlayer, 1);
  f.click("lettersLeftButton");
  EXPECT_TRUE(f.gc().isUnseenPanelOpen);
  EXPECT_TRUE(f.p.scenes.find("curtain").activeSelf());
  f.settle();
  EXPECT_TRUE(panelShown(f));
  EXPECT_EQ(f.textOf("unseenTitleTxt"), str("game_unseen_title"));
  const auto shown = shownTiles(f);
  ASSERT_EQ(shown.size(), 27u) << "every letter of the set and the joker";
  EXPECT_EQ(shown.at("A").count, 10) << "the A on the board is a joker";
  EXPECT_EQ(shown.at("*").count, 1) << "one joker on the board, one on the rack";
  EXPECT_TRUE(shown.at("Q").none);
  EXPECT_EQ(shown.at("Q").score, "10");
  EXPECT_EQ(shown.at("*").score, "") << "a joker scores nothing";
  expectCountsFor(f, 1, "player 1");

  f.back();
  EXPECT_FALSE(f.gc().isUnseenPanelOpen);
  EXPECT_FALSE(f.p.scenes.find("curtain").activeSelf());
  f.settle();
  EXPECT_FALSE(panelShown(f));
  EXPECT_EQ(f.p.scenes.currentSceneName(), "game") << "the back key closed the panel, not the screen";

  // A move laid, not applied: its tiles are still the player's.
  f.drag(f.rackTilePoint(0), f.cellPoint(115));
  ASSERT_FALSE(f.cellFree(115));
  f.click("lettersLeftButton");
  f.settle();
  EXPECT_EQ(shownTiles(f).at("Q").count, 0);
  expectCountsFor(f, 1, "laid");
  f.click("unseenCloseButton");
  EXPECT_FALSE(f.gc().isUnseenPanelOpen);
  f.settle();
  EXPECT_FALSE(panelShown(f));

  // The next player's turn: his rack is out of the count, player 1's in it.
  f.click("recallButton");
  f.click("menuSkipBtn");
  f.click("confirmBtnYes");
  ASSERT_EQ(f.gc().engine.currentPlayer, 2);
  f.p.loop.advance(3);
  f.click("lettersLeftButton");
  EXPECT_EQ(shownTiles(f).at("Q").count, 1);
  EXPECT_EQ(shownTiles(f).at("J").count, 0);
  expectCountsFor(f, 2, "player 2");
}

TEST(UnseenPanel, WithTheBagEmptyTheyAreTheOtherRacksAndTheSummarySaysSo) {
  GameFixture f("ua");
  // The bag laid out on the board, its jokers as А: the record lists no joker
  // cells, so the А beyond the set's nine tell them.
  f.startFrom(GameFixture::record("ua", {{"К", "І", "Т", "Ь", "Ю", "Я", "'"}, {"Ґ", "Є", "Е", "О", "Щ"}}, {}, 1, 0));
  ASSERT_TRUE(f.gc().engine.alphabet.LettersFeed.empty());
  f.click("lettersLeftButton");
  const auto shown = shownTiles(f);
  EXPECT_EQ(shown.size(), 35u);
  EXPECT_EQ(shown.at("Ґ").count, 1);
  EXPECT_EQ(shown.at("'").count, 0);
  EXPECT_EQ(f.textOf("unseenSummaryTxt"), Language::instance->getFormattedString("game_unseen_count_bag_empty", "5"));
  expectCountsFor(f, 1, "empty bag");
}

// The computer's word graphs as the build ships them.
void shipComputerGraphs(GameFixture& f) {
  for (const std::string name : {"en.dawg", "en.common.dawg"}) {
    std::ifstream in(std::string(VERDANO_AI_GRAPHS) + "/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << name;
    f.p.resources.addText("ai-graphs/" + name, bytes);
  }
}

// Opened during the computer's turn (its rack is the one on the screen), the
// panel follows the turn to the person once the computer has moved.
TEST(UnseenPanel, OpenThroughTheComputersMoveItCountsForTheSeatNowToMove) {
  GameFixture f;
  shipComputerGraphs(f);
  f.loadGame();
  f.click("seatChoice_p2");
  f.click("startGameButton");
  f.click("menuSkipBtn");
  f.click("confirmBtnYes");
  ASSERT_EQ(f.gc().engine.currentPlayer, 2);
  ASSERT_TRUE(f.gc().computerSeat(2));
  f.click("lettersLeftButton");
  expectCountsFor(f, 2, "the computer to move");
  f.p.loop.advance(3.5);
  ASSERT_EQ(f.gc().engine.currentPlayer, 1);
  EXPECT_TRUE(f.gc().isUnseenPanelOpen);
  expectCountsFor(f, 1, "the person to move");
}

class UnseenPanelOnline : public OnlineScreen {};

// An Internet game counts for this device's player, also while the opponent
// moves; the back key closes the panel before it leaves the screen.
TEST_F(UnseenPanelOnline, CountsForThisDevicesPlayerWhoeverMoves) {
  for (const int toMove : {1, 2}) {
    start(toMove);
    f.click("lettersLeftButton");
    ASSERT_TRUE(f.gc().isUnseenPanelOpen) << toMove;
    const auto shown = shownTiles(f);
    EXPECT_EQ(shown.at("C").count, 3 - 1) << "Ann holds a C";
    EXPECT_EQ(shown.at("K").count, 2) << "Bob's K is unseen";
    expectCountsFor(f, 1, "to move " + std::to_string(toMove));
    f.back();
    EXPECT_FALSE(f.gc().isUnseenPanelOpen);
    EXPECT_EQ(f.p.scenes.currentSceneName(), "game");
  }
}

}  // namespace
}  // namespace board::testing
