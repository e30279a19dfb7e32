#pragma once
// The games, their turns and the polls that read them. A save (createGame,
// applyTurn) writes the games row, the turn row, its draws and the
// statistics of all five periods in one transaction.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "storage/records.h"

namespace server::storage {

// Builds the stored answer of a save from the game as it stands inside the
// save's transaction.
using AnswerBuilder = std::function<std::string(const Game&)>;

class GameStore {
 public:
  virtual ~GameStore() = default;

  virtual SaveOutcome createGame(const NewGame& game, const AnswerBuilder& answer) = 0;
  virtual SaveOutcome applyTurn(const TurnSave& save, const AnswerBuilder& answer) = 0;
  virtual std::optional<Game> game(Id id) = 0;
  // The same without the record: for polls that only compare turn numbers.
  virtual std::optional<Game> gameSummary(Id id) = 0;
  // What a poll answers, in one narrow query: the seats and the turn.
  virtual std::optional<TurnState> turnState(Id id) = 0;
  // The same for many games in one query (ids may repeat); games that do not
  // exist are left out.
  virtual std::vector<std::pair<Id, TurnState>> turnStates(const std::vector<Id>& ids) = 0;
  // Game-opening calls (createGame, the joins) count the player's open games
  // and open one in a single transaction that every other opening call of
  // that player waits for, in any process: requests sent at once cannot
  // pass maxOpenGames together (0: no limit).
  //
  // Takes the oldest waiting random-opponent game of another player in this
  // language and variant whose wait has not lapsed ("noneWaiting" when there
  // is none).
  virtual JoinOutcome joinRandomGame(Id player, const std::string& language, const std::string& rulesType,
                                     UnixTime deadline, int maxOpenGames) = 0;
  // A code joins once, only a waiting game of another player in this
  // language whose wait has not lapsed.
  virtual JoinOutcome joinByInviteCode(Id player, std::int64_t code, const std::string& language, UnixTime deadline,
                                       int maxOpenGames) = 0;
  // Open games and the latest finished ones (at most finishedLimit), newest
  // first. Lists carry no game record (Game::record is empty); game() has it.
  virtual std::vector<Game> gamesOfPlayer(Id player, int finishedLimit) = 0;
  virtual int openGamesOf(Id player) = 0;
  // The latest finished games between the two players (at most limit),
  // newest first, without records.
  virtual std::vector<Game> finishedGamesBetween(Id a, Id b, int limit) = 0;
  // Open games whose deadline lies before now, oldest deadline first (no records).
  virtual std::vector<Game> gamesPastDeadline(int limit) = 0;
  // Marks every finished game of the player as seen by him; returns how many changed.
  virtual int markHistoryRead(Id player) = 0;
  virtual std::vector<Turn> turnsOf(Id game) = 0;
  virtual std::optional<std::string> turnRecord(Id game, int number) = 0;
  // The stored answer of that turn's save when it was made with this content
  // key (a repeat of it, as applyTurn recognises one); nullopt otherwise.
  // Reads only: takes no write lock.
  virtual std::optional<std::string> repeatedSaveAnswer(Id game, int turn, const std::string& contentKey) = 0;
};

}  // namespace server::storage
