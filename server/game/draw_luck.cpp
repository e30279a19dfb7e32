/*
 * Measures how far a player's draws beat chance, in letter worth and in jokers. scoreDraw()
 * rebuilds the bag from the record before a draw and sets the worth drawn beside the mean and
 * variance from drawMoments(). judge() takes totals over many draws, turns them into a z-score
 * and, through jokerTail(), a tail probability, and flags the player when either crosses its
 * threshold. Nothing is kept between calls.
 */
#include "game/draw_luck.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/record_json.h"
#include "rules/alphabet.h"
#include "rules/rack.h"

namespace server::game::luck {

namespace {

// Empty pieces are dropped, so "A,,B," gives A and B, and an empty text gives no letters.
std::vector<std::string> splitLetters(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= text.size()) {
    const auto comma = text.find(',', from);
    const auto piece = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (!piece.empty()) out.push_back(piece);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

// log C(n, k) for 0 <= k <= n.
double logChoose(int n, int k) { return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0); }

// P(K = k) for K jokers among n tiles drawn from a bag of size holding j jokers.
std::vector<double> hypergeometric(int size, int j, int n) {
  // Clamping keeps each logChoose call below within 0 <= k <= n.
  n = std::clamp(n, 0, size);
  j = std::clamp(j, 0, size);
  std::vector<double> p(static_cast<std::size_t>(std::min(n, j)) + 1, 0.0);
  const double all = logChoose(size, n);
  // Once the other tiles run out, jokers must come: 9 drawn from 10 tiles with 2 jokers starts at
  // k = 1, and p[0] stays 0.
  for (int k = std::max(0, n - (size - j)); k <= std::min(n, j); ++k) {
    // Working in logarithms keeps large factorials from overflowing; only the final ratio is
    // exponentiated.
    p[static_cast<std::size_t>(k)] = std::exp(logChoose(j, k) + logChoose(size - j, n - k) - all);
  }
  return p;
}

// Bennett's inequality for a sum of independent counts, each at most `most`
// above its mean: P(K - mean >= t) <= exp(-(v / most^2) h(most t / v)),
// h(u) = (1 + u) ln(1 + u) - u, v the variance of K.
double jokerTailBound(const std::vector<storage::JokerChance>& chances, int observed) {
  double mean = 0, variance = 0, most = 0;
  for (const auto& c : chances) {
    if (c.bagSize <= 0 || c.bagJokers <= 0 || c.drawn <= 0) continue;
    const double size = c.bagSize, n = std::min(c.drawn, c.bagSize), share = c.bagJokers / size;
    mean += n * share;
    if (size > 1) variance += n * share * (1 - share) * (size - n) / (size - 1);
    // The largest possible count is at least the largest excess over the mean, so the bound stays
    // valid.
    most = std::max(most, static_cast<double>(std::min(c.drawn, c.bagJokers)));
  }
  const double t = observed - mean;
  if (t <= 0) return 1;
  // Also keeps the division below from dividing by zero.
  if (variance <= 0) return 0;
  const double u = most * t / variance;
  return std::exp(-variance / (most * most) * ((1 + u) * std::log1p(u) - u));
}

}  // namespace

// Worths 1, 1, 4 with two drawn: mean 2, spread 6 / 3 = 2, so the expected sum is 4 and the
// variance 2 * 2 * (3 - 2) / (3 - 1) = 2. Drawing the whole bag gives variance 0, as the sum is
// then certain.
Moments drawMoments(const std::vector<double>& bagWorths, int n) {
  const auto size = static_cast<double>(bagWorths.size());
  if (n <= 0 || bagWorths.empty()) return {};
  const double drawn = std::min<double>(n, size);
  double sum = 0;
  for (double w : bagWorths) sum += w;
  const double mean = sum / size;
  double squares = 0;
  for (double w : bagWorths) squares += (w - mean) * (w - mean);
  const double spread = squares / size;  // the bag's own variance
  // Without replacement the variance shrinks by (N - n) / (N - 1).
  const double variance = size > 1 ? drawn * spread * (size - drawn) / (size - 1) : 0;
  return {drawn * mean, variance};
}

double jokerTail(const std::vector<storage::JokerChance>& chances, int observed, double maxExactWork) {
  if (observed <= 0) return 1;
  // Exact work grows with draws times cells. Past the limit the upper bound is used, which can
  // overstate the chance and so leans against flagging.
  if (static_cast<double>(chances.size()) * (observed + 1.0) > maxExactWork) return jokerTailBound(chances, observed);
  // dist[k]: chance of exactly k jokers so far, the last cell holding "observed or more".
  std::vector<double> dist(static_cast<std::size_t>(observed) + 1, 0.0);
  dist[0] = 1;
  for (const auto& c : chances) {
    // Such a draw can't yield a joker and would leave dist unchanged.
    if (c.bagSize <= 0 || c.bagJokers <= 0 || c.drawn <= 0) continue;
    const auto p = hypergeometric(c.bagSize, c.bagJokers, c.drawn);
    std::vector<double> next(dist.size(), 0.0);
    for (std::size_t have = 0; have < dist.size(); ++have) {
      if (dist[have] == 0) continue;
      for (std::size_t k = 0; k < p.size(); ++k) {
        // With observed 2, having 1 and drawing 2 lands in cell 2, not 3. Writing to next keeps
        // one draw from being counted twice.
        next[std::min(have + k, dist.size() - 1)] += dist[have] * p[k];
      }
    }
    dist = std::move(next);
  }
  // Rounding can push the sum slightly past 1.
  return std::clamp(dist.back(), 0.0, 1.0);
}

storage::LuckReview judge(const storage::LuckTotals& totals, const std::vector<storage::JokerChance>& jokers,
                          const Thresholds& thresholds, storage::UnixTime now) {
  storage::LuckReview r;
  r.player = totals.player;
  r.draws = totals.draws;
  r.letters = totals.letters;
  // Excess worth in standard deviations: 130 drawn against 100 expected with variance 225 gives 30
  // / 15 = 2.
  r.worthZ = totals.worthVariance > 0 ? (totals.worth - totals.expectedWorth) / std::sqrt(totals.worthVariance) : 0;
  r.jokers = totals.jokers;
  for (const auto& c : jokers) {
    // Seven tiles from a bag of 100 with 2 jokers add 0.14.
    if (c.bagSize > 0) r.expectedJokers += static_cast<double>(std::min(c.drawn, c.bagSize)) * c.bagJokers / c.bagSize;
  }
  r.jokerTail = jokerTail(jokers, totals.jokers);
  r.updatedAt = now;
  // Too few draws withhold only the flag; the figures above are filled in regardless.
  if (totals.draws >= thresholds.minDraws) {
    const bool worth = r.worthZ >= thresholds.worthZ;
    // Smaller means luckier here, so this test runs opposite to the one for worth.
    const bool jokersDrawn = r.jokerTail <= thresholds.jokerTail;
    if (worth || jokersDrawn) {
      r.flagged = true;
      r.flaggedAt = now;
      r.flagReason = worth && jokersDrawn ? "worth,jokers" : worth ? "worth" : "jokers";
    }
  }
  return r;
}

storage::DrawScore scoreDraw(const storage::PendingDraw& draw) {
  storage::DrawScore s;
  s.gameId = draw.gameId;
  s.turn = draw.turn;
  s.player = draw.player;
  // Each early return below leaves this false, so the figures count only when it is true.
  s.scorable = false;
  const auto record = draw.recordBefore.empty() ? std::nullopt : recordFromJson(draw.recordBefore);
  if (!record || !record->LettersFeed) return s;
  std::vector<std::string> bag;
  for (const auto& l : *record->LettersFeed) {
    if (!l.empty() && l != " ") bag.push_back(l);
  }
  const auto drawn = splitLetters(draw.letters);
  if (drawn.empty() || drawn.size() > bag.size()) return s;
  // The drawn letters must be tiles of that bag, or the figures mean nothing.
  std::map<std::string, int> left;
  for (const auto& l : bag) ++left[l];
  for (const auto& l : drawn) {
    // A letter missing from the bag starts at 0 and drops to -1, as does a second A when the bag
    // held one.
    if (--left[l] < 0) return s;
  }
  rules::SeededRandom unused(0);
  const rules::Alphabet alphabet(draw.language, unused);
  // Used for both the bag and the drawn letters, so expected and actual worth share one scale,
  // including letters without a positive score.
  const auto worthOf = [&](const std::string& l) {
    if (l == rules::kJoker) return kJokerWorth;
    const int score = alphabet.GetLetterScore(l);
    return score <= 0 ? kJokerWorth : static_cast<double>(score);
  };
  std::vector<double> worths;
  worths.reserve(bag.size());
  for (const auto& l : bag) {
    worths.push_back(worthOf(l));
    if (l == rules::kJoker) ++s.bagJokers;
  }
  const auto m = drawMoments(worths, static_cast<int>(drawn.size()));
  s.expectedWorth = m.expected;
  s.worthVariance = m.variance;
  for (const auto& l : drawn) {
    s.worth += worthOf(l);
    if (l == rules::kJoker) ++s.jokers;
  }
  s.scorable = true;
  return s;
}

}  // namespace server::game::luck
