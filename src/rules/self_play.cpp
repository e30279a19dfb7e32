/*
 * Plays a game of random moves and keeps the record after each turn. playRandomGame deals an
 * opening record, then for each turn starts a fresh engine from the latest record, lets Player act
 * on it and appends the record that comes back, so the game passes through save and restore at
 * each step. Player's choices come from a generator seeded by the options, so adding or reordering
 * a draw changes the game a seed gives.
 */
#include "rules/self_play.h"

#include <algorithm>

namespace rules {
namespace {

struct Player {
  SelfPlayOptions o;
  SeededRandom rng;
  explicit Player(const SelfPlayOptions& options) : o(options), rng(options.seed) {}

  // The draw is 0 to 999, so 0 never happens, 1000 always does and 300 happens about three times
  // in ten.
  bool chance(int32_t perMille) { return static_cast<int32_t>(rng.below(1000)) < perMille; }

  // Returns positions in the rack, not tiles, because LayTile and SetSwapState take the position.
  std::vector<int32_t> handTiles(const GameEngine& e) {
    std::vector<int32_t> out;
    const auto& tiles = e.current().rack.tiles;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      if (tiles[i].shown()) out.push_back(static_cast<int32_t>(i));
    }
    return out;
  }

  std::string jokerLetter(const GameEngine& e) {
    const auto& list = e.alphabet.LettersList;
    return list[rng.below(list.size() - 1)].letter;  // the joker row is last
  }

  bool lay(GameEngine& e, int32_t rackIndex, int32_t cell) {
    const auto& t = e.current().rack.tiles[static_cast<std::size_t>(rackIndex)];
    return e.LayTile(rackIndex, cell, t.letter == kJoker ? jokerLetter(e) : std::string{});
  }

  // Lays up to count tiles in a line from cell along step, over occupied cells.
  void layLine(GameEngine& e, int32_t cell, int32_t step, std::size_t count) {
    // The list is a snapshot of the rack; each position is erased once laid so that it is not
    // picked twice.
    auto hand = handTiles(e);
    for (std::size_t laid = 0; laid < count && !hand.empty();) {
      const auto* s = e.board.slot(cell);
      if (!s) return;
      if (s->free) {
        const std::size_t pick = rng.below(hand.size());
        if (!lay(e, hand[pick], cell)) return;
        hand.erase(hand.begin() + static_cast<std::ptrdiff_t>(pick));
        ++laid;
      }
      const int32_t next = cell + step;
      // A step to the right must not run into the next row: on a board 15 wide, cell 14 would go
      // on to 15, and 15 % 15 is 0.
      if (step == 1 && next % kBoardSide == 0) return;
      if (next >= kCellCount) return;
      cell = next;
    }
  }

  // On true the tiles stay laid out, ready for ApplyTurn; after a refused try CancelLetters is
  // called, so that the next attempt can start afresh.
  bool tryPlacement(GameEngine& e) {
    const auto hand = handTiles(e);
    if (hand.empty()) return false;
    const bool firstMove = std::none_of(e.board.BoardSlots.begin(), e.board.BoardSlots.end(),
                                        [](const BoardSlot& s) { return s.completed; });
    const int32_t step = rng.below(2) ? 1 : kBoardSide;
    if (firstMove) {
      if (hand.size() < 2) return false;
      // Gives 2 to 5 tiles, or exactly 2 from a hand of two. Starting 0 to len - 1 cells before
      // the centre makes the line cover it: with len 4 and back 3 it ends there.
      const auto len = 2 + rng.below(std::min<std::size_t>(hand.size(), 5) - 1);
      const auto back = static_cast<int32_t>(rng.below(len));
      layLine(e, kCentreCell - back * step, step, len);
    } else {
      std::vector<int32_t> frontier;
      for (const auto& s : e.board.BoardSlots) {
        if (s.free && e.board.CheckIfNewTileConnectsOld(s.index)) frontier.push_back(s.index);
      }
      if (frontier.empty()) return false;
      const int32_t start = frontier[rng.below(frontier.size())];
      layLine(e, start, step, 1 + rng.below(std::min<std::size_t>(hand.size(), 4)));
      if (o.gameRulesType != "oneLine" && chance(300)) {
        const auto more = handTiles(e);
        const int32_t extra = frontier[rng.below(frontier.size())];
        // The line just laid may have filled this cell, so it is tested again.
        if (!more.empty() && e.board.slot(extra)->free) lay(e, more[rng.below(more.size())], extra);
      }
    }
    e.PreApply();
    if (e.errorCode == MoveOk && !e.newLetterIds.empty()) return true;
    e.CancelLetters();
    return false;
  }

  TurnResult swap(GameEngine& e) {
    auto hand = handTiles(e);
    // A swap is limited by both the hand and the feed; with either empty the turn becomes a skip.
    const std::size_t most = std::min(hand.size(), e.alphabet.LettersFeed.size());
    if (most == 0) return e.ConfirmSkip();
    const std::size_t count = 1 + rng.below(most);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t pick = rng.below(hand.size());
      e.SetSwapState(hand[pick], true);
      hand.erase(hand.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return e.ApplySwap();
  }

  TurnResult turn(GameEngine& e) {
    // Each chance is rolled only if the earlier ones failed: with 100 for skip and 100 for swap,
    // about 90 turns in 1000 are chosen as swaps.
    if (o.kind == GameKind::Internet && chance(o.giveUpPerMille)) return e.GiveUp();
    if (chance(o.skipPerMille)) return e.ConfirmSkip();
    if (chance(o.swapPerMille)) return swap(e);
    // The number of tries is bounded because a hand may have no valid move; the swap after the
    // loop then ends the turn.
    for (int attempt = 0; attempt < 40; ++attempt) {
      if (tryPlacement(e)) return e.ApplyTurn();
    }
    return swap(e);
  }
};

}  // namespace

SelfPlayGame playRandomGame(const SelfPlayOptions& options) {
  Player player(options);
  SelfPlayGame game;
  {
    GameEngine dealer(options.kind, options.language, player.rng);
    ProgressData opening;
    opening.gameRulesType = options.gameRulesType;
    dealer.StartNewGame(options.players, opening);
    dealer.gameRulesType = options.gameRulesType;
    game.records.push_back(*dealer.SaveProgress());
  }
  for (int32_t t = 0; t < options.maxTurns; ++t) {
    ProgressData record = game.records.back();
    GameEngine e(options.kind, options.language, player.rng);
    // The copy is changed to make the player to move the local one, so this loop can play each
    // side in turn; the stored record stays as it was.
    if (options.kind == GameKind::Internet) record.youArePlayer = record.currentPlayer;
    const auto start = e.StartGame(record);
    if (!start.problem.ok() || e.gameOver) {
      game.ended = true;
      break;
    }
    // Read before the turn, which may pass the move to another player.
    const int32_t mover = e.currentPlayer;
    const TurnResult result = player.turn(e);
    if (!result.record) {
      game.ended = result.gameOver;
      break;
    }
    game.records.push_back(*result.record);
    // Grows together with records, which began with the opening, so movers[i] made the move that
    // led to records[i + 1].
    game.movers.push_back(mover);
    const auto& words = result.record->lastTurnWords;
    if (result.gameOver || (words && (*words == kGiveUpMarker || *words == kGameOverMarker)) ||
        (options.kind == GameKind::Internet && result.record->justCompletedPlay)) {
      game.ended = true;
      break;
    }
  }
  return game;
}

}  // namespace rules
