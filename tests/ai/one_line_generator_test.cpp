// The one-line generator against the rules engine: on positions from seeded
// games (the engine's random player, and the computer's own play) every
// placement it gives passes the engine's move check with the same points and
// lays only rack tiles; on small racks it gives exactly the placements a
// brute-force enumeration over every segment of every line finds.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "ai/one_line_generator.h"
#include "ai/player.h"
#include "ai/rules_bridge.h"
#include "ai_fixture.h"
#include "rules/game_engine.h"
#include "rules/move_check.h"
#include "rules/self_play.h"

namespace {

struct Case {
  rules::Board board;
  rules::Rack rack;
};

// A placement as a set of (cell, letter, joker): how both sides are compared.
using Key = std::vector<std::tuple<int32_t, ai::Code, bool>>;

Key keyOf(const ai::Move& m) {
  Key k;
  for (const auto& t : ai::newTiles(m)) k.emplace_back(t.cell, t.letter, t.joker);
  std::sort(k.begin(), k.end());
  return k;
}

struct Collect final : ai::MoveSink {
  std::vector<ai::Move> moves;
  void add(const ai::Move& m) override { moves.push_back(m); }
};

std::vector<ai::Move> generate(const std::string& lang, const Case& c) {
  const auto& l = ai_test::language(lang);
  ai::OneLineGenerator g(*l.graph, l.codes);
  Collect sink;
  g.generate(ai::positionOf(c.board, l.codes), ai::rackOf(c.rack, l.codes), sink);
  return std::move(sink.moves);
}

// Boards met in the engine's random games (words of random letters, so few
// cross words fit) and in the computer's own games (real words).
std::vector<Case> seededCases(const std::string& lang, int count) {
  std::vector<Case> cases;
  for (uint64_t seed = 1; static_cast<int>(cases.size()) < count / 2; ++seed) {
    rules::SelfPlayOptions o;
    o.gameRulesType = "oneLine";
    o.language = lang;
    o.seed = seed;
    o.maxTurns = 24;
    const auto game = rules::playRandomGame(o);
    for (std::size_t i = 0; i < game.records.size(); i += 6) {
      rules::SeededRandom random(seed);
      rules::GameEngine e(rules::GameKind::Internet, lang, random);
      auto record = game.records[i];
      record.youArePlayer = record.currentPlayer;
      if (!e.StartGame(record).problem.ok() || e.gameOver) continue;
      cases.push_back({e.board, e.current().rack});
    }
  }
  for (uint64_t seed = 1; static_cast<int>(cases.size()) < count; ++seed) {
    int turn = 0;
    ai_test::playGame(lang, ai::Level::Medium, ai::Level::Strong, seed, [&](const rules::Board& b, const rules::Rack& r) {
      if (turn++ % 4 == 0 && static_cast<int>(cases.size()) < count) cases.push_back({b, r});
    });
  }
  return cases;
}

// Every placement of rack tiles on a run of free cells of one line, each
// judged by the engine's move check and the word list alone.
std::map<Key, int32_t> bruteForce(const std::string& lang, const Case& c) {
  const auto& l = ai_test::language(lang);
  std::vector<std::string> hand;
  for (const auto& t : c.rack.tiles) {
    if (t.shown()) hand.push_back(t.letter);
  }
  std::map<Key, int32_t> found;
  rules::Board work = c.board;
  const auto inHand = static_cast<int32_t>(hand.size());
  std::vector<int32_t> cells;
  std::vector<bool> used(hand.size(), false);
  Key key;
  std::function<void(std::size_t)> fill = [&](std::size_t at) {
    if (at == cells.size()) {
      const auto check = rules::PreApply(work, "oneLine", inHand - static_cast<int32_t>(cells.size()), cells.back());
      if (check.errorCode != rules::MoveOk || check.newWords.empty()) return;
      for (const auto& w : check.newWords) {
        const auto codes = l.codes.encode(w);
        if (!codes || !l.graph->contains(*codes)) return;
      }
      Key k = key;
      std::sort(k.begin(), k.end());
      found.emplace(k, check.currentScore);
      return;
    }
    for (std::size_t i = 0; i < hand.size(); ++i) {
      if (used[i]) continue;
      // Identical tiles give the same placements: try the first unused of each letter.
      bool earlier = false;
      for (std::size_t j = 0; j < i; ++j) earlier = earlier || (!used[j] && hand[j] == hand[i]);
      if (earlier) continue;
      used[i] = true;
      const bool joker = hand[i] == rules::kJoker;
      for (int letter = 1; letter <= (joker ? l.codes.count() : 1); ++letter) {
        const std::string text = joker ? l.codes.letter(static_cast<ai::Code>(letter)) : hand[i];
        const auto code = l.codes.codeOf(text);
        if (!code) continue;
        work.place(cells[at], rules::BoardTile{text, joker ? 0 : l.codes.score(*code), false, static_cast<int32_t>(i)});
        key.emplace_back(cells[at], *code, joker);
        fill(at + 1);
        key.pop_back();
        work.lift(cells[at]);
      }
      used[i] = false;
    }
  };
  for (int dir = 0; dir < 2; ++dir) {
    for (int32_t line = 0; line < rules::kBoardSide; ++line) {
      for (int32_t from = 0; from < rules::kBoardSide; ++from) {
        cells.clear();
        for (int32_t i = from; i < rules::kBoardSide && static_cast<int32_t>(cells.size()) < inHand; ++i) {
          const int32_t cell = dir == 0 ? line * rules::kBoardSide + i : i * rules::kBoardSide + line;
          if (!c.board.BoardSlots[static_cast<std::size_t>(cell)].free) {
            if (cells.empty()) break;  // a run starts on a free cell
            continue;
          }
          cells.push_back(cell);
          fill(0);
        }
      }
    }
  }
  return found;
}

std::string describe(const std::string& lang, const Key& k) {
  std::string out;
  for (const auto& [cell, code, joker] : k) {
    out += std::to_string(cell) + ":" + ai_test::language(lang).codes.letter(code) + (joker ? "(joker) " : " ");
  }
  return out;
}

class OneLineGenerator : public ::testing::TestWithParam<std::string> {};

TEST_P(OneLineGenerator, EveryPlacementPassesTheEngineCheckWithItsScore) {
  const std::string lang = GetParam();
  const auto& l = ai_test::language(lang);
  std::size_t total = 0;
  for (const auto& c : seededCases(lang, 16)) {
    const auto moves = generate(lang, c);
    std::set<Key> seen;
    for (const auto& m : moves) {
      const auto v = ai::checkWithEngine(c.board, c.rack, m, "oneLine", *l.graph, l.codes);
      ASSERT_TRUE(v.accepted) << v.problem << " " << l.codes.decode({m.word.begin(), m.word.begin() + m.length});
      ASSERT_EQ(v.score, m.score) << l.codes.decode({m.word.begin(), m.word.begin() + m.length});
      ASSERT_TRUE(seen.insert(keyOf(m)).second) << "a placement given twice";
    }
    total += moves.size();
  }
  EXPECT_GT(total, 100u) << "the positions should offer placements";
}

TEST_P(OneLineGenerator, SmallRacksGiveExactlyTheBruteForcePlacements) {
  const std::string lang = GetParam();
  int index = 0;
  // Every case in the optimised tree; the sanitizer tree checks the first two
  // (one with a joker), and the full tree covers the rest.
  for (const auto& full : seededCases(lang, VERDANO_AI_BRUTE_FORCE_CASES)) {
    const bool joker = index % 2 == 1;
    const Case c{full.board, ai_test::shortRack(full.rack, joker ? 3 : 4, joker)};
    ++index;
    std::map<Key, int32_t> generated;
    for (const auto& m : generate(lang, c)) generated.emplace(keyOf(m), m.score);
    const auto expected = bruteForce(lang, c);
    EXPECT_EQ(generated.size(), expected.size()) << "case " << index;
    for (const auto& [k, score] : expected) {
      const auto it = generated.find(k);
      ASSERT_NE(it, generated.end()) << "case " << index << ": a legal placement is missing: " << describe(lang, k);
      EXPECT_EQ(it->second, score);
    }
  }
}

// topMoves keeps the best few without listing all (the sink's floor stops
// the generator building the rest): its scores are the list's best ones.
// Short racks too, where emptying the rack is common and its bonus reorders.
TEST_P(OneLineGenerator, TopMovesAreTheBestOfAllPlacements) {
  const std::string lang = GetParam();
  const auto& l = ai_test::language(lang);
  std::vector<Case> cases;
  for (const auto& c : seededCases(lang, 8)) {
    cases.push_back(c);
    cases.push_back({c.board, ai_test::shortRack(c.rack, 3, false)});
  }
  for (const auto& c : cases) {
    const auto position = ai::positionOf(c.board, l.codes);
    const auto rack = ai::rackOf(c.rack, l.codes);
    const auto all = ai::allMoves(*l.graph, l.codes, position, rack);
    std::set<Key> everyKey;
    for (const auto& m : all) everyKey.insert(keyOf(m));
    for (const std::size_t count : {std::size_t{1}, std::size_t{8}, all.size() + 1}) {
      const auto top = ai::topMoves(*l.graph, l.codes, position, rack, count);
      ASSERT_EQ(top.size(), std::min(count, all.size()));
      for (std::size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].score, all[i].score) << "rank " << i << " of " << count;
        EXPECT_TRUE(everyKey.count(keyOf(top[i]))) << "not a placement of the full list";
      }
    }
  }
}

