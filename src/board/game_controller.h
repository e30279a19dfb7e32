#pragma once
// The game screen's controller: sets up the session from the application's
// record, shows the engine's game (racks, board tiles, scores, banner,
// alerts, panels), turns the player's drags and buttons into engine calls,
// and stores the record after every turn ending. The rules are the engine's.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ai/player.h"
#include "board/rack_views.h"
#include "board/turn_review.h"
#include "board/turn_search.h"
#include "dictionary/word_graphs.h"
#include "net/online_game_sync.h"
#include "net/response_receivers.h"
#include "platform/loop.h"
#include "platform/pointer_over_ui.h"
#include "platform/scene_object.h"
#include "platform/subscription.h"
#include "rules/game_engine.h"
#include "rules/random_source.h"

namespace platform {
struct Services;
}
namespace net {
class ChatDialog;
}
namespace dictionary {
class wordDictionary;
class MeaningsDialog;
}  // namespace dictionary

namespace board {

class SoundController;

// What an Internet game needs of the connection; a one-device game never
// calls it. Absent while the client connection does not provide it.
class OnlineGameLink {
 public:
  virtual ~OnlineGameLink() = default;
  virtual void checkWords(const std::string& words) = 0;
  virtual void saveProgress(const rules::ProgressData& record) = 0;
  virtual bool wordCheckInProgress() const = 0;
  virtual bool connected() const = 0;
  virtual void checkForChangedTurn(int32_t gameId) = 0;
  // The history panel's rows; a link without a server has none to give.
  virtual void getTimeLine(int32_t /*gameId*/) {}
  // The stored game again, which replaces this screen when it comes.
  virtual void loadGame(int32_t /*gameId*/) {}
  // The ads around the game screen.
  virtual void hideBanner() {}
  virtual bool showInterstitialIfAppropriate() { return false; }
  // The result card's rematch of a finished game.
  virtual void offerRematch(int32_t /*finishedGameId*/) {}
};

// The draws of the engine's rack shuffle, kept so the screen moves its rack
// tiles exactly as the engine moved the letters.
class RecordingRandom final : public rules::RandomSource {
 public:
  explicit RecordingRandom(rules::RandomSource& inner) : inner_(&inner) {}
  std::size_t below(std::size_t bound) override;
  std::vector<std::size_t>* record = nullptr;

 private:
  rules::RandomSource* inner_;
};

class GameController {
 public:
  // random: the engine's source of draws (a device-seeded one when null).
  explicit GameController(platform::Services& services, rules::RandomSource* random = nullptr);
  ~GameController();
  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  static GameController* data;

 private:
  // Before the engine, which draws from them.
  std::unique_ptr<rules::RandomSource> ownRandom_;
  RecordingRandom random_;

 public:
  // The screen's screen parts of one player.
  struct PlayerData {
    platform::Object scoreTxt;
    platform::Object multi_scoreTxt;
    platform::Object playerName;
    platform::Object UILettersPanel;
    // The seat's box in the one-device and the Internet score line.
    platform::Object localSeat;
    platform::Object multiSeat;
    std::vector<UISlot*> UITileSlots;
    std::vector<UITile*> UITiles;
  };

  // --- session (controller start, setup) ---
  void Start();
  void StartGame();
  void ResetData();
  void FillUITiles();
  void ChangePlayerCount(int delta);
  void Restart();
  void PopulateJokerLetters();
  void SaveProgress(const std::optional<rules::ProgressData>& record);

  // --- the move ---
  void PreApply();
  void ShowApplyConfirmDialog();
  void ShowErrorAlert(int code, const std::string& info);
  void ShowConfirmationDialog(const std::string& id);
  void ConfirmDialog();
  void ApplyTurn();
  void SkipTurn();
  void GiveUp();
  void ApplySwap();
  void proposeWords();
  // The server's answer to a word check of the apply button (an Internet
  // game, or no local word list): the dialog for "ApplyTurn" or error 8.
  void wordsChecked(bool valid, const std::string& unknownWords);

  // --- rack and board tiles ---
  void PlantTile(BoardTile& tile);
  UISlot* GetFreeUISlot();
  void CancelLetters();
  void ShuffleUITiles();
  void EnableSwapMode();
  void DisableSwapMode();
  void OpenSelectJokerLetter(BoardTile& jt);
  void CloseSelectJokerLetter();
  void ApplyJokerTile(const std::string& letter);
  void unPause();

