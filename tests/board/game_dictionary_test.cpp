// The dictionary panel (a word looked up offline or on the server, a
// proposal) and the meanings panel, on the in-memory platform.
#include "board/meanings_dialog.h"
#include "board/word_dictionary.h"
#include "online_screen_fixture.h"
#include "platform/markup.h"

namespace board::testing {
namespace {

// The racks only serve to make a valid game; the lookups do not depend on their letters.
const std::vector<std::string> kLocalRack1{"C", "A", "T", "S", "E", "R", "O"};
const std::vector<std::string> kLocalRack2{"D", "O", "G", "S", "I", "N", "K"};

// A local game answers from its own word list, without a server. The list holds the word in lower
// case and the field has it in mixed case with spaces, so both must be brought to one form,
// Cyrillic letters included.
TEST(OfflineDictionary, AWordIsLookedUpInTheLoadedListTrimmedAndUpperCased) {
  GameFixture f;
  f.startFrom(GameFixture::record("en", {kLocalRack1, kLocalRack2}));
  f.loadWords("кіт\n");
  f.click("menuVocabularyBtn");
  for (const auto& [typed, key] :
       {std::pair{"  Кіт ", "dictionary_dialog_found"}, std::pair{"пес", "dictionary_dialog_not_found"}}) {
    f.p.scenes.find("textInput").setInputText(typed);
    f.click("vocabularyCheckBtn");
    // typed is a plain character pointer, so it is wrapped in a string to compare the text and not
    // the addresses.
    const std::string upper = std::string(typed) == "пес" ? "ПЕС" : "КІТ";
    EXPECT_EQ(platform::visibleText(f.textOf("textResult")), upper + " " + str(key)) << typed;
  }
}

// Shares the steps of an online lookup: openAndCheck leaves one check waiting, and checkAnswer
// plays the server's reply to it. Tests can act between the two while the check is still running.
class ServerDictionary : public OnlineScreen {
 protected:
  void openAndCheck(const std::string& typed) {
    start(1);
    f.click("menuVocabularyBtn");
    // A failed ASSERT leaves only this helper; the calling test would go on.
    ASSERT_TRUE(f.gc().isVocabularyPanelOpen);
    f.p.scenes.find("textInput").setInputText(typed);
    // Emptied just before the click, so that a test can count the requests this check makes.
    server().emitted.clear();
    f.click("vocabularyCheckBtn");
  }
  // The row defaults to an empty object, which suits a word that was not found and so has no marks
  // or meaning.
  void checkAnswer(const std::string& words, bool valid, const Json& row = Json::object()) {
    answer({{"action", "checkWords"}, {"wordsToCheck", words}, {"valid", valid}, {"row", row}});
  }
};

struct MarksCase {
  const char* name;
  Json row;
  std::string tagsAndMeaning;  // after "КІТ is in the dictionary\r\n"
};

class DictionaryMarks : public ServerDictionary, public ::testing::WithParamInterface<MarksCase> {};

// The word goes out trimmed and in lower case but is shown in upper case. The answer here comes in
// upper case and must still be matched with the request.
TEST_P(DictionaryMarks, AFoundWordShowsItsMarkTagsInOrderThenItsMeaning) {
  const auto& c = GetParam();
  openAndCheck(" Кіт");
  const auto checks = sent("checkWords");
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].value("words", ""), "кіт");
  EXPECT_EQ(f.textOf("textResult"), str("checking_word"));
  checkAnswer("КІТ", true, c.row);
  EXPECT_EQ(f.textOf("textResult"), "КІТ " + str("dictionary_dialog_found") + "\r\n" + c.tagsAndMeaning);
  EXPECT_FALSE(connection->wordCheckInProgress);
  EXPECT_FALSE(f.p.scenes.find("LoadingAlert").activeSelf()) << "the panel's check is not the move's";
}

// Each tag ends in a space, so that several can stand side by side: plural and diminutive together
// are simply one string after the other.
const std::string kPlural = "<color=purple><size=11>plural</size></color> ";
const std::string kGeo = "<color=magenta><size=11>geographical name</size></color> ";
const std::string kCaress = "<color=teal><size=11>diminutive</size></color> ";

