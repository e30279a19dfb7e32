/*
 * Judges a sent game record by replaying the turn it claims on the stored record and comparing the
 * outcome field by field. checkTurn hands both records to a Checker, which validates them, rejects
 * changes no turn can make and lists the newly filled cells. The marker in lastTurnWords then
 * selects a skip, swap, give-up or tile-laying replay. Each replay restores a new engine whose
 * random draws are steered to the letters that the sent rack shows were drawn, and finish() fills
 * the verdict only after compareRecords finds no difference. checkOpeningTurn has no stored
 * record, so it first builds one from the sent record and then takes the same path.
 */
#include "rules/turn_check.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace rules {
namespace {

using Reason = TurnCheckReason;

// Rack and bag entries may be empty or a single space; both mean that no tile is there.
bool blankCell(const std::string& s) { return s.empty() || s == " "; }

// A missing list gives the same result as an empty one, so callers need no separate test for null.
TextList nonBlank(const std::optional<TextList>& list) {
  TextList out;
  if (!list) return out;
  for (const auto& e : *list) {
    if (!blankCell(e)) out.push_back(e);
  }
  return out;
}

// k counts from 0 while player numbers count from 1, so the mover's rack is rackOf(r, mover - 1).
// A player without an entry has an empty rack. Gaps are dropped, so the positions here are not
// slot numbers; moverRackPositions() keeps those.
TextList rackOf(const ProgressData& r, int32_t k) {
  if (!r.tilesOnHands) return {};
  const TextList* l = r.tilesOnHands->find(k);
  return l ? nonBlank(*l) : TextList{};
}

// A rack is a set of tiles: its order is the player's (he may shuffle it).
TextList sorted(TextList letters) {
  std::sort(letters.begin(), letters.end());
  return letters;
}

// whole less one occurrence of each letter of part, in whole's order; none
// when part holds a letter whole does not.
std::optional<TextList> without(const TextList& whole, const TextList& part) {
  // Works on counts, so repeated letters are taken out one at a time: {A, B, A} less {A} is {B,
  // A}, the first A being the one removed.
  std::map<std::string, int32_t> left;
  for (const auto& l : part) ++left[l];
  TextList out;
  for (const auto& l : whole) {
    if (auto it = left.find(l); it != left.end() && it->second > 0) {
      --it->second;
    } else {
      out.push_back(l);
    }
  }
  // A letter of part that whole lacks removes nothing and leaves out too long. For {A, B} less
  // {C}, out keeps 2 letters and 2 + 1 is not 2, so the result is none.
  if (out.size() + part.size() != whole.size()) return std::nullopt;
  return out;
}

// Repeats are kept, so a list that names a cell twice does not equal one that names it once.
std::vector<int32_t> sortedCells(std::vector<int32_t> cells) {
  std::sort(cells.begin(), cells.end());
  return cells;
}

// Views of the record's texts: the record outlives them.
using Cells = std::array<std::string_view, kCellCount>;

// The board of a record as an array (the record's map is searched linearly).
Cells cellsOf(const ProgressData& r) {
  // Cells start as empty views, so a cell the record does not mention reads the same as one stored
  // with an empty text.
  Cells out;
  if (!r.boardData) return out;
  for (const auto& [cell, text] : *r.boardData) {
    // The range test comes before the cast: a negative cell number would otherwise become a huge
    // index.
    if (cell >= 0 && cell < kCellCount) out[static_cast<std::size_t>(cell)] = text;
  }
  return out;
}

// These texts stand in lastTurnWords in place of words. run() uses them to choose the replay, and
// compareRecords to tell a wrong marker from wrong words.
bool isMarker(const std::string& s) {
  return s == kSkipMarker || s == kSwapMarker || s == kGiveUpMarker || s == kGameOverMarker;
}

TurnVerdict verdict(Reason reason, std::string text) {
  TurnVerdict v;
  v.reason = reason;
  v.text = std::move(text);
  return v;
}

// after == before with one occurrence of each drawn letter taken out (order
// kept), followed by the returned letters.
bool feedFollows(const TextList& before, const TextList& drawn, const TextList& returned, const TextList& after) {
  // The sizes must balance first. The second test also keeps the unsigned subtraction below from
  // wrapping around when after is shorter than returned.
  if (after.size() + drawn.size() != before.size() + returned.size() || returned.size() > after.size()) return false;
  const std::size_t head = after.size() - returned.size();
  // The returned letters must be the tail of after in exactly this order; only the part before
  // head is matched against the old bag.
  if (!std::equal(returned.begin(), returned.end(), after.begin() + static_cast<std::ptrdiff_t>(head))) return false;
  std::map<std::string, int32_t> left;
  for (const auto& d : drawn) ++left[d];
  std::size_t j = 0;
  for (const auto& b : before) {
    // Walks the old bag once: a letter either is the next one kept or must be accounted for by a
    // draw. With before A B A C, drawn A and after B A C, the first A is charged to the draw and
    // B, A, C match in turn. A letter that is neither ends the walk, which also catches a
    // reordered bag.
    if (j < head && b == after[j]) {
      ++j;
    } else if (left[b] > 0) {
      --left[b];
    } else {
      return false;
    }
  }
  return j == head;
}

// Draws exactly the planned letters, whatever the feed's order.
class PlannedDraws final : public RandomSource {
 public:
  // Answers a request for a random index with the place where the next planned letter now stands
  // in the feed, and uses up that letter. The search is repeated on every call because the feed
  // may have changed since the last one. Without a feed or a plan the answer is 0, and an index
  // not below bound also becomes 0.
  std::size_t below(std::size_t bound) override {
    if (!feed || planned.empty()) return 0;
    const auto it = std::find(feed->begin(), feed->end(), planned.front());
    planned.pop_front();
    const auto at = static_cast<std::size_t>(it - feed->begin());
    return at < bound ? at : 0;
  }
  // Not owned: it points into the engine of the same Replay. A copied Replay would still point at
  // the feed of the one it was copied from.
  const std::vector<std::string>* feed = nullptr;
  std::deque<std::string> planned;
};

// One replay of the turn on the stored record.
struct Replay {
  // Must stay declared before engine: members are built in declaration order, and the engine's
  // constructor is given draws.
  PlannedDraws draws;
  GameEngine engine;
  StartResult start;
  Replay(const ProgressData& before, const TurnContext& ctx, const TextList& planned)
      : engine(ctx.kind, ctx.language, draws) {
    // Connects the draws to the live letter feed of this engine, not to the list in the record.
    draws.feed = &engine.alphabet.LettersFeed;
    ProgressData pd = before;
    // The sender's number replaces whatever the stored record says, on a copy; the caller's record
    // is left as it is.
    if (ctx.kind == GameKind::Internet) pd.youArePlayer = ctx.player;
    // The same fallback as in run(), so the replay uses the rule variant that the settings were
    // compared with.
    if (!pd.gameRulesType) pd.gameRulesType = ctx.gameRulesType;
    // The checker has validated the stored record with this letter set.
    start = engine.StartGame(pd, false, true);
    // The plan is filled only after StartGame, so a draw made while the game is restored cannot
    // use up a letter meant for the turn.
    draws.planned.assign(planned.begin(), planned.end());
  }
};

// Compares the replayed record with the sent one; the order of the tests
// makes the reason name the first difference that matters.
TurnVerdict compareRecords(const std::optional<ProgressData>& expected, const ProgressData& after,
                           const Cells& afterCells, int32_t mover) {
  // Tested first because everything below reads the expected record.
  if (!expected) return verdict(Reason::GameEnded, "the turn ends the game; no record follows");
  const auto& e = *expected;
  // Compares the texts behind the views. Once the arrays are known to differ, the loop below is
  // sure to stop at a real cell.
  if (const auto ec = cellsOf(e); ec != afterCells) {
    int32_t i = 0;
    while (i < kCellCount && ec[static_cast<std::size_t>(i)] == afterCells[static_cast<std::size_t>(i)]) ++i;
    return verdict(Reason::BoardChanged, "cell " + std::to_string(i));
  }
  for (int32_t k = 0; k < e.playersCount; ++k) {
    // The mover's rack in any order; the others' exactly as stored.
    const bool same = k + 1 == mover ? sorted(rackOf(e, k)) == sorted(rackOf(after, k))
                                     : rackOf(e, k) == rackOf(after, k);
    if (!same) return verdict(Reason::RackMismatch, "rack of player " + std::to_string(k + 1));
  }
  // Only the contents of the bag are compared here. Where its order matters, the caller tests it
  // with feedFollows.
  auto ef = nonBlank(e.LettersFeed);
  auto af = nonBlank(after.LettersFeed);
  std::sort(ef.begin(), ef.end());
  std::sort(af.begin(), af.end());
  if (ef != af) return verdict(Reason::BagMismatch, "the bag does not hold the letters left");
  for (int32_t k = 0; k < e.playersCount; ++k) {
    const int32_t want = e.scores->get(k, 0);
    // The defaults differ on purpose: a score missing from the sent record reads as -1, so it does
    // not pass for an expected 0.
    const int32_t got = after.scores ? after.scores->get(k, -1) : -1;
    if (want == got) continue;
    // A wrong score is reported as WrongPoints for the mover and as WrongScores for another
    // player, because only the mover's total depends on what this turn earned.
    if (k + 1 != mover) return verdict(Reason::WrongScores, "score of player " + std::to_string(k + 1));
    return verdict(Reason::WrongPoints, "score " + std::to_string(got) + ", expected " + std::to_string(want));
  }
  if (e.pointsToAdd != after.pointsToAdd) {
    return verdict(Reason::WrongPoints,
                   "points " + std::to_string(after.pointsToAdd) + ", expected " + std::to_string(e.pointsToAdd));
  }
  // A missing text and an empty one count as the same.
  const auto ew = e.lastTurnWords.value_or("");
  const auto aw = after.lastTurnWords.value_or("");
  if (ew != aw && (isMarker(ew) || isMarker(aw)))
    return verdict(Reason::WrongMarker, "\"" + aw + "\", expected \"" + ew + "\"");
  // Reached with differing texts only when neither is a marker. The letter ids are compared too,
  // so the same words with other ids are still a mismatch.
  if (ew != aw || e.newTurnLetterIds.value_or(TextList{}) != after.newTurnLetterIds.value_or(TextList{})) {
    return verdict(Reason::WrongWords, "words \"" + aw + "\", expected \"" + ew + "\"");
  }
  if (e.skipCount != after.skipCount || e.noWordsTurnsCount != after.noWordsTurnsCount) {
    return verdict(Reason::WrongCounters, "counters " + std::to_string(after.skipCount) + "/" +
                                              std::to_string(after.noWordsTurnsCount) + ", expected " +
                                              std::to_string(e.skipCount) + "/" + std::to_string(e.noWordsTurnsCount));
  }
  if (e.currentPlayer != after.currentPlayer) {
    return verdict(Reason::WrongNextPlayer, "next player " + std::to_string(after.currentPlayer) + ", expected " +
                                                std::to_string(e.currentPlayer));
  }
  if (e.justCompletedPlay != after.justCompletedPlay) return verdict(Reason::WrongCompletion, "justCompletedPlay");
  // A record that lists its joker cells must list exactly the jokers on the board.
  if (after.jokerCells && sortedCells(*after.jokerCells) != sortedCells(e.jokerCells.value_or(std::vector<int32_t>{}))) {
    return verdict(Reason::WrongJokers, "the joker cells are not those of the jokers laid");
  }
  // A default verdict means that no difference was found; finish() and its callers test for it
  // with ok().
  return {};
}

// How far a comparison got: a later difference means a closer candidate.
int progressOf(Reason r) {
  // Only the order of the numbers matters. Reasons not listed get 0, so TilesNotFromRack or
  // BoardChanged gives way to a rack or bag difference. GameEnded ranks high although
  // compareRecords tests it first.
  switch (r) {
    case Reason::Ok: return 100;
    case Reason::GameEnded: return 90;
    case Reason::WrongJokers: return 85;
    case Reason::WrongCompletion: return 80;
    case Reason::WrongNextPlayer: return 70;
    case Reason::WrongCounters: return 60;
    case Reason::WrongWords: return 50;
    case Reason::WrongMarker: return 45;
    case Reason::WrongPoints: return 40;
    case Reason::WrongScores: return 35;
    case Reason::BagMismatch: return 30;
    case Reason::RackMismatch: return 20;
    default: return 0;
  }
}

// Serves one run: run() appends to newCells_ without clearing it. The records and context are held
// by reference and must outlive the object.
class Checker {
 public:
  Checker(const ProgressData& before, const ProgressData& after, const TurnContext& ctx)
      : before_(before),
        after_(after),
        ctx_(ctx),
        mover_(ctx.player),
        beforeCells_(cellsOf(before)),
        afterCells_(cellsOf(after)) {}

