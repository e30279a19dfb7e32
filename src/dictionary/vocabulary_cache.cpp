/*
 * Keeps shared word lists by language in a map, with the first live object registered as the
 * static instance.
 */
#include "dictionary/vocabulary_cache.h"

#include <utility>

namespace dictionary {

VocabularyCache* VocabularyCache::instance = nullptr;

VocabularyCache::VocabularyCache() {
  if (instance == nullptr) {
    instance = this;
    alive_ = true;
  }
}

VocabularyCache::~VocabularyCache() {
  // An object that never became the instance must not unregister the one that did.
  if (instance == this) {
    instance = nullptr;
  }
}

std::shared_ptr<const WordList> VocabularyCache::getDictionaryFromCache(const std::string& language) const {
  const auto found = cachedDictionaries.find(language);
  return found == cachedDictionaries.end() ? nullptr : found->second;
}

// Replacing a list drops only the cache's share; holders of the old pointer keep it alive.
void VocabularyCache::storeDictionary(const std::string& language, std::shared_ptr<const WordList> list) {
  cachedDictionaries[language] = std::move(list);
}

}  // namespace dictionary
