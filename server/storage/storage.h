#pragma once
// The one storage interface of the game server. Two back ends: SQLite (a
// file, the default) and PostgreSQL (shared by several server processes).
// Every write commits before it returns, so an answer sent after a call
// never announces a change that a crash could lose. Database failures are
// thrown as StorageError; expected outcomes (a stale turn, a wrong code) are
// values. One Storage object serialises its own calls; open one per thread
// for parallel work.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "storage/chat_report_store.h"
#include "storage/clock.h"
#include "storage/luck_review_store.h"
#include "storage/periods.h"
#include "storage/push_outbox_store.h"
#include "storage/records.h"
#include "storage/wrong_code_store.h"

namespace server::storage {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Backend { sqlite, postgresql };

struct Options {
  Backend backend = Backend::sqlite;
  // SQLite: the database file. PostgreSQL: a libpq connection string.
  std::string target = "verdano.db";
  std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
  // How long one statement may wait for the database before the call fails
  // with StorageError (the client is told to try again): SQLite's busy
  // timeout (a writer waiting for the lock), PostgreSQL's statement_timeout
  // (locks, a stalled server process). Under the client's own 10 s limit.
  int timeoutMs = 5000;
};

// "postgresql://...", "postgres://..." and "postgresql:<conninfo>" name
// PostgreSQL; "sqlite:<file>" or a bare path name SQLite.
Options parseDatabase(const std::string& database);

// Builds the stored answer of a save from the game as it stands inside the
// save's transaction.
using AnswerBuilder = std::function<std::string(const Game&)>;

class Storage {
 public:
  virtual ~Storage() = default;

  virtual Backend backend() const = 0;

  // --- schema
  virtual int schemaVersion() = 0;
  // Writes the heartbeat row (the health check's proof that a write commits).
  virtual void heartbeat() = 0;

  // --- players. The device identifier is kept only as a hash.
  // Returns the player of this device, creating it when new.
  virtual Player createPlayer(const std::string& deviceId, const std::string& name, int avatar) = 0;
  virtual std::optional<Player> playerByDevice(const std::string& deviceId) = 0;
  virtual std::optional<Player> playerByIdentity(const std::string& identity) = 0;
  virtual std::optional<Player> player(Id id) = 0;
  // The players among ids that exist, in id order (for lists and ratings).
  virtual std::vector<Player> players(const std::vector<Id>& ids) = 0;
  virtual LinkStatus linkIdentity(Id player, const std::string& identity) = 0;
  virtual bool setPlayerName(Id player, const std::string& name) = 0;
  // Throws std::invalid_argument outside 0..kMaxAvatar.
  virtual bool setPlayerAvatar(Id player, int avatar) = 0;
  // Sets last seen to now and adds to the time played.
  virtual bool touchPlayer(Id player, std::int64_t secondsPlayed) = 0;
  // Sets last seen to now for each, in one transaction; returns how many exist.
  virtual int touchPlayers(const std::vector<Id>& ids) = 0;

  // --- games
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
  virtual JoinOutcome joinByInviteCode(Id player, std::int64_t code, const std::string& language,
                                       UnixTime deadline, int maxOpenGames) = 0;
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

  // --- chat. Message ids start at 2 and only grow.
  // noSeat when the game has nobody in that seat; tooFast when the seat has
  // sent limits.burst messages within the last limits.windowSeconds.
  virtual ChatOutcome addChatMessage(Id game, int seat, const std::string& text, const ChatLimits& limits) = 0;
  // The newest `newest` messages with id above afterId, oldest first; fromSeat
  // 0 means both seats.
  virtual std::vector<ChatMessage> chatMessages(Id game, Id afterId, int fromSeat, int newest) = 0;
  // Marks the messages addressed to readerSeat as read; returns how many changed.
  virtual int markChatRead(Id game, int readerSeat) = 0;
  virtual int unreadChatCount(Id game, int readerSeat) = 0;

  // --- proposals
  virtual Proposal addProposal(Id player, const std::string& language, const std::string& text,
                               const std::string& kind) = 0;
  virtual std::vector<Proposal> proposals(const std::string& status, int limit) = 0;
  virtual bool setProposalStatus(Id proposal, const std::string& status) = 0;

  // --- statistics
  virtual PeriodStats stats(Id player, Period period, const std::string& key) = 0;
  virtual TurnSummary turnSummary(Id player) = 0;
  virtual LuckSummary luckOf(Id player) = 0;
  // For review: players with at least minDraws draws, luckiest first.
  virtual std::vector<LuckSummary> luckiestPlayers(int minDraws, int limit) = 0;
  // The scored draws and the players flagged for review (draw_luck in server/game).
  virtual LuckReviewStore& luckReview() = 0;

  // --- wrong invite codes, counted for the guess limit
  virtual WrongCodeStore& wrongCodes() = 0;

  // --- push identifiers and the outbox of push notices
  virtual PushOutboxStore& pushOutbox() = 0;
  // --- chat reports and the mutes they make
  virtual ChatReportStore& chatReports() = 0;

  // --- ratings: computed on a schedule from the statistics
  // Players ordered by rating points of the period (ties: more points, then
  // the earlier player), positions from 1.
  virtual std::vector<RatingRow> rankPeriod(Period period, const std::string& key, int limit) = 0;
  // Replaces the stored positions of one period.
  virtual void storeRatings(Period period, const std::string& key, const std::vector<RatingRow>& rows) = 0;
  virtual std::vector<RatingRow> ratings(Period period, const std::string& key, int limit) = 0;
  virtual int ratingPosition(Id player, Period period, const std::string& key) = 0;  // 0: none
  // When storeRatings last ran, 0 when never.
  virtual UnixTime ratingsComputedAt() = 0;
  // At the end of a period: keeps each ranked player's best position and
  // awards trophies to the first trophyPlaces. Running it twice changes nothing.
  virtual void closePeriod(Period period, const std::string& key, int trophyPlaces) = 0;
  virtual int bestPosition(Id player, Period period) = 0;  // 0: none
  virtual TrophyCounts trophies(Id player) = 0;

  // --- scheduled jobs: true for exactly one caller across all processes.
  // A claim that was not finished within leaseSeconds may be taken over
  // (its process died); a finished run is never claimed again.
  virtual bool claimJob(const std::string& job, const std::string& runKey, int leaseSeconds) = 0;
  virtual void finishJob(const std::string& job, const std::string& runKey) = 0;
  virtual bool jobFinished(const std::string& job, const std::string& runKey) = 0;

  // --- group commit: several requests' writes made durable by one commit.
  // From beginGroup to commitGroup (or abandonGroup) every write transaction
  // of this connection is a savepoint of one transaction; groupItem runs one
  // request in a savepoint of its own, so that a request that fails takes
  // only its own writes back. Nothing is durable before commitGroup returns:
  // answer no request of the group before. For a connection that no other
  // thread uses meanwhile.
  virtual void beginGroup() = 0;
  virtual void groupItem(const std::function<void()>& request) = 0;
  virtual void commitGroup() = 0;
  virtual void abandonGroup() noexcept = 0;
};

// Opens the database and brings its schema up to date.
std::unique_ptr<Storage> openStorage(const Options& options);

// The schema version this build writes.
int latestSchemaVersion();

}  // namespace server::storage
