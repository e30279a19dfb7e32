/*
 * Runs one game from setup to its end: it deals racks, lays and takes back tiles, ends turns and
 * turns the state into a record and back. Changes to the tiles of a turn finish with PreApply,
 * which refreshes the error code, words and score that the turn endings rely on. Applying,
 * skipping and swapping normally pass through SwitchPlayer, which first tests for the end of the
 * game and then finds who plays next. The record is saved after that switch, so it names the next
 * player. Online and local games share this path but differ in how they end and whom they pass
 * over.
 */
#include "rules/game_engine.h"

#include <algorithm>

namespace rules {
namespace {

bool blank(const std::string& s) { return s.empty() || s == " "; }

}  // namespace

// Both the alphabet and the engine keep a pointer to random, so it must outlive the engine.
GameEngine::GameEngine(GameKind kind, std::string_view language, RandomSource& random)
    : gameType(kind), alphabet(language, random), random_(&random) {}

// currentPlayer counts from 1 and is 0 before the first turn; the clamp then gives the first
// player instead of an index of -1.
PlayerData& GameEngine::current() {
  const int32_t i = std::clamp(currentPlayer, 1, kMaxPlayers) - 1;
  return players[static_cast<std::size_t>(i)];
}

const PlayerData& GameEngine::current() const {
  const int32_t i = std::clamp(currentPlayer, 1, kMaxPlayers) - 1;
  return players[static_cast<std::size_t>(i)];
}

// ---------------------------------------------------------------- setup

void GameEngine::ResetData() {
  board.clear();
  for (auto& p : players) {
    p.score = 0;
    p.active = false;
    p.complete = false;
    p.rack = Rack{};
  }
  // 0 stands before the first player, so the first SwitchPlayer lands on player 1.
  currentPlayer = 0;
  alphabet.ResetFeed();
}

StartResult GameEngine::StartNewGame(int32_t count, const ProgressData& r) {
  StartResult out;
  // An online game takes exactly two players, a local one from two to kMaxPlayers. A refused count
  // returns before anything is reset, leaving the running game as it was.
  if (count < 2 || count > kMaxPlayers || (internet() && count != 2)) {
    out.problem = RecordCheck{RecordProblem::PlayersCountOutOfRange, "playersCount " + std::to_string(count)};
    return out;
  }
  skipCount = 0;
  noWordsTurnsCount = 0;
  gameRulesType = "fewWords";
  gameOver = justCompletedPlay = lastChanceTurn = false;
  winnerId = 0;
  ResetData();
  loadedGame = false;
  playersCount = count;
  for (int32_t k = 0; k < playersCount; ++k) {
    auto& p = players[static_cast<std::size_t>(k)];
    p.active = true;
    if (internet() && r.names) p.name = r.names->get(k, "???");
  }
  if (internet()) {
    noOpponent = 1;
    hostFriend = r.hostFriendsGame && *r.hostFriendsGame == "true";
    if (r.gameRulesType) gameRulesType = *r.gameRulesType;
  }
  FillUITiles(nullptr);
  out.turn = SwitchPlayer();
  return out;
}

// With validated set, the check is skipped and the caller must have made it already, because
// applyValidated dereferences optional fields such as boardData and scores. With drawMissing
// false, empty rack places become finished instead of drawing from the feed.
StartResult GameEngine::StartGame(const ProgressData& r, bool drawMissing, bool validated) {
  StartResult out;
  if (!validated) out.problem = validateRecord(r, alphabet, internet());
  if (!out.problem.ok()) return out;
  skipCount = 0;
  noWordsTurnsCount = 0;
  gameRulesType = "fewWords";
  gameOver = justCompletedPlay = lastChanceTurn = false;
  winnerId = 0;
  gameEndedDate.clear();
  ResetData();
  loadedGame = true;
  applyValidated(r);
  FillUITiles(&r, drawMissing);
  // Must follow FillUITiles, since it counts the first player's restored tiles. When that player
  // has run out online and the last player is to move, this turn is the last chance.
  if (internet() && currentPlayer == playersCount && winnerId == 0 && players[0].rack.tilesInHand() == 0) {
    lastChanceTurn = true;
    out.lastChanceTurn = true;
  }
  // SwitchPlayer always moves on before choosing, so stepping back makes it land on the recorded
  // player again: 2 becomes 1, then 2.
  currentPlayer -= 1;
  out.turn = SwitchPlayer();
  return out;
}

// A record that fails the check changes nothing. Racks are not touched here; only StartGame
// refills them.
RecordCheck GameEngine::ApplyProgress(const ProgressData& pd) {
  auto check = validateRecord(pd, alphabet, internet());
  if (check.ok()) applyValidated(pd);
  return check;
}

void GameEngine::applyValidated(const ProgressData& pd) {
  game_id = pd.game_id;
  board.clear();
  // Restored tiles are placed as completed with rack index -1, so they cannot be lifted and earn
  // no premiums again.
  for (const auto& [cell, text] : *pd.boardData) {
    if (text.empty()) continue;
    board.place(cell, BoardTile{text, alphabet.GetLetterScore(text), true, -1});
  }
  // A joker keeps scoring 0 after a restore, when the record says where it lies.
  if (pd.jokerCells) {
    for (int32_t cell : *pd.jokerCells) {
      if (auto* s = board.slot(cell); s && s->tile) {
        s->tile->joker = true;
        s->tile->score = 0;
      }
    }
  }
  alphabet.setLettersFeed(*pd.LettersFeed);
  currentPlayer = pd.currentPlayer;
  playersCount = pd.playersCount;
  currentTurn = pd.currentTurn;
  you_are_player = pd.youArePlayer;
  timeout = pd.timeout;
  newTurnLettersIds = pd.newTurnLetterIds.value_or(TextList{});
  lastTurnWords = pd.lastTurnWords.value_or("");
  skipCount = pd.skipCount;
  noWordsTurnsCount = pd.noWordsTurnsCount;
  noOpponent = pd.noOpponent;
  hostFriend = pd.hostFriendsGame && *pd.hostFriendsGame == "true";
  if (pd.gameRulesType) gameRulesType = *pd.gameRulesType;
  inviteCode = pd.inviteCode;
  // The winner is taken only together with an end date; otherwise winnerId keeps its value.
  if (pd.gameEndedDate) {
    winnerId = pd.winnerId;
    gameEndedDate = *pd.gameEndedDate;
  }
  for (int32_t k = 0; k < playersCount; ++k) {
    auto& p = players[static_cast<std::size_t>(k)];
    p.active = true;
    p.score = pd.scores->get(k, 0);
    if (internet()) {
      p.avatarId = pd.avatarsId ? pd.avatarsId->get(k, 0) : 0;
      p.name = pd.names ? pd.names->get(k, "") : "";
    }
  }
  // Comes last because it reads words off the restored board by the keys in newTurnLettersIds.
  markNewWords();
}

// Saved letters keep their rack position; a blank or absent one is drawn anew or marked finished,
// depending on drawMissing. Without a restored record, each place is drawn.
void GameEngine::FillUITiles(const ProgressData* restored, bool drawMissing) {
  for (int32_t k = 0; k < playersCount; ++k) {
    auto& p = players[static_cast<std::size_t>(k)];
    p.rack = Rack{};
    const TextList* saved = nullptr;
    if (restored && loadedGame && restored->tilesOnHands) saved = restored->tilesOnHands->find(k);
    for (std::size_t j = 0; j < p.rack.tiles.size(); ++j) {
      auto& tile = p.rack.tiles[j];
      if (saved && j < saved->size() && !blank((*saved)[j])) {
        tile.letter = (*saved)[j];
      } else if (drawMissing) {
        GetNewLetter(tile);
      } else {
        tile.finished = true;
      }
    }
  }
  for (int32_t k = 0; k < playersCount; ++k) {
    auto& p = players[static_cast<std::size_t>(k)];
    p.complete = p.rack.allFinished();
  }
}

// Cycles through 2, 3 and 4: one up from 4 gives 5, which becomes 2, and one down from 2 gives 1,
// which becomes 4.
int32_t GameEngine::ChangePlayerCount(int32_t delta) {
  playersCount += delta;
  if (playersCount >= 5) playersCount = 2;
  if (playersCount < 2) playersCount = 4;
  return playersCount;
}

// Refills a rack place in situ. With an empty feed the place becomes finished and loses its
// letter, which is how racks run down near the end.
void GameEngine::GetNewLetter(RackTile& tile) {
  tile.laidOn.reset();
  tile.needSwap = false;
  if (alphabet.LettersFeed.empty()) {
    tile.finished = true;
    tile.letter.clear();
    return;
  }
  tile.letter = alphabet.GetRandomLetter();
  tile.finished = false;
  drawnLetters.push_back(tile.letter);
}

// ---------------------------------------------------------- turn in progress

bool GameEngine::LayTile(int32_t rackIndex, int32_t cell, const std::string& jokerLetter) {
  if (!placeFromRack(rackIndex, cell, jokerLetter)) return false;
  PreApply();
  return true;
}

bool GameEngine::LayTiles(const std::vector<TileLaying>& tiles) {
  bool all = true;
  // placeFromRack stands before all in the expression so that later tiles are still tried after
  // one fails. Tiles that did fit stay on the board even when the result is false.
  for (const auto& t : tiles) all = placeFromRack(t.rackIndex, t.cell, t.jokerLetter) && all;
  PreApply();
  return all;
}

// Tests everything before changing anything, so a refusal leaves both rack and board as they were.
// It does not run PreApply; LayTile and LayTiles do that afterwards.
bool GameEngine::placeFromRack(int32_t rackIndex, int32_t cell, const std::string& jokerLetter) {
  if (gameOver || currentPlayer < 1) return false;
  auto& rack = current().rack;
  if (rackIndex < 0 || rackIndex >= static_cast<int32_t>(rack.tiles.size())) return false;
  auto& tile = rack.tiles[static_cast<std::size_t>(rackIndex)];
  const auto* s = board.slot(cell);
  if (!tile.shown() || tile.letter.empty() || !s || !s->free) return false;
  BoardTile bt{tile.letter, alphabet.GetLetterScore(tile.letter), false, rackIndex};
  if (tile.letter == kJoker) {
    // The chosen letter must belong to the set and cannot be the joker itself. Only the board tile
    // takes it; the rack tile stays a joker, so lifting it allows another choice.
    if (jokerLetter == kJoker || !alphabet.inSet(jokerLetter)) return false;
    bt.letter = jokerLetter;
    bt.score = 0;
    bt.joker = true;
  }
  board.place(cell, std::move(bt));
  tile.laidOn = cell;
  tile.needSwap = false;
  lastBoardSlot = cell;
  return true;
}

bool GameEngine::LiftTile(int32_t cell) {
  const auto* s = board.slot(cell);
  if (gameOver || !s || s->free || s->completed || !s->tile) return false;
  // Read before the lift, which empties the cell and with it the tile's link to the rack.
  const int32_t from = s->tile->rackIndex;
  board.lift(cell);
  auto& rack = current().rack;
  if (from >= 0 && from < static_cast<int32_t>(rack.tiles.size()))
    rack.tiles[static_cast<std::size_t>(from)].laidOn.reset();
  PreApply();
  return true;
}

void GameEngine::CancelLetters() {
  for (auto& t : current().rack.tiles) t.laidOn.reset();
  for (auto& s : board.BoardSlots) {
    // Completed tiles stay; whatever else lies on the board belongs to the turn in progress.
    if (s.completed) continue;
    s.free = true;
    s.tile.reset();
  }
  PreApply();
}

// Runs the rules function of the same name, qualified because the member would otherwise call
// itself, and copies its result into the engine.
const MoveCheck& GameEngine::PreApply() {
  const int32_t inHand = currentPlayer >= 1 ? current().rack.tilesInHand() : kRackSize;
  lastCheck = rules::PreApply(board, gameRulesType, inHand, lastBoardSlot);
  errorCode = lastCheck.errorCode;
  newLetterIds = lastCheck.newLetterIds;
  newWords = lastCheck.newWords;
  // Words, keys and score are replaced only when the check actually read words; otherwise those of
  // the previous turn remain for saving and highlighting.
  if (lastCheck.wordsRead) {
    newTurnLettersIds = lastCheck.newTurnLettersIds;
    currentScore = lastCheck.currentScore;
    lastTurnWords = lastCheck.lastTurnWords;
  }
  return lastCheck;
}

ApplyDecision GameEngine::ShowApplyConfirmDialog(const ApplyContext& context) const {
  // Works on a copy so that the caller's internet flag is overruled by the game's own kind.
  ApplyContext c = context;
  c.internet = internet();
  return rules::ShowApplyConfirmDialog(errorCode, newWords, c);
}

bool GameEngine::SetSwapState(int32_t rackIndex, bool swapState) {
  auto& rack = current().rack;
  if (rackIndex < 0 || rackIndex >= static_cast<int32_t>(rack.tiles.size())) return false;
  auto& t = rack.tiles[static_cast<std::size_t>(rackIndex)];
  if (!t.shown()) return false;
  t.needSwap = swapState;
  return true;
}

void GameEngine::DisableSwapMode() {
  for (auto& t : current().rack.tiles) t.needSwap = false;
}

void GameEngine::ShuffleUITiles() {
  auto& tiles = current().rack.tiles;
  const std::size_t n = tiles.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A Fisher-Yates shuffle: place i is swapped with one from i to n - 1, which relies on below
    // returning less than its argument.
    const std::size_t j = i + random_->below(n - i);
    std::swap(tiles[i], tiles[j]);
  }
  // Laid tiles keep pointing at their rack tile.
  for (std::size_t i = 0; i < n; ++i) {
    if (!tiles[i].laidOn) continue;
    // The board tile stores its rack position, so it must follow the shuffle. If a tile moves from
    // 0 to 4 and its rackIndex stayed 0, LiftTile would release the wrong rack place.
    if (auto* s = board.slot(*tiles[i].laidOn); s && s->tile) s->tile->rackIndex = static_cast<int32_t>(i);
  }
}

