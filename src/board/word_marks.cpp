/*
 * Turns the marks of a server row into one string of coloured, labelled tags, each mark counting
 * only when its integer is exactly 1.
 */
#include "board/word_marks.h"

#include "locale/language.h"

namespace dictionary {

namespace {

std::string tag(const char* opener, const char* key) {
  const std::string label = Language::instance ? Language::instance->getString(key) : std::string(key);
  // Closes size before color, so an opener must open color first and size inside it; the trailing
  // space separates neighbouring tags.
  return std::string(opener) + label + "</size></color> ";
}

}  // namespace

std::string markTags(const net::JsonReader& row) {
  std::string tags;
  if (row.integer("plural") == 1) tags += tag("<color=purple><size=11>", "meanings_dialog_plural");
  // A place is a proper name already: the two tags exclude each other.
  if (row.integer("geo") == 1) {
    tags += tag("<color=magenta><size=11>", "meanings_dialog_geo");
  } else if (row.integer("proper") == 1) {
    tags += tag("<color=darkblue><size=11>", "meanings_dialog_proper");
  }
  if (row.integer("caress") == 1) tags += tag("<color=teal><size=11>", "meanings_dialog_caress");
  return tags;
}

}  // namespace dictionary
