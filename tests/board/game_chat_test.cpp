// The chat of an Internet game: its poll, the unread badges, sending and
// reporting, on the in-memory platform with the real connection.
#include "board/chat_dialog.h"
#include "chat_screen_fixture.h"
#include "platform/markup.h"

namespace board::testing {
namespace {

// Covers the id a poll sends: 0 only the first time, then 1 while nothing has come, then the id of
// the newest message. The requests carry ids as text, hence the comparisons with strings.
TEST_F(ChatScreen, TheFirstPollAsksFromZeroAndEveryLaterOneFromAtLeastOne) {
  start(1);
  f.frame();
  auto polls = sent("getChatMessages");
  ASSERT_EQ(polls.size(), 1u) << "the poll runs at once when the panel starts";
  EXPECT_EQ(polls[0].value("lastMessageId", ""), "0");
  EXPECT_EQ(polls[0].value("gameId", ""), std::to_string(kGameId));
  EXPECT_EQ(polls[0].value("iAmPlayer", ""), "1");
  chatAnswer(Json::array());
  // Slightly over 7 s, so that the second poll is surely due. With the next 7 s the clock stands
  // at 14.1, past the third.
  f.p.loop.advance(7.1);
  chatAnswer(Json::array());
  f.p.loop.advance(7);
  polls = sent("getChatMessages");
  ASSERT_EQ(polls.size(), 3u) << "every 7 s";
  EXPECT_EQ(polls[1].value("lastMessageId", ""), "1") << "no message yet, still not 0";
  chatAnswer(Json::array({message(9, 2, "hi")}));
  f.p.loop.advance(7);
  EXPECT_EQ(sent("getChatMessages").back().value("lastMessageId", ""), "9");
}

TEST_F(ChatScreen, MessagesOfAnotherGameAreNotShownAndCountNothing) {
  start(1);
  f.frame();
  // The fourth argument 0 marks the message unread, so only the foreign game id can keep it from
  // being counted.
  chatAnswer(Json::array({message(5, 2, "elsewhere", 0, kGameId + 1)}));
  EXPECT_TRUE(bubbles().empty());
  EXPECT_EQ(f.gc().chat->unreadMessages, 0);
  // The foreign message's id 5 is not taken over; the 1 is the lowest value after any answer.
  // Taking the 5 could make later polls pass over messages of this game.
  EXPECT_EQ(f.gc().chat->lastMessageId, 1);
  EXPECT_FALSE(shown("chatBottomCounter"));
  EXPECT_TRUE(f.p.audio.played().empty());
}

// One unread message arriving, with the badges and the sound expected apart from each other, since
// an open panel silences only the badges.
struct UnreadCase {
  const char* name;
  bool panelOpen;
  int sender;  // 2: the opponent, 1: this device's player
  bool badges;
  bool sound;
};

// ChatScreen already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring that base in a second time.
class ChatUnread : public ChatScreen, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(ChatUnread, AnUnreadMessageRaisesTheBadgesOnlyWhileThePanelIsClosed) {
  const auto& c = GetParam();
  start(1);
  f.frame();
  if (c.panelOpen) f.click("chatButton");
  // Opening the panel may itself make a sound and send requests. Both records are emptied so that
  // what is checked below comes from the message alone.
  f.p.audio.clear();
  server().emitted.clear();
  chatAnswer(Json::array({message(7, c.sender, "привіт", 0)}));
  ASSERT_EQ(bubbles().size(), 1u);
  EXPECT_EQ(shown("chatBottomCounter"), c.badges);
  EXPECT_EQ(shown("chatMenuCounter"), c.badges);
  if (c.badges) {
    EXPECT_EQ(f.textOf("chatBottomCounterText"), "1");
    EXPECT_EQ(f.textOf("chatMenuCounterText"), "1");
    // The pulse is caught in its course at 0.1 s; by 1.1 s the badge must be back at its exact
    // normal size.
    f.p.loop.advance(0.1);
    EXPECT_GT(f.p.scenes.find("chatBottomCounter").localScale().x, 1.f) << "the badge pulses";
    f.p.loop.advance(1);
    EXPECT_FLOAT_EQ(f.p.scenes.find("chatBottomCounter").localScale().x, 1.f);
  }
  EXPECT_EQ(!f.p.audio.played().empty(), c.sound);
  // An open panel reports the batch read at once.
  EXPECT_EQ(sent("readChatMessages").size(), c.panelOpen ? 1u : 0u);
}

// The last row is a message by this device's own player that comes back marked unread: the sender
// decides, not the mark, so there is neither badge nor sound.
INSTANTIATE_TEST_SUITE_P(Cases, ChatUnread,
                         ::testing::Values(UnreadCase{"opponent_panel_closed", false, 2, true, true},
                                           UnreadCase{"opponent_panel_open", true, 2, false, true},
                                           UnreadCase{"own_message_marked_unread", false, 1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatScreen, OpeningThePanelReadsTheMessagesAndClearsTheBadges) {
  start(1);
  f.frame();
  chatAnswer(Json::array({message(3, 2, "one"), message(4, 2, "two")}));
  // The badge counts messages, not answers: one answer with two messages shows 2.
  EXPECT_EQ(f.textOf("chatBottomCounterText"), "2");
  f.click("chatButton");
  EXPECT_FALSE(shown("chatBottomCounter"));
  EXPECT_FALSE(shown("chatMenuCounter"));
  const auto reads = sent("readChatMessages");
  // A single request names the game and covers both messages.
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].value("gameId", ""), std::to_string(kGameId));
}

// The bubble must appear without waiting for the server, which gives no answer in this test. An
// empty field neither sends nor draws anything.
TEST_F(ChatScreen, ASentMessageShowsAtOnceAsTypedInTheOwnColourAndAnEmptyOneSendsNothing) {
  start(1);
  f.frame();
  f.click("chatButton");
  server().emitted.clear();
  auto input = f.p.scenes.find("messageInput");
  input.setInputText("");
  f.click("chatSendButton");
  EXPECT_TRUE(sent("sendChatMessage").empty());
  EXPECT_TRUE(bubbles().empty());

  // The tags check both directions: the server gets the text exactly as typed, while the bubble
  // must show the tags as characters.
  input.setInputText("<b>hi</b> Кіт");
  f.click("chatSendButton");
  EXPECT_EQ(input.inputText(), "");
  const auto sends = sent("sendChatMessage");
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_EQ(sends[0].value("message", ""), "<b>hi</b> Кіт");
  EXPECT_EQ(sends[0].value("player", ""), "1");
  ASSERT_EQ(bubbles().size(), 1u);
  const net::ChatMessage bubble(bubbles()[0]);
  // visibleText gives what a reader would see. Had the tags been taken as markup, they would be
  // missing from it.
  EXPECT_EQ(platform::visibleText(bubble.messageText.text()), "<b>hi</b> Кіт") << "player text is never markup";
  EXPECT_EQ(platform::visibleText(bubble.nickName.text()), "Ann");
  EXPECT_EQ(bubble.messageContainer.color().hex(), "#FFCC32FF");
  EXPECT_FLOAT_EQ(bubble.messageContainer.sizeDelta().x, f.gc().canvasWidth - 122);
  EXPECT_FALSE(bubble.reportButton.activeSelf()) << "nobody reports his own message";
}

TEST_F(ChatScreen, ARefusedSendIsToldInThePanelAndTheGameStays) {
  start(1);
  f.frame();
  f.click("chatButton");
  f.p.scenes.find("messageInput").setInputText("again");
  f.click("chatSendButton");
  answer({{"action", "sendChatMessage"}, {"failed", true}, {"reason", "tooManyMessages"}});
  // Leaves time for a scene change, which would otherwise go unnoticed by the next check.
  f.p.loop.advance(2);
  EXPECT_EQ(f.p.scenes.currentSceneName(), "game") << "a chat refusal does not reload the menu";
  EXPECT_EQ(f.textOf("chatStatusText"), str("chat_send_too_many"));
  EXPECT_TRUE(shown("chatStatusText"));
}

// The report button belongs to the opponent's bubble, and its request must carry that message's id
// along with the game's.
TEST_F(ChatScreen, TheOpponentsMessageCanBeReportedAndTheAnswerIsTold) {
  start(1);
  f.frame();
  chatAnswer(Json::array({message(12, 2, "rude")}));
  // at() throws when there is no bubble, where plain indexing would be undefined.
  const net::ChatMessage bubble(bubbles().at(0));
  ASSERT_TRUE(bubble.reportButton.activeSelf());
  EXPECT_EQ(platform::visibleText(bubble.nickName.text()), "Bob");
  server().emitted.clear();
  // Clicked through the bubble itself, so the report is sure to concern message 12.
  bubble.reportButton.performClick();
  const auto reports = sent("reportChatMessage");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].value("messageId", ""), "12");
  EXPECT_EQ(reports[0].value("gameId", ""), std::to_string(kGameId));
  // The answer also says that the sender was muted, but the status tells only that the report was
  // received.
  answer({{"action", "reportChatMessage"}, {"reported", true}, {"muted", true}});
  EXPECT_EQ(f.textOf("chatStatusText"), str("chat_reported"));
}