  TurnVerdict run() {
    // The Alphabet constructor wants a random source; this alphabet is used only to validate the
    // records, and each Replay has its own draws.
    SeededRandom unused(0);
    const Alphabet alphabet(ctx_.language, unused);
    const bool internet = ctx_.kind == GameKind::Internet;
    // The stored record is tested first, so that a fault in it is not blamed on the record just
    // sent.
    if (auto c = validateRecord(before_, alphabet, internet); !c.ok())
      return verdict(Reason::BadStoredRecord, c.detail);
    if (auto c = validateRecord(after_, alphabet, internet); !c.ok()) {
      return verdict(c.problem == RecordProblem::LettersNotConserved ? Reason::LettersNotConserved : Reason::BadRecord,
                     c.detail);
    }
    if (before_.gameEndedDate || before_.winnerId > 0) return verdict(Reason::GameAlreadyOver, "the game has ended");
    // The sent record may leave out its rule variant, but one it names must equal the stored one
    // or, if that is missing, the one from the context.
    const auto rulesBefore = before_.gameRulesType.value_or(ctx_.gameRulesType);
    if (after_.playersCount != before_.playersCount || (after_.gameRulesType && *after_.gameRulesType != rulesBefore)) {
      return verdict(Reason::SettingsChanged, "players count or rule variant changed");
    }
    if (mover_ != before_.currentPlayer) {
      return verdict(Reason::WrongPlayer, "player " + std::to_string(mover_) + " sent a turn of player " +
                                              std::to_string(before_.currentPlayer));
    }
    // Tiles laid earlier must keep their text. Cells that went from empty to filled are collected
    // in ascending order and are the only evidence of which tiles were laid.
    for (int32_t i = 0; i < kCellCount; ++i) {
      const auto& b = beforeCells_[static_cast<std::size_t>(i)];
      const auto& a = afterCells_[static_cast<std::size_t>(i)];
      if (!b.empty() && a != b) return verdict(Reason::BoardChanged, "cell " + std::to_string(i));
      if (b.empty() && !a.empty()) newCells_.push_back(i);
    }
    // No turn changes another player's rack or score, so these are settled before any replay. Slot
    // order counts for these racks, although gaps do not.
    for (int32_t k = 0; k < before_.playersCount; ++k) {
      if (k + 1 == mover_) continue;
      if (rackOf(before_, k) != rackOf(after_, k))
        return verdict(Reason::RackMismatch, "rack of player " + std::to_string(k + 1));
      if (before_.scores->get(k, 0) != after_.scores->get(k, -1))
        return verdict(Reason::WrongScores, "score of player " + std::to_string(k + 1));
    }
    // While the bag holds letters every rack must be full. tryApply relies on this when it expects
    // one refill for each tile laid.
    const auto bag = nonBlank(before_.LettersFeed);
    if (!bag.empty()) {
      for (int32_t k = 0; k < before_.playersCount; ++k) {
        if (rackOf(before_, k).size() < static_cast<std::size_t>(kRackSize)) {
          return verdict(Reason::BadStoredRecord, "a short rack while the bag holds letters");
        }
      }
    }
    const auto marker = after_.lastTurnWords.value_or("");
    if (isMarker(marker)) {
      if (!newCells_.empty()) return verdict(Reason::UnexpectedTiles, "new tiles in a turn without words");
      if (marker == kSkipMarker)
        return best({trySkip(), ctx_.kind == GameKind::Local ? tryGiveUp() : TurnVerdict{}}, 1);
      if (marker == kSwapMarker) return trySwap();
      if (marker == kGiveUpMarker) return tryGiveUp();
      // What remains is the game-over marker, which does not tell how the last turn was made. Skip
      // and swap are both replayed and the closer verdict is returned.
      return best({trySkip(), trySwap()}, 2);
    }
    // Any text that is not a marker, even an empty one, claims a turn with tiles.
    if (newCells_.empty()) return verdict(Reason::NoTilesLaid, "words without new tiles");
    return tryApply();
  }

