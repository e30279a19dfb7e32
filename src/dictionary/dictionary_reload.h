#pragma once
// The reload steps of the application state's word list, with the platform's
// services passed in: the list of a language comes from the cache, or is read
// once from the resource "WordLists/" + language and then cached.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dictionary/vocabulary_cache.h"
#include "dictionary/word_list.h"

namespace dictionary {

struct ReloadServices {
  // The text of a resource by path, none when there is no such resource.
  std::function<std::optional<std::string>(const std::string& path)> readResource;
  // One diagnostic line (the caller drops them in release builds).
  std::function<void(const std::string& line)> log;
  // A monotonic clock in milliseconds.
  std::function<std::int64_t()> milliseconds;
};

struct ReloadResult {
  // The list of the language; none when its resource is missing, so that word
  // checks go to the server instead of refusing every word.
  std::shared_ptr<const WordList> words;
  int numberOfWords = 0;
  std::string resourcePath;  // "WordLists/" + language
  bool fromCache = false;
  bool missing = false;
};

// "WordLists/" + language.
std::string wordListPath(const std::string& language);

ReloadResult reloadDictionary(const std::string& language, VocabularyCache& cache, const ReloadServices& services);

// The seconds of a stopwatch as the load-time line shows them: milliseconds
// / 1000 in the shortest decimal form ("1.234", "0.05", "2").
std::string secondsText(std::int64_t milliseconds);

}  // namespace dictionary
