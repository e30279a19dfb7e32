// The figures of the draw-luck review: exact moments and joker tails against
// brute force, the scoring of one recorded draw, the thresholds at their
// edges, and seeded simulations of fair and lucky players over many games.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "game/draw_luck.h"
#include "game/record_json.h"
#include "rules/alphabet.h"

namespace {

namespace st = server::storage;
namespace lk = server::game::luck;

// Every way to draw n tiles from the bag, equally likely.
void forEachDraw(std::size_t size, int n, const std::function<void(const std::vector<std::size_t>&)>& f) {
  std::vector<bool> pick(size, false);
  std::fill(pick.begin(), pick.begin() + n, true);
  do {
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < size; ++i) {
      if (pick[i]) chosen.push_back(i);
    }
    f(chosen);
  } while (std::prev_permutation(pick.begin(), pick.end()));
}

TEST(DrawLuck, MomentsMatchEveryPossibleDraw) {
  struct Case {
    std::vector<double> bag;
    int n;
  };
  const Case cases[] = {
      {{1, 2, 3, 10}, 2}, {{1, 1, 1, 8, 10, 4}, 3}, {{5}, 1},
      {{1, 10}, 2},       {{2, 2, 2}, 2},           {{1, 3, 4, 4, 10, 10, 1}, 1},
  };
  for (const auto& c : cases) {
    double count = 0, sum = 0, squares = 0;
    forEachDraw(c.bag.size(), c.n, [&](const std::vector<std::size_t>& chosen) {
      double s = 0;
      for (auto i : chosen) s += c.bag[i];
      ++count;
      sum += s;
      squares += s * s;
    });
    const double mean = sum / count;
    const auto m = lk::drawMoments(c.bag, c.n);
    EXPECT_NEAR(m.expected, mean, 1e-9) << c.bag.size() << " tiles, " << c.n << " drawn";
    EXPECT_NEAR(m.variance, squares / count - mean * mean, 1e-9) << c.bag.size() << " tiles, " << c.n << " drawn";
  }
  EXPECT_EQ(lk::drawMoments({}, 3).expected, 0);
  EXPECT_EQ(lk::drawMoments({1, 2}, 0).variance, 0);
}

TEST(DrawLuck, JokerTailMatchesEnumeration) {
  // Three draws from bags with jokers; enumerate all joint outcomes.
  const std::vector<st::JokerChance> chances = {{3, 8, 2}, {2, 5, 1}, {4, 6, 3}};
  std::vector<std::vector<double>> each;
  for (const auto& c : chances) {
    std::vector<double> p(static_cast<std::size_t>(c.bagJokers) + 1, 0.0);
    double all = 0;
    forEachDraw(static_cast<std::size_t>(c.bagSize), c.drawn, [&](const std::vector<std::size_t>& chosen) {
      int jokers = 0;
      for (auto i : chosen) jokers += i < static_cast<std::size_t>(c.bagJokers) ? 1 : 0;
      p[static_cast<std::size_t>(jokers)] += 1;
      all += 1;
    });
    for (auto& v : p) v /= all;
    each.push_back(p);
  }
  std::vector<double> total(1, 1.0);
  for (const auto& p : each) {
    std::vector<double> next(total.size() + p.size() - 1, 0.0);
    for (std::size_t a = 0; a < total.size(); ++a) {
      for (std::size_t b = 0; b < p.size(); ++b) next[a + b] += total[a] * p[b];
    }
    total = next;
  }
  for (int observed = 0; observed <= 7; ++observed) {
    double tail = 0;
    for (std::size_t k = static_cast<std::size_t>(observed); k < total.size(); ++k) tail += total[k];
    EXPECT_NEAR(lk::jokerTail(chances, observed), tail, 1e-12) << observed << " jokers";
  }
  EXPECT_EQ(lk::jokerTail({}, 1), 0);
}

TEST(DrawLuck, LongCareersUseABoundThatNeverFlagsSooner) {
  // Three thousand draws from bags with one to three jokers; about 390 expected.
  std::vector<st::JokerChance> chances;
  for (int i = 0; i < 3000; ++i) chances.push_back({1 + i % 5, 20 + i % 70, 1 + i % 3});
  for (int observed : {380, 440, 480, 520, 600}) {
    const double exact = lk::jokerTail(chances, observed);
    const double bound = lk::jokerTail(chances, observed, 0);
    EXPECT_GE(bound, exact) << observed;
    EXPECT_LT(std::log10(bound) - std::log10(exact), 8) << observed << ": " << exact << " vs " << bound;
  }
  EXPECT_EQ(lk::jokerTail(chances, 300, 0), 1);
}