 private:
  // The closer of several candidates; count says how many are real.
  static TurnVerdict best(std::vector<TurnVerdict> candidates, std::size_t count) {
    candidates.resize(std::min(candidates.size(), count));
    // max_element returns the first of equal candidates, so on a tie the one listed earlier gives
    // the reason. It also needs at least one candidate, so count must not be 0.
    return *std::max_element(candidates.begin(), candidates.end(), [](const TurnVerdict& a, const TurnVerdict& b) {
      return progressOf(a.reason) < progressOf(b.reason);
    });
  }

  // Whether the restored game hands the turn to the sender at all.
  std::optional<TurnVerdict> startProblem(const Replay& replay) const {
    // A failed restore is tested first, since the engine's state means nothing after it. The other
    // two tests read the restored engine rather than the record.
    if (!replay.start.problem.ok()) return verdict(Reason::BadStoredRecord, replay.start.problem.detail);
    if (replay.engine.gameOver) return verdict(Reason::GameAlreadyOver, "the stored game is over");
    if (replay.engine.currentPlayer != mover_) {
      return verdict(Reason::WrongPlayer, "the turn belongs to player " + std::to_string(replay.engine.currentPlayer));
    }
    return std::nullopt;
  }

  // Call it after the engine has made the turn. A difference is returned as it is, and the details
  // are filled in only for a match.
  TurnVerdict finish(Replay& replay, const TurnResult& result, TurnKind kind, TextList drawn) {
    auto v = compareRecords(result.record, after_, afterCells_, mover_);
    if (!v.ok()) return v;
    // The sent marker overrides the replayed kind: a skip that ends the game with the game-over
    // marker is reported as GameOver.
    v.kind = after_.lastTurnWords.value_or("") == kGameOverMarker ? TurnKind::GameOver : kind;
    v.gameOver = replay.engine.gameOver;
    v.completesPlay = after_.justCompletedPlay;
    v.points = after_.pointsToAdd;
    v.drawnLetters = std::move(drawn);
    // Taken from the replay because the sent record is allowed to leave its joker cells out.
    if (result.record && result.record->jokerCells) v.jokerCells = sortedCells(*result.record->jokerCells);
    return v;
  }

