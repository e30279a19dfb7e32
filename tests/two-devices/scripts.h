#pragma once
// The two roles of the scripted friend game. Each step waits for what the
// player would see before acting; the pictures are named by device and step.
#include <string>

#include "board_play.h"
#include "device_hand.h"
#include "handshake.h"

namespace two_devices {

struct Device {
  DeviceHand& hand;
  BoardPlay& play;
  Handshake& shake;
  std::string nickname;
};

// Hosts a friend game, lays the first word, hands the invite code over,
// waits for the guest's turn, looks at the turn history and plays again;
// sees the game end when the guest's deadline lapses.
void playHost(Device& device);
// Joins with the code, lays a word, waits for the host's second word,
// looks at the turn history, lets a day pass and sees his late save refused.
void playGuest(Device& device);

// The result card lists both seats with the scores of the finished game;
// posts those scores and the cells of this device's jokers as <nickname>.result.
void postFinalScores(Device& d, const std::string& result);

// What the two say to each other in the chat, in Ukrainian both ways.
inline const std::string kGuestGreeting = "Привіт, Амбер! Гарної гри.";
inline const std::string kHostReply = "Дякую, Базиле! Щасти тобі.";

// How long a device waits for the other's turn: the 5 s poll, a save and a reload.
inline constexpr int kTurnWaitMs = 40000;

}  // namespace two_devices
