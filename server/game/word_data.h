#pragma once
// The server's dictionary: per language the game's word list, the meanings
// and the grammatical marks, read once at start from the word data folders
// (a ':'-separated list, e.g. "assets/WordLists:assets/meanings"; the first
// folder that holds a file gives it):
//   <dir>/<lang> or <dir>/<lang>.txt   one lower-case word a line
//   <dir>/<lang>_meanings.tsv          word TAB meaning [TAB marks]  (optional)
//   <dir>/<lang>_marks.tsv             word TAB marks                (optional)
// Marks are comma-separated names: plural, geo, proper, caress.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictionary/word_list.h"

namespace server::game {

struct WordMarks {
  bool plural = false;
  bool geo = false;
  bool proper = false;
  bool caress = false;
};

struct WordInfo {
  std::string word;
  std::string meaning;
  WordMarks marks;
};

class WordData {
 public:
  static const std::vector<std::string>& languages();  // "ua", "ru", "en"

  // Loads what the folders hold; a language without a list knows no words.
  static WordData load(const std::string& dirs);

  void setLanguage(const std::string& language, std::string listText, std::string meaningsText, std::string marksText);

  bool knowsLanguage(std::string_view language) const;
  std::size_t numberOfWords(std::string_view language) const;
  // Case-insensitive over the tile letters.
  bool hasWord(std::string_view language, std::string_view word) const;
  WordInfo info(std::string_view language, std::string_view word) const;

 private:
  struct Language {
    dictionary::WordList list;
    std::unordered_map<std::string, std::string> meanings;
    std::unordered_map<std::string, WordMarks> marks;
  };
  const Language* find(std::string_view language) const;
  std::map<std::string, Language, std::less<>> languages_;
};

bool isKnownLanguage(std::string_view language);

}  // namespace server::game
