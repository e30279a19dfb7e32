#pragma once
// What the storage keeps, as plain values the request handlers read and fill.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/clock.h"
#include "storage/periods.h"

namespace server::storage {

using Id = std::int64_t;

inline constexpr int kMaxAvatar = 77;

struct Player {
  Id id = 0;
  std::string identity;  // linked sign-in identity; empty when none
  std::string name;
  int avatar = 0;
  UnixTime created = 0;
  UnixTime lastSeen = 0;
  std::int64_t timePlayed = 0;  // seconds
  std::int64_t points = 0;      // all time: what the level depends on
};

enum class GameState { Waiting, Running, Finished, Cancelled };
std::string_view gameStateName(GameState s);

struct Game {
  Id id = 0;
  std::string language;   // "ua", "ru", "en"
  std::string rulesType;  // "fewWords", "oneLine"
  int playersCount = 2;
  bool hostFriend = false;
  std::int64_t inviteCode = 0;  // 0 when the game has none
  bool inviteUsed = false;
  GameState state = GameState::Waiting;
  int currentTurn = 0;
  int currentPlayer = 0;  // seat, 1 or 2
  UnixTime deadline = 0;  // 0 when none
  Id player1 = 0;
  Id player2 = 0;  // 0 while nobody has joined
  int score1 = 0;
  int score2 = 0;
  std::string lastTurnWords;
  std::string record;  // the latest game record, JSON text
  int winnerSeat = 0;  // 0 while running, for a draw and for a cancelled game
  bool draw = false;
  UnixTime created = 0;
  UnixTime ended = 0;
  std::string endReason;  // e.g. "#gameOver#", "#giveUp#", "#timeout#"
  bool historyRead1 = false;
  bool historyRead2 = false;

  // 1 or 2 for a player of this game, 0 otherwise.
  int seatOf(Id player) const {
    if (player != 0 && player == player1) return 1;
    if (player != 0 && player == player2) return 2;
    return 0;
  }
  Id playerAt(int seat) const { return seat == 1 ? player1 : seat == 2 ? player2 : 0; }
  bool isOpen() const { return state == GameState::Waiting || state == GameState::Running; }
};

// The part of a game a turn poll reads.
struct TurnState {
  Id player1 = 0;
  Id player2 = 0;  // 0 while nobody has joined
  int currentTurn = 0;
  int currentPlayer = 0;
};

struct Turn {
  Id gameId = 0;
  int number = 0;
  Id player = 0;
  int seat = 0;
  std::string words;  // the words laid, or a marker such as "#skip#"
  int points = 0;
  int timeTaken = 0;  // seconds
  UnixTime created = 0;
};

// Added to the player's statistics of all five periods holding the save time.
struct StatsDelta {
  Id player = 0;
  int wins = 0;
  int losses = 0;
  int draws = 0;
  std::int64_t points = 0;
  std::int64_t ratingPoints = 0;
};

// The letters a player drew from the bag in one turn, for the luck review.
// luck: how much better than the bag's average the draw was, as the rules
// side measures it (0 for an average draw).
struct DrawRecord {
  Id player = 0;
  std::string letters;  // comma-separated, as the record writes racks
  int bagBefore = 0;
  double luck = 0;
};

struct GameEnd {
  int winnerSeat = 0;  // 0 for a draw or a cancelled game
  bool draw = false;
  bool cancelled = false;  // nobody joined: no result, no statistics
  std::string reason;
};

// One turn applied to a stored game. It applies only when the stored turn
// number is turn - 1 and the game is still open.
struct TurnSave {
  Id gameId = 0;
  int turn = 0;
  Id player = 0;
  int seat = 0;
  std::string words;
  int points = 0;
  std::string record;
  int currentPlayer = 0;
  int score1 = 0;
  int score2 = 0;
  UnixTime deadline = 0;
  int timeTaken = 0;
  // Identifies the save's content: a repeat with the same turn and key gets
  // the stored answer and changes nothing.
  std::string contentKey;
  std::optional<GameEnd> end;
  std::vector<StatsDelta> stats;
  std::vector<DrawRecord> drawsMade;
};

// A game created by its host's first save; that save is turn 1.
struct NewGame {
  Id host = 0;
  std::string language;
  std::string rulesType;
  bool hostFriend = false;
  std::int64_t inviteCode = 0;  // unique over all games; 0 for none
  std::string words;
  int points = 0;
  std::string record;
  int currentPlayer = 0;
  int score1 = 0;
  int score2 = 0;
  UnixTime deadline = 0;
  int timeTaken = 0;
  std::string contentKey;
  std::vector<StatsDelta> stats;
  std::vector<DrawRecord> drawsMade;
  // The host's open games (waiting or running) this game may not reach;
  // 0: no limit. A repeat of an earlier creation is answered all the same.
  int maxOpenGames = 0;
};

enum class SaveStatus {
  Applied,          // committed
  Repeated,         // the same save was applied before; answer is the stored one
  StaleTurn,        // another save for this turn, or a later one, came first
  NotFound,         // no such game
  Closed,           // the game is finished or cancelled
  InviteCodeTaken,  // pick another code and retry
  TooManyGames,     // the host already has maxOpenGames open games
};

struct SaveOutcome {
  SaveStatus status = SaveStatus::NotFound;
  Game game;           // the game as stored after the call (when it exists)
  std::string answer;  // the stored answer of an applied or repeated save
};

enum class JoinStatus {
  Joined,
  WrongCode,     // no game of that code to join
  NoneWaiting,   // no random-opponent game to join
  TooManyGames,  // the joining player already has the most open games allowed
};

struct JoinOutcome {
  JoinStatus status = JoinStatus::WrongCode;
  Game game;
};

enum class LinkStatus { Linked, TakenByOther, NoPlayer };

struct ChatMessage {
  Id id = 0;
  Id gameId = 0;
  int seat = 0;  // the sender's seat
  Id sender = 0;
  std::string text;
  UnixTime created = 0;
  bool read = false;  // read by its addressee
};

// How much one seat may write and a game keeps. Counted in the database, in
// the insert's transaction, so that every server process on it shares them.
struct ChatLimits {
  int burst = 0;  // messages one seat may send within windowSeconds; 0: no limit
  int windowSeconds = 0;
  int keep = 0;  // newest messages a game keeps, older ones are deleted; 0: all
};

enum class ChatStatus { Added, NoSeat, TooFast };

struct ChatOutcome {
  ChatStatus status = ChatStatus::NoSeat;
  ChatMessage message;  // when added
};

struct Proposal {
  Id id = 0;
  Id player = 0;
  std::string language;
  std::string text;
  std::string kind;    // e.g. "add"
  std::string status;  // "new" until reviewed
  UnixTime created = 0;
};

struct PeriodStats {
  int wins = 0;
  int losses = 0;
  int draws = 0;
  std::int64_t points = 0;
  std::int64_t ratingPoints = 0;
  bool operator==(const PeriodStats&) const = default;
};

struct TurnSummary {
  int turns = 0;
  double averageTurnSeconds = 0;
  std::string bestWords;
  int bestPoints = 0;
  std::string bestLanguage;
};

struct RatingRow {
  int position = 0;
  Id player = 0;
  std::int64_t points = 0;
  bool operator==(const RatingRow&) const = default;
};

struct TrophyCounts {
  int day = 0;    // glass
  int week = 0;   // bronze
  int month = 0;  // silver
  int year = 0;   // gold
  bool operator==(const TrophyCounts&) const = default;
};

struct LuckSummary {
  Id player = 0;
  int draws = 0;
  int letters = 0;
  double luck = 0;
};

}  // namespace server::storage
