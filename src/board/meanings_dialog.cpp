/*
 * Drives the meanings panel through three scene objects: a loading text, a no-words text and the
 * content. Opening shows the loading text and sends the request; the answer hides it and shows one
 * of the other two. The answer handler does not hide those two itself, so it counts on open having
 * done so.
 */
#include "board/meanings_dialog.h"

#include "board/word_marks.h"
#include "locale/language.h"
#include "net/connection.h"
#include "platform/markup.h"
#include "platform/scenes.h"
#include "platform/services.h"

namespace dictionary {

namespace {

std::string text(std::string_view key) {
  return Language::instance ? Language::instance->getString(key) : std::string(key);
}

}  // namespace

MeaningsDialog::MeaningsDialog(platform::Services& services, std::function<MeaningsQuery()> query)
    : loadingText(services.scenes->find("meaningsLoadingText")),
      noWordsText(services.scenes->find("meaningsNoWordsText")),
      content(services.scenes->find("meaningsContent")),
      query_(std::move(query)) {
  loadingText.setText(text("loading"));
  noWordsText.setText(text("meanings_dialog_no_words"));
}

void MeaningsDialog::open() {
  loadingText.setActive(true);
  noWordsText.setActive(false);
  content.setActive(false);
  // Asked anew at each opening, so the request carries the game and words of that moment, not
  // those at construction.
  const MeaningsQuery q = query_();
  if (Connection::instance) Connection::instance->getBoardMeanings(q.game_id, q.lastTurnWords);
}

std::string MeaningsDialog::contentOf(const net::JsonReader& words) {
  std::string out = "\n\n\n\n" + text("meanings_dialog_content_start") + "\n\n";
  for (std::size_t i = 0; i < words.size(); ++i) {
    const net::JsonReader item = words.at(i);
    // Words and meanings are the server's texts: escaped, only our tags are markup.
    out += "<color=black><size=15>" + platform::escapeMarkup(item.text("word")) + "</size></color>\n";
    out += markTags(item);
    // The extra line break ends the line of tags, so a word with none of these four marks gets no
    // blank line.
    const bool marked = item.integer("caress") == 1 || item.integer("geo") == 1 || item.integer("proper") == 1 ||
                        item.integer("plural") == 1;
    if (marked) out += "\n";
    const std::string meaning = item.text("meaning");
    out += meaning.empty() ? std::string("<color=grey>\?\?\?</color>") : platform::escapeMarkup(meaning);
    out += "\n\n";
  }
  return out + "\n\n\n";
}

void MeaningsDialog::gotWordsWithMeanings(const net::Json& json) {
  loadingText.setActive(false);
  const net::JsonReader words = net::JsonReader(json).member("words");
  if (words.size() == 0) {
    noWordsText.setActive(true);
    return;
  }
  content.setText(contentOf(words));
  content.setActive(true);
}

}  // namespace dictionary