  // --- the screen ---
  void ApplyLanguage();
  void FitUIElements();
  void UpdateTxts();
  void Update(double dt);
  void switchMenu(bool state);
  void switchDetails(bool state);
  void switchChat(bool state);
  void switchMeaningsPanel(bool state);
  void switchVocabularyPanel(bool state);
  // The tiles still unseen, from the letters-left counter (game_controller_unseen.cpp).
  void switchUnseenPanel(bool state);
  void ShowLoadingAlert();
  void HideLoadingAlert();
  void ShowNoWordAlert(const std::string& info);
  void CloseNoWordAlert();
  void CloseErrorAlert();
  void HideConfirmationDialog();
  void showPlayerTurnAnimation();
  void GoToMainMenu();
  bool IsPointerOverUIObject() const;
  void CheckifPointerOverPanel();

  // --- rack tile operations ---
  void GetNewLetter(UITile& t);
  void SetLetter(UITile& t);
  void CreateNewBoardTile(UITile& t);
  void ReCreateTile(UITile& t);
  void GoToSlot(UITile& t, UISlot& slot);
  void GoToFreeSlot(UITile& t);
  void CancelTile(UITile& t) { GoToFreeSlot(t); }
  void MoveToPos(UITile& t, platform::Vec2 toPos);
  UISlot* CheckifOverUISlot() const;
  void SetSwapState(UITile& t, bool swapState);

  // The game model.
  rules::GameEngine engine;

  // Screen state.
  std::array<PlayerData, rules::kMaxPlayers> players;
  std::vector<UISlot*> UITileSlots;  // the current player's
  std::vector<UITile*> UITiles;
  std::vector<BoardSlot> BoardSlots;
  std::vector<BoardTile*> BoardTiles;
  std::vector<JokerLetter> jokerLetters;
  bool dictChecking = true;
  bool paused = false;
  bool swapMode = false;
  bool letterDragging = false;
  bool canBePlant = false;
  bool pointerOverPanel = false;
  bool uiTouched = false;
  int32_t targetBoardSlot = -1;
  int32_t lastBoardSlot = -1;
  BoardTile* tempJokerTile = nullptr;
  std::string confirmationID;
  std::string preApplyInfo;
  std::string wordsForProposal;
  float canvasWidth = 0;
  float canvasHeight = 0;
  bool isMenuOpen = false;
  bool isDetailsPanelOpen = false;
  bool isChatPanelOpen = false;
  bool isMeaningsPanelOpen = false;
  bool isVocabularyPanelOpen = false;
  bool isUnseenPanelOpen = false;
  bool notYourTurnPanelInvalid = false;
  double timeFromLastTurnCheck = 0;
  double lastTimeout = -1;

  // Where the other parts of the screen plug in: the connection of an
  // Internet game, the board camera's zoom and its lower pan bound.
  OnlineGameLink* online = nullptr;
  std::function<void(platform::Vec3 center)> zoomIn;
  std::function<void(float by)> lowerCameraYMin;

  // Scene objects.
  platform::Object board, ButtonsPanel, curtain, loading;
  platform::Object menuPanel, detailsPanel, detailsPanelScroll, chatPanel, chatPanelScroll;
  platform::Object meaningsPanel, meaningsPanelScroll, vocabularyPanel;
  platform::Object unseenPanel;
  platform::Object historyButton, chatButton, meaningsButton;
  platform::Object LoadingAlert, ErrorAlert, NoWordAlert, confirmationDialog, confirmationDialogTxt;
  platform::Object SwapBlock, SelectJokerLetter, SelectJokerLetterContainer;
  platform::Object notYourTurnPanel, notYourTurnText, newPlayerTitle, newScoreBlock, letterLeftTxt;
  platform::Object GameUI, GameOverUI, gameOverText, mainMenu, inputPlayersCount;
  platform::Object singlePlayerScorePanel, multiPlayerScorePanel, leftHomeButton, leftMenuButton;
  // The game menu's button of an Internet game, whose left button goes home.
  platform::Object internetMenuButton;
  // The final scores under the result, and the line that announces an
  // opponent's exchange or skip (Internet games).
  platform::Object gameOverScoresText, opponentMoveNotice;
  platform::Object leftButtonsPanel, rightButtonsPanel, giveUpButton, skipTurnButton;
  platform::Object gameTypeOneLine, gameTypeFewWords;
  platform::Object proposalInput, noInternetContainer, isInternetContainer;
  // The history panel's header: the two players' names and avatars.
  platform::Object timeLinePlayer1Nick, timeLinePlayer2Nick, timeLinePlayer1Avatar, timeLinePlayer2Avatar;

  // --- computer seats, hints and the review (game_controller_computer.cpp,
  // game_controller_review.cpp); one-device games only ---
  // Each seat's player: none is a person, else the computer at that level.
  std::array<std::optional<ai::Level>, rules::kMaxPlayers> seatLevels{};
  std::array<int32_t, rules::kMaxPlayers> hintsLeft{};
  int32_t hintsPerGame = 3;  // the setup's choice for a new game
  std::vector<TurnReview> review;
  bool computerSeat(int32_t seat) const;  // 1-based
  bool computerToMove() const;
  void CycleSeat(int32_t seat);
  void ChangeHintsCount(int32_t delta);
  void ShowHint();
  void ShowReview();
  void CloseReview();
  // Shows on the board the played (or the best) move of a reviewed turn.
  void ShowReviewedTurn(std::size_t turn, bool best);
  // The best move of the turn now in progress (none: not worked out yet or none found).
  const std::optional<ai::Proposal>& turnBest() const { return turnBest_; }
  // The turn's search is still running (on a worker).
  bool searchingTurn() const { return searching_; }

