// The screen around the board: objects, buttons, labels, layout, texts, the
// per-frame step, the back key, side panels, alerts, the banner and the
// word check of the apply button.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "board/chat_dialog.h"
#include "board/game_controller.h"
#include "board/meanings_dialog.h"
#include "board/transformer.h"
#include "board/word_dictionary.h"
#include "dictionary/word_case.h"
#include "locale/language.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "rules/premium_layout.h"
#include "state/global_data.h"

namespace board {
namespace {

// Passed to MoveUI as the slide time by slidePanel, so the side panels and the menu move at the
// same pace.
constexpr float kPanelSlide = 0.5f;
// In canvas units. The buttons and racks take it as it stands; FitUIElements converts it to world
// units for the board.
constexpr float kSafeAreaShift = 23;

// Walks the tree depth first, the given object included, and appends each match to out. It does
// not empty out, so a caller that reuses the vector for another tag must clear it first.
void collectTagged(const platform::Object& o, std::string_view tag, std::vector<platform::Object>& out) {
  if (o.compareTag(tag)) out.push_back(o);
  for (const auto& c : o.children()) collectTagged(c, tag, out);
}

}  // namespace

platform::Object GameController::find(const char* name) const { return s_.scenes->find(name); }

// Looks up each scene object once and keeps the handle. The methods below use these fields without
// searching again, so this has to run before layout, labels or any panel switch.
void GameController::findObjects() {
  board = find("board");
  ButtonsPanel = find("ButtonsPanel");
  curtain = find("curtain");
  loading = find("loading");
  menuPanel = find("menuPanel");
  detailsPanel = find("detailsPanel");
  detailsPanelScroll = find("detailsPanelScroll");
  chatPanel = find("chatPanel");
  chatPanelScroll = find("chatPanelScroll");
  meaningsPanel = find("meaningsPanel");
  meaningsPanelScroll = find("meaningsPanelScroll");
  vocabularyPanel = find("vocabularyPanel");
  unseenPanel = find("unseenPanel");
  historyButton = find("historyButton");
  chatButton = find("chatButton");
  meaningsButton = find("meaningsButton");
  LoadingAlert = find("LoadingAlert");
  ErrorAlert = find("ErrorAlert");
  NoWordAlert = find("NoWordAlert");
  confirmationDialog = find("confirmationDialog");
  confirmationDialogTxt = find("confirmationDialogTxt");
  SwapBlock = find("SwapBlock");
  SelectJokerLetter = find("SelectJokerLetter");
  SelectJokerLetterContainer = find("SelectJokerLetterContainer");
  notYourTurnPanel = find("notYourTurnPanel");
  notYourTurnText = find("notYourTurnText");
  newPlayerTitle = find("newPlayerTitle");
  newScoreBlock = find("newScoreBlock");
  letterLeftTxt = find("letterLeftTxt");
  GameUI = find("GameUI");
  GameOverUI = find("GameOverUI");
  gameOverText = find("gameOverText");
  mainMenu = find("mainMenu");
  inputPlayersCount = find("inputPlayersCount");
  singlePlayerScorePanel = find("singlePlayerScorePanel");
  multiPlayerScorePanel = find("multiPlayerScorePanel");
  leftHomeButton = find("leftHomeButton");
  leftMenuButton = find("leftMenuButton");
  internetMenuButton = find("internetMenuButton");
  gameOverScoresText = find("gameOverScoresText");
  opponentMoveNotice = find("opponentMoveNotice");
  leftButtonsPanel = find("leftButtonsPanel");
  rightButtonsPanel = find("rightButtonsPanel");
  giveUpButton = find("giveUpButton");
  skipTurnButton = find("skipTurnButton");
  gameTypeOneLine = find("gameTypeOneLine");
  gameTypeFewWords = find("gameTypeFewWords");
  proposalInput = find("proposalInput");
  noInternetContainer = find("noInternetContainer");
  isInternetContainer = find("isInternetContainer");
  timeLinePlayer1Nick = find("timeLinePlayer1Nick");
  timeLinePlayer2Nick = find("timeLinePlayer2Nick");
  timeLinePlayer1Avatar = find("timeLinePlayer1Avatar");
  timeLinePlayer2Avatar = find("timeLinePlayer2Avatar");
  ErrorAlert.setRaycastTarget(true);
}

// Ties each named scene button to its action. The lambdas read chat and vocabulary when the button
// is clicked, not here, so makeDialogs may run after this call but must have run before the first
// click on those buttons.
void GameController::bindButtons() {
  const std::vector<std::pair<const char*, std::function<void()>>> buttons = {
      {"applyButton", [this] { ShowApplyConfirmDialog(); }},
      {"recallButton",
       [this] {
         dropHintRequest();  // a hint asked for and not come yet is taken back too
         CancelLetters();
       }},
      {"shuffleButton", [this] { ShuffleUITiles(); }},
      {"swapButton", [this] { EnableSwapMode(); }},
      {"swapConfirmButton", [this] { ApplySwap(); }},
      {"swapCancelButton", [this] { DisableSwapMode(); }},
      {"leftMenuButton", [this] { switchMenu(true); }},
      {"internetMenuButton", [this] { switchMenu(true); }},
      {"leftHomeButton", [this] { GoToMainMenu(); }},
      {"menuCloseButton", [this] { switchMenu(false); }},
      {"menuMainMenuBtn", [this] { GoToMainMenu(); }},
      {"menuSkipBtn", [this] { ShowConfirmationDialog("SkipTurn"); }},
      {"menuGiveUpBtn", [this] { ShowConfirmationDialog("GiveUp"); }},
      {"menuVocabularyBtn", [this] { switchVocabularyPanel(true); }},
      {"vocabularyCloseButton", [this] { switchVocabularyPanel(false); }},
      {"confirmBtnYes", [this] { ConfirmDialog(); }},
      {"confirmBtnNo", [this] { HideConfirmationDialog(); }},
      {"errorAlertCloseButton", [this] { CloseErrorAlert(); }},
      {"noWordAlertCloseButton", [this] { CloseNoWordAlert(); }},
      {"proposeButton", [this] { proposeWords(); }},
      {"jokerCloseButton", [this] { CloseSelectJokerLetter(); }},
      {"startGameButton", [this] { StartGame(); }},
      {"playersCountMinusButton", [this] { ChangePlayerCount(-1); }},
      {"playersCountPlusButton", [this] { ChangePlayerCount(+1); }},
      {"restartButton", [this] { Restart(); }},
      {"gameOverMenuButton", [this] { GoToMainMenu(); }},
      {"rematchButton", [this] { rematch(); }},
      {"historyButton", [this] { switchDetails(true); }},
      {"detailsCloseButton", [this] { switchDetails(false); }},
      {"chatButton", [this] { switchChat(true); }},
      {"chatCloseButton", [this] { switchChat(false); }},
      {"chatSendButton", [this] { chat->sendMessage(); }},
      {"meaningsButton", [this] { switchMeaningsPanel(true); }},
      {"meaningsCloseButton", [this] { switchMeaningsPanel(false); }},
      {"vocabularyCheckBtn", [this] { vocabulary->checkWord(); }},
      {"vocabularyProposalSendBtn", [this] { vocabulary->sendProposal(); }},
      {"lettersLeftButton", [this] { switchUnseenPanel(true); }},
      {"unseenCloseButton", [this] { switchUnseenPanel(false); }},
  };
  for (const auto& [name, call] : buttons) {
    auto button = find(name);
    // Old listeners go first, so that binding again replaces the action; otherwise one click would
    // run it twice.
    button.removeClickListeners();
    button.addClickListener(call);
  }
}

// ------------------------------------------------------------------ labels

void GameController::ApplyLanguage() {
  // Without a loaded language the labels keep whatever text the scene gave them.
  if (!Language::instance) return;
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"loadingText", "loading_data"},
      {"backToMenuBtnTxt", "game_back_to_menu"},
      {"swapBlockText", "game_swap_text"},
      {"swapBlockTipText", "game_swap_tip"},
      {"proposeBtnTxt", "game_propose_btn"},
      {"confirmBtnYesTxt", "yes"},
      {"confirmBtnNoTxt", "no"},
      {"menuMainMenuBtnTxt", "game_main_menu"},
      {"menuHistoryBtnTxt", "game_menu_history"},
      {"menuVocabularyBtnTxt", "game_menu_vocabulary"},
      {"menuSkipBtnTxt", "game_menu_skip"},
      {"menuGiveUpBtnTxt", "game_menu_giveup"},
      {"menuChatBtnTxt", "game_menu_chat"},
      {"menuMeaningsBtnTxt", "game_menu_meanings"},
      {"vocabularyCheckTxt", "game_vocabulary_wordcheck"},
      {"vocabularyCheckBtnTxt", "game_vocabulary_wordcheck_check"},
      {"vocabularyProposalNoInternetTxt", "game_vocabulary_proposal_no_internet"},
      {"vocabularyProposalDescrTxt", "game_vocabulary_proposal_descr"},
      {"vocabularyProposalSendBtnTxt", "game_vocabulary_proposal_btn"},
      {"jokerTitleTxt", "game_joker_title"},
      {"oneDeviceGameTitleTxt", "game_onedevice_game_name"},
      {"oneDevicePlayersTxt", "game_onedevice_players_count"},
      {"chatMessagePlaceholderTxt", "game_chat_message_placeholder"},
      {"loadingAlertTxt", "checking_words"},
      {"textInputHint", "game_vocabulary_word_placeholder"},
      {"proposalInputHint", "game_vocabulary_proposal_placeholder"},
  };
  for (const auto& [name, key] : labels) find(name).setText(text(key));
  // Labels every possible seat, not just those in play; layOutSeats hides the spare ones.
  for (int i = 1; i <= rules::kMaxPlayers; ++i) {
    find(("localPlayer" + std::to_string(i) + "Label").c_str()).setText(text("game_local_player_short") + std::to_string(i));
  }
  // Premium cells have no names of their own to look up, so they are gathered by tag from the
  // whole scene.
  std::vector<platform::Object> premium;
  collectTagged(s_.scenes->root(), "PremiumTileWord", premium);
  for (const auto& o : premium) o.setText("<size=18>" + text("game_premium_tile_word") + "</size>");
  // collectTagged appends. Without this the word premium cells would still be in the list and
  // would be overwritten with the letter text below.
  premium.clear();
  collectTagged(s_.scenes->root(), "PremiumTileLetter", premium);
  for (const auto& o : premium) o.setText("<size=18>" + text("game_premium_tile_letter") + "</size>");
}