// A line break parts the tags from the meaning only when there are tags; without marks the meaning
// follows directly. When geo and proper are both set, only the geo tag appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, DictionaryMarks,
    ::testing::Values(MarksCase{"no_marks", {{"meaning", "a cat"}}, "a cat"},
                      MarksCase{
                          "geo_wins_over_proper", {{"meaning", "a town"}, {"geo", 1}, {"proper", 1}}, kGeo + "\r\na town"},
                      MarksCase{"plural_then_caress",
                                {{"meaning", "kittens"}, {"plural", 1}, {"caress", 1}},
                                kPlural + kCaress + "\r\nkittens"},
                      MarksCase{"meaning_is_never_markup", {{"meaning", "<b>x</b>"}}, "&lt;b&gt;x&lt;/b&gt;"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two checks are under way. The late answer about the first word must neither show its result nor
// end the waiting; only the answer about the second word, matched regardless of case, does that.
TEST_F(ServerDictionary, AnAnswerToAnEarlierWordIsIgnored) {
  openAndCheck("кіт");
  f.p.scenes.find("textInput").setInputText("пес");
  f.click("vocabularyCheckBtn");
  checkAnswer("кіт", true, {{"meaning", "a cat"}});
  EXPECT_EQ(f.textOf("textResult"), str("checking_word"));
  EXPECT_TRUE(connection->wordCheckInProgress);
  checkAnswer("ПЕС", false);
  EXPECT_EQ(f.textOf("textResult"), "ПЕС " + str("dictionary_dialog_not_found"));
}

// A running check holds the panel in the state it is in, open or closed, until the answer arrives.
TEST_F(ServerDictionary, ThePanelNeitherClosesNorOpensWhileACheckRuns) {
  openAndCheck("кіт");
  f.click("vocabularyCloseButton");
  EXPECT_TRUE(f.gc().isVocabularyPanelOpen);
  checkAnswer("кіт", false);
  f.click("vocabularyCloseButton");
  EXPECT_FALSE(f.gc().isVocabularyPanelOpen);
  f.p.scenes.find("textInput").setInputText("пес");
  // Called directly, because the panel is closed at this point. It starts a check, and the menu
  // button must then do nothing.
  f.gc().vocabulary->checkWord();
  f.click("menuVocabularyBtn");
  EXPECT_FALSE(f.gc().isVocabularyPanelOpen);
}

TEST_F(ServerDictionary, AProposalIsSentAndItsAnswerClearsTheField) {
  start(1);
  f.click("menuVocabularyBtn");
  EXPECT_TRUE(f.p.scenes.find("isInternetContainer").activeSelf());
  auto input = f.p.scenes.find("proposalInput");
  // Old text is put in so that the clearing can be seen; an empty status would pass without any
  // work done.
  f.p.scenes.find("proposalSendResult").setText("old");
  server().emitted.clear();
  f.click("vocabularyProposalSendBtn");
  EXPECT_EQ(f.textOf("proposalSendResult"), "") << "an empty proposal only clears the status";
  EXPECT_TRUE(sent("sendProposal").empty());
  input.setInputText("кіт, пес");
  f.click("vocabularyProposalSendBtn");
  EXPECT_EQ(f.textOf("proposalSendResult"), str("dictionary_dialog_sending"));
  const auto proposals = sent("sendProposal");
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0].value("proposal", ""), "кіт, пес");
  answer({{"action", "sendProposal"}, {"id", 3}});
  // The field is emptied only when the answer comes, so the typed words are still there while the
  // proposal is on its way.
  EXPECT_EQ(input.inputText(), "");
  EXPECT_EQ(f.textOf("proposalSendResult"), str("dictionary_dialog_sent_success"));
}

// Opens the panel twice: first for an empty answer, then for three words. The second opening must
// not show what the first left behind, and each answer replaces the loading text.
TEST_F(OnlineScreen, TheMeaningsPanelAsksForTheBoardsWordsAndShowsTheirMeanings) {
  auto r = game(1);
  // The words of the last turn are part of the game's record, and the request below must pass them
  // on to the server.
  r.lastTurnWords = "CAT";
  startFrom(r);
  answer({{"action", "getTimeLine"}, {"game_id", kGameId}, {"logs", Json::array()}});
  server().emitted.clear();
  f.click("meaningsButton");
  EXPECT_TRUE(f.gc().isMeaningsPanelOpen);
  EXPECT_TRUE(f.p.scenes.find("meaningsLoadingText").activeSelf());
  const auto asks = sent("getBoardMeanings");
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].value("gameId", ""), std::to_string(kGameId));
  EXPECT_EQ(asks[0].value("lastTurnWords", ""), "CAT");

  answer({{"action", "getBoardMeanings"}, {"words", Json::array()}});
  EXPECT_FALSE(f.p.scenes.find("meaningsLoadingText").activeSelf());
  EXPECT_TRUE(f.p.scenes.find("meaningsNoWordsText").activeSelf());

  f.click("meaningsCloseButton");
  f.click("meaningsButton");
  // Checked before the second answer, so it is the opening itself that hides the earlier notice.
  EXPECT_FALSE(f.p.scenes.find("meaningsNoWordsText").activeSelf());
  // The three words cover a mark with a meaning, a missing meaning, and text that looks like
  // markup.
  answer({{"action", "getBoardMeanings"},
          {"words", Json::array({{{"word", "cat"}, {"meaning", "a pet"}, {"caress", 1}},
                                 {{"word", "dog"}, {"meaning", ""}},
                                 {{"word", "<i>"}, {"meaning", "<b>"}}})}});
  EXPECT_TRUE(f.p.scenes.find("meaningsContent").activeSelf());
  // The cat gets its tag on a line of its own before the meaning, the dog gets grey question
  // marks, and the third word and its meaning come out escaped. The question marks are written
  // with backslashes because two of them followed by a less-than sign form a trigraph in older C++
  // standards.
  EXPECT_EQ(f.textOf("meaningsContent"),
            "\n\n\n\n" + str("meanings_dialog_content_start") + "\n\n" + "<color=black><size=15>cat</size></color>\n" +
                kCaress + "\na pet\n\n" + "<color=black><size=15>dog</size></color>\n<color=grey>\?\?\?</color>\n\n" +
                "<color=black><size=15>&lt;i&gt;</size></color>\n&lt;b&gt;\n\n\n\n\n");
}

}  // namespace
}  // namespace board::testing
