#pragma once
// The chat of an Internet game: the panel's message list, its poll every 7 s,
// the unread badges on the bottom bar's menu button and on the game menu's
// chat entry, sending, and reporting the opponent's message (which also
// mutes him for the rest of the game on the server).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "net/json_reader.h"
#include "platform/loop.h"
#include "platform/scene_object.h"

namespace platform {
struct Services;
}

namespace net {

// One seat as the chat shows it.
struct ChatSeat {
  std::string name;
  int32_t avatarIndex = 6;
};

// What the chat reads of its game screen, asked each time it is needed.
struct ChatGame {
  int32_t game_id = 0;
  int32_t you_are_player = 1;
  std::array<ChatSeat, 2> seats;
  float canvasWidth = 0;
};

// One bubble, found inside a clone of the message template.
class ChatMessage {
 public:
  explicit ChatMessage(const platform::Object& bubble);

  platform::Object object;
  platform::Object messageContainer;
  platform::Object avatar;
  platform::Object nickName;
  platform::Object messageText;
  platform::Object messageTime;
  // The opponent's bubbles only: reports the message.
  platform::Object reportButton;
};

class ChatDialog {
 public:
  static constexpr double kPollSeconds = 7;
  static constexpr double kScrollDelay = 0.1;
  static constexpr const char* kOwnBubbleColour = "#FFCC32FF";
  static constexpr const char* kMessageTemplate = "chatMessage";

  ChatDialog(platform::Services& services, std::function<ChatGame()> game);
  ChatDialog(const ChatDialog&) = delete;
  ChatDialog& operator=(const ChatDialog&) = delete;

  // The panel's first start: the poll runs at once and then every 7 s.
  void start();

  void getMessagesFromServer();
  void gotMessages(const Json& answer);
  void renderMessage(int player, const std::string& message, const std::string& time, int64_t messageId = 0);
  void open();
  void close();
  void readMessages();
  void sendMessage();
  void scrollToBottom();
  void updateUnreadCounters();

  // The server refused a send ("reason" of the failure): the panel says why.
  void sendRefused(const std::string& reason);
  // The report button of an opponent's bubble, and the server's answer.
  void reportMessage(int64_t messageId);
  void messageReported();

  platform::Object chatScroll;
  platform::Object chatContentContainer;
  platform::Object chatBottomCounter, chatBottomCounterText;
  platform::Object chatMenuCounter, chatMenuCounterText;
  platform::Object messageInput;
  // One line under the list for what went wrong (or the report's outcome).
  platform::Object chatStatusText;
  int lastMessageId = 0;
  int unreadMessages = 0;
  bool isOpened = false;
  bool started = false;

  // The chat message sound; the game scene plugs its sound player in.
  std::function<void()> playChatMessage;

 private:
  void showStatus(std::string_view key);
  void pulse(const platform::Object& badge);

  platform::Services& s_;
  std::function<ChatGame()> game_;
  platform::Invoker invoker_;
};

}  // namespace net