// ------------------------------------------------------------------ layout

void GameController::FitUIElements() {
  // Sizes the screen to the device. The safe area moves are relative to the current positions, so
  // a further call on the same scene would shift the board, buttons and racks once more.
  const auto canvas = s_.scenes->canvasSize();
  canvasWidth = canvas.x;
  canvasHeight = canvas.y;
  const auto screen = s_.device->screenSize();
  // Width over height, with 9:16 assumed when the device reports no height. A 1080 by 1920 screen
  // gives 0.5625, so the buttons panel and the racks may reach up to 1 - 0.5625 = 0.4375 of their
  // parent's height.
  const float r = screen.y > 0 ? screen.x / screen.y : 0.5625f;
  const auto safe = s_.device->safeArea();
  ButtonsPanel.setAnchorMax({1, 1 - r});
  if (safe.y > 2) {
    // Turns canvas units into world units: the orthographic size is half the visible height, hence
    // the factor 2. With a canvas 1280 high and a size of 10 the board moves down by 23 / 1280 *
    // 20, about 0.36.
    const float off = kSafeAreaShift / canvasHeight * s_.scenes->camera().orthographicSize() * 2;
    if (lowerCameraYMin) lowerCameraYMin(off / 2);
    auto bp = board.position();
    board.setPosition({bp.x, bp.y - off, bp.z});
    auto lp = ButtonsPanel.localPosition();
    ButtonsPanel.setLocalPosition({lp.x, lp.y - kSafeAreaShift, lp.z});
    ButtonsPanel.setOffsetMin({ButtonsPanel.offsetMin().x, 16});
    for (auto& p : players) {
      auto pl = p.UILettersPanel.localPosition();
      p.UILettersPanel.setLocalPosition({pl.x, pl.y - kSafeAreaShift, pl.z});
    }
  }
  menuPanel.setSizeDelta({canvasWidth, canvasHeight});
  // Closed panels are not deactivated but parked off screen, the menu one canvas height below and
  // the others one canvas width to the left. Opening slides them to the origin, and closing sends
  // them back by the same distance.
  menuPanel.setAnchoredPosition({0.5f, -canvasHeight});
  menuPanel.setActive(true);
  if (!localGame()) {
    detailsPanel.setSizeDelta(canvas);
    detailsPanel.setAnchoredPosition({-canvasWidth, 0});
    detailsPanel.setActive(true);
    // The same preference and default as in chatWanted. With chat switched off the panel is
    // neither placed nor started, and its button is hidden so that nothing can open it.
    if (s_.preferences->getInt("chat", 1) == 1) {
      chatPanel.setSizeDelta(canvas);
      chatPanel.setAnchoredPosition({-canvasWidth, 0});
      chatPanel.setActive(true);
      // The panel's start: the chat polls from now on.
      chat->start();
    } else {
      chatButton.setActive(false);
    }
  } else {
    // A one-device game has no server behind these three, so their buttons go and their panels
    // cannot be opened from the menu.
    historyButton.setActive(false);
    chatButton.setActive(false);
    meaningsButton.setActive(false);
  }
  for (const auto& panel : {vocabularyPanel, meaningsPanel, unseenPanel}) {
    panel.setSizeDelta(canvas);
    panel.setAnchoredPosition({-canvasWidth, 0});
    panel.setActive(true);
  }
  // Comes after the buttons above were hidden, because the stacking skips inactive ones and would
  // otherwise leave room for them.
  stackMenuButtons();
  // The rack has seven places across the full canvas width. Slot 3 is the middle one: on a canvas
  // 700 wide J is 100, and the slots sit at -300, -200 and so on up to 300.
  const float J = canvasWidth / 7;
  for (int32_t k = 0; k < engine.playersCount && k < rules::kMaxPlayers; ++k) {
    auto& p = players[static_cast<std::size_t>(k)];
    for (std::size_t j = 0; j < p.UITileSlots.size(); ++j) {
      auto& slot = *p.UITileSlots[j];
      slot.object.setAnchoredPosition({(static_cast<float>(j) - 3) * J, 0});
      slot.object.setSizeDelta({J, J});
      // A slot may be empty. A tile that is there gets its slot's position and is 2 units smaller
      // each way, collider included, so that neighbouring tiles keep a gap.
      if (auto* t = slot.UITile) {
        t->object.setSizeDelta({J - 2, J - 2});
        t->object.setColliderSize({J - 2, J - 2});
        t->object.setAnchoredPosition(slot.object.anchoredPosition());
      }
    }
    p.UILettersPanel.setActive(true);
    p.UILettersPanel.setAnchorMax({1, 1 - r});
  }
}