// -------------------------------------------------------------- turn endings

TurnResult GameEngine::ApplyTurn() {
  TurnResult r;
  if (gameOver || currentPlayer < 1) return r;
  // Checks afresh instead of relying on the last result. A check without error but with no new
  // tiles is reported as NothingPlaced.
  PreApply();
  if (errorCode != MoveOk || newLetterIds.empty()) {
    r.errorCode = errorCode == MoveOk ? NothingPlaced : errorCode;
    return r;
  }
  for (int32_t cell : newLetterIds) {
    auto* s = board.slot(cell);
    s->completed = true;
    s->tile->completed = true;
    // The rack place is about to get another letter, so the tile must no longer point to it.
    s->tile->rackIndex = -1;
  }
  auto& p = current();
  for (auto& t : p.rack.tiles) {
    if (!t.finished && t.laidOn) GetNewLetter(t);
  }
  if (lastChanceTurn) {
    // Must be set before SwitchPlayer: it holds off the end-of-game test there, and the saved
    // record carries it.
    justCompletedPlay = true;
  } else if (p.rack.tilesInHand() == 0) {
    p.complete = true;
    if (currentPlayer == playersCount) justCompletedPlay = true;
  }
  // Added before the switch, because SwitchPlayer runs PreApply, which can overwrite currentScore,
  // and because an online game ending there saves the scores.
  p.score += currentScore;
  skipCount = 0;
  noWordsTurnsCount = 0;
  lastBoardSlot.reset();
  r = SwitchPlayer();
  // If the switch ended the game, SaveProgress returns none and the record GameOver left in r must
  // survive, hence the test.
  if (auto saved = SaveProgress()) r.record = std::move(saved);
  justCompletedPlay = false;
  r.done = true;
  return r;
}

