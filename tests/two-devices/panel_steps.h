#pragma once
// The chat, dictionary and meanings panels of the Internet game on screen,
// as a player opens and uses them from the game menu.
#include <string>
#include <vector>

#include "board_play.h"
#include "device_hand.h"

namespace two_devices {

void openChat(DeviceHand& hand, BoardPlay& play);
// Types into the message field and presses send; the bubble shows at once.
void sendChat(DeviceHand& hand, BoardPlay& play, const std::string& text);
void closeChat(DeviceHand& hand, BoardPlay& play);
// The texts of the chat's bubbles, as they read, oldest first.
std::vector<std::string> chatTexts(DeviceHand& hand);

void openDictionary(DeviceHand& hand, BoardPlay& play);
// Types the word and presses check; returns the result once the server answered.
std::string checkWord(DeviceHand& hand, const std::string& word);
// Types the proposal and presses send; returns once the server took it.
void sendProposal(DeviceHand& hand, const std::string& proposal);
void closeDictionary(DeviceHand& hand, BoardPlay& play);

// Opens the meanings panel and returns its text once the server's answer is in.
std::string openMeanings(DeviceHand& hand, BoardPlay& play);
void closeMeanings(DeviceHand& hand, BoardPlay& play);

}  // namespace two_devices