  // The plan is empty because a skip draws nothing. With nothing drawn or returned, feedFollows
  // demands the same letters in the same order, which the sorted comparison in compareRecords
  // would not notice.
  TurnVerdict trySkip() {
    Replay replay(before_, ctx_, {});
    if (auto p = startProblem(replay)) return *p;
    if (!feedFollows(nonBlank(before_.LettersFeed), {}, {}, nonBlank(after_.LettersFeed))) {
      return verdict(Reason::BagMismatch, "the bag changed in a skip");
    }
    const auto result = replay.engine.ConfirmSkip();
    return finish(replay, result, TurnKind::Skip, {});
  }

  TurnVerdict tryGiveUp() {
    Replay replay(before_, ctx_, {});
    if (auto p = startProblem(replay)) return *p;
    const auto result = replay.engine.GiveUp();
    // Compared before the bag order is tested, so that a more telling difference is named first.
    // finish() then repeats the comparison to fill the verdict.
    auto v = compareRecords(result.record, after_, afterCells_, mover_);
    if (!v.ok()) return v;
    if (ctx_.kind == GameKind::Internet &&
        !feedFollows(nonBlank(before_.LettersFeed), {}, {}, nonBlank(after_.LettersFeed))) {
      return verdict(Reason::BagMismatch, "the bag changed in a give-up");
    }
    return finish(replay, result, TurnKind::GiveUp, {});
  }

