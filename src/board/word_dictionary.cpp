/*
 * Drives a panel that checks one word and sends word proposals. checkWord normalises the input and
 * either answers from the loaded list or asks through Connection, and wordChecked renders an
 * answer given as JSON; sendProposal likewise has proposalSentSuccess as its second half.
 * Connection, GlobalData and Language are reached through global pointers that may be null, so
 * each use is guarded.
 */
#include "board/word_dictionary.h"

#include "board/word_marks.h"
#include "dictionary/word_case.h"
#include "locale/language.h"
#include "net/connection.h"
#include "platform/markup.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "state/global_data.h"

namespace dictionary {

wordDictionary* wordDictionary::data = nullptr;

wordDictionary::wordDictionary(platform::Services& services) : s_(services) {
  auto find = [this](const char* name) { return s_.scenes->find(name); };
  textInput = find("textInput");
  textResult = find("textResult");
  dictionaryStats = find("dictionaryStats");
  noInternetContainer = find("noInternetContainer");
  isInternetContainer = find("isInternetContainer");
  proposalInput = find("proposalInput");
  proposalSendResult = find("proposalSendResult");
  // Set after the scene objects are found, so whoever reaches the panel through these pointers
  // sees filled fields.
  data = this;
  net::DictionaryResponses::data = this;
  auto* g = GlobalData::Instance;
  const std::size_t count = g && g->words ? g->words->numberOfWords() : 0;
  // An Internet game checks on the server and loads no list: "0 words" would be untrue.
  dictionaryStats.setText(count > 0 ? std::to_string(count) + " " + text("dictionary_dialog_words_in_dict")
                                    : std::string());
}

// Clears each pointer only while it still names this panel: if a newer panel was built before this
// one is destroyed, the newer registration survives.
wordDictionary::~wordDictionary() {
  if (data == this) data = nullptr;
  if (net::DictionaryResponses::data == this) net::DictionaryResponses::data = nullptr;
}

std::string wordDictionary::text(std::string_view key) const {
  return Language::instance ? Language::instance->getString(key) : std::string(key);
}

bool wordDictionary::connected() const { return Connection::instance && Connection::instance->connected; }

// A list that is present but has no entries counts as not loaded, so checkWord does not answer
// "not found" from it.
bool wordDictionary::listLoaded() const {
  auto* g = GlobalData::Instance;
  return g && g->words && !g->words->empty();
}

void wordDictionary::show() {
  textInput.setInputText("");
  textResult.setText("");
  proposalInput.setInputText("");
  proposalSendResult.setText("");
  // Proposals go to the server: offline the panel says a connection is needed.
  noInternetContainer.setActive(!connected());
  isInternetContainer.setActive(connected());
}

void wordDictionary::checkWord() {
  // Input of blanks only trims to nothing and returns below, with the previous result still shown.
  const std::string word = lowerCaseWord(trimWord(textInput.inputText()));
  if (word.empty()) return;
  if (!connected() && listLoaded()) {
    const char* key = hasWord(word) ? "dictionary_dialog_found" : "dictionary_dialog_not_found";
    // The word is the player's: shown as typed, never as markup.
    textResult.setPlainText(upperCaseWord(word) + " " + text(key));
    return;
  }
  textResult.setText(text("checking_word"));
  if (Connection::instance) Connection::instance->checkWords(word);
}

void wordDictionary::wordChecked(const net::Json& json) {
  const net::JsonReader answer(json);
  // Escaped because this text goes through setText together with the markup of the tags; checkWord
  // uses setPlainText instead.
  const std::string w = platform::escapeMarkup(upperCaseWord(trimWord(textInput.inputText())));
  if (!answer.flag("valid")) {
    textResult.setText(w + " " + text("dictionary_dialog_not_found"));
    return;
  }
  const net::JsonReader row = answer.member("row");
  std::string tags = markTags(row);
  // The break is added only after tags, so a word without marks gets no blank line before its
  // meaning.
  if (!tags.empty()) tags += "\r\n";
  // The meaning is the server's text: escaped, only the tags are markup.
  textResult.setText(w + " " + text("dictionary_dialog_found") + "\r\n" + tags +
                     platform::escapeMarkup(row.text("meaning")));
}

// Lower-cases again, so callers may pass any case. Without a list the answer is false, the same as
// for an unknown word.
bool wordDictionary::hasWord(const std::string& word) const {
  auto* g = GlobalData::Instance;
  return g && g->words && g->words->hasWord(lowerCaseWord(word));
}

void wordDictionary::sendProposal() {
  // Cleared before the empty check, so an empty proposal also removes the message of the previous
  // one.
  proposalSendResult.setText("");
  const std::string proposal = proposalInput.inputText();
  if (proposal.empty()) return;
  proposalSendResult.setText(text("dictionary_dialog_sending"));
  if (Connection::instance) Connection::instance->sendProposal(proposal);
}

void wordDictionary::proposalSentSuccess() {
  // sendProposal leaves the typed text in place; it is emptied here, once success is reported, so
  // until then it can be sent again.
  proposalInput.setInputText("");
  proposalSendResult.setText(text("dictionary_dialog_sent_success"));
}

}  // namespace dictionary
