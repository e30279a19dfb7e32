// One-device games: the seats' players (a person or the computer at a
// level), the computer's turn, the hints, and the turns noted for the review.
#include <algorithm>

#include "board/game_controller.h"
#include "board/transformer.h"
#include "locale/language.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "rules/alphabet.h"
#include "state/global_data.h"

namespace board {
namespace {

constexpr double kComputerPause = 2.0;  // before its tiles move: after the turn banner
constexpr double kComputerApply = 0.6;  // its tiles' glide, then the turn ends
constexpr float kGlide = 0.35f;
constexpr int32_t kMaxHints = 9;
constexpr const char* kComputerTurn = "computerTurn";

const char* levelName(const std::optional<ai::Level>& level) {
  if (!level) return "person";
  switch (*level) {
    case ai::Level::Strong: return "strong";
    case ai::Level::Medium: return "medium";
    case ai::Level::Weak: return "weak";
  }
  return "person";
}

std::optional<ai::Level> nextLevel(const std::optional<ai::Level>& level) {
  if (!level) return ai::Level::Strong;
  if (*level == ai::Level::Strong) return ai::Level::Medium;
  if (*level == ai::Level::Medium) return ai::Level::Weak;
  return std::nullopt;
}

}  // namespace

bool GameController::computerSeat(int32_t seat) const {
  return localGame() && seat >= 1 && seat <= rules::kMaxPlayers && seatLevels[static_cast<std::size_t>(seat - 1)];
}

bool GameController::computerToMove() const {
  return computerSeat(engine.currentPlayer) && !engine.gameOver && engine.winnerId == 0;
}

// ------------------------------------------------------------------ setup

void GameController::bindComputerButtons() {
  for (int32_t k = 1; k <= rules::kMaxPlayers; ++k) {
    auto button = find(("seatChoice_p" + std::to_string(k)).c_str());
    button.removeClickListeners();
    button.addClickListener([this, k] { CycleSeat(k); });
  }
  const std::vector<std::pair<const char*, std::function<void()>>> buttons = {
      {"hintsCountMinusButton", [this] { ChangeHintsCount(-1); }},
      {"hintsCountPlusButton", [this] { ChangeHintsCount(+1); }},
      {"hintButton", [this] { ShowHint(); }},
      {"reviewButton", [this] { ShowReview(); }},
      {"reviewCloseButton", [this] { CloseReview(); }},
  };
  for (const auto& [name, call] : buttons) {
    auto button = find(name);
    button.removeClickListeners();
    button.addClickListener(call);
  }
  // The seat lines follow the players count.
  for (const char* name : {"playersCountMinusButton", "playersCountPlusButton"}) {
    find(name).addClickListener([this] { showSeatChoices(); });
  }
}

void GameController::showSeatChoices() {
  int32_t count = 2;
  try {
    count = std::clamp(std::stoi(inputPlayersCount.inputText()), 2, rules::kMaxPlayers);
  } catch (...) {
  }
  for (int32_t k = 1; k <= rules::kMaxPlayers; ++k) {
    const std::string n = std::to_string(k);
    find(("seatChoice_p" + n).c_str()).setActive(k <= count);
    const std::string key = std::string("game_seat_") + levelName(seatLevels[static_cast<std::size_t>(k - 1)]);
    find(("seatChoiceTxt_p" + n).c_str())
        .setText(Language::instance ? Language::instance->getFormattedString(key, n) : key + " " + n);
  }
  find("oneDeviceHintsTxt").setText(text("game_onedevice_hints_count"));
  find("inputHintsCount").setInputText(std::to_string(hintsPerGame));
}

void GameController::CycleSeat(int32_t seat) {
  if (seat < 1 || seat > rules::kMaxPlayers) return;
  auto& level = seatLevels[static_cast<std::size_t>(seat - 1)];
  level = nextLevel(level);
  find("setupWarningTxt").setActive(false);
  showSeatChoices();
}

void GameController::ChangeHintsCount(int32_t delta) {
  hintsPerGame = std::clamp(hintsPerGame + delta, 0, kMaxHints);
  showSeatChoices();
}

bool GameController::enoughPersons() const {
  int32_t count = 2;
  try {
    count = std::clamp(std::stoi(inputPlayersCount.inputText()), 2, rules::kMaxPlayers);
  } catch (...) {
  }
  for (int32_t k = 0; k < count; ++k) {
    if (!seatLevels[static_cast<std::size_t>(k)]) return true;
  }
  auto warning = find("setupWarningTxt");
  warning.setText(text("game_need_a_person"));
  warning.setActive(true);
  return false;
}

// ------------------------------------------------------------ the record

void GameController::takeSeats(const rules::ProgressData& record, bool restored) {
  // A search of an earlier game on this screen is dropped when it comes.
  ++gameSerial_;
  turnBest_.reset();
  levelMove_.reset();
  searching_ = computerWaiting_ = hintWaiting_ = false;
  showThinking();
  endingTurn_.reset();
  if (!localGame()) {
    seatLevels = {};
    return;
  }
  if (restored) {
    seatLevels = {};
    review.clear();
    if (record.seats) {
      for (std::size_t k = 0; k < record.seats->size() && k < seatLevels.size(); ++k) {
        const auto& name = (*record.seats)[k];
        seatLevels[k] = ai::levelFromName(name);
        if (!seatLevels[k] && !name.empty() && name != "person") s_.log->line("unknown seat player: " + name);
      }
    }
    for (int32_t k = 0; k < rules::kMaxPlayers; ++k) {
      const auto& saved = record.hintsLeft;
      // A save from before hints has the setup's count for each person.
      hintsLeft[static_cast<std::size_t>(k)] = saved
                                                   ? (static_cast<std::size_t>(k) < saved->size()
                                                          ? std::clamp((*saved)[static_cast<std::size_t>(k)], 0, kMaxHints)
                                                          : 0)
                                                   : hintsPerGame;
    }
    if (record.review) {
      for (const auto& line : *record.review) {
        if (auto turn = decodeTurnReview(line)) {
          review.push_back(std::move(*turn));
        } else {
          s_.log->line("review turn not read: " + line);
        }
      }
    }
  } else {
    review.clear();
    for (int32_t k = 0; k < rules::kMaxPlayers; ++k) {
      if (k >= engine.playersCount) seatLevels[static_cast<std::size_t>(k)].reset();
      hintsLeft[static_cast<std::size_t>(k)] = seatLevels[static_cast<std::size_t>(k)] ? 0 : hintsPerGame;
    }
  }
  // A game of computers alone would play itself: its seats become persons.
  bool person = false;
  for (int32_t k = 0; k < engine.playersCount; ++k) person = person || !seatLevels[static_cast<std::size_t>(k)];
  if (!person) {
    s_.log->line("no person among the seats: every seat is played by a person");
    seatLevels = {};
  }
  bool computer = false;
  for (const auto& level : seatLevels) computer = computer || level.has_value();
  if (!loadGraphs() && computer) {
    // Said, not silent: the game goes on with persons only.
    seatLevels = {};
    showNotice(text("game_computer_unavailable"));
  }
  for (int32_t k = 1; k <= rules::kMaxPlayers; ++k) {
    const std::string n = std::to_string(k);
    find(("localPlayer" + n + "Label").c_str())
        .setText((computerSeat(k) ? text("game_seat_computer_short") : text("game_local_player_short")) + n);
  }
}

void GameController::addSeats(rules::ProgressData& record) const {
  rules::TextList seats;
  std::vector<int32_t> hints;
  for (int32_t k = 0; k < engine.playersCount; ++k) {
    seats.emplace_back(levelName(seatLevels[static_cast<std::size_t>(k)]));
    hints.push_back(hintsLeft[static_cast<std::size_t>(k)]);
  }
  record.seats = std::move(seats);
  record.hintsLeft = std::move(hints);
  rules::TextList turns;
  for (const auto& turn : review) turns.push_back(encodeTurnReview(turn));
  record.review = std::move(turns);
}

bool GameController::loadGraphs() {
  if (graphs_.words && codes_ && codes_->language() == engine.alphabet.language()) return true;
  graphs_ = dictionary::wordGraphs(engine.alphabet.language(), [this](const std::string& path) {
    return s_.resources ? s_.resources->loadText(path) : std::nullopt;
  });
  if (!graphs_.words) {
    s_.log->line("computer player unavailable: " + graphs_.problem);
    codes_.reset();
    return false;
  }
  codes_ = std::make_shared<const ai::LetterCodes>(engine.alphabet.language());
  return true;
}

// ------------------------------------------------------------- the turns

// The turn now starting: its search (the best move for the review and the
// hint, the computer's move when the seat is its), the hint button, and the
// computer's pause.
void GameController::beginTurn() {
  ++turnSerial_;
  turnBest_.reset();
  hintWaiting_ = computerWaiting_ = false;
  turnSeat_ = engine.currentPlayer;
  if (!localGame() || engine.gameOver || engine.winnerId > 0 || engine.currentPlayer < 1) {
    searching_ = false;
    showThinking();
    find("hintButton").setActive(false);
    return;
  }
  startTurnSearch();
  showThinking();
  showHintCount();
  if (computerToMove()) {
    // Its rack may have been written before its seat was known.
    for (auto* t : players[static_cast<std::size_t>(engine.currentPlayer - 1)].UITiles) blankRackTile(*t);
    rightButtonsPanel.setActive(false);
    paused = true;
    invoker_.cancel(kComputerTurn);
    invoker_.invoke(kComputerTurn, kComputerPause, [this] { playComputerTurn(); });
  }
}

void GameController::playComputerTurn() {
  if (!computerToMove() || !graphs_.words || !codes_) return;
  if (searching_) {
    // Its pause is over before its search: it is seen thinking until the move comes.
    computerWaiting_ = true;
    showThinking();
    return;
  }
  const int32_t seat = engine.currentPlayer;
  const ai::Level level = *seatLevels[static_cast<std::size_t>(seat - 1)];
  const std::optional<ai::Proposal>& choice = level == ai::Level::Strong ? turnBest_ : levelMove_;
  CancelLetters();
  if (choice && choice->played() && layProposal(*choice)) {
    computerMoving_ = true;
    invoker_.invoke("computerApply", kComputerApply, [this] { finishComputerMove(); });
    return;
  }
  // No word: an exchange of as many tiles as the bag can give, else a skip.
  std::size_t inBag = engine.alphabet.LettersFeed.size();
  std::vector<UITile*> marked;
  for (auto* t : UITiles) {
    if (marked.size() >= inBag) break;
    if (t->object.activeSelf() && !t->finished) marked.push_back(t);
  }
  if (!marked.empty()) {
    swapMode = true;
    for (auto* t : marked) SetSwapState(*t, true);
    ApplySwap();
    return;
  }
  // A skip the computer chose counts towards the game's end like a person's.
  noteTurnEnd(TurnKind::Skip);
  afterTurn(engine.ConfirmSkip(), {});
}

void GameController::finishComputerMove() {
  PreApply();
  if (engine.errorCode == rules::MoveOk && !engine.newLetterIds.empty()) {
    ApplyTurn();
  } else {
    s_.log->line("computer move not accepted: error " + std::to_string(engine.errorCode));
    CancelLetters();
    noteTurnEnd(TurnKind::Skip);
    afterTurn(engine.ConfirmSkip(), {});
  }
  computerMoving_ = false;
}

bool GameController::layProposal(const ai::Proposal& p) {
  // The camera keeps still while tiles arrive on their own.
  auto zoom = std::exchange(zoomIn, nullptr);
  bool laid = true;
  // The rack as it is now: a shuffle since the search moved its tiles.
  auto placements = ai::rackPlacements(p.placed, engine.current().rack, *codes_);
  if (placements.size() != p.placed.size()) {
    laid = false;
    placements.clear();
  }
  for (const auto& placement : placements) {
    UITile* t = nullptr;
    for (auto* candidate : UITiles) {
      if (candidate->rackIndex == placement.rackIndex && !candidate->finished && candidate->object.activeSelf())
        t = candidate;
    }
    if (!t || !t->boardTile) {
      laid = false;
      break;
    }
    auto& bt = *t->boardTile;
    if (!placement.jokerLetter.empty()) bt.letter = placement.jokerLetter;
    // Its rack hid the letter; the board shows it as the tile arrives.
    bt.letterText.setPlainText(bt.letter);
    bt.scoreText.setText(placement.jokerLetter.empty() ? std::to_string(bt.score) : std::string());
    const auto r = t->object.rect();
    const float scale = s_.scenes->canvasScale();
    const auto from = s_.scenes->camera().screenToWorld({(r.x + r.width / 2) * scale, (r.y + r.height / 2) * scale, 10});
    targetBoardSlot = placement.cell;
    t->object.setActive(false);
    PlantTile(bt);
    if (bt.currentslot != placement.cell) {
      laid = false;
      break;
    }
    const auto to = bt.object.position();
    bt.object.setPosition({from.x, from.y, to.z});
    Transformer::of(bt.object, *s_.loop).Move(to, kGlide, false);
  }
  zoomIn = std::move(zoom);
  if (!laid) {
    s_.log->line("the computer's tiles could not be laid");
    CancelLetters();
    return false;
  }
  PreApply();
  return true;
}

// ----------------------------------------------------------------- hints

void GameController::showHintCount() {
  const bool person = localGame() && engine.currentPlayer >= 1 && !computerToMove() && !engine.gameOver &&
                      engine.winnerId == 0;
  auto button = find("hintButton");
  button.setActive(person);
  if (person) {
    find("hintButtonTxt").setText(std::to_string(hintsLeft[static_cast<std::size_t>(engine.currentPlayer - 1)]));
  }
}

void GameController::ShowHint() {
  if (!localGame() || paused || computerToMove() || engine.currentPlayer < 1) return;
  auto& left = hintsLeft[static_cast<std::size_t>(engine.currentPlayer - 1)];
  if (left <= 0) {
    showNotice(text("game_no_hints_left"));
    return;
  }
  if (searching_) {
    // Laid when the search ends, unless the player has laid tiles by then.
    hintWaiting_ = true;
    showThinking();
    return;
  }
  if (!turnBest_ || !turnBest_->played()) {
    showNotice(text(graphs_.words ? "game_hint_no_move" : "game_computer_unavailable"));
    return;
  }
  CancelLetters();
  if (!layProposal(*turnBest_)) return;
  --left;
  showHintCount();
  // Stored at once: a hint is not had back by leaving the game.
  SaveProgress(engine.SaveProgress());
}

// ------------------------------------------------------------ the review

void GameController::noteTurnEnd(TurnKind kind) {
  if (!localGame() || turnSeat_ < 1) return;
  TurnReview turn;
  turn.seat = turnSeat_;
  turn.kind = kind;
  if (kind == TurnKind::Move) {
    const auto& check = engine.lastCheck;
    turn.played.score = check.currentScore;
    turn.played.words = check.newWords;
    for (int32_t cell : check.newLetterIds) {
      const auto* slot = engine.board.slot(cell);
      if (!slot || !slot->tile) continue;
      turn.played.tiles.push_back(ReviewTile{cell, slot->tile->letter, slot->tile->joker});
    }
  }
  // Still searching: the best move joins the review when it comes (takeTurnSearch).
  if (turnBest_ && turnBest_->played()) {
    turn.best = reviewMoveOf(*turnBest_, *codes_);
  }
  endingTurn_ = std::move(turn);
}

void GameController::recordTurn(const rules::TurnResult& r) {
  if (endingTurn_ && (r.done || r.gameOver)) review.push_back(std::move(*endingTurn_));
  endingTurn_.reset();
}

}  // namespace board