TurnResult GameEngine::ConfirmSkip() {
  if (gameOver) return {};
  // Both counters rise before the switch, so the end-of-game test inside it sees this skip.
  skipCount += 1;
  noWordsTurnsCount += 1;
  return SkipTurn();
}

TurnResult GameEngine::SkipTurn() {
  TurnResult r;
  if (gameOver) return r;
  CancelLetters();
  if (lastChanceTurn) {
    // In the last chance turn the player moves on directly, without SwitchPlayer and its test for
    // the end.
    currentPlayer = currentPlayer + 1 > playersCount ? 1 : currentPlayer + 1;
  } else {
    r = SwitchPlayer();
  }
  r.done = true;
  if (gameOver) return r;
  if (lastChanceTurn) justCompletedPlay = true;
  // These fields are set after the switch, since the PreApply inside it could overwrite them, and
  // before the save, which stores them.
  newTurnLettersIds.clear();
  unMarkAll();
  currentScore = 0;
  lastTurnWords = kSkipMarker;
  r.record = SaveProgress();
  return r;
}

TurnResult GameEngine::ApplySwap() {
  TurnResult r;
  if (gameOver || currentPlayer < 1) return r;
  auto& rack = current().rack;
  std::vector<std::size_t> marked;
  for (std::size_t i = 0; i < rack.tiles.size(); ++i) {
    if (rack.tiles[i].needSwap && rack.tiles[i].shown()) marked.push_back(i);
  }
  if (marked.empty()) {
    DisableSwapMode();
    return r;
  }
  // The feed must cover the whole swap; otherwise nothing is exchanged and the turn stays with the
  // player.
  if (alphabet.LettersFeed.size() < marked.size()) {
    DisableSwapMode();
    r.errorCode = NotEnoughLetters;
    return r;
  }
  std::vector<std::string> old;
  for (auto i : marked) old.push_back(rack.tiles[i].letter);
  for (auto i : marked) GetNewLetter(rack.tiles[i]);
  // The old letters return only after the new ones are drawn, so a swap cannot hand back the same
  // tiles. With 10 in the feed and 3 marked, it falls to 7 and ends at 10 again.
  for (auto& l : old) alphabet.LettersFeed.push_back(std::move(l));
  DisableSwapMode();
  // A swap breaks a run of skips but still counts as a turn without a word.
  skipCount = 0;
  noWordsTurnsCount += 1;
  r = SwitchPlayer();
  newTurnLettersIds.clear();
  unMarkAll();
  currentScore = 0;
  lastTurnWords = kSwapMarker;
  if (auto saved = SaveProgress()) r.record = std::move(saved);
  r.done = true;
  return r;
}

