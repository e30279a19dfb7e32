// The cells each turn laid travel with the whole game ("last_turn_cells"):
// the server finds them when it takes the turn and keeps them with the
// game, so a device that did not see the board before (a fresh start, the
// other device) outlines exactly the new tiles, the S of CAT→CATS and not
// the whole word.
#include <algorithm>
#include <set>

#include "game/game_answers.h"
#include "game/record_json.h"
#include "service_fixture.h"

namespace game_test {
namespace {

namespace st = server::storage;
using rules::ProgressData;

std::vector<int32_t> filledCellsOf(const ProgressData& r) {
  std::vector<int32_t> cells;
  for (int32_t c = 0; c < rules::kCellCount; ++c) {
    if (!r.boardData->get(c).empty()) cells.push_back(c);
  }
  return cells;
}

std::vector<int32_t> cellsAdded(const ProgressData& before, const ProgressData& after) {
  const auto was = filledCellsOf(before), now = filledCellsOf(after);
  std::vector<int32_t> added;
  std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(added));
  return added;
}

class LastTurnCells : public ServiceTest {};

TEST_F(LastTurnCells, EveryTurnsNewTilesComeWithTheWholeGameToBothSeats) {
  const auto played = playGame("fewWords", 3);
  const auto& g = played.game;
  allowWords(played.words);
  newPlayer("host", "Ann");
  newPlayer("guest", "Bob");
  st::Id id = 0;
  int extended = 0, withoutTiles = 0;
  for (std::size_t i = 1; i < g.records.size(); ++i) {
    SCOPED_TRACE("turn " + std::to_string(i));
    const Json saved = send(g.movers[i - 1] == 1 ? "host" : "guest", saveForm(g.records[i], id));
    ASSERT_FALSE(saved.contains("failed")) << saved.dump();
    const auto expected = cellsAdded(g.records[i - 1], g.records[i]);
    if (i == 1) {
      id = saved.value("game_id", st::Id{0});
      const Json joined = send("guest", {{"action", "joinOrLoadGame"}, {"gameRulesType", "fewWords"}});
      EXPECT_EQ(joined.value("last_turn_cells", Json()), Json(expected)) << "the join is the whole game too";
    }
    for (const char* device : {"host", "guest"}) {
      const Json loaded = send(device, {{"action", "loadGame"}, {"gameId", std::to_string(id)}});
      ASSERT_TRUE(loaded.contains("last_turn_cells")) << loaded.dump();
      EXPECT_EQ(loaded["last_turn_cells"], Json(expected)) << device;
    }
    const auto words = turnWordCells(g.records[i]);
    if (expected.empty()) ++withoutTiles;
    else if (words.size() > expected.size()) ++extended;
  }
  // What the word keys cannot tell: a turn whose words hold older tiles.
  EXPECT_GT(extended, 0);
  EXPECT_GT(withoutTiles, 0) << "a skip, swap or the end lays none: an empty list";
}

TEST_F(LastTurnCells, AGameStoredBeforeTheListSendsNone) {
  const auto played = playGame("fewWords", 3);
  st::Game game;
  game.id = 9;
  game.player1 = 1;
  game.player2 = 2;
  auto old = played.game.records[2];
  old.lastTurnCells.reset();
  const auto stored = server::game::recordFromJson(server::game::recordToJson(old));
  ASSERT_TRUE(stored);
  const Json whole = server::game::wholeGame("loadGame", game, *stored, 1, {}, {}, 100);
  EXPECT_FALSE(whole.contains("last_turn_cells")) << whole.dump();
}

}  // namespace
}  // namespace game_test
