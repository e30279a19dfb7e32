#pragma once
// The word-list cache: one instance for the whole run of the application (a
// restart keeps it), holding each language's list once it has been loaded.
#include <map>
#include <memory>
#include <string>

#include "dictionary/word_list.h"

namespace dictionary {

class VocabularyCache {
 public:
  // Becomes the instance when there is none; a second one created while the
  // first lives destroys itself at once (alive() is false) and the first keeps
  // its lists.
  VocabularyCache();
  ~VocabularyCache();
  VocabularyCache(const VocabularyCache&) = delete;
  VocabularyCache& operator=(const VocabularyCache&) = delete;

  static VocabularyCache* instance;
  bool alive() const { return alive_; }

  // The cached list of a language, or none.
  std::shared_ptr<const WordList> getDictionaryFromCache(const std::string& language) const;
  // Stores a list under a language, replacing any list there.
  void storeDictionary(const std::string& language, std::shared_ptr<const WordList> list);

  std::map<std::string, std::shared_ptr<const WordList>> cachedDictionaries;

 private:
  bool alive_ = false;
};

}  // namespace dictionary
