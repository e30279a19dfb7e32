// The dictionary: word checks, the meanings of a board, proposals.
#include <set>

#include "game/game_service.h"
#include "game/text_checks.h"

namespace server::game {

namespace {

// Compared with the words left after splitting, so empty pieces between commas do not count.
constexpr std::size_t kMaxWordsAsked = 64;

// Pieces are trimmed and empty ones dropped, so "cat, ,dog," gives two words. Duplicates and
// letter case are kept.
std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const auto p = text.find(',', start);
    const std::string w = trimmed(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (!w.empty()) out.push_back(w);
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

// Writes the marks as the numbers 1 and 0, not as booleans. The item is taken by value, so callers
// move theirs in and use the returned one.
Json marksInto(Json item, const WordInfo& info) {
  item["meaning"] = info.meaning;
  item["plural"] = info.marks.plural ? 1 : 0;
  item["geo"] = info.marks.geo ? 1 : 0;
  item["proper"] = info.marks.proper ? 1 : 0;
  item["caress"] = info.marks.caress ? 1 : 0;
  return item;
}

}  // namespace

Json GameService::checkWords(const Form& form, Caller&) {
  const std::string asked = form.text("words");
  const std::string language = form.text("language");
  auto words = splitWords(asked);
  if (words.size() > kMaxWordsAsked) return failed("checkWords", reason::kBadRequest, "too many words");
  std::string unknown;
  for (const auto& w : words) {
    // hasWord lower-cases for the lookup itself, so unknownWords can repeat each word as it was
    // typed.
    if (!words_->hasWord(language, w)) unknown += (unknown.empty() ? "" : ", ") + w;
  }
  Json a = Json::object();
  a["action"] = "checkWords";
  a["wordsToCheck"] = asked;
  // An empty question is not valid, although its list of unknown words is empty as well.
  a["valid"] = !words.empty() && unknown.empty();
  a["unknownWords"] = unknown;
  // The meaning and marks are sent just for a single known word; for several words the answer has
  // no "row".
  if (words.size() == 1 && unknown.empty()) {
    Json row = Json::object();
    row["word"] = lowerWord(words[0]);
    a["row"] = marksInto(std::move(row), words_->info(language, words[0]));
  }
  return a;
}

// Lists each word once, in the order in which the game's turns first bring it up.
Json GameService::getBoardMeanings(const Form& form, Caller& caller) {
  Json refusal;
  const auto seated = seatedGame(form, caller, false, refusal);
  if (!seated) return refusal;
  const std::string& language = seated->game.language;
  std::set<std::string> seen;
  Json list = Json::array();
  for (const auto& t : db().games().turnsOf(seated->game.id)) {
    // A leading '#' marks a turn that laid no words, such as the "#timeout#" that endLapsedGame
    // saves. The empty test must stay first, as front() on an empty string is undefined.
    if (t.words.empty() || t.words.front() == '#') continue;
    for (const auto& w : splitWords(t.words)) {
      const WordInfo info = words_->info(language, w);
      // Compares the lower-cased form from info(), so the same word in another letter case is not
      // listed again.
      if (!seen.insert(info.word).second) continue;
      Json item = Json::object();
      item["word"] = info.word;
      list.push_back(marksInto(std::move(item), info));
    }
  }
  Json a = Json::object();
  a["action"] = "getBoardMeanings";
  a["game_id"] = seated->game.id;
  a["words"] = std::move(list);
  return a;
}

Json GameService::sendProposal(const Form& form, Caller& caller) {
  // Tidied before the check, so the text that is checked is exactly the text that is stored, and
  // spaces at the ends do not use up the length limit.
  const std::string text = plainApostrophes(trimmed(form.text("proposal")));
  if (auto why = refuseText(text, kMaxProposalChars, true)) return failed("sendProposal", "badProposal", *why);
  const std::string language = form.text("language");
  // Tests the fixed language codes, not whether a word list was loaded, so proposals are accepted
  // for a language whose list is empty.
  if (!isKnownLanguage(language)) return failed("sendProposal", reason::kBadRequest, "language");
  const auto p = db().proposals().addProposal(caller.player->id, language, text, "add");
  Json a = Json::object();
  a["action"] = "sendProposal";
  a["id"] = p.id;
  return a;
}

}  // namespace server::game
