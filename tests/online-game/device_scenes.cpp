#include "device_scenes.h"

#include <initializer_list>

#include "board/game_fixture.h"
#include "platform/twin/twin_node.h"

namespace online_test {
namespace {

using platform::Object;
using platform::twin::addChild;

void addAll(const Object& parent, std::initializer_list<const char*> names) {
  for (const char* name : names) addChild(parent, name);
}

Object panel(const Object& root, const char* name, std::initializer_list<const char*> children) {
  auto object = addChild(root, name);
  addAll(object, {"widget", "curtain"});
  addAll(object, children);
  return object;
}

void avatar(const Object& parent, const char* name) {
  addAll(addChild(parent, name), {"avatarPicture", "level", "levelContainer"});
}

void flagButton(const Object& button) { addAll(button, {"flag", "counterObj", "counterText"}); }

void describeMenu(const Object& root) {
  avatar(root, "mainAvatar");
  addAll(addChild(root, "sessionsContainer"), {"sessionText"});
  flagButton(addChild(root, "ActiveLanguageButton"));
  addAll(root, {"GamesList", "GamesHistoryList", "startNewGameButton", "playerName", "LoadingScreen"});
  panel(root, "historyDialog",
        {"scrollList", "noItemsInHistoryText", "scrollContainer", "historyCounter", "historyCounterText"});
  panel(root, "nameDialog", {"nameInput", "placeholderText", "nameDialogButton"});
  panel(root, "newLevelDialog", {"title", "description", "buttonLabel", "newLevelDialogButton"});
  panel(root, "newGameSettingsDialog", {"fewWordsButton", "oneLineButton", "newGameSettingsCloseButton"});
  panel(root, "exitConfirmDialog", {"exitConfirmYesButton", "exitConfirmNoButton"});
  panel(root, "newGameDialog",
        {"oneDeviceContainer", "oneDeviceWarning", "withFriendContainer", "withFriendChoice", "withFriendCode",
         "wrongCodeErrorMessage", "randomOpponentContainer", "maximumSessionsErrorMessage",
         "noInternetErrorMessage", "oneDeviceStartButton", "oneDeviceWarnNewButton", "oneDeviceWarnContinueButton",
         "newGameCloseButton", "withFriendStartButton", "friendCreateButton", "friendJoinButton", "codeJoinButton",
         "codeCancelButton", "randomOpponentStartButton", "withFriendCodeInput"});
}

void gameInList(const Object& entry) {
  addAll(entry, {"gamesListLocalDescr", "gamesListLocalScore", "lastTurnLabelSide1", "lastTurnLabelSide2",
                 "gamesListYourTurn", "gamesListHisTurn", "continueBtnTxt", "localPlayer1Label",
                 "localPlayer2Label", "localPlayer3Label", "localPlayer4Label", "Player1Score", "Player2Score",
                 "Player3Score", "Player4Score", "Player1Nick", "Player2Nick", "Player1ScoreInternet",
                 "Player2ScoreInternet", "Player1LastTurnText", "Player2LastTurnText", "yourTurnCounter",
                 "hisTurnCounter", "unknownOpponentText", "continueBtn"});
  // What the menu shows or hides starts hidden, as in the template.
  for (const char* name : {"IconOneDevice", "IconHosted", "IconInternet", "Side1Local", "Side2Local",
                           "Side1Internet", "Side2Internet", "Player1LastTurnTextContainer",
                           "Player2LastTurnTextContainer", "yourTurn", "hisTurn", "unknownOpponentContainer",
                           "knownOpponentContainer"}) {
    addChild(entry, name).setActive(false);
  }
  avatar(entry, "Player1Avatar");
  avatar(entry, "Player2Avatar");
}

void historyItem(const Object& entry) {
  addAll(entry, {"dateText", "statusText", "contentText", "buttonText", "nickName", "viewButton"});
  avatar(entry, "avatar");
}

void timeLineItem(const Object& row) {
  for (const char* side : {"Player1", "Player2"}) {
    const std::string s = side;
    for (const char* part : {"DataContainer", "WaitingContainer", "DateTime", "Text"}) {
      addChild(row, s + part);
    }
  }
}

}  // namespace

void describeScenes(platform::twin::TwinPlatform& p) {
  p.scenes.describeScene("menu", describeMenu);
  p.scenes.describeScene("game", [](const Object& root) {
    board::testing::detail::describeGame(root);
    addChild(root, "timeLineContainer");
  });
  p.scenes.registerTemplate("languageButton", flagButton);
  p.scenes.registerTemplate("GameInList", gameInList);
  p.scenes.registerTemplate("GamesHistoryItem", historyItem);
  p.scenes.registerTemplate("timeLineItem", timeLineItem);
  p.scenes.registerTemplate("UITile", [](const Object& o) { addAll(o, {"letterString", "letterScore"}); });
  p.scenes.registerTemplate("UISlot", [](const Object&) {});
  p.scenes.registerTemplate("BoardTile", [](const Object& o) {
    addChild(o, "letter", false);
    addChild(o, "score", false);
  }, false);
  p.scenes.registerTemplate("BoardSlot", [](const Object&) {}, false);
  p.scenes.registerTemplate("JokerLetter", [](const Object& o) { addChild(o, "letterTxt"); });
}

}  // namespace online_test