TurnResult GameEngine::GiveUp() {
  TurnResult r;
  if (gameOver || currentPlayer < 1) return r;
  // Online, giving up only saves a record with its marker; the turn does not pass on and gameOver
  // is not set here.
  if (internet()) {
    CancelLetters();
    newTurnLettersIds.clear();
    currentScore = 0;
    lastTurnWords = kGiveUpMarker;
    r.record = SaveProgress();
    r.done = true;
    return r;
  }
  // The leaver's letters go back to the feed and leave his rack, so no save
  // lists them twice and the game keeps its number of tiles.
  CancelLetters();
  const int32_t leaver = currentPlayer;
  for (auto& t : current().rack.tiles) {
    if (t.finished || blank(t.letter)) continue;
    alphabet.LettersFeed.push_back(t.letter);
    t.letter.clear();
    t.finished = true;
    t.needSwap = false;
  }
  r = SkipTurn();
  // Cleared after the switch, which therefore still counts the leaver. With two players the other
  // one becomes current first, and the next switch finds a single active player, whom localWinner
  // returns as currentPlayer.
  players[static_cast<std::size_t>(leaver - 1)].active = false;
  return r;
}

TurnResult GameEngine::SwitchPlayer() {
  TurnResult r;
  // Bounded: when no player can take the turn the game ends instead of looping.
  for (int32_t advances = 0;; ++advances) {
    // The test comes before each step, so the game can end with currentPlayer still being the one
    // who has just played.
    if (CheckForGameOver() || advances == playersCount) return GameOver();
    currentPlayer = currentPlayer + 1 > playersCount ? 1 : currentPlayer + 1;
    const auto& p = current();
    if (!internet() && (!p.active || p.complete)) continue;
    // Online, a player without tiles is passed over, except in the last chance turn or once there
    // is a winner.
    if (internet() && !lastChanceTurn && p.complete && winnerId == 0) continue;
    break;
  }
  r.done = true;
  r.turnOnThisDevice = !internet() || (you_are_player == currentPlayer && winnerId <= 0);
  markNewWords();
  // Comes after the player is settled, since it counts the tiles in the current player's hand.
  PreApply();
  if (winnerId == 0 && !justCompletedPlay) r.bannerPlayer = currentPlayer;
  return r;
}