  // The panels' dialogs: the chat, the dictionary and the board's meanings.
  std::unique_ptr<net::ChatDialog> chat;
  std::unique_ptr<dictionary::wordDictionary> vocabulary;
  std::unique_ptr<dictionary::MeaningsDialog> meanings;
  // The two seats' avatars of an Internet game, from its record.
  std::array<int32_t, 2> avatarIndices{6, 6};

  // --- one-device hand-off cover and the last move's marks
  // (game_controller_handoff.cpp) ---
  // Between the turns of two persons on one device the cover hides the
  // screen; the racks are inactive and their letters empty while it is up.
  bool handOffCoverUp() const { return handOffCoverUp_; }
  // No letter of this rack tile may be written now.
  bool rackHidden(const UITile& t) const;
  // A tap on the cover: the player to move sees his rack.
  void liftHandOffCover();
  // Whether the last turn's tiles still wear their outline (until the
  // player to move lays his first tile).
  bool lastMoveShown() const { return lastMoveShown_; }

  // The rack tile dragged now (or last), for tests and the camera.
  UITile* draggedTile() const { return dragged_; }
  const rules::ProgressData* lastSaved() const { return lastSaved_ ? &*lastSaved_ : nullptr; }
  // The result card's rematch button: shown for a one-device game, and for a
  // finished Internet game with an opponent while the server can be reached.
  void showRematchButton();

 private:
  platform::Object find(const char* name) const;
  void findObjects();
  void bindButtons();
  void buildBoard();
  void buildRacks();
  void bindTile(UITile& t);
  void bindBoardTile(BoardTile& bt);
  BoardTile* boardTileOn(int32_t cell);
  void makeRestoredBoardTiles();
  void showTile(UITile& t);
  void paintBoard();
  void showScorePreview();
  platform::Vec3 previewPosition(int32_t anchor) const;
  void layOutSeats();
  void markTurn();
  void stackMenuButtons();
  void showRulesVariant();
  void afterTurn(const rules::TurnResult& r, const std::vector<UITile*>& refill);
  void switchPlayerScreen(const rules::TurnResult& r);
  void gameOverScreen(const rules::TurnResult& r);
  void selectCurrentRack();
  // Hand-off cover and last move.
  bool handOffWanted() const;
  void bindHandOffCover();
  void raiseHandOffCover();
  void blankRackTile(UITile& t);
  void showTileTexts(UITile& t);
  void takeLastMove(const rules::ProgressData& record);
  void noteLastMove(const std::vector<int32_t>& laid, const rules::TurnResult& r);
  void endLastMoveMarks();
  void markLastMove(BoardTile& bt) const;
  platform::Object handOffCover;
  bool handOffCoverUp_ = false;
  std::vector<int32_t> lastMove_;
  bool lastMoveShown_ = false;
  bool starting_ = false;  // afterTurn runs for the start, not a turn's end
  void pauseForAlert();
  void delayedUnPause();
  void slidePanel(const platform::Object& panel, platform::Vec2 to);
  bool anyBlockingPanel() const;
  void tileStep(UITile& t);
  void tilePressed(UITile& t);
  void tileHeld(UITile& t);
  void tileReleased(UITile& t);
  void boardTilePressed(BoardTile& bt);
  void boardTileHeld(BoardTile& bt);
  void computeDropTarget();
  // Internet game, the opponent to move: polls, the waiting panel and its
  // timer. True when the time has run out and the menu is on its way.
  bool waitForOpponent(double dt);
  platform::Vec3 pointerWorld() const;
  bool pointerOverUiAnywhere() const;
  bool localGame() const;
  std::string text(std::string_view key) const;
  // The unseen tiles of the player who looks (one-device: the one to move;
  // Internet: this device's), counted from the record; false when there is
  // no record (the game is over).
  bool showUnseenTiles();
  int32_t unseenViewer() const;