// A recorded draw from a bag the record of the turn before holds.
st::PendingDraw pending(const std::vector<std::string>& bag, const std::string& letters) {
  rules::ProgressData before;
  before.LettersFeed = bag;
  return st::PendingDraw{7, 3, 11, letters, "en", server::game::recordToJson(before)};
}

TEST(DrawLuck, ScoresADrawAgainstTheBagBefore) {
  // Worths in English: A 1, Q 10, E 1, joker 10.
  const auto s = lk::scoreDraw(pending({"A", "Q", "*", "E", "", "*"}, "*,Q"));
  ASSERT_TRUE(s.scorable);
  EXPECT_EQ(s.gameId, 7);
  EXPECT_EQ(s.turn, 3);
  EXPECT_EQ(s.player, 11);
  EXPECT_DOUBLE_EQ(s.worth, 20);
  EXPECT_DOUBLE_EQ(s.expectedWorth, 2 * 32.0 / 5);
  EXPECT_EQ(s.jokers, 1);
  EXPECT_EQ(s.bagJokers, 2);
  EXPECT_GT(s.worthVariance, 0);

  struct Bad {
    const char* why;
    st::PendingDraw draw;
  };
  const Bad bad[] = {
      {"a letter the bag did not hold", pending({"A", "E"}, "A,Z")},
      {"a letter twice, held once", pending({"A", "E"}, "A,A")},
      {"more letters than the bag held", pending({"A"}, "A,A")},
      {"no letters", pending({"A"}, "")},
      {"no record before", st::PendingDraw{7, 3, 11, "A", "en", ""}},
      {"a record that cannot be read", st::PendingDraw{7, 3, 11, "A", "en", "{not json"}},
  };
  for (const auto& b : bad) EXPECT_FALSE(lk::scoreDraw(b.draw).scorable) << b.why;
}

TEST(DrawLuck, FlagsOnlyAtTheThresholds) {
  const lk::Thresholds t{60, 6.0, 1e-7};
  // Variance 100: z = (worth - expected) / 10.
  const auto totals = [](int draws, double excess, int jokers) {
    return st::LuckTotals{5, draws, draws * 3, 1000 + excess, 1000, 100, jokers};
  };
  // 100 draws, each from a bag of 50 with one joker, 3 tiles: 6 jokers expected.
  const std::vector<st::JokerChance> jokerDraws(100, st::JokerChance{3, 50, 1});
  struct Case {
    const char* name;
    st::LuckTotals totals;
    bool flagged;
    const char* reason;
  };
  const Case cases[] = {
      {"z just under", totals(60, 59.9, 6), false, ""},
      {"z at the threshold", totals(60, 60, 6), true, "worth"},
      {"z far above, too few draws", totals(59, 500, 6), false, ""},
      {"z below average", totals(500, -200, 6), false, ""},
      {"jokers plausible", totals(100, 0, 14), false, ""},
      {"jokers improbable", totals(100, 0, 24), true, "jokers"},
      {"both", totals(100, 80, 24), true, "worth,jokers"},
  };
  for (const auto& c : cases) {
    const auto r = lk::judge(c.totals, jokerDraws, t, 12345);
    EXPECT_EQ(r.flagged, c.flagged) << c.name << ": z " << r.worthZ << ", joker tail " << r.jokerTail;
    EXPECT_EQ(r.flagReason, c.reason) << c.name;
    EXPECT_EQ(r.flaggedAt, c.flagged ? 12345 : 0) << c.name;
    EXPECT_NEAR(r.expectedJokers, 6.0, 1e-9);
  }
  EXPECT_GT(lk::jokerTail(jokerDraws, 14), 1e-4);
  EXPECT_LT(lk::jokerTail(jokerDraws, 24), 1e-7);
}

// Whole games of draws from a real letter set: two players refill by one
// to five tiles a turn until the bag is empty; `pick` chooses the tile the
// watched player (seat 0) draws. The review figures of that player.
struct Simulation {
  std::string language = "en";
  std::uint64_t seed = 1;
  std::function<std::size_t(const std::vector<std::string>& bag, const rules::Alphabet&, std::mt19937_64&)> pick;
};

