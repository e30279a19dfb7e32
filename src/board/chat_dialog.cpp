#include "board/chat_dialog.h"

#include "board/transformer.h"
#include "locale/language.h"
#include "net/connection.h"
#include "net/local_date.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "views/avatar.h"

namespace net {

namespace {

constexpr const char* kPoll = "getMessagesFromServer";
constexpr const char* kScroll = "scrollToBottom";
constexpr float kBubbleMargin = 122;

}  // namespace

ChatMessage::ChatMessage(const platform::Object& bubble)
    : object(bubble),
      messageContainer(bubble.find("messageContainer")),
      avatar(bubble.find("avatar")),
      nickName(bubble.find("nickName")),
      messageText(bubble.find("messageText")),
      messageTime(bubble.find("messageTime")),
      reportButton(bubble.find("reportButton")) {}

ChatDialog::ChatDialog(platform::Services& services, std::function<ChatGame()> game)
    : s_(services), game_(std::move(game)), invoker_(*services.loop) {
  auto find = [this](const char* name) { return s_.scenes->find(name); };
  chatScroll = find("chatPanelScroll");
  chatContentContainer = find("chatContentContainer");
  chatBottomCounter = find("chatBottomCounter");
  chatBottomCounterText = find("chatBottomCounterText");
  chatMenuCounter = find("chatMenuCounter");
  chatMenuCounterText = find("chatMenuCounterText");
  messageInput = find("messageInput");
  chatStatusText = find("chatStatusText");
}

void ChatDialog::start() {
  if (started) return;
  started = true;
  invoker_.invokeRepeating(kPoll, 0, kPollSeconds, [this] { getMessagesFromServer(); });
}

void ChatDialog::getMessagesFromServer() {
  const ChatGame g = game_();
  // A game the server has not numbered yet has no chat (and game 0 would be
  // refused, which sends the player to the menu).
  if (g.game_id <= 0) return;
  if (Connection::instance) Connection::instance->getChatMessages(g.game_id, g.you_are_player, lastMessageId);
  // Only the very first poll asks with 0: the server then sends our own
  // messages too, which later polls leave out.
  if (lastMessageId == 0) lastMessageId = 1;
}

void ChatDialog::gotMessages(const Json& json) {
  const ChatGame g = game_();
  const JsonReader messages = JsonReader(json).member("chatMessages");
  bool newUnread = false;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const JsonReader item = messages.at(i);
    if (item.integer("game_id") != g.game_id) continue;
    const int player = item.integer("player");
    const std::string date = localDateText(item.integer64("time_u"));
    if (item.integer("read") == 0 && player != g.you_are_player) {
      ++unreadMessages;
      newUnread = true;
    }
    const int id = item.integer("id");
    if (id > lastMessageId) lastMessageId = id;
    renderMessage(player, item.text("message"), date, id);
  }
  if (messages.size() > 0) invoker_.invoke(kScroll, kScrollDelay, [this] { scrollToBottom(); });
  if (newUnread && playChatMessage) playChatMessage();
  if (isOpened) {
    readMessages();
  } else {
    updateUnreadCounters();
  }
}

void ChatDialog::renderMessage(int player, const std::string& message, const std::string& time, int64_t messageId) {
  const ChatGame g = game_();
  ChatMessage bubble(s_.scenes->instantiate(kMessageTemplate, chatContentContainer));
  const bool known = player == 1 || player == 2;
  const ChatSeat seat = known ? g.seats[static_cast<std::size_t>(player - 1)] : ChatSeat{};
  Avatar(bubble.avatar).setSprite(seat.avatarIndex);
  // Names and messages are the players' own words: never markup.
  bubble.nickName.setPlainText(seat.name);
  bubble.messageTime.setPlainText(time);
  bubble.messageText.setPlainText(message);
  bubble.messageContainer.setSizeDelta({g.canvasWidth - kBubbleMargin, bubble.messageContainer.sizeDelta().y});
  const bool own = player == g.you_are_player;
  if (own) bubble.messageContainer.setColor(std::string_view(kOwnBubbleColour));
  // A message of the opponent's that the server numbered can be reported.
  bubble.reportButton.setActive(!own && messageId > 1);
  if (!own && messageId > 1) {
    bubble.reportButton.removeClickListeners();
    bubble.reportButton.addClickListener([this, messageId] { reportMessage(messageId); });
  }
  bubble.object.setAsLastSibling();
  bubble.object.setActive(true);
}

void ChatDialog::open() {
  isOpened = true;
  readMessages();
  invoker_.invoke(kScroll, kScrollDelay, [this] { scrollToBottom(); });
}

void ChatDialog::close() { isOpened = false; }

void ChatDialog::readMessages() {
  const ChatGame g = game_();
  if (Connection::instance) Connection::instance->readChatMessages(g.game_id, g.you_are_player);
  unreadMessages = 0;
  updateUnreadCounters();
}

void ChatDialog::sendMessage() {
  const std::string message = messageInput.inputText();
  messageInput.setInputText("");
  if (message.empty()) return;
  chatStatusText.setText("");
  const ChatGame g = game_();
  if (Connection::instance) Connection::instance->sendChatMessage(g.game_id, g.you_are_player, message);
  renderMessage(g.you_are_player, message, localDateText(s_.loop->unixTime()));
  invoker_.invoke(kScroll, kScrollDelay, [this] { scrollToBottom(); });
}

void ChatDialog::scrollToBottom() { chatScroll.setNormalizedPosition({0, 0}); }

void ChatDialog::updateUnreadCounters() {
  if (unreadMessages <= 0) {
    chatBottomCounter.setActive(false);
    chatMenuCounter.setActive(false);
    return;
  }
  const std::pair<platform::Object, platform::Object> badges[] = {{chatBottomCounter, chatBottomCounterText},
                                                                  {chatMenuCounter, chatMenuCounterText}};
  for (const auto& [badge, label] : badges) {
    label.setText(std::to_string(unreadMessages));
    badge.setActive(true);
    pulse(badge);
  }
}

void ChatDialog::pulse(const platform::Object& badge) {
  if (!badge) return;
  board::Transformer::of(badge, *s_.loop).ScaleImpulse({1.2f, 1.2f, 1}, 0.15f, 1);
}

void ChatDialog::sendRefused(const std::string& reason) {
  if (reason == "tooManyMessages") {
    showStatus("chat_send_too_many");
  } else if (reason == "chatMuted") {
    showStatus("chat_send_muted");
  } else {
    showStatus("chat_send_refused");
  }
}

void ChatDialog::reportMessage(int64_t messageId) {
  const ChatGame g = game_();
  if (Connection::instance) Connection::instance->reportChatMessage(g.game_id, messageId);
}

void ChatDialog::messageReported() { showStatus("chat_reported"); }

void ChatDialog::showStatus(std::string_view key) {
  chatStatusText.setText(Language::instance ? Language::instance->getString(key) : std::string(key));
  chatStatusText.setActive(true);
}

}  // namespace net