  // The returned letters end the bag in the order the player's rack held
  // them; the kept tiles may stand anywhere on his new rack.
  TurnVerdict trySwap() {
    // Slots are needed besides letters, because the engine is told which rack positions to
    // exchange.
    const auto rackBefore = moverRackPositions();
    const auto rackAfter = rackOf(after_, mover_ - 1);
    const auto bagBefore = nonBlank(before_.LettersFeed);
    const auto bagAfter = nonBlank(after_.LettersFeed);
    TurnVerdict closest = verdict(Reason::RackMismatch, "the rack does not follow from an exchange");
    const std::size_t n = rackBefore.size();
    // An exchange gives back as many tiles as it takes, so the rack must keep its size.
    if (rackAfter.size() != n) return closest;
    // The record does not say how many tiles were exchanged, so each count k is tried with the
    // last k bag letters as the returned ones. Rack A B C and bag D E become rack D B C and bag E
    // A when A is exchanged: k = 1 gives returned A, kept B C and drawn D, while k = 2 fails
    // because E was not on the rack.
    for (std::size_t k = 1; k <= n && k <= bagAfter.size(); ++k) {
      const TextList returned(bagAfter.end() - static_cast<std::ptrdiff_t>(k), bagAfter.end());
      // One stored tile for each returned letter.
      std::vector<bool> marked(n, false);
      bool fits = true;
      // Marking a tile keeps two equal returned letters from being matched to the same one; among
      // equal tiles the lowest free slot is taken.
      for (const auto& l : returned) {
        std::size_t i = 0;
        while (i < n && (marked[i] || rackBefore[i].second != l)) ++i;
        if (i == n) {
          fits = false;
          break;
        }
        marked[i] = true;
      }
      if (!fits) {
        // Any rack can follow from returning every tile: it is the bag that does not fit.
        if (progressOf(closest.reason) < progressOf(Reason::BagMismatch)) {
          closest = verdict(Reason::BagMismatch, "the letters that end the bag did not come from the rack");
        }
        continue;
      }
      TextList kept;
      for (std::size_t i = 0; i < n; ++i) {
        if (!marked[i]) kept.push_back(rackBefore[i].second);
      }
      // Whatever the new rack holds beyond the kept tiles must have been drawn. If a kept tile is
      // gone, this k is impossible.
      const auto drawn = without(rackAfter, kept);
      if (!drawn) continue;
      if (!feedFollows(bagBefore, *drawn, returned, bagAfter)) {
        if (progressOf(closest.reason) < progressOf(Reason::BagMismatch)) {
          closest = verdict(Reason::BagMismatch, "drawn or returned letters do not match the bag");
        }
        continue;
      }
      Replay replay(before_, ctx_, *drawn);
      // Returned at once because every k restores the same stored record, so another k would meet
      // the same problem.
      if (auto p = startProblem(replay)) return *p;
      for (std::size_t i = 0; i < n; ++i) {
        if (marked[i]) replay.engine.SetSwapState(rackBefore[i].first, true);
      }
      const auto result = replay.engine.ApplySwap();
      if (!result.done) return verdict(Reason::BagMismatch, "the bag holds too few letters for the exchange");
      auto v = finish(replay, result, TurnKind::Swap, *drawn);
      if (v.ok()) return v;
      if (progressOf(v.reason) > progressOf(closest.reason)) closest = v;
    }
    return closest;
  }

