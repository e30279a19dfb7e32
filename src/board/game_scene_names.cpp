/*
 * Builds two lists of names as fresh vectors: the objects the game screen finds by name and the
 * templates it clones. The object list starts from a fixed block of literals, and a loop then adds
 * the names that carry a seat number from 1 to 4. Nothing here touches a scene, so a name only
 * helps if it matches, character for character, the string used at the lookup, such as
 * "meaningsContent" in the meanings panel or "UnseenTile" in the unseen grid. Renaming an object
 * therefore means changing the lookup and this list together.
 */
#include "board/game_scene_names.h"

namespace board {

std::vector<std::string> gameSceneObjectNames() {
  // Not const, because the loop below appends the numbered names to the same vector.
  std::vector<std::string> names = {
      // screen
      "board", "ButtonsPanel", "curtain", "loading", "GameUI", "GameOverUI", "gameOverText", "mainMenu",
      "inputPlayersCount", "singlePlayerScorePanel", "multiPlayerScorePanel", "leftHomeButton", "leftMenuButton",
      "leftButtonsPanel", "rightButtonsPanel", "giveUpButton", "skipTurnButton", "gameTypeOneLine", "gameTypeFewWords",
      "letterLeftTxt", "newScoreBlock", "newScoreBlockTxt", "newPlayerTitle", "newPlayerTitleTxt", "notYourTurnPanel",
      "notYourTurnText", "gameOverScoresText", "opponentMoveNotice", "opponentMoveNoticeTxt",
      // side panels
      "menuPanel", "detailsPanel", "detailsPanelScroll", "chatPanel", "chatPanelScroll", "meaningsPanel",
      "meaningsPanelScroll", "vocabularyPanel", "historyButton", "chatButton", "meaningsButton", "proposalInput",
      "noInternetContainer", "isInternetContainer", "timeLinePlayer1Nick", "timeLinePlayer2Nick",
      "timeLinePlayer1Avatar", "timeLinePlayer2Avatar", "detailsCloseButton", "internetMenuButton",
      // chat, dictionary and meanings dialogs
      "chatContentContainer", "chatBottomCounter", "chatBottomCounterText", "chatMenuCounter", "chatMenuCounterText",
      "messageInput", "chatStatusText", "chatSendButton", "chatCloseButton", "textInput", "textResult",
      "dictionaryStats", "proposalSendResult", "vocabularyCheckBtn", "vocabularyProposalSendBtn", "meaningsCloseButton",
      "meaningsLoadingText", "meaningsNoWordsText", "meaningsContent",
      // alerts and dialogs
      "LoadingAlert", "ErrorAlert", "errorAlertTxt", "NoWordAlert", "noWordAlertTxt", "confirmationDialog",
      "confirmationDialogTxt", "SwapBlock", "SelectJokerLetter", "SelectJokerLetterContainer",
      // buttons
      "applyButton", "recallButton", "shuffleButton", "swapButton", "swapConfirmButton", "swapCancelButton",
      "menuCloseButton", "menuMainMenuBtn", "menuSkipBtn", "menuGiveUpBtn", "menuVocabularyBtn",
      "vocabularyCloseButton", "confirmBtnYes", "confirmBtnNo", "errorAlertCloseButton", "noWordAlertCloseButton",
      "proposeButton", "jokerCloseButton", "startGameButton", "playersCountMinusButton", "playersCountPlusButton",
      "restartButton", "gameOverMenuButton", "rematchButton", "rematchButtonTxt",
      // labels
      "loadingText", "backToMenuBtnTxt", "swapBlockText", "swapBlockTipText", "proposeBtnTxt", "confirmBtnYesTxt",
      "confirmBtnNoTxt", "menuMainMenuBtnTxt", "menuHistoryBtnTxt", "menuVocabularyBtnTxt", "menuSkipBtnTxt",
      "menuGiveUpBtnTxt", "menuChatBtnTxt", "menuMeaningsBtnTxt", "vocabularyCheckTxt", "vocabularyCheckBtnTxt",
      "vocabularyProposalNoInternetTxt", "vocabularyProposalDescrTxt", "vocabularyProposalSendBtnTxt", "jokerTitleTxt",
      "oneDeviceGameTitleTxt", "oneDevicePlayersTxt", "chatMessagePlaceholderTxt", "loadingAlertTxt", "textInputHint",
      "proposalInputHint", "gameTypeOneLineTxt", "gameTypeFewWordsTxt", "turnMark",
      // computer seats, hints and the review
      "hintsCountMinusButton", "hintsCountPlusButton", "inputHintsCount", "oneDeviceHintsTxt", "setupWarningTxt",
      "hintButton", "hintButtonTxt", "reviewButton", "reviewPanel", "reviewList", "reviewCloseButton", "reviewTitleTxt",
      "reviewShownTxt", "computerThinking", "computerThinkingTxt",
      // the unseen tiles
      "lettersLeftButton", "unseenPanel", "unseenTitleTxt", "unseenSummaryTxt", "unseenTilesGrid", "unseenCloseButton",
      // the hand-off cover of one-device games
      "handOffCover", "handOffCoverTitleTxt", "handOffCoverPassTxt", "handOffCoverTapTxt"};
  // Seat numbers in names start at 1, while the code that looks them up counts players from 0: the
  // label of player index 0 is "localPlayer1Label". Seats 1 and 2 add nine names each, seats 3 and
  // 4 eight each, 34 in all.
  for (int k = 1; k <= 4; ++k) {
    const std::string n = std::to_string(k);
    // For these four the number comes last, so k = 2 gives "UILettersPanel_p2", "scoreTxt_p2" and
    // so on.
    for (const char* prefix : {"UILettersPanel_p", "scoreTxt_p", "multi_scoreTxt_p", "playerName_p"}) {
      names.push_back(prefix + n);
    }
    // The number stands in the middle of this name, so it cannot join the prefix loop above.
    names.push_back("localPlayer" + n + "Label");
    names.push_back("localSeat_p" + n);
    // Listed for the first two seats only, although "multi_scoreTxt_p" above is listed for all
    // four; without the condition the list would also demand "multiSeat_p3" and "multiSeat_p4".
    if (k <= 2) names.push_back("multiSeat_p" + n);
    names.push_back("seatChoice_p" + n);
    names.push_back("seatChoiceTxt_p" + n);
  }
  return names;
}

// Kept apart from the object names because these are instantiated, not looked up as single
// objects: the unseen grid makes one "UnseenTile" per letter.
std::vector<std::string> gameSceneTemplateNames() {
  return {"UISlot", "UITile", "BoardSlot", "BoardTile", "JokerLetter", "ReviewRow", "chatMessage", "UnseenTile"};
}

}  // namespace board
