#include "board/game_controller.h"

#include <algorithm>
#include <utility>

#include "board/chat_dialog.h"
#include "board/meanings_dialog.h"
#include "board/sound_controller.h"
#include "board/transformer.h"
#include "board/word_dictionary.h"
#include "dictionary/word_case.h"
#include "locale/language.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "rules/save_file.h"
#include "state/global_data.h"

namespace board {

GameController* GameController::data = nullptr;

std::size_t RecordingRandom::below(std::size_t bound) {
  const std::size_t v = inner_->below(bound);
  if (record) record->push_back(v);
  return v;
}

namespace {

rules::GameKind kindNow() {
  auto* g = GlobalData::Instance;
  return g && g->gameType == "internet" ? rules::GameKind::Internet : rules::GameKind::Local;
}

std::string languageNow() {
  auto* g = GlobalData::Instance;
  if (!g) return "en";
  return rules::gameLanguage(g->progress.language, g->language);
}

rules::RandomSource& chooseRandom(rules::RandomSource* given, std::unique_ptr<rules::RandomSource>& own) {
  if (given) return *given;
  own = std::make_unique<rules::DeviceSeededRandom>();
  return *own;
}

}  // namespace

GameController::GameController(platform::Services& services, rules::RandomSource* random)
    : random_(chooseRandom(random, ownRandom_)),
      engine(kindNow(), languageNow(), random_),
      s_(services),
      invoker_(*services.loop) {
  findObjects();
  makeDialogs();
  frame_ = s_.loop->onFrame([this](double dt) { Update(dt); });
}

GameController::~GameController() {
  if (data == this) data = nullptr;
}

bool GameController::localGame() const { return engine.gameType == rules::GameKind::Local; }

std::string GameController::text(std::string_view key) const {
  return Language::instance ? Language::instance->getString(key) : std::string(key);
}

// ------------------------------------------------------------------ start

void GameController::Start() {
  // Alerts and panels start closed whatever the scene left them as.
  for (const auto& o : {ErrorAlert, NoWordAlert, LoadingAlert, confirmationDialog, SwapBlock, SelectJokerLetter,
                        GameOverUI, newScoreBlock, curtain, loading, notYourTurnPanel}) {
    o.setActive(false);
  }
  ApplyLanguage();
  leftHomeButton.setActive(!localGame());
  leftMenuButton.setActive(localGame());
  internetMenuButton.setActive(!localGame());
  buildBoard();
  buildRacks();
  bindButtons();
  bindComputerButtons();
  bindHandOffCover();
  if (!data) data = this;
  if (!SoundController::data) sound_ = std::make_unique<SoundController>(*s_.audio);
  if (online) online->hideBanner();
  s_.audio->setMasterVolume(static_cast<float>(s_.preferences->getInt("sound", 1)));
  auto* g = GlobalData::Instance;
  if (online && online->connected() && g && g->lastScene != "game") online->showInterstitialIfAppropriate();
  const bool hasBoard = g && g->progress.hasBoard();
  mainMenu.setActive(false);
  if (hasBoard || !localGame() || takeLocalRematch()) {
    StartGame();
  } else {
    mainMenu.setActive(true);
    GameUI.setActive(false);
    showSeatChoices();
  }
  if (g) g->lastScene = "game";
  PopulateJokerLetters();
  showRulesVariant();
}

void GameController::StartGame() {
  singlePlayerScorePanel.setActive(localGame());
  multiPlayerScorePanel.setActive(!localGame());
  auto* g = GlobalData::Instance;
  const rules::ProgressData record = g ? g->progress : rules::ProgressData{};
  // A new game needs a person at one seat at least.
  if (localGame() && !record.hasBoard() && !enoughPersons()) return;
  ResetData();
  // The header shows this game's players; their levels belong to the menu.
  for (const auto& avatar : {timeLinePlayer1Avatar, timeLinePlayer2Avatar})
    avatar.find("levelContainer").setActive(false);
  rules::StartResult started;
  if (record.hasBoard()) {
    started = engine.StartGame(record);
    if (!started.problem.ok()) {
      // A record that cannot be restored must not become a half-built game.
      s_.log->line(std::string("saved game not restored: ") + rules::describe(started.problem.problem) + " " +
                   started.problem.detail);
      if (g) g->progress = rules::ProgressData{};
      mainMenu.setActive(true);
      GameUI.setActive(false);
      return;
    }
  } else {
    // An Internet game has two seats, whatever the setup panel's input says.
    int count = 2;
    if (localGame()) {
      try {
        count = std::stoi(inputPlayersCount.inputText());
      } catch (...) {
        count = engine.playersCount;
      }
    }
    started = engine.StartNewGame(std::clamp(count, 2, rules::kMaxPlayers), record);
  }
  for (int32_t k = 0; k < engine.playersCount; ++k) {
    players[static_cast<std::size_t>(k)].scoreTxt.setText(
        std::to_string(engine.players[static_cast<std::size_t>(k)].score));
    if (!localGame()) {
      auto& p = players[static_cast<std::size_t>(k)];
      const auto& name = engine.players[static_cast<std::size_t>(k)].name;
      p.multi_scoreTxt.setText(std::to_string(engine.players[static_cast<std::size_t>(k)].score));
      // Names are the players' own: shown as typed, "???" while unknown.
      p.playerName.setPlainText(name.empty() ? "???" : name);
    }
  }
  if (!localGame()) showTimeLineHeader(record);
  takeSeats(record, record.hasBoard());
  layOutSeats();
  makeRestoredBoardTiles();
  FillUITiles();
  FitUIElements();
  if (!localGame()) requestTimeLine();
  mainMenu.setActive(false);
  GameUI.setActive(true);
  GameOverUI.setActive(false);
  if (started.lastChanceTurn) ShowErrorAlert(rules::LastChance, "");
  takeLastMove(record);
  starting_ = true;
  afterTurn(started.turn, {});
  starting_ = false;
  // A new one-device game is stored at once: left before its first move,
  // it is still there to continue.
  if (localGame() && !record.hasBoard()) SaveProgress(engine.SaveProgress());
  if (!localGame()) {
    announceOpponentMove(record.lastTurnWords.value_or(""));
    if (g && !g->gameNotice.empty()) showNotice(std::exchange(g->gameNotice, {}));
  }
}

void GameController::ResetData() {
  for (auto* bt : BoardTiles) bt->object.destroy();
  BoardTiles.clear();
  boardTileStore_.clear();
  for (auto& p : players) {
    p.scoreTxt.setText("-");
    p.multi_scoreTxt.setText("-");
    for (auto* t : p.UITiles) t->boardTile = nullptr;
  }
  engine.ResetData();
}

void GameController::FillUITiles() {
  for (int32_t k = 0; k < rules::kMaxPlayers; ++k) {
    auto& p = players[static_cast<std::size_t>(k)];
    for (std::size_t j = 0; j < p.UITiles.size(); ++j) {
      auto& t = *p.UITiles[j];
      t.rackIndex = static_cast<int32_t>(j);
      if (k < engine.playersCount) SetLetter(t);
    }
  }
}

void GameController::ChangePlayerCount(int delta) {
  int count = engine.playersCount;
  try {
    count = std::stoi(inputPlayersCount.inputText());
  } catch (...) {
  }
  engine.playersCount = count;
  inputPlayersCount.setInputText(std::to_string(engine.ChangePlayerCount(delta)));
}

void GameController::Restart() { s_.scenes->loadScene("game"); }

void GameController::PopulateJokerLetters() {
  for (auto& child : SelectJokerLetterContainer.children()) child.destroy();
  jokerLetters.clear();
  jokerLetters.reserve(engine.alphabet.LettersList.size());
  for (const auto& entry : engine.alphabet.LettersList) {
    if (entry.letter == rules::kJoker) continue;
    JokerLetter button;
    button.object = s_.scenes->instantiate("JokerLetter", SelectJokerLetterContainer);
    button.letterTxt = button.object.find("letterTxt");
    button.SetLetter(entry.letter);
    button.object.setActive(true);
    const std::string letter = entry.letter;
    button.object.addClickListener([this, letter] { ApplyJokerTile(letter); });
    jokerLetters.push_back(std::move(button));
  }
}

// ------------------------------------------------------------ turn endings

void GameController::SaveProgress(const std::optional<rules::ProgressData>& record) {
  // The engine gives no record once its game is over, except the one that
  // ends an Internet game: that one must reach the server, which decides it.
  if (!record) return;
  lastSaved_ = record;
  if (localGame()) {
    // The seats' players, their hints and the turns so far go with it.
    addSeats(*lastSaved_);
    auto* g = GlobalData::Instance;
    if (!g || g->dataPath.empty()) return;
    const auto outcome = rules::writeLocalProgress(g->dataPath, *lastSaved_);
    if (!outcome.ok) s_.log->line("local save not written: " + outcome.error);
  } else {
    notYourTurnPanelInvalid = true;
    if (online) online->saveProgress(*record);
  }
}

void GameController::ShowConfirmationDialog(const std::string& id) {
  // The game menu's skip and give-up belong to a person's turn.
  if (computerToMove()) return;
  confirmationID = id;
  if (id == "ApplyTurn") {
    confirmationDialogTxt.setText(preApplyInfo);
  } else if (id == "SkipTurn") {
    confirmationDialogTxt.setText(text("game_confirm_skip"));
  } else if (id == "GiveUp") {
    confirmationDialogTxt.setText(text("game_confirm_giveup"));
  }
  confirmationDialog.setActive(true);
  switchMenu(false);
  pauseForAlert();
}

void GameController::ConfirmDialog() {
  const std::string id = confirmationID;
  if (id == "ApplyTurn") {
    ApplyTurn();
  } else if (id == "SkipTurn") {
    CancelLetters();
    noteTurnEnd(TurnKind::Skip);
    afterTurn(engine.ConfirmSkip(), {});
  } else if (id == "GiveUp") {
    invoker_.invoke("GiveUp", 0.35, [this] { GiveUp(); });
  }
  confirmationDialog.setActive(false);
}

void GameController::ApplyTurn() {
  if (paused && !confirmationDialog.activeSelf() && !computerMoving_) return;
  engine.PreApply();
  if (engine.errorCode != rules::MoveOk || engine.newLetterIds.empty()) return;
  const auto matters = engine.lastCheck.boardTilesMatters;
  std::vector<UITile*> laid;
  for (auto* t : UITiles) {
    if (!t->finished && !t->object.activeSelf()) laid.push_back(t);
  }
  noteTurnEnd(TurnKind::Move);
  const auto r = engine.ApplyTurn();
  if (!r.done) return;
  for (int32_t cell : matters) {
    if (auto* bt = boardTileOn(cell)) Transformer::of(bt->object, *s_.loop).ScaleImpulse({1.2f, 1.2f, 1}, 0.18f, 1);
  }
  afterTurn(r, laid);
}

// The turn's letters come back to the rack on screen too before the engine
// ends the turn.
void GameController::SkipTurn() {
  CancelLetters();
  noteTurnEnd(TurnKind::Skip);
  afterTurn(engine.SkipTurn(), {});
}

void GameController::GiveUp() {
  CancelLetters();
  noteTurnEnd(TurnKind::GiveUp);
  afterTurn(engine.GiveUp(), {});
}

void GameController::ApplySwap() {
  if (!swapMode) return;
  std::vector<UITile*> marked;
  for (auto* t : UITiles) {
    if (t->needSwap) marked.push_back(t);
  }
  const auto r = engine.ApplySwap();
  DisableSwapMode();
  if (r.errorCode == rules::NotEnoughLetters) {
    ShowErrorAlert(rules::NotEnoughLetters, "");
    return;
  }
  if (!r.done) return;
  noteTurnEnd(TurnKind::Swap);
  for (auto* t : marked) {
    if (t->boardTile && !t->boardTile->completed) t->boardTile->object.destroy();
    t->boardTile = nullptr;
  }
  afterTurn(r, {});
  for (auto* t : marked) SetLetter(*t);
}

// What every turn ending and the start share: refill the racks, recolour the
// board, hand the screen to the next player, store the record, end the game.
void GameController::afterTurn(const rules::TurnResult& r, const std::vector<UITile*>& refill) {
  recordTurn(r);
  // Board tiles of cells the engine now counts as applied: those that were
  // not are the turn's new tiles.
  std::vector<int32_t> applied;
  for (auto* bt : BoardTiles) {
    if (bt->currentslot < 0) continue;
    const auto* cell = engine.board.slot(bt->currentslot);
    if (!cell || !cell->completed) continue;
    if (!bt->completed) applied.push_back(bt->currentslot);
    bt->completed = true;
  }
  if (!starting_) noteLastMove(applied, r);
  for (auto* t : refill) ReCreateTile(*t);
  // Letters may have changed on any rack (exchange, give-up, refill).
  for (int32_t k = 0; k < engine.playersCount; ++k) {
    for (auto* t : players[static_cast<std::size_t>(k)].UITiles) {
      const auto& rt = engine.players[static_cast<std::size_t>(k)].rack.tiles[static_cast<std::size_t>(t->rackIndex)];
      t->finished = rt.finished;
      if (rt.finished) t->object.setActive(false);
    }
  }
  // Every score, the last mover's included, before the turn marker moves.
  for (int32_t k = 0; k < engine.playersCount; ++k) {
    auto& label = players[static_cast<std::size_t>(k)].scoreTxt;
    const std::string score = std::to_string(engine.players[static_cast<std::size_t>(k)].score);
    label.setText(label.text().ends_with("\u2190") ? score + "\u2190" : score);
    // The Internet panel too: UpdateTxts only reaches the player now to move.
    players[static_cast<std::size_t>(k)].multi_scoreTxt.setText(score);
  }
  UpdateTxts();
  if (r.gameOver) {
    gameOverScreen(r);
  } else if (r.done) {
    switchPlayerScreen(r);
  }
  paintBoard();
  if (!refill.empty() && SoundController::data) SoundController::data->playApply();
  SaveProgress(r.record);
  UpdateTxts();
  // Open while the computer moved: the counts of the seat now to move, or,
  // the game over, no panel.
  if (isUnseenPanelOpen && !showUnseenTiles()) switchUnseenPanel(false);
  // The next turn: its best move, the hint button, a computer's move.
  if (localGame() && !r.gameOver) beginTurn();
  // The next person's rack waits under the cover until he taps it.
  if (!r.gameOver) raiseHandOffCover();
}

void GameController::switchPlayerScreen(const rules::TurnResult& r) {
  showChatButton();
  const bool here = r.turnOnThisDevice;
  if (here) {
    notYourTurnPanel.setActive(false);
    leftButtonsPanel.setActive(true);
    rightButtonsPanel.setActive(true);
    giveUpButton.setActive(engine.noOpponent != 1);
    paused = false;
  } else {
    notYourTurnText.setText("");
    if (engine.winnerId > 0) {
      notYourTurnText.setText(text("game_ended") + " " + engine.gameEndedDate);
      notYourTurnPanel.setActive(true);
      if (!localGame()) showOnlineResult();
    }
    leftButtonsPanel.setActive(false);
    rightButtonsPanel.setActive(false);
    skipTurnButton.setActive(false);
    giveUpButton.setActive(false);
    paused = true;
  }
  const int32_t shown = localGame() ? engine.currentPlayer : engine.you_are_player;
  for (int32_t i = 1; i <= rules::kMaxPlayers; ++i) {
    auto& p = players[static_cast<std::size_t>(i - 1)];
    p.UILettersPanel.setActive(i == shown && i <= engine.playersCount);
    std::string label = p.scoreTxt.text();
    while (label.starts_with("\u2190")) label.erase(0, 3);
    while (label.ends_with("\u2190")) label.erase(label.size() - 3);
    if (i == shown) label += "\u2190";
    p.scoreTxt.setText(label);
  }
  markTurn();
  selectCurrentRack();
  showScorePreview();
  if (r.bannerPlayer) {
    std::string banner;
    if (localGame()) {
      // Named as its seat is on the score panel.
      const char* key = computerSeat(*r.bannerPlayer) ? "game_computer_turn_local" : "game_player_turn_local";
      banner = Language::instance ? Language::instance->getFormattedString(key, std::to_string(*r.bannerPlayer))
                                  : std::to_string(*r.bannerPlayer);
    } else {
      const auto& name = engine.current().name;
      banner = Language::instance
                   ? Language::instance->getFormattedString("game_player_turn", dictionary::upperCaseWord(name))
                   : name;
    }
    newPlayerTitle.find("newPlayerTitleTxt").setText(banner);
    invoker_.invoke("showPlayerTurnAnimation", 0.5, [this] { showPlayerTurnAnimation(); });
  }
}

void GameController::gameOverScreen(const rules::TurnResult& r) {
  markTurn();
  if (localGame()) {
    if (auto* g = GlobalData::Instance) {
      g->RemoveLocalProgress();
      // Even when there was no file to empty, the finished game is never offered again.
      g->progress = rules::ProgressData{};
    }
    if (SoundController::data) SoundController::data->playFinish();
    GameOverUI.setActive(true);
    showRematchButton();
    find("reviewButton").setActive(!review.empty());
    gameOverText.setText(Language::instance
                             ? Language::instance->getFormattedString("game_player_wins", std::to_string(r.winner))
                             : std::to_string(r.winner));
    paused = true;
  } else {
    loading.setActive(true);
  }
}

void GameController::selectCurrentRack() {
  const int32_t i = std::clamp(engine.currentPlayer, 1, rules::kMaxPlayers) - 1;
  UITileSlots = players[static_cast<std::size_t>(i)].UITileSlots;
  UITiles = players[static_cast<std::size_t>(i)].UITiles;
}

}  // namespace board