  // The record shows neither which rack tiles were laid nor which of them were jokers. Every
  // choice of n tiles is tried, then every way to spread its jokers over the new cells. Cheap
  // tests on rack and bag come first, so that few choices need a replay.
  TurnVerdict tryApply() {
    const auto rack = moverRackPositions();
    const auto rackAfter = rackOf(after_, mover_ - 1);
    const auto bagBefore = nonBlank(before_.LettersFeed);
    const auto bagAfter = nonBlank(after_.LettersFeed);
    const std::size_t n = newCells_.size();
    if (n > rack.size()) return verdict(Reason::TilesNotFromRack, "more new tiles than rack tiles");
    std::map<std::string, int32_t> wanted;
    for (int32_t c : newCells_) ++wanted[std::string(afterCells_[static_cast<std::size_t>(c)])];
    // Refills are limited by the bag: 4 tiles laid with 2 letters left bring 2 refills.
    const std::size_t k = std::min(n, bagBefore.size());

    TurnVerdict closest = verdict(Reason::TilesNotFromRack, "the new letters are not on the rack");
    const std::size_t m = rack.size();
    // Each bit of mask stands for an entry of rack, not for a slot number. For 3 tiles with 2
    // laid, only the masks 3, 5 and 6 pass the bit count. The loop doubles with each tile, which
    // stays cheap because moverRackPositions() limits the rack to kRackSize.
    for (uint32_t mask = 0; mask < (1u << m); ++mask) {
      if (static_cast<std::size_t>(__builtin_popcount(mask)) != n) continue;
      // Jokers cover what the real letters of the chosen tiles do not.
      auto need = wanted;
      int32_t jokers = 0;
      bool covers = true;
      for (std::size_t i = 0; i < m && covers; ++i) {
        if (!(mask & (1u << i))) continue;
        const auto& l = rack[i].second;
        if (l == kJoker) {
          ++jokers;
        } else if (need[l] > 0) {
          // What is left in need afterwards is what the jokers must stand for: new letters A and B
          // covered by tile A and a joker leave B at 1. A real tile that no new cell wants rules
          // the mask out.
          --need[l];
        } else {
          covers = false;
        }
      }
      if (!covers) continue;
      // The new rack holds the tiles kept, in any order, and k refills.
      TextList kept;
      for (std::size_t i = 0; i < m; ++i) {
        if (!(mask & (1u << i))) kept.push_back(rack[i].second);
      }
      const auto refills = without(rackAfter, kept);
      // Too many or too few refills are refused here, even when all kept tiles are still on the
      // rack.
      if (!refills || refills->size() != k) {
        if (progressOf(closest.reason) < progressOf(Reason::RackMismatch)) {
          closest = verdict(Reason::RackMismatch, "the rack does not follow from the tiles laid");
        }
        continue;
      }
      const TextList& drawn = *refills;
      if (!feedFollows(bagBefore, drawn, {}, bagAfter)) {
        if (progressOf(closest.reason) < progressOf(Reason::BagMismatch)) {
          closest = verdict(Reason::BagMismatch, "the refills did not come from the bag");
        }
        continue;
      }
      // Which of the new cells the jokers stand on: every choice is tried.
      std::vector<int32_t> jokerable;  // cells whose letter needs a joker somewhere
      // With new letters A and A from a tile A and a joker, both cells qualify, and the replays
      // decide which one agrees with the sent record. Without jokers the list is empty and the
      // loop below runs once with jm = 0.
      for (int32_t c : newCells_) {
        if (need[std::string(afterCells_[static_cast<std::size_t>(c)])] > 0) jokerable.push_back(c);
      }
      const std::size_t q = jokerable.size();
      for (uint32_t jm = 0; jm < (1u << q); ++jm) {
        // A spread counts only if it uses all chosen jokers and gives each letter exactly the
        // number it lacks; a count below or above 0 at the end rejects it.
        auto perLetter = need;
        bool exact = static_cast<int32_t>(__builtin_popcount(jm)) == jokers;
        for (std::size_t i = 0; i < q && exact; ++i) {
          if (jm & (1u << i)) {
            if (--perLetter[std::string(afterCells_[static_cast<std::size_t>(jokerable[i])])] < 0) exact = false;
          }
        }
        for (const auto& [l, c] : perLetter) exact = exact && c == 0;
        if (!exact) continue;
        auto v = replayApply(rack, mask, jokerable, jm, drawn);
        // These verdicts end the search at once. The others only compete to be the closest, since
        // another choice of tiles or joker cells may still match.
        if (v.ok() || v.reason == Reason::IllegalPlacement || v.reason == Reason::WrongPlayer ||
            v.reason == Reason::BadStoredRecord || v.reason == Reason::GameAlreadyOver) {
          return v;
        }
        if (progressOf(v.reason) > progressOf(closest.reason)) closest = v;
      }
    }
    return closest;
  }

  TurnVerdict replayApply(const std::vector<std::pair<int32_t, std::string>>& rack, uint32_t mask,
                          const std::vector<int32_t>& jokerable, uint32_t jm, const TextList& drawn) {
    Replay replay(before_, ctx_, drawn);
    if (auto p = startProblem(replay)) return *p;
    // Keeps two cells with the same letter from being given the same rack tile.
    std::vector<bool> used(rack.size(), false);
    std::vector<GameEngine::TileLaying> laying;
    laying.reserve(newCells_.size());
    for (int32_t cell : newCells_) {
      const auto& letter = afterCells_[static_cast<std::size_t>(cell)];
      bool asJoker = false;
      for (std::size_t i = 0; i < jokerable.size(); ++i) {
        if (jokerable[i] == cell && (jm & (1u << i))) asJoker = true;
      }
      for (std::size_t i = 0; i < rack.size(); ++i) {
        if (used[i] || !(mask & (1u << i))) continue;
        if ((asJoker && rack[i].second == kJoker) || (!asJoker && rack[i].second == letter)) {
          used[i] = true;
          // The third value is the letter a joker stands for; it stays empty for an ordinary tile.
          laying.push_back({rack[i].first, cell, asJoker ? std::string(letter) : std::string{}});
          break;
        }
      }
    }
    // One move check for the whole placement, as the client's after its last tile.
    replay.engine.LayTiles(laying);
    // Copied before ApplyTurn, so the words and score stay available whatever the engine does with
    // lastCheck afterwards.
    const MoveCheck check = replay.engine.lastCheck;
    // Having no error is not enough: the check must also have counted as many new letters as there
    // are new cells. An illegal placement returns here, before the turn is applied.
    if (check.errorCode != MoveOk || check.newLetterIds.size() != newCells_.size()) {
      auto v = verdict(Reason::IllegalPlacement, "the move check gives error " + std::to_string(check.errorCode));
      v.placementError = check.errorCode;
      return v;
    }
    const auto result = replay.engine.ApplyTurn();
    auto v = finish(replay, result, TurnKind::Apply, drawn);
    // finish() sees only the records, so the words, their keys and the score of the move are added
    // from the move check.
    if (v.ok()) {
      v.words = check.newWords;
      v.wordKeys = check.newTurnLettersIds;
      v.points = check.currentScore;
    }
    return v;
  }