// Only the seats in play, spread over the whole score line.
void GameController::layOutSeats() {
  // At least 1, so the divisions below never meet a zero player count.
  const int32_t n = std::clamp(engine.playersCount, 1, rules::kMaxPlayers);
  for (int32_t k = 0; k < rules::kMaxPlayers; ++k) {
    const auto& seat = players[static_cast<std::size_t>(k)].localSeat;
    seat.setActive(k < n);
    // The loop still visits the spare seats, because they have to be hidden, but they get no
    // anchors.
    if (k >= n) continue;
    // Each seat takes an equal share of the line: with three players, seat index 1 spans from 1/3
    // to 2/3.
    seat.setAnchorMin({static_cast<float>(k) / static_cast<float>(n), 0});
    seat.setAnchorMax({static_cast<float>(k + 1) / static_cast<float>(n), 1});
  }
}

// The seat whose turn it is wears the turn mark, in both game kinds; a
// finished game has none.
void GameController::markTurn() {
  const bool playing = !engine.gameOver && engine.winnerId <= 0;
  for (int32_t k = 0; k < rules::kMaxPlayers; ++k) {
    // Seats count from 0 here and players from 1. Every seat is written on each call, so the mark
    // leaves the previous player without a separate step.
    const bool on = playing && k + 1 == engine.currentPlayer && k < engine.playersCount;
    const auto& p = players[static_cast<std::size_t>(k)];
    // A seat has a widget in each of the two score panels; both are set, so it does not matter
    // which panel the game kind shows.
    p.localSeat.find("turnMark").setActive(on);
    p.multiSeat.find("turnMark").setActive(on);
  }
}

