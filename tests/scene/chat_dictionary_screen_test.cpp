// The chat, dictionary and meanings panels of an Internet game on the real
// scenes, offscreen and without a server: the answers are handed to the
// dialogs as the connection would. Checks that the bubbles stack without
// overlapping inside the list, and photographs each panel.
#include <gtest/gtest.h>

#include <QTest>

#include "board/chat_dialog.h"
#include "board/game_controller.h"
#include "board/meanings_dialog.h"
#include "board/word_dictionary.h"
#include "scene_fixture.h"
#include "state/global_data.h"
#include "two_player_record.h"

namespace {

using board::GameController;
using scene::waitFor;
using Json = nlohmann::ordered_json;

// Shared setup for the panel tests. Each test calls open() first, because gc() and the panel
// buttons belong to the game scene it loads, then hands made-up server answers straight to the
// dialogs and checks the laid-out rectangles.
class PanelsScreen : public scene::SceneFixture {
 protected:
  // Dereferences a static pointer, so it may be called only once open() has seen
  // GameController::data become non-null.
  GameController& gc() { return *GameController::data; }
  void open(const QString& language, const std::string& me, const std::string& opponent) {
    start(language);
    ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }, 15000));
    auto r = scene::twoPlayerRecord({"C", "A", "T", "S", "E", "R", "O"}, {"D", "O", "G", "S", "I", "N", "K"}, "WORD", 16);
    // Player numbers count from 1, while the names and avatars below are keyed from 0: player 1 is
    // "me" under key 0, player 2 the opponent under key 1. With currentPlayer 2 it is the
    // opponent's turn.
    r.youArePlayer = 1;
    r.currentPlayer = 2;
    r.game_id = 57;
    r.currentTurn = 2;
    r.timeout = 3600;
    r.noOpponent = 0;
    r.names.emplace();
    r.names->set(0, me);
    r.names->set(1, opponent);
    r.avatarsId.emplace();
    r.avatarsId->set(0, 12);
    r.avatarsId->set(1, 40);
    r.lastTurnWords = "WORD";
    // The game type and the record go into GlobalData before the scene loads, so that the game
    // opens on this record.
    GlobalData::Instance->gameType = "internet";
    GlobalData::Instance->progress = r;
    scenes().loadScene("game");
    ASSERT_TRUE(waitFor([&] { return scene() == "game" && GameController::data; }));
    runAppTime(3.5);  // the turn banner comes and goes
  }
  // Without a server every request raises the offline overlay; the pictures
  // and taps are of the screen under it.
  void noOverlay() {
    GlobalData::Instance->switchInternetWarning(false);
    runAppTime(0.2);
  }
  // The language ends the picture's name, as in "chat-" + "ua" = "chat-ua", so the runs in two
  // languages keep separate pictures.
  void shot(const char* name, const QString& language) {
    noOverlay();
    screenshot(QString::fromLatin1(name) + language);
  }
  // Sends a real mouse click to the window at the object's place, so the overlay has to be gone
  // first. The settle time then lets the panel finish opening or closing before anything is
  // measured.
  void press(const char* name, double settle = 0.7) {
    noOverlay();
    QTest::mouseClick(&window(), Qt::LeftButton, {}, canvasPoint(scenes().find(name).rect()));
    runAppTime(settle);
  }
  // One chat row as the server would send it, unread, with the same game id 57 that open() writes
  // into the record.
  static Json message(int id, int player, const std::string& text) {
    return {{"id", id}, {"game_id", 57}, {"player", player}, {"message", text}, {"time_u", 1766700000}, {"read", 0}};
  }
  // Allows one unit of slack on each side for rounding: with outer.x at 10, an inner.x of 9.5
  // passes and 8.5 fails.
  static bool inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.width <= outer.x + outer.width + 1 &&
           inner.y + inner.height <= outer.y + outer.height + 1;
  }
};

TEST_F(PanelsScreen, UkrainianChatStacksItsBubblesAndShowsTheBadges) {
  open(QStringLiteral("ua"), "Оксана", "Богдан");
  // One message from each player, both marked unread. The badge must say 1, since the player's own
  // message does not count.
  gc().chat->gotMessages({{"action", "getChatMessages"},
                          {"chatMessages", Json::array({message(2, 1, "Привіт! Гарної гри 🙂"),
                                                        message(3, 2, "Дякую, і тобі! <b>hi</b>")})}});
  runAppTime(0.5);
  EXPECT_TRUE(scenes().find("chatBottomCounter").activeSelf());
  EXPECT_EQ(scenes().find("chatBottomCounterText").text(), "1");
  shot("chat-badge-", "ua");
  press("internetMenuButton");
  EXPECT_TRUE(scenes().find("chatMenuCounter").activeSelf());
  shot("chat-menu-badge-", "ua");
  press("chatButton", 1.0);
  EXPECT_TRUE(gc().isChatPanelOpen);
  EXPECT_FALSE(scenes().find("chatBottomCounter").activeSelf()) << "opened: read";

  scenes()
      .find("messageInput")
      .setInputText(
          "Довге повідомлення, яке не вміщується в один рядок і тому переноситься на кілька рядків у бульбашці.");
  press("chatSendButton", 0.8);
  // A second answer brings one more message: two from the first answer, the one sent from the
  // input and this one make the four bubbles expected below.
  gc().chat->gotMessages({{"action", "getChatMessages"},
                          {"chatMessages", Json::array({message(5, 2, "Ходжу! Слово «КІТ» на 12 очок.")})}});
  runAppTime(0.8);
  const auto bubbles = scenes().find("chatContentContainer").children();
  // Fatal on purpose: the checks below index bubbles 1 to 3 directly.
  ASSERT_EQ(bubbles.size(), 4u);
  const auto list = scenes().find("chatPanelScroll").rect();
  for (std::size_t k = 0; k < bubbles.size(); ++k) {
    const net::ChatMessage b(bubbles[k]);
    const auto box = b.messageContainer.rect();
    EXPECT_TRUE(inside(b.messageText.rect(), box)) << k << ": the words stay in their bubble";
    EXPECT_GE(box.x, list.x - 1) << k;
    EXPECT_LE(box.x + box.width, list.x + list.width + 1) << k;
    if (k > 0) {
      const auto above = net::ChatMessage(bubbles[k - 1]).messageContainer.rect();
      // The y axis points up and y is a box's lower edge, so a later bubble must end below the
      // start of the earlier one: with y 100 and height 50, the one above needs y of at least 150.
      EXPECT_LE(box.y + box.height, above.y) << k << ": no bubble covers the one above";
    }
  }
  EXPECT_GT(net::ChatMessage(bubbles[2]).messageText.rect().height, 80.f) << "the long message wraps";
  // Markup typed by a player arrives escaped, so the bubble shows the tags as plain words instead
  // of turning "hi" bold.
  EXPECT_EQ(net::ChatMessage(bubbles[1]).messageText.text(), "Дякую, і тобі! &lt;b&gt;hi&lt;/b&gt;");
  // The newest message is in view at the bottom of the list.
  EXPECT_TRUE(inside(net::ChatMessage(bubbles[3]).messageContainer.rect(), list));
  shot("chat-", "ua");

  gc().chat->sendRefused("tooManyMessages");
  runAppTime(0.3);
  EXPECT_TRUE(scenes().find("chatStatusText").activeSelf());
  shot("chat-refused-", "ua");
}