bool GameEngine::CheckForGameOver() const {
  // A finishing play must still go through the switch and be saved, so it does not end the game
  // here.
  if (winnerId > 0 || justCompletedPlay) return false;
  if (!internet()) {
    for (const auto& p : players) {
      if (p.complete && p.active) return true;
    }
  }
  const int32_t count = activeCount();
  // With two active players, the game ends at 4 skips in a row or at 6 turns in a row without a
  // word, swaps included.
  return count == 1 || skipCount == 2 * count || noWordsTurnsCount == 3 * count;
}

int32_t GameEngine::activeCount() const {
  return static_cast<int32_t>(std::count_if(players.begin(), players.end(), [](const PlayerData& p) { return p.active; }));
}

int32_t GameEngine::localWinner() const {
  if (activeCount() == 1) return currentPlayer;
  int32_t best = 0;
  int32_t bestScore = 0;
  for (std::size_t i = 0; i < players.size(); ++i) {
    // The strict comparison gives a tie to the lower number: 120, 150, 150 yields player 2. When
    // nobody has more than 0 points the result is 0.
    if (players[i].active && players[i].score > bestScore) {
      best = static_cast<int32_t>(i) + 1;
      bestScore = players[i].score;
    }
  }
  return best;
}

TurnResult GameEngine::GameOver() {
  TurnResult r;
  r.done = true;
  r.gameOver = true;
  if (internet()) {
    newTurnLettersIds.clear();
    currentScore = 0;
    lastTurnWords = kGameOverMarker;
    r.record = SaveProgress();
  } else {
    r.removeLocalSave = true;
    r.winner = localWinner();
  }
  // Set last, because SaveProgress returns none once the game is over and the online record would
  // be lost.
  gameOver = true;
  return r;
}

