/*
 * Reads the word files and answers lookups in them. load finds the three texts of each language
 * and passes them to setLanguage, which parses them into one Language entry. Lookups go through
 * find and bring the word to the same lower-case form that the meaning and mark keys were stored
 * under; a change to lowerWord therefore affects both sides. The lookups are const and change
 * nothing.
 */
#include "game/word_data.h"

#include <fstream>
#include <sstream>

#include "game/text_checks.h"

namespace server::game {

namespace {

// A file that cannot be opened gives the same empty text as an empty file; load takes both to mean
// "look further".
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pieces are views into s, whose buffer must outlive them. Empty pieces are kept so that
// columns stay in place: "a,,b" gives three pieces, and an empty text gives one.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const auto p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  return out;
}

// Marks are only switched on here, so calls for the same word add up. Unknown names are ignored,
// and the '\r' of a CRLF line end is cut from the last name.
void addMarks(WordMarks& m, std::string_view names) {
  for (auto name : split(names, ',')) {
    while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    if (name == "plural") m.plural = true;
    else if (name == "geo") m.geo = true;
    else if (name == "proper") m.proper = true;
    else if (name == "caress") m.caress = true;
  }
}

}  // namespace

const std::vector<std::string>& WordData::languages() {
  static const std::vector<std::string> all = {"ua", "ru", "en"};
  return all;
}

bool isKnownLanguage(std::string_view language) {
  for (const auto& l : WordData::languages()) {
    if (l == language) return true;
  }
  return false;
}

WordData WordData::load(const std::string& dirs) {
  std::vector<std::string> folders;
  for (auto d : split(dirs, ':')) {
    if (!d.empty()) folders.emplace_back(d);
  }
  // The first folder that has a file wins.
  const auto first = [&](const std::vector<std::string>& names) {
    // Folders are the outer loop, so their order outranks the file name: "en.txt" in the first
    // folder beats "en" in the second. The three files are looked up separately and may come from
    // different folders.
    for (const auto& dir : folders) {
      for (const auto& name : names) {
        std::string text = readFile(dir + "/" + name);
        if (!text.empty()) return text;
      }
    }
    return std::string();
  };
  WordData data;
  for (const auto& lang : languages()) {
    // An entry is made even when no file was found, so find() succeeds for each of these
    // languages.
    data.setLanguage(lang, first({lang, lang + ".txt"}), first({lang + "_meanings.tsv"}), first({lang + "_marks.tsv"}));
  }
  return data;
}

void WordData::setLanguage(const std::string& language, std::string listText, std::string meaningsText,
                           std::string marksText) {
  // Filled aside and moved in at the end, replacing the former entry as a whole.
  Language l;
  l.list = dictionary::WordList::fromText(std::move(listText));
  for (auto line : split(meaningsText, '\n')) {
    const auto cols = split(line, '\t');
    // Skips blank lines and lines without a tab.
    if (cols.size() < 2 || cols[0].empty()) continue;
    std::string meaning(cols[1]);
    while (!meaning.empty() && meaning.back() == '\r') meaning.pop_back();
    const std::string word = lowerWord(cols[0]);
    // For a word listed twice the later meaning wins, while its marks accumulate.
    l.meanings[word] = std::move(meaning);
    if (cols.size() >= 3) addMarks(l.marks[word], cols[2]);
  }
  for (auto line : split(marksText, '\n')) {
    const auto cols = split(line, '\t');
    if (cols.size() < 2 || cols[0].empty()) continue;
    // Adds to marks from the meanings file: "geo" there and "plural" here leave both set.
    addMarks(l.marks[lowerWord(cols[0])], cols[1]);
  }
  languages_[language] = std::move(l);
}

const WordData::Language* WordData::find(std::string_view language) const {
  const auto it = languages_.find(language);
  return it == languages_.end() ? nullptr : &it->second;
}

bool WordData::knowsLanguage(std::string_view language) const {
  const auto* l = find(language);
  // The entry alone proves nothing, as load also makes one for a language without a list.
  return l != nullptr && !l->list.empty();
}

std::size_t WordData::numberOfWords(std::string_view language) const {
  const auto* l = find(language);
  return l == nullptr ? 0 : l->list.numberOfWords();
}

bool WordData::hasWord(std::string_view language, std::string_view word) const {
  const auto* l = find(language);
  return l != nullptr && l->list.hasWord(lowerWord(trimmed(word)));
}

// Does not tell whether the word is in the list: an unknown word or language still returns the
// normalised word, with no meaning and no marks.
WordInfo WordData::info(std::string_view language, std::string_view word) const {
  WordInfo out;
  out.word = lowerWord(trimmed(word));
  if (const auto* l = find(language)) {
    if (auto m = l->meanings.find(out.word); m != l->meanings.end()) out.meaning = m->second;
    if (auto k = l->marks.find(out.word); k != l->marks.end()) out.marks = k->second;
  }
  return out;
}

}  // namespace server::game