TEST_P(OneLineGenerator, FirstMovesCrossTheCentre) {
  const std::string lang = GetParam();
  rules::SeededRandom random(7);
  rules::GameEngine e(rules::GameKind::Local, lang, random);
  e.StartNewGame(2);
  const auto moves = generate(lang, {e.board, e.current().rack});
  EXPECT_FALSE(moves.empty());
  for (const auto& m : moves) {
    bool centre = false;
    for (int32_t i = 0; i < m.length; ++i) centre = centre || m.cellAt(i) == rules::kCentreCell;
    EXPECT_TRUE(centre);
  }
  // No tiles in hand, no placements.
  rules::Rack none;
  for (auto& t : none.tiles) t.finished = true;
  EXPECT_TRUE(generate(lang, {e.board, none}).empty());
}

// The bonus goes with emptying the rack, even a short one at the end of the bag.
TEST(OneLineScores, BonusForEmptyingAShortRack) {
  rules::Board board;
  rules::Rack rack;
  for (auto& t : rack.tiles) t.finished = true;
  for (std::size_t i = 0; i < 3; ++i) {
    rack.tiles[i].finished = false;
    rack.tiles[i].letter = std::string(1, "CAT"[i]);
  }
  std::map<std::pair<int32_t, std::string>, int32_t> scores;
  const auto& l = ai_test::language("en");
  for (const auto& m : generate("en", {board, rack})) {
    if (!m.down) scores[{m.start, l.codes.decode({m.word.begin(), m.word.begin() + m.length})}] = m.score;
  }
  // C 4, A 1, T 2 on the doubled centre row: (4 + 1 + 2) x 2 = 14, and 15 for the empty rack.
  EXPECT_EQ((scores[{110, "CAT"}]), 29);
  EXPECT_EQ((scores[{111, "AT"}]), 6);
  EXPECT_EQ((scores[{108, "CAT"}]), 0) << "a first word must cover the centre";
}

INSTANTIATE_TEST_SUITE_P(Languages, OneLineGenerator, ::testing::Values("en", "ru", "ua"));

}  // namespace