// The game menu's buttons stack from the top with no gap where a hidden
// one would be (a one-device game has no history, chat or meanings).
void GameController::stackMenuButtons() {
  // Positions are offsets from the top, downwards negative. In a one-device game the main menu
  // button gets -260, the vocabulary -430, skip -600 and give up -770, provided those four are
  // active.
  constexpr float kTop = -260;
  constexpr float kStep = 170;
  float y = kTop;
  for (const char* name : {"menuMainMenuBtn", "historyButton", "menuVocabularyBtn", "chatButton", "meaningsButton",
                           "skipTurnButton", "giveUpButton"}) {
    const auto button = find(name);
    if (!button.activeSelf()) continue;
    button.setAnchoredPosition({0, y});
    y -= kStep;
  }
}

// The rule variant by name next to the letters left: "Game rules: One line".
void GameController::showRulesVariant() {
  // Any rule type other than "fewWords" is shown as the one line variant.
  const bool fewWords = engine.gameRulesType == "fewWords";
  gameTypeOneLine.setActive(!fewWords);
  gameTypeFewWords.setActive(fewWords);
  const std::string title = text("newgame_settings_dialog_title") + ": ";
  find("gameTypeOneLineTxt").setText(title + text("newgame_settings_dialog_title_one_line"));
  find("gameTypeFewWordsTxt").setText(title + text("newgame_settings_dialog_title_few_words"));
}

