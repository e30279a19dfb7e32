#pragma once
// The games, turns and polls on the storage's SOCI connection. The saves
// add the statistics (statistics_soci.h) inside their own transaction.
#include "storage/game_store.h"
#include "storage/sqlite_turn_reads.h"

namespace server::storage::detail {

class SociConnection;

class SociGames final : public GameStore {
 public:
  explicit SociGames(SociConnection& db) : db_(db) {}

  SaveOutcome createGame(const NewGame& game, const AnswerBuilder& answer) override;
  SaveOutcome applyTurn(const TurnSave& save, const AnswerBuilder& answer) override;
  std::optional<Game> game(Id id) override;
  std::optional<Game> gameSummary(Id id) override;
  std::optional<TurnState> turnState(Id id) override;
  std::vector<std::pair<Id, TurnState>> turnStates(const std::vector<Id>& ids) override;
  JoinOutcome joinRandomGame(Id player, const std::string& language, const std::string& rulesType, UnixTime deadline,
                             int maxOpenGames) override;
  JoinOutcome joinByInviteCode(Id player, std::int64_t code, const std::string& language, UnixTime deadline,
                               int maxOpenGames) override;
  std::vector<Game> gamesOfPlayer(Id player, int finishedLimit) override;
  int openGamesOf(Id player) override;
  std::vector<Game> finishedGamesBetween(Id a, Id b, int limit) override;
  std::vector<Game> gamesPastDeadline(int limit) override;
  int markHistoryRead(Id player) override;
  std::vector<Turn> turnsOf(Id game) override;
  std::optional<std::string> turnRecord(Id game, int number) override;
  std::optional<std::string> repeatedSaveAnswer(Id game, int turn, const std::string& contentKey) override;

 private:
  using ll = long long;
  // These run inside a call that holds the connection's lock.
  std::optional<TurnState> turnStateRow(ll gid);
  int openGames(ll pid);
  void lockOpenGames(ll pid);
  template <typename... Args>
  std::vector<Game> gameSummariesWhere(const std::string& where, const Args&... args);
  template <typename... Args>
  std::vector<Game> gamesSelect(const std::string& columns, const std::string& where, const Args&... args);
  std::optional<Game> gameWhere(ll id);
  std::optional<SaveOutcome> repeatedCreation(ll host, const std::string& key);
  // The turn's row with the answer its save gets (and a repeat of it).
  void insertTurn(ll game, ll number, ll player, ll seat, const std::string& words, ll points,
                  const std::string& record, ll timeTaken, const std::string& key, ll now, const std::string& answer);
  void insertDraws(ll game, ll turn, const std::vector<DrawRecord>& draws);

  SociConnection& db_;
  SqliteTurnReads turnReads_;  // the polls' read on SQLite
};

}  // namespace server::storage::detail