  // The mover's rack tiles as the restore numbers them: (slot, letter).
  std::vector<std::pair<int32_t, std::string>> moverRackPositions() const {
    std::vector<std::pair<int32_t, std::string>> out;
    if (!before_.tilesOnHands) return out;
    const TextList* l = before_.tilesOnHands->find(mover_ - 1);
    if (!l) return out;
    // Blanks are skipped but still counted: A, blank, B gives (0, A) and (2, B). The index has to
    // remain the slot, because the engine is addressed by it.
    for (std::size_t j = 0; j < l->size() && j < static_cast<std::size_t>(kRackSize); ++j) {
      if (!blankCell((*l)[j])) out.emplace_back(static_cast<int32_t>(j), (*l)[j]);
    }
    return out;
  }

  const ProgressData& before_;
  const ProgressData& after_;
  const TurnContext& ctx_;
  // Counts from 1; rack and score lookups use mover_ - 1.
  int32_t mover_;
  // Both arrays view texts inside the two records, so the records must not change while the
  // checker is in use.
  Cells beforeCells_;
  Cells afterCells_;
  std::vector<int32_t> newCells_;
};

}  // namespace

TurnVerdict checkTurn(const ProgressData& before, const ProgressData& after, const TurnContext& context) {
  return Checker(before, after, context).run();
}

// Takes player 1's turn back to get a possible starting record, then lets checkTurn judge it like
// any other. Many starting positions can lead to the same sent record; one that fits is enough.
TurnVerdict checkOpeningTurn(const ProgressData& after, const TurnContext& ctx) {
  SeededRandom unused(0);
  const Alphabet alphabet(ctx.language, unused);
  // Validated before anything is rebuilt, because the steps below read the racks, scores and
  // letter counts.
  if (auto c = validateRecord(after, alphabet, ctx.kind == GameKind::Internet); !c.ok()) {
    return verdict(c.problem == RecordProblem::LettersNotConserved ? Reason::LettersNotConserved : Reason::BadRecord,
                   c.detail);
  }
  if (ctx.player != 1) return verdict(Reason::WrongPlayer, "player 1 moves first");
  ProgressData before = after;
  before.jokerCells.reset();  // the board is empty before the first move
  // Views into after, not before, so they survive the replacement of the board below.
  const Cells cells = cellsOf(after);
  OrderedMap<int32_t, std::string> empty;
  empty.reserve(kCellCount);
  for (int32_t i = 0; i < kCellCount; ++i) empty.appendNew(i, "");
  before.boardData = std::move(empty);
  before.currentPlayer = 1;
  before.skipCount = 0;
  before.noWordsTurnsCount = 0;
  before.newTurnLetterIds = TextList{};
  before.lastTurnWords = "";
  before.pointsToAdd = 0;
  before.justCompletedPlay = false;
  // With every score set back to 0, a sent record that gives another player points fails in the
  // checker.
  for (int32_t k = 0; k < after.playersCount; ++k) before.scores->set(k, 0);

  auto rack = rackOf(after, 0);
  auto bag = nonBlank(after.LettersFeed);
  const auto marker = after.lastTurnWords.value_or("");
  if (marker == kSwapMarker) {
    // One history: the first tile was exchanged for the front of the bag.
    if (rack.empty() || bag.empty()) return verdict(Reason::RackMismatch, "nothing to exchange");
    // Sent rack D B C with bag E A is taken back to rack A B C with bag D E. The front tile must
    // be copied into the bag before the next step overwrites it. One exchanged tile is enough,
    // since the number exchanged cannot be told from the record.
    TextList beforeBag{rack.front()};
    beforeBag.insert(beforeBag.end(), bag.begin(), bag.end() - 1);
    rack.front() = bag.back();
    before.tilesOnHands->set(0, rack);
    before.LettersFeed = beforeBag;
  } else if (!isMarker(marker)) {
    std::vector<std::string> laid;
    // Counts each letter over board, racks and bag to find the jokers: a letter that occurs more
    // often than the letter set provides must be partly made of jokers on the board.
    std::map<std::string, int32_t> total;
    for (const auto& c : cells) {
      if (!c.empty()) ++total[std::string(c)];
    }
    for (int32_t k = 0; k < after.playersCount; ++k) {
      for (const auto& l : rackOf(after, k)) ++total[l];
    }
    for (const auto& l : bag) ++total[l];
    for (const auto& c : cells) {
      if (c.empty()) continue;
      // With a quantity of 1 and a total of 2, the first board cell with that letter is taken for
      // the joker; the total then drops to 1 and the next one counts as real. The cell chosen here
      // is not binding, because tryApply tries the other joker cells too.
      if (auto& t = total[std::string(c)]; t > alphabet.quantityOf(c)) {
        --t;
        laid.push_back(std::string(kJoker));
      } else {
        laid.push_back(std::string(c));
      }
    }
    const std::size_t n = laid.size();
    // Must come before the subtraction below, which is unsigned and would wrap around.
    if (n > static_cast<std::size_t>(kRackSize))
      return verdict(Reason::TilesNotFromRack, "more new tiles than a rack holds");
    const std::size_t kept = kRackSize - n;
    if (rack.size() < kept) return verdict(Reason::RackMismatch, "the rack lost tiles it kept");
    // Tiles beyond those kept are refills. Were a full rack 7, 3 tiles laid would leave 4 kept,
    // and a sent rack of 7 would mean 3 drawn.
    const std::size_t drawn = rack.size() - kept;
    TextList beforeRack = laid;
    beforeRack.insert(beforeRack.end(), rack.begin() + static_cast<std::ptrdiff_t>(drawn), rack.end());
    // The first tiles of the sent rack are treated as the refills and put back at the front of the
    // bag. Taking them out again leaves the sent bag in its order, as feedFollows requires.
    TextList beforeBag(rack.begin(), rack.begin() + static_cast<std::ptrdiff_t>(drawn));
    beforeBag.insert(beforeBag.end(), bag.begin(), bag.end());
    before.tilesOnHands->set(0, beforeRack);
    before.LettersFeed = beforeBag;
  }
  return checkTurn(before, after, ctx);
}

