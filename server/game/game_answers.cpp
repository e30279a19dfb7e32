/*
 * Turns a stored game and its decoded record into the JSON the client reads. A player who may be
 * absent is first reduced to a small view; the two builders then work from plain values alone,
 * without the database. The caller must already have worked out the asking player's seat and the
 * time left. The whole game and the list entry give the winner and the end time by different
 * conventions.
 */
#include "game/game_answers.h"

#include "game/levels.h"
#include "game/save_form.h"

namespace server::game {

namespace {

// An absent list and an empty one both give an empty string. Empty elements keep their place: A,
// an empty text and B give "A,,B".
std::string join(const std::optional<rules::TextList>& list) {
  std::string out;
  if (!list) return out;
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (i) out += ',';
    out += (*list)[i];
  }
  return out;
}

// Racks are keyed from 0 while seats count from 1: key 0 is player 1's rack, key 1 player 2's.
std::string rack(const rules::ProgressData& r, int key) {
  if (!r.tilesOnHands) return {};
  const auto* tiles = r.tilesOnHands->find(key);
  return tiles ? join(*tiles) : std::string();
}

}  // namespace

PlayerView viewOf(const std::optional<storage::Player>& player) {
  if (!player) return {};
  return PlayerView{player->name, player->avatar, player->points, player->id};
}

Json wholeGame(const std::string& action, const storage::Game& game, const rules::ProgressData& record, int seat,
               const PlayerView& player1, const PlayerView& player2, std::int64_t timeLeft) {
  Json a = Json::object();
  a["action"] = action;
  a["game_id"] = game.id;
  a["youArePlayer"] = seat;
  a["currentPlayer"] = game.currentPlayer;
  a["currentTurn"] = game.currentTurn;
  a["timeout"] = timeLeft;
  a["lastTurnWords"] = game.lastTurnWords;
  a["player1_scores"] = game.score1;
  a["player2_scores"] = game.score2;
  a["player1_name"] = player1.name;
  a["player2_name"] = player2.name;
  a["player1_avatarId"] = player1.avatar;
  a["player2_avatarId"] = player2.avatar;
  a["player1_level"] = levelFor(player1.points);
  a["player2_level"] = levelFor(player2.points);
  a["letters_feed"] = join(record.LettersFeed);
  a["new_letters_ids"] = join(record.newTurnLetterIds);
  a["player1_tiles"] = rack(record, 0);
  a["player2_tiles"] = rack(record, 1);
  Json board = Json::array();
  // Each cell gets an entry, empty when the record has none, so an entry's index is its cell
  // number.
  for (int n = 0; n < kBoardCells; ++n) {
    const std::string* cell = record.boardData ? record.boardData->find(n) : nullptr;
    board.push_back(cell ? *cell : std::string());
  }
  a["board_tiles"] = std::move(board);
  // Only when the record knows them: a game stored before the list says nothing.
  if (record.jokerCells) a["joker_cells"] = *record.jokerCells;
  // The cells the last turn laid, as the server found them; a game stored
  // before it keeps none, and the client falls back to the word keys.
  if (record.lastTurnCells) a["last_turn_cells"] = *record.lastTurnCells;
  a["noOpponent"] = game.player2 == 0 ? 1 : 0;
  a["skipCount"] = record.skipCount;
  a["noWordsTurnsCount"] = record.noWordsTurnsCount;
  const bool ended = game.state == storage::GameState::Finished || game.state == storage::GameState::Cancelled;
  // A running game gives 0. Once it has ended, a win by seat 2 gives 2, and a draw or an end
  // without a winning seat gives 3.
  a["winner"] = !ended ? 0 : game.draw || game.winnerSeat == 0 ? kDrawWinner : game.winnerSeat;
  a["ended"] = ended ? game.ended : 0;
  a["endReason"] = game.endReason;
  a["inviteCode"] = game.inviteCode;
  a["language"] = game.language;
  a["gameRulesType"] = game.rulesType;
  return a;
}

Json gameListEntry(const storage::Game& game, int seat, const PlayerView& opponent, std::int64_t timeLeft) {
  Json e = Json::object();
  const bool running = game.isOpen();
  e["id"] = game.id;
  // 0 stands for a running game, so an ended one without a stored end time is sent as 1.
  e["ended_int"] = running ? 0 : (game.ended > 0 ? game.ended : 1);
  e["youArePlayer"] = seat;
  e["currentPlayer"] = game.currentPlayer;
  e["language"] = game.language;
  e["gameRulesType"] = game.rulesType;
  e["lastTurnWords"] = running ? game.lastTurnWords : (game.endReason.empty() ? game.lastTurnWords : game.endReason);
  e["inviteCode"] = game.inviteCode;
  e["unknownOpponent"] = game.player2 == 0 ? 1 : 0;
  e["myPoints"] = seat == 1 ? game.score1 : game.score2;
  e["opponentPoints"] = seat == 1 ? game.score2 : game.score1;
  e["opponentName"] = opponent.name;
  e["opponentAvatar"] = opponent.avatar;
  e["opponentLevel"] = levelFor(opponent.points);
  e["opponentId"] = opponent.id;
  e["timeout"] = timeLeft;
  // Unlike wholeGame, this sends what playerAt gives for the winning seat, not the seat number,
  // and 0 for a draw; the draw member below marks that case.
  e["winner"] = game.draw ? 0 : game.playerAt(game.winnerSeat);
  e["draw"] = game.draw ? 1 : 0;
  e["history_read"] = (seat == 1 ? game.historyRead1 : game.historyRead2) ? 1 : 0;
  return e;
}

}  // namespace server::game