// The row is the dictionary entry handed over with a found word. Each case needs a "meaning" in
// it, because the meanings test reads that key through a const reference, where a missing key is
// not allowed.
struct DictionaryCase {
  const char* language;
  const char* typed;
  Json row;
};

class DictionaryScreen : public PanelsScreen, public ::testing::WithParamInterface<DictionaryCase> {};

TEST_P(DictionaryScreen, AFoundWordShowsItsMeaningAndANotFoundWordSaysSo) {
  const auto& c = GetParam();
  const QString language = QString::fromLatin1(c.language);
  open(language, "Ann", "Bob");
  press("internetMenuButton");
  press("menuVocabularyBtn", 1.0);
  ASSERT_TRUE(gc().isVocabularyPanelOpen);
  scenes().find("textInput").setInputText(c.typed);
  gc().vocabulary->wordChecked({{"action", "checkWords"}, {"wordsToCheck", c.typed}, {"valid", true}, {"row", c.row}});
  runAppTime(0.3);
  EXPECT_FALSE(scenes().find("textResult").text().empty());
  shot("dictionary-found-", language);
  // The same word again, now answered as not valid and without a row.
  gc().vocabulary->wordChecked({{"action", "checkWords"}, {"wordsToCheck", c.typed}, {"valid", false}});
  runAppTime(0.3);
  shot("dictionary-not-found-", language);
  // Connected, the proposal part shows instead of the offline notice.
  scenes().find("noInternetContainer").setActive(false);
  scenes().find("isInternetContainer").setActive(true);
  scenes().find("proposalInput").setInputText(c.typed);
  // Called directly, since no server is there to confirm the proposal. The status must then fit in
  // the panel and, with y pointing up, have its top edge no higher than the button's lower edge.
  gc().vocabulary->proposalSentSuccess();
  runAppTime(0.3);
  EXPECT_TRUE(inside(scenes().find("proposalSendResult").rect(), scenes().find("vocabularyPanel").rect()));
  EXPECT_LE(scenes().find("proposalSendResult").rect().y + scenes().find("proposalSendResult").rect().height,
            scenes().find("vocabularyProposalSendBtn").rect().y)
      << "the status sits under the send button";
  shot("dictionary-proposal-sent-", language);
}

TEST_P(DictionaryScreen, TheMeaningsPanelListsTheBoardsWordsWithTheirTags) {
  const auto& c = GetParam();
  const QString language = QString::fromLatin1(c.language);
  open(language, "Ann", "Bob");
  press("internetMenuButton");
  press("meaningsButton", 1.0);
  ASSERT_TRUE(gc().isMeaningsPanelOpen);
  // No answer has come yet, so the panel must still show its loading text.
  EXPECT_TRUE(scenes().find("meaningsLoadingText").activeSelf());
  // The first word carries a meaning and both tags, the second an empty meaning and no tags, so
  // one list covers both extremes.
  Json words = Json::array({{{"word", c.typed}, {"meaning", c.row["meaning"]}, {"plural", 1}, {"caress", 1}},
                            {{"word", "word"}, {"meaning", ""}}});
  gc().meanings->gotWordsWithMeanings({{"action", "getBoardMeanings"}, {"words", words}});
  runAppTime(0.4);
  EXPECT_TRUE(scenes().find("meaningsContent").activeSelf());
  EXPECT_GT(scenes().find("meaningsContent").rect().height, 200.f);
  shot("meanings-", language);
}

// Two cases run through both tests, four runs in all. The language names each run, so it must be
// unique here and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Languages, DictionaryScreen,
    ::testing::Values(
        DictionaryCase{"en", "cats", {{"meaning", "Small domesticated carnivorous mammals."}, {"plural", 1}}},
        DictionaryCase{"ua", "котик", {{"meaning", "Свійська тварина родини котячих, що ловить мишей."}, {"caress", 1}}}),
    [](const auto& info) { return std::string(info.param.language); });

}  // namespace
