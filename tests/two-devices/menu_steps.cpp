/*
 * Drives the menu scene through a DeviceHand: taps and typing go in, and waits on named objects on
 * screen decide when the next step may begin. signUp ends in waitForMenu, which also closes a
 * new-level notice, so the steps that follow start from a menu without it. requireFinishedGame
 * opens the history itself through openFinishedGames, so it too starts from the menu. awaitPosted
 * watches the Handshake instead of the screen. No state is kept here between calls.
 */
#include "menu_steps.h"

#include "locale/language.h"

namespace two_devices {

// A panel whose widget isn't found counts as closed, so a wait for closing also ends when the
// panel is gone.
bool dialogOpen(DeviceHand& hand, const char* panel) {
  const auto widget = hand.find(panel).find("widget");
  return widget && widget.isDialogOpen();
}

// The menu with the server's answer: a menu that opened offline hides its
// loading screen at once and shows the stored name, but no sessions panel.
bool menuReady(DeviceHand& hand, const std::string& nickname) {
  return hand.scene() == "menu" && !hand.shown("LoadingScreen") && hand.find("playerName").text() == nickname &&
         hand.shown("sessionsContainer");
}

void waitForMenu(DeviceHand& hand, const std::string& nickname) {
  hand.waitUntil([&] { return menuReady(hand, nickname); }, 20000, "the menu with the player's name");
  // The notice is looked for just once, after this pause; one that opened later would stay over
  // the menu.
  hand.pause(400);
  // A level reached with the last word is announced first; the player reads it and closes it.
  if (dialogOpen(hand, "newLevelDialog")) {
    hand.note("new level: " + hand.find("newLevelDialog").find("title").text());
    hand.photograph(QStringLiteral("new-level"), false);
    hand.tap("newLevelDialogButton");
    hand.waitUntil([&] { return !dialogOpen(hand, "newLevelDialog"); }, 3000, "the new-level notice to close");
    hand.pause(300);
  }
}

void signUp(DeviceHand& hand, const std::string& nickname, bool photographDialog) {
  hand.waitUntil([&] { return hand.scene() == "menu" && dialogOpen(hand, "nameDialog"); }, 20000,
                 "the first nickname dialog");
  hand.pause(300);
  hand.tap("nameInput");
  hand.typeText(nickname);
  // Read back before sending: a lost keystroke fails here with the wrong text, not as a 20 s
  // timeout in waitForMenu, which compares the same nickname.
  require(hand.find("nameInput").inputText() == nickname,
          "the nickname field reads " + hand.find("nameInput").inputText());
  if (photographDialog) hand.photograph(QStringLiteral("nickname"));
  hand.tap("nameDialogButton");
  waitForMenu(hand, nickname);
}

void openNewGameDialog(DeviceHand& hand) {
  hand.tap("startNewGameButton");
  hand.waitUntil([&] { return dialogOpen(hand, "newGameDialog"); }, 3000, "the new-game dialog");
  hand.pause(400);
  require(!hand.shown("noInternetErrorMessage"), "the new-game dialog says there is no connection");
}

std::vector<platform::Object> internetSessions(DeviceHand& hand) {
  std::vector<platform::Object> out;
  for (const auto& entry : hand.find("GamesList").findAll("GameInList")) {
    if (!entry.find("IconOneDevice").activeSelf()) out.push_back(entry);
  }
  return out;
}

// The button is looked up inside the entry, as each row has one of the same name.
void continueSession(DeviceHand& hand, const platform::Object& entry) { hand.tap(entry.find("continueBtn")); }

std::vector<platform::Object> openFinishedGames(DeviceHand& hand) {
  hand.tap("historyButton");
  hand.waitUntil([&] { return dialogOpen(hand, "historyDialog"); }, 3000, "the finished-games dialog");
  // The dialog can be open before its rows are in, hence a second wait; an empty history runs into
  // its timeout.
  hand.waitUntil([&] { return !hand.find("GamesHistoryList").findAll("GamesHistoryItem").empty(); }, 5000,
                 "a finished game in the history");
  hand.pause(400);
  return hand.find("GamesHistoryList").findAll("GamesHistoryItem");
}

void requireFinishedGame(DeviceHand& hand, const std::string& opponent, const char* statusKey) {
  const auto rows = openFinishedGames(hand);
  // With exactly one row, front() can't pick the wrong game.
  require(rows.size() == 1, "finished games listed: " + std::to_string(rows.size()));
  const auto& row = rows.front();
  hand.note("finished game against " + row.find("nickName").text() + ": " + row.find("statusText").text() + ", " +
            row.find("contentText").text());
  require(row.find("nickName").text() == opponent, "the finished game's opponent reads " + row.find("nickName").text());
  // Without a Language instance the check fails before getString is reached.
  require(Language::instance && row.find("statusText").text() == Language::instance->getString(statusKey),
          "the finished game's status reads " + row.find("statusText").text());
}

std::string awaitPosted(DeviceHand& hand, const Handshake& shake, const std::string& name, int milliseconds) {
  std::optional<std::string> text;
  // Each poll stores what it read, and the dereference below relies on waitUntil returning only
  // once there is a value. An empty text counts as posted.
  hand.waitUntil([&] { return (text = shake.read(name)).has_value(); }, milliseconds, "the other device's " + name);
  return *text;
}

}  // namespace two_devices