void GameController::UpdateTxts() {
  // Rewrites the current player's score alone; the other scores keep their last text. The range
  // check also covers a current player of 0, which has no entry in players.
  if (engine.currentPlayer >= 1 && engine.currentPlayer <= rules::kMaxPlayers) {
    auto& p = players[static_cast<std::size_t>(engine.currentPlayer - 1)];
    const std::string score = std::to_string(engine.current().score);
    const bool marked = p.scoreTxt.text().ends_with("\u2190");
    p.scoreTxt.setText(marked ? score + "\u2190" : score);
    p.multi_scoreTxt.setText(score);
  }
  letterLeftTxt.setText(std::to_string(engine.alphabet.LettersFeed.size()) + " " + text("game_letters_left"));
}

// -------------------------------------------------------------- the frame

bool GameController::IsPointerOverUIObject() const { return !s_.input->raycastUi(s_.input->pointerPosition()).empty(); }

void GameController::CheckifPointerOverPanel() {
  pointerOverPanel = false;
  // Looks at everything under the pointer, not just the topmost hit, so a panel counts even when
  // another object lies over it.
  for (const auto& hit : s_.input->raycastUi(s_.input->pointerPosition())) {
    if (hit.tag == "UIPanel") pointerOverPanel = true;
  }
}

// One frame of waiting for the other player: asks the server about the turn every five seconds,
// keeps the countdown text current and runs the clock down. Returns true when the time is up and
// the menu is being loaded, which tells Update to do nothing more with this scene.
bool GameController::waitForOpponent(double dt) {
  timeFromLastTurnCheck += dt;
  // Sums of frame times miss 5 s by an ulp either way; only a whole frame past it counts.
  if (timeFromLastTurnCheck > 5 + platform::kTimeTolerance) {
    timeFromLastTurnCheck = 0;
    if (online) online->checkForChangedTurn(engine.game_id);
  }
  notYourTurnPanel.setActive(true);
  // The text is rebuilt when the whole second differs from the one last shown, not on every frame.
  if (engine.timeout > 0 && std::floor(engine.timeout) != lastTimeout) {
    // Nobody has joined yet, so there is no countdown to show, just the waiting text and the
    // invite code if there is one. lastTimeout is not updated here, so the time is written without
    // delay once an opponent sits down.
    if (engine.noOpponent == 1) {
      std::string waiting = text("games_panel_no_opponent");
      if (engine.inviteCode > 0 && Language::instance) {
        waiting += " " + Language::instance->getFormattedString("games_panel_code", std::to_string(engine.inviteCode));
      }
      notYourTurnText.setText(waiting);
    } else {
      // Whole hours, then the whole minutes left over; seconds are dropped. A timeout of 7384
      // gives 2 hours and (7384 - 7200) / 60 = 3 minutes. Below one hour the hours part is left
      // out.
      const auto h = static_cast<long long>(std::floor(engine.timeout / 3600));
      const auto m = static_cast<long long>(std::floor((engine.timeout - 3600.0 * static_cast<double>(h)) / 60));
      std::string time;
      if (h > 0) time = std::to_string(h) + text("hours") + " ";
      time += std::to_string(m) + text("minutes");
      lastTimeout = std::floor(engine.timeout);
      notYourTurnText.setText(Language::instance ? Language::instance->getFormattedString("game_opponents_turn", time)
                                                 : time);
    }
  }
  // The clock runs on locally between answers; takeOnlineState replaces it with the value the
  // server's answer left in the shared state.
  engine.timeout -= dt;
  // The clock may run one second past zero before the player is sent to the menu.
  if (engine.timeout < -1) {
    s_.log->line("timeout less than 0");
    loading.setActive(true);
    s_.scenes->loadScene("menu");
    return true;
  }
  // Stands last so that it wins over the countdown written above for as long as the panel is
  // marked invalid.
  if (notYourTurnPanelInvalid) notYourTurnText.setText(text("loading") + "...");
  return false;
}