// Readable texts for the reasons. They are string literals, so the caller never frees them.
const char* describe(TurnCheckReason r) {
  switch (r) {
    case Reason::Ok: return "a legal turn";
    case Reason::BadStoredRecord: return "the stored record cannot be restored";
    case Reason::BadRecord: return "the record is malformed";
    case Reason::LettersNotConserved: return "board, racks and bag do not hold the letter set";
    case Reason::GameAlreadyOver: return "the game is over";
    case Reason::WrongPlayer: return "not this player's turn";
    case Reason::SettingsChanged: return "players count or rule variant changed";
    case Reason::BoardChanged: return "a tile of an earlier turn changed";
    case Reason::UnexpectedTiles: return "new tiles in a turn without words";
    case Reason::NoTilesLaid: return "words without new tiles";
    case Reason::IllegalPlacement: return "the placement breaks the rules";
    case Reason::TilesNotFromRack: return "the new letters are not on the rack";
    case Reason::RackMismatch: return "a rack does not follow from the turn";
    case Reason::BagMismatch: return "the bag does not follow from the turn";
    case Reason::WrongScores: return "another player's score changed";
    case Reason::WrongPoints: return "wrong points";
    case Reason::WrongWords: return "wrong words";
    case Reason::WrongMarker: return "wrong turn marker";
    case Reason::WrongCounters: return "wrong counters";
    case Reason::WrongNextPlayer: return "wrong next player";
    case Reason::WrongCompletion: return "wrong end-of-play flag";
    case Reason::WrongJokers: return "wrong joker cells";
    case Reason::GameEnded: return "the turn ends the game";
  }
  // Reached only by a value outside the enumeration. Leaving default out of the switch lets
  // compilers warn when a new reason has no text.
  return "unknown";
}

// Each code is the enumerator's name with a small first letter. A new reason needs an entry both
// here and in describe(), or it comes out as "unknown".
const char* reasonCode(TurnCheckReason r) {
  switch (r) {
    case Reason::Ok: return "ok";
    case Reason::BadStoredRecord: return "badStoredRecord";
    case Reason::BadRecord: return "badRecord";
    case Reason::LettersNotConserved: return "lettersNotConserved";
    case Reason::GameAlreadyOver: return "gameAlreadyOver";
    case Reason::WrongPlayer: return "wrongPlayer";
    case Reason::SettingsChanged: return "settingsChanged";
    case Reason::BoardChanged: return "boardChanged";
    case Reason::UnexpectedTiles: return "unexpectedTiles";
    case Reason::NoTilesLaid: return "noTilesLaid";
    case Reason::IllegalPlacement: return "illegalPlacement";
    case Reason::TilesNotFromRack: return "tilesNotFromRack";
    case Reason::RackMismatch: return "rackMismatch";
    case Reason::BagMismatch: return "bagMismatch";
    case Reason::WrongScores: return "wrongScores";
    case Reason::WrongPoints: return "wrongPoints";
    case Reason::WrongWords: return "wrongWords";
    case Reason::WrongMarker: return "wrongMarker";
    case Reason::WrongCounters: return "wrongCounters";
    case Reason::WrongNextPlayer: return "wrongNextPlayer";
    case Reason::WrongCompletion: return "wrongCompletion";
    case Reason::WrongJokers: return "wrongJokers";
    case Reason::GameEnded: return "gameEnded";
  }
  return "unknown";
}

}  // namespace rules
