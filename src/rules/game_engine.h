#pragma once
// The game model behind the game screen: the board, the players and their
// racks, the move check, the four turn endings, the change of player, the
// game end, and the record a running game writes and is rebuilt from. The
// screen holds one engine, calls it per operation and shows what it returns.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/alphabet.h"
#include "rules/board.h"
#include "rules/move_check.h"
#include "rules/progress_data.h"
#include "rules/rack.h"
#include "rules/random_source.h"
#include "rules/record_validation.h"

namespace rules {

enum class GameKind { Local, Internet };

inline constexpr std::string_view kSkipMarker = "#skip#";
inline constexpr std::string_view kSwapMarker = "#swap#";
inline constexpr std::string_view kGiveUpMarker = "#giveUp#";
inline constexpr std::string_view kGameOverMarker = "#gameOver#";
inline constexpr int32_t kDefaultAvatar = 6;
inline constexpr int kMaxPlayers = 4;

struct PlayerData {
  bool active = false;
  bool complete = false;
  int32_t score = 0;
  int32_t avatarId = 0;
  std::string name;
  Rack rack;
};

// What a turn ending or a change of player asks the screen to do.
struct TurnResult {
  bool done = false;           // false: nothing changed (see errorCode)
  int32_t errorCode = MoveOk;  // 6 when an exchange asks for too many letters
  // The record to store: the local save file or "saveGame".
  std::optional<ProgressData> record;
  bool gameOver = false;
  int32_t winner = 0;            // one-device game: the number for "PLAYER {0} WINS!"
  bool removeLocalSave = false;  // one-device game over: the save becomes an empty record
  // Show the turn banner for this player (0.5 s after the change).
  std::optional<int32_t> bannerPlayer;
  bool turnOnThisDevice = false;
};

struct StartResult {
  RecordCheck problem;          // not ok: the record was refused and nothing was set up
  bool lastChanceTurn = false;  // show error 10
  TurnResult turn;
};

class GameEngine {
 public:
  GameEngine(GameKind kind, std::string_view language, RandomSource& random);

  // --- session setup ---
  // A new game for playersCount players (one-device: from the setup panel).
  StartResult StartNewGame(int32_t playersCount, const ProgressData& internetRecord = {});
  // A game from a record that has a board: rebuilds board, feed, racks and
  // turn state and hands the turn to the record's next player.
  // drawMissing false: racks exactly as listed, missing slots finished (the
  // server's replay, which must not draw at random).
  // validated: the caller has validated record with this engine's letter
  // set and kind (the server's replay, which validates it once for all).
  StartResult StartGame(const ProgressData& record, bool drawMissing = true, bool validated = false);
  void ResetData();
  RecordCheck ApplyProgress(const ProgressData& pd);
  void FillUITiles(const ProgressData* restored, bool drawMissing = true);
  int32_t ChangePlayerCount(int32_t delta);

  // --- the turn in progress ---
  // Lays rack tile rackIndex of the current player on cell; a joker needs the
  // letter chosen for it. False when the tile or the cell cannot take it.
  bool LayTile(int32_t rackIndex, int32_t cell, const std::string& jokerLetter = {});
  struct TileLaying {
    int32_t rackIndex = 0;
    int32_t cell = 0;
    std::string jokerLetter;
  };
  // Lays several tiles as LayTile does, one after the other, and checks the
  // move once at the end instead of after each (a replayed turn shows no
  // preview). False when one of them could not be laid (the others are).
  bool LayTiles(const std::vector<TileLaying>& tiles);
  bool LiftTile(int32_t cell);
  void CancelLetters();
  const MoveCheck& PreApply();
  ApplyDecision ShowApplyConfirmDialog(const ApplyContext& context) const;
  bool SetSwapState(int32_t rackIndex, bool swapState);
  void DisableSwapMode();
  void ShuffleUITiles();

  // --- turn endings ---
  TurnResult ApplyTurn();
  // The confirmed skip: counts it, then SkipTurn.
  TurnResult ConfirmSkip();
  TurnResult SkipTurn();
  TurnResult ApplySwap();
  TurnResult GiveUp();

  bool CheckForGameOver() const;
  // Winner of a one-device game, as GameOver names it.
  int32_t localWinner() const;

  std::optional<ProgressData> SaveProgress() const;

  // --- state (the screen reads it; names as the screen uses them) ---
  GameKind gameType;
  Alphabet alphabet;
  Board board;
  std::array<PlayerData, kMaxPlayers> players;
  std::string gameRulesType = "fewWords";
  int32_t playersCount = 2;
  int32_t currentPlayer = 0;
  int32_t you_are_player = 1;
  int32_t game_id = 0;
  int32_t currentTurn = 0;
  double timeout = 0;
  int32_t skipCount = 0;
  int32_t noWordsTurnsCount = 0;
  bool lastChanceTurn = false;
  bool justCompletedPlay = false;
  int32_t winnerId = 0;
  std::string gameEndedDate;
  bool gameOver = false;
  int32_t noOpponent = 1;
  bool hostFriend = false;
  int32_t inviteCode = 0;
  bool loadedGame = false;
  std::optional<int32_t> lastBoardSlot;

  int32_t errorCode = MoveOk;
  std::vector<int32_t> newLetterIds;
  std::vector<std::string> newWords;
  std::vector<std::string> newTurnLettersIds;
  int32_t currentScore = 0;
  std::string lastTurnWords;
  MoveCheck lastCheck;
  TileHighlight highlight;
  // Letters drawn since the last call of takeDrawnLetters (luck statistics).
  std::vector<std::string> drawnLetters;

  PlayerData& current();
  const PlayerData& current() const;

 private:
  void applyValidated(const ProgressData& pd);
  bool placeFromRack(int32_t rackIndex, int32_t cell, const std::string& jokerLetter);
  TurnResult SwitchPlayer();
  TurnResult GameOver();
  void markNewWords();
  void unMarkAll();
  void GetNewLetter(RackTile& tile);
  bool internet() const { return gameType == GameKind::Internet; }
  int32_t activeCount() const;
  RandomSource* random_;
};

}  // namespace rules