st::LuckReview simulate(const Simulation& sim, int games, const lk::Thresholds& t) {
  rules::SeededRandom unused(0);
  rules::Alphabet alphabet(sim.language, unused);
  std::vector<std::string> full;
  for (const auto& l : alphabet.LettersList) full.insert(full.end(), static_cast<std::size_t>(l.qty), l.letter);
  std::mt19937_64 rng(sim.seed);
  st::LuckTotals totals{1};
  std::vector<st::JokerChance> chances;
  st::LuckReview last;
  for (int g = 0; g < games; ++g) {
    auto bag = full;
    std::shuffle(bag.begin(), bag.end(), rng);
    bag.resize(bag.size() - 14);  // the opening racks
    for (int turn = 0; !bag.empty(); ++turn) {
      const int n = std::min<int>(1 + static_cast<int>(rng() % 5), static_cast<int>(bag.size()));
      if (turn % 2 == 1) {
        for (int i = 0; i < n; ++i) bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(rng() % bag.size()));
        continue;
      }
      rules::ProgressData before;
      before.LettersFeed = bag;
      std::string letters;
      for (int i = 0; i < n; ++i) {
        const auto at = sim.pick(bag, alphabet, rng);
        letters += (i ? "," : "") + bag[at];
        bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(at));
      }
      const auto s = lk::scoreDraw({1, turn, 1, letters, sim.language, server::game::recordToJson(before)});
      EXPECT_TRUE(s.scorable);
      ++totals.draws;
      totals.letters += n;
      totals.worth += s.worth;
      totals.expectedWorth += s.expectedWorth;
      totals.worthVariance += s.worthVariance;
      totals.jokers += s.jokers;
      if (s.bagJokers > 0) chances.push_back({n, static_cast<int>(before.LettersFeed->size()), s.bagJokers});
    }
    last = lk::judge(totals, chances, t, g);
    // A flag once raised stays: report the first one.
    if (last.flagged) return last;
  }
  return last;
}

std::size_t fairPick(const std::vector<std::string>& bag, const rules::Alphabet&, std::mt19937_64& rng) {
  return rng() % bag.size();
}

double worth(const std::string& l, const rules::Alphabet& a) {
  const int s = a.GetLetterScore(l);
  return s <= 0 ? lk::kJokerWorth : s;
}

TEST(DrawLuck, FairPlayersAreNotFlagged) {
  // Each seed a player of 15 games (about 200 draws), checked after every game.
  for (const char* language : {"en", "ua", "ru"}) {
    double highest = -10;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
      const auto r = simulate({language, seed, fairPick}, 15, {});
      EXPECT_FALSE(r.flagged) << language << " seed " << seed << ": z " << r.worthZ << ", jokers " << r.jokers << " of "
                              << r.expectedJokers << " expected";
      EXPECT_GT(r.draws, 150);
      highest = std::max(highest, r.worthZ);
    }
    // The figures are spread as a fair z-score is, not pinned at zero.
    EXPECT_GT(highest, 0.5) << language;
  }
}

TEST(DrawLuck, LuckyPlayersAreFlagged) {
  const auto best = [](const std::vector<std::string>& bag, const rules::Alphabet& a, std::mt19937_64&) {
    return static_cast<std::size_t>(
        std::max_element(bag.begin(), bag.end(), [&](const auto& x, const auto& y) { return worth(x, a) < worth(y, a); }) -
        bag.begin());
  };
  // Fair but for the jokers, which he takes whenever the bag has one.
  const auto jokers = [](const std::vector<std::string>& bag, const rules::Alphabet&, std::mt19937_64& rng) {
    const auto j = std::find(bag.begin(), bag.end(), "*");
    return j != bag.end() ? static_cast<std::size_t>(j - bag.begin()) : rng() % bag.size();
  };
  // One tile in four is the best of the bag, the rest fair.
  const auto sometimes = [best](const std::vector<std::string>& bag, const rules::Alphabet& a, std::mt19937_64& rng) {
    return rng() % 4 == 0 ? best(bag, a, rng) : rng() % bag.size();
  };
  const auto rare = [best](const std::vector<std::string>& bag, const rules::Alphabet& a, std::mt19937_64& rng) {
    return rng() % 20 == 0 ? best(bag, a, rng) : rng() % bag.size();
  };
  struct Case {
    const char* name;
    Simulation sim;
    int games;
    const char* reason;
  };
  const Case cases[] = {
      {"always the best tiles", {"en", 3, best}, 5, "worth"},
      {"always the best tiles, ua", {"ua", 3, best}, 5, "worth"},
      {"every joker", {"en", 5, jokers}, 5, "jokers"},
      {"a quarter of the tiles the best", {"ru", 7, sometimes}, 5, "worth"},
      {"one tile in twenty the best", {"en", 9, rare}, 40, ""},  // either figure
  };
  for (const auto& c : cases) {
    const auto r = simulate(c.sim, c.games, {});
    EXPECT_TRUE(r.flagged) << c.name << ": z " << r.worthZ << ", joker tail " << r.jokerTail;
    EXPECT_NE(r.flagReason.find(c.reason), std::string::npos) << c.name << ": " << r.flagReason;
    EXPECT_GE(r.draws, lk::Thresholds{}.minDraws) << c.name;
  }
}

}  // namespace