// The order matters: first the wait for the opponent, which may leave the scene, then the back
// key, then the tiles. A finished Internet game has a winner and so does not count as waiting.
void GameController::Update(double dt) {
  const bool waiting = !localGame() && engine.you_are_player != engine.currentPlayer && engine.winnerId == 0;
  if (waiting && waitForOpponent(dt)) return;
  // The back key works while a sent turn waits for its answer: the
  // connection keeps the save and sends it again after a reconnect, so a
  // lost answer cannot hold the player on this screen.
  if (s_.input->backPressed()) {
    // One press closes one thing. Swap mode and the alerts are tested before the panels, since an
    // alert may be open over one of them, and only when nothing is open does the key leave for the
    // menu.
    if (swapMode) {
      DisableSwapMode();
    } else if (NoWordAlert.activeSelf()) {
      CloseNoWordAlert();
    } else if (ErrorAlert.activeSelf()) {
      CloseErrorAlert();
    } else if (confirmationDialog.activeSelf()) {
      HideConfirmationDialog();
    } else if (SelectJokerLetter.activeSelf()) {
      CloseSelectJokerLetter();
    } else if (isVocabularyPanelOpen) {
      switchVocabularyPanel(false);
    } else if (isMenuOpen) {
      switchMenu(false);
    } else if (isDetailsPanelOpen) {
      switchDetails(false);
    } else if (isChatPanelOpen) {
      switchChat(false);
    } else if (isMeaningsPanelOpen) {
      switchMeaningsPanel(false);
    } else if (isUnseenPanelOpen) {
      switchUnseenPanel(false);
    } else {
      loading.setActive(true);
      s_.log->line("go to menu on escape");
      s_.scenes->loadScene("menu");
    }
    // The press uses up this frame, so the tiles do not react in the same step in which something
    // closed.
    return;
  }
  // While the panel says it is loading, the tiles stand still. The test comes after the back key
  // so that the player can still leave.
  if (waiting && notYourTurnPanelInvalid) return;
  // Worked out once before the tiles take their steps, so they all see the same answer within a
  // frame.
  uiTouched = pointerOverUiAnywhere();
  for (auto* t : UITiles) tileStep(*t);
  // Read after the tile steps, so a change they make to letterDragging counts in the same frame.
  if (letterDragging) computeDropTarget();
}

// ------------------------------------------------------------- side panels

void GameController::slidePanel(const platform::Object& panel, platform::Vec2 to) {
  Transformer::of(panel, *s_.loop).MoveUI(to, kPanelSlide);
}

void GameController::switchMenu(bool state) {
  // Buttons may have been shown or hidden since the last opening, for example the chat button when
  // an opponent joined, so the stack is laid out anew each time.
  if (state) stackMenuButtons();
  curtain.setActive(state);
  slidePanel(menuPanel, state ? platform::Vec2{0, 0} : platform::Vec2{0, -canvasHeight});
  // The flag changes at once while the panel is still sliding; the back key goes by the flag, not
  // by the position.
  isMenuOpen = state;
}

void GameController::switchDetails(bool state) {
  if (state) {
    // Closing the menu also switches the curtain off, so the curtain must be turned on after this
    // call, not before. The other side panels that open from the menu follow the same order.
    switchMenu(false);
    curtain.setActive(true);
    slidePanel(detailsPanel, {0, 0});
    detailsPanelScroll.setNormalizedPosition({0, 0});
  } else {
    curtain.setActive(false);
    slidePanel(detailsPanel, {-canvasWidth, 0});
  }
  isDetailsPanelOpen = state;
}

void GameController::switchChat(bool state) {
  if (state) {
    switchMenu(false);
    curtain.setActive(true);
    slidePanel(chatPanel, {0, 0});
    // Chat and history open at the same end of their scroll range; the meanings panel opens at the
    // opposite vertical end.
    chatPanelScroll.setNormalizedPosition({0, 0});
    isChatPanelOpen = true;
    // The dialog is told about opening and closing here, whereas its start happens once, in
    // FitUIElements.
    chat->open();
  } else {
    curtain.setActive(false);
    slidePanel(chatPanel, {-canvasWidth, 0});
    isChatPanelOpen = false;
    chat->close();
  }
}

void GameController::switchMeaningsPanel(bool state) {
  if (state) {
    switchMenu(false);
    curtain.setActive(true);
    slidePanel(meaningsPanel, {0, 0});
    meaningsPanelScroll.setNormalizedPosition({0, 1});
    isMeaningsPanelOpen = true;
    meanings->open();
  } else {
    curtain.setActive(false);
    slidePanel(meaningsPanel, {-canvasWidth, 0});
    isMeaningsPanelOpen = false;
    meanings->close();
  }
}

