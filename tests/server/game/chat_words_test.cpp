// Chat between the two seats, word checks and meanings, proposals.
#include <unistd.h>

#include <fstream>
#include <set>

#include "service_fixture.h"

namespace game_test {
namespace {

namespace st = server::storage;

// Sends the chat, word check and proposal actions through the service, with device names standing
// for players. startGame seats host as player 1 and guest as player 2 and leaves stranger out, and
// the chat tests compare what each of them is told. chat and poll put the same seat in the form
// whichever device asks, so a right seat in an answer has to come from the device. The test at the
// end needs no service: it loads word files from a temporary folder.
class ChatWords : public ServiceTest {
 protected:
  // The words of the recorded game are allowed before it is replayed, so that the dictionary does
  // not turn its moves down.
  st::Id startGame() {
    played_ = playGame("fewWords", 7);
    allowWords(played_.words);
    newPlayer("host", "Ann");
    newPlayer("guest", "Bob");
    newPlayer("stranger", "Eve");
    return playUpTo(played_, 2, "host", "guest");
  }
  Json chat(const std::string& device, st::Id id, const std::string& text) {
    return send(device,
                {{"action", "sendChatMessage"}, {"gameId", std::to_string(id)}, {"player", "1"}, {"message", text}});
  }
  // last is the highest message id the client holds. With 0 the poll counts as the first and also
  // returns the asker's own messages; later polls leave those out.
  Json poll(const std::string& device, st::Id id, std::int64_t last) {
    return send(device, {{"action", "getChatMessages"},
                         {"gameId", std::to_string(id)},
                         {"iAmPlayer", "1"},
                         {"lastMessageId", std::to_string(last)}});
  }
  PlayedGame played_;
};

TEST_F(ChatWords, MessagesUnreadCountsAndOwnMessages) {
  const auto id = startGame();
  EXPECT_TRUE(poll("host", id, 0)["chatMessages"].empty());
  const Json sent = chat("host", id, "hello\nthere");
  ASSERT_FALSE(sent.contains("failed")) << sent.dump();
  // Ids from 2 up leave 1 free as a last id that is not a first poll and still lies below the
  // messages; the host's poll further down relies on it.
  EXPECT_GE(sent["id"], 2);
  chat("host", id, "ready?");
  const Json guestFirst = poll("guest", id, 0);
  ASSERT_EQ(guestFirst["chatMessages"].size(), 2u);
  EXPECT_EQ(guestFirst["chatMessages"][0]["player"], 1);  // the server's seat, not the form's
  EXPECT_EQ(guestFirst["chatMessages"][0]["read"], 0);
  EXPECT_EQ(guestFirst["unread"], 2);
  // After the first poll only the other seat's newer messages come.
  const auto lastId = guestFirst["chatMessages"][1]["id"].get<std::int64_t>();
  chat("guest", id, "yes");
  EXPECT_TRUE(poll("guest", id, lastId)["chatMessages"].empty());
  const Json hostView = poll("host", id, 1);
  ASSERT_EQ(hostView["chatMessages"].size(), 1u);
  EXPECT_EQ(hostView["chatMessages"][0]["message"], "yes");
  EXPECT_EQ(hostView["chatMessages"][0]["player"], 2);
  send("guest", {{"action", "readChatMessages"}, {"gameId", std::to_string(id)}, {"iAmPlayer", "2"}});
  EXPECT_EQ(poll("guest", id, 0)["unread"], 0);
  // Reading clears the count of the reader's seat alone. The host has already fetched "yes" above
  // and still has 1 unread, so a poll does not mark messages as read.
  EXPECT_EQ(poll("host", id, 0)["unread"], 1);

  // The limit is 500 characters: 501 are refused here, 500 accepted below. A missing reason reads
  // as an empty string, so a message accepted by mistake fails the comparison.
  const struct {
    std::string device, text, reason;
  } refused[] = {{"host", "<color=red>hi</color>", "badMessage"},
                 {"host", std::string(501, 'a'), "badMessage"},
                 {"host", "  ", "badMessage"},
                 {"stranger", "hi", "notYourGame"}};
  for (const auto& r : refused)
    EXPECT_EQ(chat(r.device, id, r.text).value("reason", ""), r.reason) << r.text.substr(0, 20);
  EXPECT_FALSE(chat("host", id, std::string(500, 'a')).contains("failed"));
  EXPECT_EQ(poll("stranger", id, 0)["reason"], "notYourGame");
}

TEST_F(ChatWords, AFloodIsRefusedAndAFloodedGameAnswersItsNewestFarBelowTheQueueCap) {
  const auto id = startGame();
  // The clock is not advanced in the loop, so the messages fall into one window: chatBurst of them
  // pass and the next is refused.
  for (int i = 0; i < settings_.chatBurst; ++i) ASSERT_FALSE(chat("host", id, "hi").contains("failed")) << i;
  EXPECT_EQ(chat("host", id, "hi").value("reason", ""), "tooManyMessages");
  EXPECT_FALSE(chat("guest", id, "and me?").contains("failed"));  // the other seat has its own allowance
  clock_->advance(settings_.chatWindowSeconds);
  EXPECT_FALSE(chat("host", id, "hi again").contains("failed"));

  // A game full of the longest messages (as a slow flood over hours leaves
  // it): the first poll answers the newest only, far below the 4 MiB cap.
  settings_.chatBurst = 0;
  // The changed setting takes effect with the restart, while the stored game outlasts it. With
  // chatBurst at 0 the loop below can send without a pause.
  restart();
  std::string longest;
  // 500 of these make 1500 bytes and are still accepted, so the limit counts characters and not
  // bytes.
  for (int i = 0; i < 500; ++i) longest += "\u6F22";  // three bytes each
  std::int64_t lastSent = 0;
  // Three times what one answer holds, so older messages have to be left out. get throws if an
  // answer comes without a numeric id.
  for (int i = 0; i < 3 * settings_.chatAnswerMessages; ++i)
    lastSent = chat("host", id, longest)["id"].get<std::int64_t>();
  const Json first = poll("guest", id, 0);
  ASSERT_EQ(first["chatMessages"].size(), std::size_t(settings_.chatAnswerMessages));
  EXPECT_EQ(first["chatMessages"].back()["id"], lastSent);
  EXPECT_EQ(first["olderLeftOut"], true);
  // 4 MiB / 16 is 262144 bytes. At 1500 bytes of text a message, no more than 174 fit, which
  // bounds how far chatAnswerMessages can be raised.
  EXPECT_LT(first.dump().size(), std::size_t(4u << 20) / 16);
  // The client asks again from its highest id: nothing older comes back.
  const Json next = poll("guest", id, lastSent);
  EXPECT_TRUE(next["chatMessages"].empty());
  // Nothing lies above the asked id, so nothing was left out, although the game still holds older
  // messages.
  EXPECT_EQ(next["olderLeftOut"], false);
}

TEST_F(ChatWords, AReportIsStoredForOperatorsAndMutesTheSenderForTheReporterOnly) {
  const auto id = startGame();
  // The message id is passed as text so that a malformed one can be sent too.
  const auto report = [&](const std::string& device, const std::string& message) {
    return send(device, {{"action", "reportChatMessage"}, {"gameId", std::to_string(id)}, {"messageId", message}});
  };
  const auto rude = chat("guest", id, "you play like a potato")["id"].get<std::int64_t>();
  const auto mine = chat("host", id, "hello")["id"].get<std::int64_t>();
  // Puts five seconds between message and report; the stored report is checked for exactly that
  // gap.
  clock_->advance(5);

  const struct {
    std::string device, message, reason;
  } refused[] = {{"host", std::to_string(mine), "noMessage"},  // one's own message
                 {"host", "999999", "noMessage"},              // not in this game
                 {"host", "abc", "badRequest"},
                 {"stranger", std::to_string(rude), "notYourGame"}};
  for (const auto& r : refused) EXPECT_EQ(report(r.device, r.message).value("reason", ""), r.reason) << r.message;
  EXPECT_FALSE(chat("guest", id, "still here").contains("failed")) << "no report yet: no mute";

  const Json reported = report("host", std::to_string(rude));
  ASSERT_FALSE(reported.contains("failed")) << reported.dump();
  EXPECT_EQ(reported["muted"], true);
  EXPECT_FALSE(report("host", std::to_string(rude)).contains("failed")) << "reporting again is harmless";

  const auto reports = storage_->chatReports().reports(10);
  // Two accepted calls, one row: the repeated report is not stored again.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].gameId, id);
  EXPECT_EQ(reports[0].messageId, rude);
  EXPECT_EQ(reports[0].senderSeat, 2);
  EXPECT_EQ(reports[0].text, "you play like a potato");
  EXPECT_GT(reports[0].messageTime, 0);
  EXPECT_EQ(reports[0].created, reports[0].messageTime + 5);
  EXPECT_NE(reports[0].sender, reports[0].reporter);

  // The reported sender can no longer write to the reporter in this game;
  // the reporter still can, and the earlier messages stay readable.
  EXPECT_EQ(chat("guest", id, "sorry").value("reason", ""), "chatMuted");
  EXPECT_FALSE(chat("host", id, "bye").contains("failed"));
  // The four are the rude message, "hello", "still here" and "bye"; the refused "sorry" was not
  // stored.
  EXPECT_EQ(poll("host", id, 0)["chatMessages"].size(), 4u);
}

TEST_F(ChatWords, WordChecksEchoAndMarks) {
  newPlayer("d1", "Ann");
  struct Case {
    const char* words;
    const char* language;
    bool valid;
    const char* unknown;
  };
  // Words are split at commas, with or without a space, and case does not matter. The unknown ones
  // come back as typed: "CAT, HORSE" gives HORSE alone. An empty request is invalid with nothing
  // unknown, and under the language xx even cat is unknown.
  const Case cases[] = {{"CAT", "en", true, ""},
                        {"cat,dog", "en", true, ""},
                        {"CAT, HORSE", "en", false, "HORSE"},
                        {"", "en", false, ""},
                        {"КІТ", "ua", true, ""},
                        {"CAT", "ua", false, "CAT"},
                        {"cat", "xx", false, "cat"},
                        // a phone keyboard's apostrophes are the list's '
                        {"М\u2019ЯСО", "ua", true, ""},
                        {"м\u02BCясо", "ua", true, ""},
                        {"М'ЯСО", "ua", true, ""},
                        {"М\u2018ЯСО", "ua", false, "М\u2018ЯСО"}};
  for (const auto& c : cases) {
    const Json a = send("d1", {{"action", "checkWords"}, {"words", c.words}, {"language", c.language}});
    // The echo is the text as sent, before case or apostrophes are evened out.
    EXPECT_EQ(a["wordsToCheck"], c.words);
    EXPECT_EQ(a["valid"], c.valid) << c.words;
    EXPECT_EQ(a["unknownWords"], c.unknown) << c.words;
  }
  // A single word also brings a row with its meaning and its marks as 0 or 1; dog below shows
  // marks without a meaning.
  const Json zebra = send("d1", {{"action", "checkWords"}, {"words", "Zebra"}, {"language", "en"}});
  EXPECT_EQ(zebra["row"]["meaning"], "striped horse");
  EXPECT_EQ(zebra["row"]["geo"], 1);
  EXPECT_EQ(zebra["row"]["plural"], 0);
  const Json dog = send("d1", {{"action", "checkWords"}, {"words", "dog"}, {"language", "en"}});
  EXPECT_EQ(dog["row"]["meaning"], "");
  EXPECT_EQ(dog["row"]["plural"], 1);
  EXPECT_EQ(dog["row"]["caress"], 1);
  // Without a player the check still answers (the dictionary dialog is open to all).
  EXPECT_EQ(send("nobody", {{"action", "checkWords"}, {"words", "cat"}, {"language", "en"}})["valid"], true);
}

TEST_F(ChatWords, BoardMeaningsListTheGamesWordsOnce) {
  const auto id = startGame();
  const Json a = send("guest", {{"action", "getBoardMeanings"}, {"gameId", std::to_string(id)}, {"lastTurnWords", ""}});
  ASSERT_TRUE(a["words"].is_array()) << a.dump();
  std::set<std::string> seen;
  for (const auto& w : a["words"]) {
    // second is false for a word already in the set, so a word listed twice fails here.
    EXPECT_TRUE(seen.insert(w["word"].get<std::string>()).second);
    EXPECT_TRUE(w.contains("meaning") && w.contains("plural") && w.contains("caress"));
  }
  EXPECT_EQ(send("stranger", {{"action", "getBoardMeanings"}, {"gameId", std::to_string(id)}})["reason"],
            "notYourGame");
}

TEST_F(ChatWords, ProposalsAreStoredForReview) {
  newPlayer("d1", "Ann");
  EXPECT_FALSE(send("d1", {{"action", "sendProposal"}, {"proposal", "zorbing please add"}}).contains("failed"));
  // Both typographic apostrophes are stored as the plain one, in line with the word checks.
  EXPECT_FALSE(send("d1", {{"action", "sendProposal"}, {"proposal", "rock\u2019n\u02BCroll"}}).contains("failed"));
  EXPECT_EQ(send("d1", {{"action", "sendProposal"}, {"proposal", "<script>"}})["reason"], "badProposal");
  const auto list = storage_->proposals().proposals("new", 10);
  ASSERT_EQ(list.size(), 2u);
  // Compared as a set, so the order of the list does not matter.
  std::set<std::string> texts{list[0].text, list[1].text};
  EXPECT_EQ(texts, (std::set<std::string>{"zorbing please add", "rock'n'roll"}));
  EXPECT_EQ(list[0].language, "en");
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// The folders are searched in the order given, and for each file anew: the en list in the first
// folder hides the one in the second, yet meanings and marks are still found in the second.
TEST(WordDataLoad, FirstFolderWithAFileWins) {
  namespace fs = std::filesystem;
  // mkdtemp overwrites the X's in place, so this has to be a writable string and holds the real
  // path afterwards.
  std::string pattern = (fs::temp_directory_path() / "verdano-words-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  fs::create_directories(root / "lists");
  fs::create_directories(root / "meanings");
  // The temporary stream closes at the end of the statement, so the text is in the file before
  // load reads it.
  const auto write = [](const fs::path& p, const std::string& text) { std::ofstream(p) << text; };
  write(root / "lists" / "en", "cat\ndog\n");
  write(root / "lists" / "ru.txt", "кот\n");
  write(root / "meanings" / "en", "ignored\n");
  // The first line ends in CRLF, and the carriage return must not end up in the meaning. An
  // optional third column holds marks.
  write(root / "meanings" / "en_meanings.tsv", "cat\ta small feline\r\ndog\tman's friend\tcaress\n");
  write(root / "meanings" / "ru_marks.tsv", "кот\tplural, geo\n");
  const auto data = server::game::WordData::load((root / "lists").string() + ":" + (root / "meanings").string());
  EXPECT_EQ(data.numberOfWords("en"), 2u);
  EXPECT_EQ(data.numberOfWords("ru"), 1u);
  // A language without a file counts as an empty list, not as an error.
  EXPECT_EQ(data.numberOfWords("ua"), 0u);
  EXPECT_TRUE(data.hasWord("en", "CAT"));
  EXPECT_FALSE(data.hasWord("en", "ignored"));
  EXPECT_EQ(data.info("en", "cat").meaning, "a small feline");
  EXPECT_TRUE(data.info("en", "dog").marks.caress);
  // Case is ignored for Cyrillic too.
  EXPECT_TRUE(data.info("ru", "КОТ").marks.plural);
  EXPECT_TRUE(data.info("ru", "кот").marks.geo);
  EXPECT_FALSE(data.info("ru", "кот").marks.proper);
  // Once the folder exists there are just EXPECTs, so a failed check still gets here.
  fs::remove_all(root);
}

}  // namespace
}  // namespace game_test