void GameEngine::markNewWords() { highlight = board.markNewWords(newTurnLettersIds); }
void GameEngine::unMarkAll() { highlight = board.unMarkAll(); }

// ------------------------------------------------------------------- record

std::optional<ProgressData> GameEngine::SaveProgress() const {
  if (gameOver) return std::nullopt;
  ProgressData pd;
  pd.game_id = game_id;
  pd.playersCount = playersCount;
  OrderedMap<int32_t, std::string> cells;
  cells.reserve(kCellCount);
  std::vector<int32_t> jokers;
  for (const auto& s : board.BoardSlots) {
    // Only completed tiles are written to the board; a cell holding a tile of the turn in progress
    // is saved as empty text.
    const bool applied = s.completed && s.tile;
    cells.appendNew(s.index, applied ? s.tile->letter : "");
    if (applied && s.tile->joker) jokers.push_back(s.index);
  }
  pd.boardData = std::move(cells);
  pd.jokerCells = std::move(jokers);
  pd.LettersFeed = alphabet.LettersFeed;
  OrderedMap<int32_t, TextList> racks;
  OrderedMap<int32_t, int32_t> scores;
  OrderedMap<int32_t, std::string> names;
  OrderedMap<int32_t, int32_t> avatars;
  for (int32_t k = 0; k < playersCount; ++k) {
    // Racks and scores are keyed from 0, while currentPlayer counts from 1.
    const auto& p = players[static_cast<std::size_t>(k)];
    racks.set(k, p.rack.savedLetters());
    scores.set(k, p.score);
    names.set(k, "");
    avatars.set(k, kDefaultAvatar);
  }
  pd.tilesOnHands = std::move(racks);
  pd.scores = std::move(scores);
  pd.currentPlayer = currentPlayer;
  pd.names = std::move(names);
  pd.avatarsId = std::move(avatars);
  pd.currentTurn = currentTurn;
  pd.newTurnLetterIds = newTurnLettersIds;
  pd.lastTurnWords = lastTurnWords;
  pd.pointsToAdd = currentScore;
  pd.skipCount = skipCount;
  pd.noWordsTurnsCount = noWordsTurnsCount;
  pd.hostFriendsGame = hostFriend ? "true" : "false";
  pd.gameRulesType = gameRulesType;
  pd.justCompletedPlay = justCompletedPlay;
  return pd;
}

}  // namespace rules
