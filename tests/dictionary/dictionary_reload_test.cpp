/*
 * Tests loading a language's word list through the cache, with resources, log and clock replaced
 * by a fake. A load looks in the cache first, reads the resource only when the cache has no list,
 * and stores what it read. The tests check the result's fields together with the read counters and
 * the exact log lines, since these show which path was taken. The last test covers the text form
 * of the load time by itself.
 */
#include "dictionary/dictionary_reload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace dictionary {
namespace {

using ::testing::ElementsAre;

// The platform as the reload sees it: resources with a read counter, the log
// and a clock that moves by a set step at each reading.
struct FakePlatform {
  std::map<std::string, std::string> resources;
  std::map<std::string, int> reads;
  std::vector<std::string> lines;
  std::int64_t now = 1000;
  std::int64_t step = 0;

  // The three functions capture this object, so it must outlive the services and stay where it is.
  ReloadServices services() {
    return {[this](const std::string& path) -> std::optional<std::string> {
              // Counted before the lookup, so attempts at missing resources count as reads too.
              ++reads[path];
              const auto found = resources.find(path);
              if (found == resources.end()) {
                return std::nullopt;
              }
              return found->second;
            },
            [this](const std::string& line) { lines.push_back(line); },
            [this] {
              // Returns the time before moving it on. With a step of 1234 the readings are 1000
              // and then 2234, which gives the logged 1.234 s; with a step of 0 each load takes no
              // time.
              const std::int64_t t = now;
              now += step;
              return t;
            }};
  }
};

TEST(DictionaryReload, FirstLoadReadsSplitsLogsAndCaches) {
  FakePlatform platform;
  platform.resources["WordLists/ua"] = "кіт\n\nліс\n";
  platform.step = 1234;
  VocabularyCache cache;
  const ReloadResult result = reloadDictionary("ua", cache, platform.services());
  ASSERT_NE(result.words, nullptr);
  // The blank line between the two words is not an entry, so the keys run on from "0" to "1"
  // without a gap.
  EXPECT_EQ(result.numberOfWords, 2);
  EXPECT_EQ(result.words->value("0"), "кіт");
  EXPECT_EQ(result.words->value("1"), "ліс");
  EXPECT_FALSE(result.fromCache);
  EXPECT_FALSE(result.missing);
  EXPECT_EQ(result.resourcePath, "WordLists/ua");
  EXPECT_THAT(platform.lines, ElementsAre("reload dictionary called", "words: 2", "VOCABYLARY LOAD TIME:1.234"));
  EXPECT_EQ(cache.getDictionaryFromCache("ua"), result.words);
}

TEST(DictionaryReload, SecondStartInTheSameLanguageTakesTheCachedList) {
  FakePlatform platform;
  platform.resources["WordLists/en"] = "cat\ndog\n";
  VocabularyCache cache;
  const ReloadResult first = reloadDictionary("en", cache, platform.services());
  // Cleared so that the check below sees the second load alone. A load from the cache logs no word
  // count.
  platform.lines.clear();
  const ReloadResult second = reloadDictionary("en", cache, platform.services());
  EXPECT_EQ(platform.reads["WordLists/en"], 1);
  EXPECT_TRUE(second.fromCache);
  // Compares pointers: the second load hands out the very same list, not an equal copy.
  EXPECT_EQ(second.words, first.words);
  EXPECT_EQ(second.numberOfWords, 2);
  EXPECT_THAT(platform.lines, ElementsAre("reload dictionary called", "VOCABYLARY LOAD TIME:0"));
}

TEST(DictionaryReload, CacheSurvivesARestartIntoAnotherLanguageAndBack) {
  FakePlatform platform;
  platform.resources["WordLists/ua"] = "кіт\n";
  platform.resources["WordLists/ru"] = "кот\nлес\nдом\n";
  VocabularyCache cache;
  // Each restart rebuilds the application state; only the cache carries over.
  for (const char* language : {"ua", "ru", "ua", "ru", "ua"}) {
    const ReloadResult result = reloadDictionary(language, cache, platform.services());
    ASSERT_NE(result.words, nullptr) << language;
    EXPECT_EQ(result.numberOfWords, std::string(language) == "ua" ? 1 : 3) << language;
  }
  // Five loads, but one read for each language: the later loads are served from the cache.
  EXPECT_EQ(platform.reads["WordLists/ua"], 1);
  EXPECT_EQ(platform.reads["WordLists/ru"], 1);
}

TEST(DictionaryReload, MissingResourceGivesNoListAndIsTriedAgainLater) {
  FakePlatform platform;
  VocabularyCache cache;
  const ReloadResult result = reloadDictionary("en", cache, platform.services());
  EXPECT_EQ(result.words, nullptr);
  EXPECT_EQ(result.numberOfWords, 0);
  EXPECT_TRUE(result.missing);
  EXPECT_THAT(platform.lines,
              ElementsAre("reload dictionary called", "word list missing: WordLists/en", "VOCABYLARY LOAD TIME:0"));
  // A failed load leaves nothing in the cache. A stored empty result would keep the later attempt
  // from reading the resource once it is there.
  EXPECT_EQ(cache.getDictionaryFromCache("en"), nullptr);

  platform.resources["WordLists/en"] = "cat\n";
  const ReloadResult later = reloadDictionary("en", cache, platform.services());
  ASSERT_NE(later.words, nullptr);
  EXPECT_EQ(later.numberOfWords, 1);
  // One failed read and one that worked.
  EXPECT_EQ(platform.reads["WordLists/en"], 2);
}

TEST(DictionaryReload, AnEmptyResourceIsAnEmptyListNotAMissingOne) {
  FakePlatform platform;
  // Only blank lines: the resource exists, so the result is a list with no words. Callers can tell
  // this from a missing resource by the non-null pointer and the flag.
  platform.resources["WordLists/en"] = "\n\n";
  VocabularyCache cache;
  const ReloadResult result = reloadDictionary("en", cache, platform.services());
  ASSERT_NE(result.words, nullptr);
  EXPECT_FALSE(result.missing);
  EXPECT_EQ(result.numberOfWords, 0);
  EXPECT_THAT(platform.lines, ElementsAre("reload dictionary called", "words: 0", "VOCABYLARY LOAD TIME:0"));
}

TEST(DictionaryReload, LanguageCodesThatAreNotPlainCodesReadNothing) {
  for (const char* language : {"", "../en", "en/../ru", "EN", "e n", "toolongcode"}) {
    FakePlatform platform;
    // A resource is placed at exactly the path the code would form, so a load that skipped the
    // check would find it and succeed. The empty read counter shows that the code is refused
    // before any lookup, and the caller gets the same result as for a missing list.
    platform.resources[std::string("WordLists/") + language] = "cat\n";
    VocabularyCache cache;
    const ReloadResult result = reloadDictionary(language, cache, platform.services());
    EXPECT_TRUE(platform.reads.empty()) << language;
    EXPECT_TRUE(result.missing) << language;
    EXPECT_EQ(result.words, nullptr) << language;
  }
}

TEST(DictionaryReload, LoadTimeIsMillisecondsOverAThousand) {
  // Trailing zeros are dropped, so 50 ms is "0.05" and 61500 ms is "61.5". Whole seconds have no
  // decimal point, and 100000 s is still written out in full.
  const std::vector<std::pair<std::int64_t, std::string>> cases{{0, "0"},        {1, "0.001"},         {50, "0.05"},
                                                                {999, "0.999"},  {1000, "1"},          {1234, "1.234"},
                                                                {61500, "61.5"}, {100000000, "100000"}};
  for (const auto& [ms, text] : cases) {
    EXPECT_EQ(secondsText(ms), text) << ms;
  }
}

}  // namespace
}  // namespace dictionary