void GameController::switchVocabularyPanel(bool state) {
  // The panel may neither open nor close while a word check is under way. The answer goes to the
  // panel or to the apply button depending on isVocabularyPanelOpen, so a switch in between would
  // hand it to the wrong one.
  if (online && online->wordCheckInProgress()) return;
  if (state) {
    switchMenu(false);
    curtain.setActive(true);
    vocabulary->show();
    slidePanel(vocabularyPanel, {0, 0});
  } else {
    curtain.setActive(false);
    slidePanel(vocabularyPanel, {-canvasWidth, 0});
  }
  isVocabularyPanelOpen = state;
}

// ------------------------------------------------------------------ alerts

void GameController::ShowLoadingAlert() {
  LoadingAlert.setActive(true);
  pauseForAlert();
}

void GameController::HideLoadingAlert() {
  LoadingAlert.setActive(false);
  // Lifts the pause at once, whoever set it. A caller that wants another alert up must hide this
  // one first and then open the next.
  paused = false;
}

void GameController::ShowNoWordAlert(const std::string& info) {
  // Does not pause the board itself; ShowErrorAlert has done so before it calls this.
  NoWordAlert.setActive(true);
  NoWordAlert.find("noWordAlertTxt").setPlainText(info);
}

void GameController::CloseNoWordAlert() {
  NoWordAlert.setActive(false);
  delayedUnPause();
}

void GameController::CloseErrorAlert() {
  ErrorAlert.setActive(false);
  delayedUnPause();
  // Runs the step left for after the alert, such as going to the menu when a first move was
  // refused. The field is emptied before the call, so the step runs once and may itself leave a
  // new one.
  if (auto next = std::exchange(afterErrorAlert_, nullptr)) next();
}

void GameController::HideConfirmationDialog() {
  confirmationDialog.setActive(false);
  paused = false;
}

// raiseHandOffCover cancels the delayed call that bears this name, because the cover already names
// the player.
void GameController::showPlayerTurnAnimation() {
  Transformer::of(newPlayerTitle, *s_.loop).MoveUIImpulse({0, 0}, 1, 1);
}

void GameController::GoToMainMenu() {
  s_.log->line("go to main menu");
  loading.setActive(true);
  s_.scenes->loadScene("menu");
}

// Pauses the board, then picks the alert by code. An unknown word goes to the alert that offers to
// propose it; info is used for that code alone, the others take their text from the code's key.
void GameController::ShowErrorAlert(int code, const std::string& info) {
  pauseForAlert();
  if (code == rules::WordNotFound) {
    // Kept for proposeWords, which fills the proposal field with it.
    wordsForProposal = info;
    ShowNoWordAlert(text("game_error_word_not_found") + ": \r\n" + info);
    return;
  }
  ErrorAlert.setActive(true);
  // A code with no text key still opens the alert, with an empty message, so the old text does not
  // stay on it.
  const auto key = rules::errorAlertKey(code);
  ErrorAlert.find("errorAlertTxt").setText(key.empty() ? std::string() : text(key));
}

// -------------------------------------------------------- the apply button

void GameController::PreApply() {
  // The engine goes first: the preview is drawn from its lastCheck, lastTurnWords and
  // currentScore.
  engine.PreApply();
  showScorePreview();
}

// The score bubble sits in a free cell beside the anchor (right, below,
// above, left): it then covers no tile and its score, and, being smaller
// than a cell, stays on the board. With every neighbour taken it sits on the
// anchor's upper right corner, pulled inside the board.
platform::Vec3 GameController::previewPosition(int32_t anchor) const {
  // Half the bubble's size in world units, where a board cell is 1 wide.
  constexpr float kHalfWidth = 0.45f;
  constexpr float kHalfHeight = 0.35f;
  const int32_t row = anchor / rules::kBoardSide;
  const int32_t col = anchor % rules::kBoardSide;
  const int32_t last = rules::kBoardSide - 1;
  // The flags keep the search from running off the board or wrapping round a row. On a board 15
  // wide, cell 14 ends the first row, and cell 15 is not its right neighbour but the start of the
  // second row.
  const std::array<std::pair<bool, int32_t>, 4> neighbours = {{{col < last, anchor + 1},
                                                               {row < last, anchor + rules::kBoardSide},
                                                               {row > 0, anchor - rules::kBoardSide},
                                                               {col > 0, anchor - 1}}};
  const auto at = BoardSlots[static_cast<std::size_t>(anchor)].object.position();
  for (const auto& [onBoard, cell] : neighbours) {
    const auto* slot = onBoard ? engine.board.slot(cell) : nullptr;
    if (!slot || !slot->free) continue;
    const auto p = BoardSlots[static_cast<std::size_t>(cell)].object.position();
    return {p.x, p.y, at.z - 0.4f};
  }
  const auto centre = board.position();
  const float half = static_cast<float>(rules::kBoardSide) / 2;
  // On a board 15 wide centred at 0, an anchor at x = 7 asks for 7.5, and the clamp brings it to
  // 7.5 - 0.45 = 7.05, so that the bubble's right edge meets the board's edge.
  return {std::clamp(at.x + 0.5f, centre.x - half + kHalfWidth, centre.x + half - kHalfWidth),
          std::clamp(at.y + 0.5f, centre.y - half + kHalfHeight, centre.y + half - kHalfHeight), at.z - 0.4f};
}

