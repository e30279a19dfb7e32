/*
 * Builds trees of named nodes for the menu's controllers to run on in tests. describeMenu() fills
 * one root with the dialogs and the fixed blocks, while registerMenuTemplates() gives the scenes a
 * filling function for each kind of list row. Both rest on addAll(), panel() and avatar(), which
 * add children under a parent passed in. The names are the contract: a node renamed here is no
 * longer found by a lookup under the old name. Sizes, positions and hidden states are set on just
 * a few nodes; the rest keep what addChild() gives them.
 */
#pragma once
// The "menu" scene of the twin, with the objects and templates the menu's
// controllers look for by name, as the QML scene holds them. Shared by the
// menu's tests and by the online tests' devices.
#include <initializer_list>
#include <string>

#include "platform/twin/twin_node.h"
#include "platform/twin/twin_scenes.h"

namespace menu_test::scene {

using platform::Object;
using platform::twin::addChild;

// The parent is taken by const reference and still gains children: an Object is used here as a
// handle to a node, not as the node's own storage.
inline void addAll(const Object& parent, std::initializer_list<const char*> names) {
  for (const char* name : names) addChild(parent, name);
}

// Gives a dialog "widget" and "curtain" before its own children. Tests ask "widget" whether the
// dialog is open and "curtain" whether it still covers the menu, so a dialog built without panel()
// would lack both. The result is returned for callers that nest more nodes inside.
inline Object panel(const Object& root, const char* name, std::initializer_list<const char*> children) {
  auto object = addChild(root, name);
  addAll(object, {"widget", "curtain"});
  addAll(object, children);
  return object;
}

// The three parts go one level down, under the named node. A row with two avatars therefore has
// two "avatarPicture" nodes, told apart by searching from the avatar and not from the row.
inline void avatar(const Object& parent, const char* name) {
  addAll(addChild(parent, name), {"avatarPicture", "level", "levelContainer"});
}

// Fills the button it is given instead of creating one, so the same function serves the fixed
// ActiveLanguageButton and the clones of the "languageButton" template.
inline void flagButton(const Object& button) { addAll(button, {"flag", "counterObj", "counterText"}); }

// The statistics dialog as the scene lays it out: the head-to-head block
// 700 below the top, the rest of the statistics 2000 tall.
inline void playerDetailsDialog(const Object& root) {
  // These are direct children of the dialog, whatever their nesting on the screen, since a lookup
  // by name from the dialog finds them either way.
  auto dialog = panel(root, "playerDetailsDialog",
                      {"loading",
                       "statsScroll",
                       "statsContainer",
                       "nickName",
                       "levelText",
                       "levelInfo",
                       "glassCups",
                       "bronzeCups",
                       "silverCups",
                       "goldCups",
                       "wins",
                       "losts",
                       "draws",
                       "totalGames",
                       "points",
                       "ratingPoints",
                       "currentPositionAll",
                       "avgTurnTime",
                       "bestWord",
                       "bestWordFlagImage",
                       "testModeTarget",
                       "playerDetailsCloseButton",
                       "headToHeadTitle",
                       "headToHeadSummary"});
  auto track = addChild(dialog, "progressTrack");
  // The bar's width is its right anchor: x runs from 0 (empty) to 1 (full) while y stays 1. For 50
  // points of 300 the tests expect x to settle at one sixth.
  addChild(track, "progressBar").setAnchorMax({0, 1});
  avatar(dialog, "avatar");
  for (const char* period : {"Day", "Week", "Month", "Year"}) {
    // Eight fields for four periods make 32 nodes, from "winsDay" to "maxPositionYear". The
    // all-time position is not among them; it is "currentPositionAll" in the list above.
    for (const char* field :
         {"wins", "losts", "draws", "games", "points", "ratingPoints", "currentPosition", "maxPosition"}) {
      addChild(dialog, std::string(field) + period);
    }
  }
  auto headToHead = addChild(dialog, "headToHead");
  // Down is negative. This 700 is also where statsBody is expected while the block is hidden; with
  // three games listed the body moves to -(700 + 360 + 30) = -1090.
  headToHead.setAnchoredPosition({0, -700});
  // Starts hidden, so a test that finds the block active knows that an answer brought it up.
  headToHead.setActive(false);
  // The 120 above the list is the first term of the block's expected height: three rows give 120 +
  // 3 * 70 + 30 = 360.
  addChild(headToHead, "headToHeadList").setAnchoredPosition({0, -120});
  addChild(headToHead, "headToHeadEmpty").setSizeDelta({0, 80});
  // The body's height ends the scroll container's: 700 + 2000 = 2700 without the head-to-head
  // block.
  addChild(dialog, "statsBody").setSizeDelta({0, 2000});
}

inline void ratingsDialog(const Object& root) {
  panel(root, "ratingsDialog",
        {"dayBtn", "weekBtn", "monthBtn", "yearBtn", "allBtn", "listContainer", "ratingsScroll", "lastUpdateText",
         "ratingsEmptyText", "ratingsCloseButton"});
}

inline void ratingsItem(const Object& row) {
  row.setSizeDelta({0, 130});
  addAll(row, {"place", "nickName", "points"});
  avatar(row, "avatar");
}

inline void headToHeadItem(const Object& row) {
  // The row height is the stacking step: rows are expected at 0, -70 and -140. Changing it here
  // changes the expected offsets in the statistics tests.
  row.setSizeDelta({0, 70});
  addAll(row, {"dateText", "resultText", "scoreText"});
}

// Avatars, settings, help and the two store notices.
inline void describeProfileDialogs(const Object& root) {
  addAll(root, {"avatarsButton", "settingsButton", "helpButton"});
  panel(root, "avatarDialog", {"scrollContainer", "contentContainer", "avatarCreditsButton", "avatarDialogCloseButton"});
  // The panel is kept in a variable because the sign-in block below is nested inside it.
  auto settings = panel(root, "settingsDialog",
                        {"settingsCard", "nickName", "soundToggle", "chatToggle", "zoomToggle", "handOffToggle",
                         "allLanguagesToggle", "UALanguageToggle", "RULanguageToggle", "ENLanguageToggle",
                         "nickChangeContainer", "otherSettingsContainer", "nickChangeButton", "settingsCloseButton",
                         "colourSchemeSystemButton", "colourSchemeLightButton", "colourSchemeDarkButton"});
  // Below the nickname and sign-in blocks, as in the scene.
  settings.find("otherSettingsContainer").setAnchoredPosition({0, -770});
  // The sign-in states are sibling containers, so a state can be shown or hidden as a whole
  // through one node.
  auto signIn = addChild(settings, "facebookContainer");
  addAll(addChild(signIn, "FBNotLoggedInContainer"), {"loginToFBButton"});
  addAll(addChild(signIn, "FBLoggedInContainer"), {"FBImage", "loggedInDescription", "logoutFBButton"});
  addChild(signIn, "signInUnavailableContainer");
  panel(root, "helpDialog",
        {"scrollContainer", "rulesBtn", "contactsBtn", "languagesBtn", "versionsBtn", "ratingsBtn", "levelsBtn",
         "rulesText", "contactsTxt", "languagesTxt", "versionsTxt", "ratingsTxt", "levelsTxt", "helpMailButton",
         "helpDialogCloseButton"});
  panel(root, "newVersionDialog", {"newVersionDownloadButton", "newVersionCloseButton"});
  panel(root, "rateGameDialog", {"rateGameButton", "rateGameDontWantButton"});
  panel(root, "rematchDialog",
        {"rematchDialogTitle", "rematchDialogText", "rematchAcceptButton", "rematchDeclineButton", "rematchAcceptText",
         "rematchDeclineText"});
  panel(root, "rematchNoticeDialog", {"rematchNoticeText", "rematchNoticeCloseButton", "rematchNoticeCloseText"});
  panel(root, "menuNoticeDialog", {"menuNoticeTitle", "menuNoticeText", "menuNoticeCloseButton", "menuNoticeCloseText"});
}

inline void describeMenu(const Object& root) {
  describeProfileDialogs(root);
  avatar(root, "mainAvatar");
  addAll(addChild(root, "sessionsContainer"), {"sessionText"});
  flagButton(addChild(root, "ActiveLanguageButton"));
  panel(root, "historyDialog",
        {"scrollList", "noItemsInHistoryText", "scrollContainer", "historyCounter", "historyDialogCloseButton",
         "historyCounterText"});
  panel(root, "nameDialog", {"nameInput", "placeholderText", "nameDialogButton"});
  playerDetailsDialog(root);
  ratingsDialog(root);
  panel(root, "newLevelDialog", {"title", "description", "buttonLabel", "newLevelDialogButton"});
  panel(root, "newGameSettingsDialog", {"fewWordsButton", "oneLineButton", "newGameSettingsCloseButton"});
  // The friend steps (container, choice, code) are siblings, so one can replace another without
  // hiding its own parent. Nothing is hidden here: the tests expect the dialog's show() to set the
  // first state.
  panel(root, "newGameDialog",
        {"oneDeviceContainer",     "oneDeviceWarning",      "withFriendContainer",       "withFriendChoice",
         "withFriendCode",         "wrongCodeErrorMessage", "randomOpponentContainer",   "maximumSessionsErrorMessage",
         "noInternetErrorMessage", "oneDeviceStartButton",  "oneDeviceWarnNewButton",    "oneDeviceWarnContinueButton",
         "newGameCloseButton",     "withFriendStartButton", "friendCreateButton",        "friendJoinButton",
         "codeJoinButton",         "codeCancelButton",      "randomOpponentStartButton", "withFriendCodeInput"});
}

// Fills one row for either kind of game: the local seats and the Internet sides are both present,
// and the menu picks what to show.
inline void gameInList(const Object& entry) {
  addAll(entry, {"gamesListLocalDescr", "gamesListLocalScore", "lastTurnLabelSide1", "lastTurnLabelSide2",
                 "gamesListYourTurn", "gamesListHisTurn", "continueBtnTxt", "Player1Nick", "Player2Nick",
                 "Player1ScoreInternet", "Player2ScoreInternet", "Player1LastTurnText", "Player2LastTurnText",
                 "yourTurnCounter", "hisTurnCounter", "unknownOpponentText", "continueBtn"});
  // Everything the menu shows or hides starts hidden.
  for (const char* name : {"IconOneDevice", "IconHosted", "IconInternet", "Side1Local", "Side2Local", "Side1Internet",
                           "Side2Internet", "Player1LastTurnTextContainer", "Player2LastTurnTextContainer", "yourTurn",
                           "hisTurn", "unknownOpponentContainer", "knownOpponentContainer"}) {
    addChild(entry, name).setActive(false);
  }
  // The local game's seats, each with its label and score.
  for (const char* n : {"1", "2", "3", "4"}) {
    // For "1" this gives localSeat1 holding localPlayer1Label and Player1Score. The Internet score
    // is a different node, Player1ScoreInternet, so the two cannot be mixed up by name.
    auto seat = addChild(entry, std::string("localSeat") + n);
    addChild(seat, std::string("localPlayer") + n + "Label");
    addChild(seat, std::string("Player") + n + "Score");
  }
  // Each seat's avatar lies inside its side, as on the screen.
  avatar(entry.find("Side1Internet"), "Player1Avatar");
  // Side2Internet must exist by now, so this follows the loop that creates it. A search from the
  // row still reaches the avatar, because find() goes below direct children.
  avatar(entry.find("Side2Internet"), "Player2Avatar");
}

inline void historyItem(const Object& entry) {
  addAll(entry, {"dateText", "statusText", "contentText", "buttonText", "nickName", "viewButton"});
  avatar(entry, "avatar");
}

// The strings are the keys under which the row templates are known, and each function receives a
// clone to fill. A new kind of row needs its function registered here.
inline void registerMenuTemplates(platform::twin::TwinScenes& scenes) {
  scenes.registerTemplate("languageButton", flagButton);
  scenes.registerTemplate("GameInList", gameInList);
  scenes.registerTemplate("GamesHistoryItem", historyItem);
  scenes.registerTemplate("RatingsItem", ratingsItem);
  scenes.registerTemplate("HeadToHeadItem", headToHeadItem);
  // The parts sit directly on the clone. avatar() would not fit, since it puts them under a
  // further named child.
  scenes.registerTemplate("avatarChoice", [](const Object& clone) {
    addAll(clone, {"avatarPicture", "level", "levelContainer"});
  });
}

}  // namespace menu_test::scene