  // Computer seats, hints, review.
  void bindComputerButtons();
  void showSeatChoices();
  bool enoughPersons() const;
  void takeSeats(const rules::ProgressData& record, bool restored);
  void addSeats(rules::ProgressData& record) const;
  bool loadGraphs();
  void beginTurn();
  void playComputerTurn();
  void finishComputerMove();
  // Lays a proposal's tiles from the current rack, gliding from the rack.
  bool layProposal(const ai::Proposal& p);
  void noteTurnEnd(TurnKind kind);
  void recordTurn(const rules::TurnResult& r);
  void showHintCount();
  void showReviewList();
  void clearReviewedTurn();
  // The turn's search (turn_search.h, game_controller_search.cpp): started
  // as the turn begins, its result taken on the main thread while it still
  // belongs to this game and turn, else dropped.
  void startTurnSearch();
  void takeTurnSearch(const SearchTag& tag, TurnSearchResult result);
  void loadLeaves();
  void showThinking();
  void dropHintRequest();
  dictionary::LanguageGraphs graphs_;
  std::shared_ptr<const ai::LetterCodes> codes_;
  std::shared_ptr<const ai::LeaveValues> leaves_;  // none: strong plays on points
  std::string leavesFor_;                          // the language and variant leaves_ was asked for
  std::optional<ai::Proposal> turnBest_;
  std::optional<ai::Proposal> levelMove_;  // a weaker computer seat's own move
  uint64_t gameSerial_ = 0;                // each game on this screen
  uint64_t turnSerial_ = 0;                // each turn begun
  bool searching_ = false;
  bool computerWaiting_ = false;  // its pause is over, its move not found yet
  bool hintWaiting_ = false;      // a hint asked for before the search ended
  // Held by the controller alone: a search's result finds out through its
  // weak copy whether the screen is still there.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::optional<TurnReview> endingTurn_;
  int32_t turnSeat_ = 0;  // the seat whose turn beginTurn saw start
  bool computerMoving_ = false;
  std::vector<platform::Object> reviewGhosts_;

  platform::Services& s_;
  std::deque<UISlot> slotStore_;
  std::deque<UITile> tileStore_;
  std::deque<BoardTile> boardTileStore_;
  std::unordered_map<const platform::Node*, int32_t> cellByNode_;
  std::unique_ptr<SoundController> sound_;
  // Asked every frame; casts again only when the pointer moved.
  mutable platform::PointerOverUi overUi_;
  UITile* dragged_ = nullptr;
  std::optional<rules::ProgressData> lastSaved_;
  platform::Invoker invoker_;
  platform::Subscription frame_;

  // --- Internet side: the connection's answers for this screen ---
  class OnlineAnswers final : public net::GameScreenResponses {
   public:
    explicit OnlineAnswers(GameController& gc) : gc_(gc) {}
    net::OnlineGameState& onlineGame() override;
    void chatMessagesLoaded(const net::Json& answer) override;
    void gotTimeLine(const net::Json& answer) override;
    void wordsChecked(const net::Json& answer) override;
    void turnChecked(int gameTurn, bool seatTaken) override;
    void saveRefused(const std::string& reason, const std::string& detail) override;
    void gotWordsWithMeanings(const net::Json& answer) override;
    void chatSendRefused(const std::string& reason) override;
    void chatMessageReported() override;
    void rematchNotice(const std::string& result, const std::string& opponent) override;

   private:
    GameController& gc_;
  };

  // Internet game: a refused save is told and the stored game loaded again;
  // a finished game shows who won and the final scores; the opponent's
  // exchange or skip is announced as his turn comes in.
  void saveRefused(const std::string& reason, const std::string& detail);
  void showOnlineResult();
  void announceOpponentMove(const std::string& lastTurnWords);
  void showNotice(const std::string& message);
  // The result card's rematch (game_controller_rematch.cpp): an Internet
  // game offers the opponent a new friend game through the server; a
  // one-device game starts again with the same seats and hints.
  void rematch();
  void rematchNotice(const std::string& result, const std::string& opponent);
  // A new one-device game screen takes the seats of the game before it.
  bool takeLocalRematch();
  // Run when the error alert is closed (once).
  std::function<void()> afterErrorAlert_;

  // Internet game set-up: the history panel's header from the record, and
  // the history itself from the server.
  void showTimeLineHeader(const rules::ProgressData& record);
  // The chat: made with the screen, its button shown once an opponent sits
  // in an Internet game and the player has not turned the chat off.
  void makeDialogs();
  void showChatButton();
  bool chatWanted() const;
  void requestTimeLine();

  // The screen's fields into onlineState_, before an answer works on them.
  void shareOnlineState();
  // An answer's changes into the screen's fields.
  void takeOnlineState();
  platform::Subscription takeOnlineStateEachFrame();

  // Declared after s_. Member initialisers run before the constructor
  // subscribes Update, so an answer's changes are taken before each step.
  net::OnlineGameState onlineState_;
  bool onlineStateShared_ = false;
  OnlineAnswers onlineAnswers_{*this};
  net::ReceiverRegistration<net::GameScreenResponses> onlineRegistration_{&onlineAnswers_};
  platform::Subscription onlineFrame_ = takeOnlineStateEachFrame();
};

}  // namespace board
