#pragma once
// What a player does on the menu: the first nickname, the new-game dialog,
// the running sessions, the finished games.
#include <string>
#include <vector>

#include "device_hand.h"
#include "handshake.h"

namespace two_devices {

// Waits for the launch and, on a new device, enters the nickname the
// server asks for; returns when the menu shows it.
void signUp(DeviceHand& hand, const std::string& nickname, bool photographDialog);
bool menuReady(DeviceHand& hand, const std::string& nickname);
void waitForMenu(DeviceHand& hand, const std::string& nickname);
bool dialogOpen(DeviceHand& hand, const char* panel);
void openNewGameDialog(DeviceHand& hand);
// The Internet sessions listed on the menu (the one-device entry left out).
std::vector<platform::Object> internetSessions(DeviceHand& hand);
void continueSession(DeviceHand& hand, const platform::Object& entry);
// Opens the finished-games dialog and waits for its rows.
std::vector<platform::Object> openFinishedGames(DeviceHand& hand);
// The one finished game in that dialog: the opponent and the status text of statusKey.
void requireFinishedGame(DeviceHand& hand, const std::string& opponent, const char* statusKey);

// Waits for a file the other device writes into the shared folder.
std::string awaitPosted(DeviceHand& hand, const Handshake& shake, const std::string& name, int milliseconds);

}  // namespace two_devices
