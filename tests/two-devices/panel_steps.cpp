/*
 * Works the panels by tapping named objects and then waiting for a sign that the tap took effect:
 * the controller's panel flags for opening and closing, the texts on screen for answers. The open
 * functions start from the game menu; sendChat, checkWord and sendProposal expect their panel to
 * be open already and enter their text through typeInto. Nothing is remembered here between calls.
 */
#include "panel_steps.h"

#include "board/game_controller.h"
#include "locale/language.h"
#include "platform/markup.h"

namespace two_devices {

namespace {

// Without a Language instance the key itself is returned, so text("checking_word") gives
// "checking_word".
std::string text(const char* key) { return Language::instance ? Language::instance->getString(key) : key; }

// The field may still hold an earlier entry, so it is cleared first; the read-back then proves
// that it holds the new text and nothing else.
void typeInto(DeviceHand& hand, const char* field, const std::string& typed) {
  hand.tap(field);
  hand.pause(200);
  hand.clearField();
  hand.typeText(typed);
  require(hand.find(field).inputText() == typed, std::string(field) + " reads " + hand.find(field).inputText());
}

}  // namespace

void openChat(DeviceHand& hand, BoardPlay& play) {
  play.openGameMenu();
  require(hand.shown("chatButton"), "the game menu has no chat entry");
  hand.tap("chatButton");
  hand.waitUntil([&] { return play.game().isChatPanelOpen; }, 3000, "the chat panel");
  hand.pause(600);
}

void sendChat(DeviceHand& hand, BoardPlay& /*play*/, const std::string& typed) {
  // Counted before typing, as the wait below wants exactly one bubble more: with 3 it waits for 4.
  // The other player must not write in between.
  const auto before = chatTexts(hand).size();
  typeInto(hand, "messageInput", typed);
  hand.tap("chatSendButton");
  hand.waitUntil([&] { return chatTexts(hand).size() == before + 1; }, 3000, "the sent message's bubble");
  require(chatTexts(hand).back() == typed, "the bubble reads " + chatTexts(hand).back());
  require(hand.find("messageInput").inputText().empty(), "the message field is emptied");
  // The server's answer: a refusal would show under the list.
  hand.pause(800);
  // A hidden status and a visible but empty one both pass.
  require(!hand.shown("chatStatusText") || hand.find("chatStatusText").text().empty(),
          "the send was refused: " + hand.find("chatStatusText").text());
}

void closeChat(DeviceHand& hand, BoardPlay& play) {
  hand.tap("chatCloseButton");
  hand.waitUntil([&] { return !play.game().isChatPanelOpen; }, 3000, "the chat panel to close");
  hand.pause(600);
}

std::vector<std::string> chatTexts(DeviceHand& hand) {
  std::vector<std::string> out;
  // The order of the children is kept; sendChat relies on the newest being last.
  for (const auto& bubble : hand.find("chatContentContainer").children()) {
    out.push_back(platform::visibleText(bubble.find("messageText").text()));
  }
  return out;
}

void openDictionary(DeviceHand& hand, BoardPlay& play) {
  play.openGameMenu();
  hand.tap("menuVocabularyBtn");
  hand.waitUntil([&] { return play.game().isVocabularyPanelOpen; }, 3000, "the dictionary panel");
  require(hand.shown("isInternetContainer"), "online the dictionary offers proposals");
  hand.pause(600);
}

std::string checkWord(DeviceHand& hand, const std::string& word) {
  typeInto(hand, "textInput", word);
  hand.tap("vocabularyCheckBtn");
  std::string result;
  // An empty result and the "checking" text both mean that no answer is in yet. Whatever other
  // text appears ends the wait and is returned as it reads, for the caller to judge.
  hand.waitUntil(
      [&] {
        result = platform::visibleText(hand.find("textResult").text());
        return !result.empty() && result != text("checking_word");
      },
      10000, "the server's answer to the word check");
  hand.pause(400);
  return result;
}

void sendProposal(DeviceHand& hand, const std::string& proposal) {
  typeInto(hand, "proposalInput", proposal);
  hand.tap("vocabularyProposalSendBtn");
  // Only the success text ends this wait, so a refusal shows up as a timeout after 10 s.
  hand.waitUntil([&] { return hand.find("proposalSendResult").text() == text("dictionary_dialog_sent_success"); },
                 10000, "the proposal's answer");
  require(hand.find("proposalInput").inputText().empty(), "the proposal field is emptied");
  hand.pause(400);
}

void closeDictionary(DeviceHand& hand, BoardPlay& play) {
  hand.tap("vocabularyCloseButton");
  hand.waitUntil([&] { return !play.game().isVocabularyPanelOpen; }, 3000, "the dictionary panel to close");
  hand.pause(600);
}

std::string openMeanings(DeviceHand& hand, BoardPlay& play) {
  play.openGameMenu();
  hand.tap("meaningsButton");
  hand.waitUntil([&] { return play.game().isMeaningsPanelOpen; }, 3000, "the meanings panel");
  // Either sign means the answer is in. The text returned below comes from meaningsContent in both
  // cases, not from meaningsNoWordsText.
  hand.waitUntil([&] { return hand.shown("meaningsContent") || hand.shown("meaningsNoWordsText"); }, 10000,
                 "the meanings of the board's words");
  hand.pause(600);
  return platform::visibleText(hand.find("meaningsContent").text());
}

void closeMeanings(DeviceHand& hand, BoardPlay& play) {
  hand.tap("meaningsCloseButton");
  hand.waitUntil([&] { return !play.game().isMeaningsPanelOpen; }, 3000, "the meanings panel to close");
  hand.pause(600);
}

}  // namespace two_devices
