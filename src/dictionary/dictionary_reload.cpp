/*
 * Fetches the word list of a language through a cache and reports its source, size and load time.
 * A cached list skips reading and parsing; otherwise the language code is checked, the resource
 * read, its text parsed into a WordList and the list cached. log and milliseconds are called on
 * every path, so both must hold a callable.
 */
#include "dictionary/dictionary_reload.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <utility>

namespace dictionary {
namespace {

// Language codes come from preferences and the system; only plain lower-case
// codes become resource paths.
bool isLanguageCode(const std::string& language) {
  // For example "uk" passes, while "en-US" fails on its capitals and hyphen, and an empty code
  // fails too.
  return !language.empty() && language.size() <= 8 &&
         std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A plain cast could turn a count above INT_MAX negative.
int clampedCount(std::size_t count) {
  return count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}

}  // namespace

std::string wordListPath(const std::string& language) { return "WordLists/" + language; }

std::string secondsText(std::int64_t milliseconds) {
  char buffer[64];
  // Dividing as double keeps the fraction, and fixed without a precision gives the shortest digits
  // with no exponent: 1500 becomes "1.5". to_chars writes no terminating zero, hence the end
  // pointer below.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(milliseconds) / 1000.0,
                                    std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

ReloadResult reloadDictionary(const std::string& language, VocabularyCache& cache, const ReloadServices& services) {
  services.log("reload dictionary called");
  const std::int64_t started = services.milliseconds();

  ReloadResult result;
  result.resourcePath = wordListPath(language);
  result.words = cache.getDictionaryFromCache(language);
  result.fromCache = result.words != nullptr;
  if (!result.words) {
    std::optional<std::string> text;
    if (isLanguageCode(language)) {
      text = services.readResource(result.resourcePath);
    }
    // The size is tested here because fromText gives an empty list for an oversized text, which
    // would then be cached and refuse every word.
    if (!text || text->size() > WordList::kMaxTextBytes) {
      // Not cached: a later reload tries again.
      result.missing = true;
      services.log("word list missing: " + result.resourcePath);
    } else {
      auto list = std::make_shared<const WordList>(WordList::fromText(std::move(*text)));
      services.log("words: " + std::to_string(list->numberOfWords()));
      // The cache gets its share first, since the move on the next line empties the local pointer.
      cache.storeDictionary(language, list);
      result.words = std::move(list);
    }
  }
  result.numberOfWords = result.words ? clampedCount(result.words->numberOfWords()) : 0;

  services.log("VOCABYLARY LOAD TIME:" + secondsText(services.milliseconds() - started));
  return result;
}

}  // namespace dictionary
