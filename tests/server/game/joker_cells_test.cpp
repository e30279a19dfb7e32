// Which board cells hold jokers is kept with the game: every turn reloads the
// game, and a joker laid earlier must still score 0 in a later word through
// it, on the server as on the devices. The list a save sends is checked,
// never believed.
#include <algorithm>
#include <set>

#include "game/record_json.h"
#include "game/save_form.h"
#include "service_fixture.h"

namespace game_test {
namespace {

namespace st = server::storage;
using rules::ProgressData;

// A game in which some turn lays a word through a joker of an earlier turn.
struct JokerGame {
  PlayedGame played;
  std::size_t turn = 0;  // records[turn + 1] is the word through the joker
};

JokerGame findJokerGame() {
  for (std::uint64_t seed = 1; seed < 400; ++seed) {
    JokerGame g{playGame("fewWords", seed), 0};
    const auto& r = g.played.game.records;
    for (std::size_t t = 2; t + 1 < r.size(); ++t) {
      const auto& jokers = r[t].jokerCells.value_or(std::vector<int32_t>{});
      const auto cells = turnWordCells(r[t + 1]);
      if (std::any_of(jokers.begin(), jokers.end(), [&](int32_t c) { return cells.count(c) > 0; })) {
        g.turn = t;
        return g;
      }
    }
  }
  return {};
}

// The same move played on a device that counts every restored tile by its
// letter: the stored record without its joker list.
ProgressData countedAsLetters(const ProgressData& stored, const ProgressData& honest, int mover) {
  rules::SeededRandom random(5);
  rules::GameEngine e(rules::GameKind::Internet, "en", random);
  ProgressData pd = stored;
  pd.jokerCells.reset();
  pd.youArePlayer = mover;
  EXPECT_TRUE(e.StartGame(pd).problem.ok());
  auto& rack = e.current().rack.tiles;
  std::vector<bool> used(rack.size(), false);
  for (int32_t cell = 0; cell < rules::kCellCount; ++cell) {
    const auto letter = honest.boardData->get(cell);
    if (letter.empty() || !stored.boardData->get(cell).empty()) continue;
    const bool joker = std::count(honest.jokerCells->begin(), honest.jokerCells->end(), cell) > 0;
    for (std::size_t i = 0; i < rack.size(); ++i) {
      if (!used[i] && rack[i].letter == (joker ? std::string(rules::kJoker) : letter)) {
        used[i] = true;
        EXPECT_TRUE(e.LayTile(static_cast<int32_t>(i), cell, joker ? letter : std::string()));
        break;
      }
    }
  }
  auto r = *e.ApplyTurn().record;
  r.jokerCells = honest.jokerCells;
  return r;
}

class JokerCells : public ServiceTest {};

TEST_F(JokerCells, AnEarlierJokerScoresNothingAfterEveryReloadAndForgedListsAreRefused) {
  const auto found = findJokerGame();
  ASSERT_GT(found.turn, 0u) << "no game with a word through an earlier joker";
  const auto& records = found.played.game.records;
  const std::size_t turn = found.turn;
  const int mover = found.played.game.movers[turn];
  allowWords(found.played.words);
  newPlayer("host", "Ann");
  newPlayer("guest", "Bob");
  const st::Id id = playUpTo(found.played, turn, "host", "guest");
  ASSERT_FALSE(HasFailure());
  const std::string device = mover == 1 ? "host" : "guest";

  // The server keeps the list and hands it out with the game.
  const auto stored = server::game::recordFromJson(storage_->games().game(id)->record);
  ASSERT_TRUE(stored && stored->jokerCells);
  EXPECT_EQ(*stored->jokerCells, *records[turn].jokerCells);
  const Json loaded = send(device, {{"action", "loadGame"}, {"gameId", std::to_string(id)}});
  EXPECT_EQ(loaded.value("joker_cells", Json::array()), Json(*records[turn].jokerCells)) << loaded.dump();

  const auto& honest = records[turn + 1];
  const auto greedy = countedAsLetters(*stored, honest, mover);
  ASSERT_GT(greedy.pointsToAdd, honest.pointsToAdd) << "the joker's letter scores";
  const auto earlierJoker = stored->jokerCells->front();
  int32_t letterTile = -1;
  for (int32_t c = 0; c < rules::kCellCount && letterTile < 0; ++c) {
    if (!stored->boardData->get(c).empty() && std::count(stored->jokerCells->begin(), stored->jokerCells->end(), c) == 0) {
      letterTile = c;
    }
  }
  struct Forged {
    const char* name;
    Json form;
    const char* check;
  };
  auto withoutList = [&](const ProgressData& r) {
    Json f = saveForm(r, id);
    f.erase("jokerCells");
    return f;
  };
  auto withList = [&](const ProgressData& r, std::vector<int32_t> cells) {
    auto copy = r;
    copy.jokerCells = std::move(cells);
    return saveForm(copy, id);
  };
  auto moved = *honest.jokerCells;
  std::replace(moved.begin(), moved.end(), earlierJoker, letterTile);
  auto hidden = *honest.jokerCells;
  hidden.erase(std::find(hidden.begin(), hidden.end(), earlierJoker));
  const Forged forged[] = {
      {"the joker counted as its letter", saveForm(greedy, id), "wrongPoints"},
      {"the same from a device that sends no list", withoutList(greedy), "wrongPoints"},
      {"the earlier joker hidden from the list", withList(honest, hidden), "wrongJokers"},
      {"a letter tile listed instead of the joker", withList(honest, moved), nullptr},
  };
  for (const auto& f : forged) {
    const Json a = send(device, f.form);
    EXPECT_EQ(a.value("reason", ""), "illegalTurn") << f.name << ": " << a.dump();
    if (f.check) {
      EXPECT_EQ(a.value("check", ""), f.check) << f.name << ": " << a.dump();
    }
  }
  EXPECT_EQ(storage_->games().game(id)->currentTurn, static_cast<int>(turn));

  // A device that sends no list is judged by the server's: the honest points pass.
  const Json ok = send(device, withoutList(honest));
  ASSERT_FALSE(ok.contains("failed")) << ok.dump();
  const auto game = *storage_->games().game(id);
  EXPECT_EQ(mover == 1 ? game.score1 : game.score2, honest.scores->get(mover - 1))
      << "the stored score counts the joker 0";
  const auto after = server::game::recordFromJson(game.record);
  ASSERT_TRUE(after && after->jokerCells);
  EXPECT_EQ(*after->jokerCells, *honest.jokerCells) << "the list the server found, not the one sent";
}

}  // namespace
}  // namespace game_test