struct ChatButtonCase {
  const char* name;
  int chatPreference;
  int noOpponent;
  bool shown;
};

class ChatButton : public ChatScreen, public ::testing::WithParamInterface<ChatButtonCase> {};

TEST_P(ChatButton, ShowsOnceAnOpponentSitsAndWhileTheChatIsOn) {
  const auto& c = GetParam();
  // The preference has to be in place before the game starts, because the button and the first
  // poll are judged right after the first frame.
  f.p.preferences.setInt("chat", c.chatPreference);
  auto r = game(1);
  r.noOpponent = c.noOpponent;
  startFrom(r);
  f.frame();
  EXPECT_EQ(f.p.scenes.find("chatButton").activeSelf(), c.shown);
  // The poll follows the preference alone: with the seat still empty the button is hidden, yet the
  // poll already runs.
  EXPECT_EQ(sent("getChatMessages").empty(), c.chatPreference == 0) << "no chat, no poll";
}

// Each of the last two rows changes one condition of the first, so either alone must hide the
// button.
INSTANTIATE_TEST_SUITE_P(Cases, ChatButton,
                         ::testing::Values(ChatButtonCase{"opponent_seated", 1, 0, true},
                                           ChatButtonCase{"seat_empty", 1, 1, false},
                                           ChatButtonCase{"chat_turned_off", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace board::testing