void GameController::showScorePreview() {
  // Hidden and cleared before the checks, so every early return below leaves no score of an
  // earlier arrangement on screen.
  newScoreBlock.setActive(false);
  const auto& c = engine.lastCheck;
  preApplyInfo.clear();
  // There is something to preview only for a legal move that lays at least one new letter and
  // whose words have been read.
  if (c.errorCode != rules::MoveOk || c.newLetterIds.empty() || !c.wordsRead) return;
  if (Language::instance) {
    preApplyInfo = Language::instance->getFormattedString("game_preapply_info", engine.lastTurnWords,
                                                          std::to_string(engine.currentScore));
  }
  // The check's own anchor is preferred, then the last of the cells that matter to the move. With
  // neither, or with a cell outside the board, no bubble is shown, though preApplyInfo stays
  // filled.
  std::optional<int32_t> anchor = c.previewAnchor;
  if (!anchor && !c.boardTilesMatters.empty()) anchor = c.boardTilesMatters.back();
  if (!anchor || *anchor < 0 || *anchor >= static_cast<int32_t>(BoardSlots.size())) return;
  newScoreBlock.setPosition(previewPosition(*anchor));
  newScoreBlock.setActive(true);
  newScoreBlock.find("newScoreBlockTxt").setText(std::to_string(engine.currentScore));
  Transformer::of(newScoreBlock, *s_.loop).ScaleImpulse({0.6f, 0.6f, 1}, 0.15f, 1);
}

// Gathers what the engine needs to judge the laid tiles and acts on its decision: an error alert,
// the confirmation dialog, or a word check by the server whose answer comes back through
// wordsChecked.
void GameController::ShowApplyConfirmDialog() {
  rules::ApplyContext context;
  context.dictChecking = dictChecking;
  context.dictionaryPresent = true;
  auto* g = GlobalData::Instance;
  const auto words = g ? g->words : nullptr;
  // A missing list and an empty one both count as not loaded. The lookup then answers false for
  // every word, so this flag is what tells an unknown word from an absent dictionary.
  context.wordListLoaded = words && !words->empty();
  // Words are put in lower case before the lookup.
  context.hasWord = [words](const std::string& w) { return words && words->hasWord(dictionary::lowerCaseWord(w)); };
  const auto decision = engine.ShowApplyConfirmDialog(context);
  engine.errorCode = decision.errorCode;
  if (decision.showError) {
    ShowErrorAlert(decision.errorCode, decision.unknownWords);
  } else if (decision.openConfirmation) {
    // Stored in the engine before the dialog opens, so they are there when the player confirms.
    engine.newWords = decision.newWords;
    ShowConfirmationDialog("ApplyTurn");
  } else if (decision.waitForServer) {
    // The board stays paused under this alert until wordsChecked hides it.
    ShowLoadingAlert();
    if (online) online->checkWords(decision.serverWords);
  }
}

void GameController::wordsChecked(bool valid, const std::string& unknownWords) {
  // With the dictionary panel open the answer is the panel's own check.
  if (isVocabularyPanelOpen) return;
  // Must come before the next alert: hiding clears the pause, and ShowErrorAlert sets it again.
  // The other way round the tiles would be live under the alert.
  HideLoadingAlert();
  if (valid) {
    ShowConfirmationDialog("ApplyTurn");
  } else {
    ShowErrorAlert(rules::WordNotFound, unknownWords);
  }
}

// Leads from the unknown word alert to the dictionary panel, with the words that ShowErrorAlert
// kept already typed into the proposal field.
void GameController::proposeWords() {
  NoWordAlert.setActive(false);
  unPause();
  switchVocabularyPanel(true);
  proposalInput.setInputText(dictionary::trimWord(wordsForProposal) + " " + text("game_propose_to_add"));
}

}  // namespace board
