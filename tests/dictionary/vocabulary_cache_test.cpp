/*
 * Checks the word list cache: the first live object holds the static pointer, and lists are kept
 * by language. Nested scopes set the order in which the objects are built and destroyed.
 */
#include "dictionary/vocabulary_cache.h"

#include <gtest/gtest.h>

#include <memory>

namespace dictionary {
namespace {

// Each call makes a new list, so comparing pointers tells exactly which one the cache returned.
std::shared_ptr<const WordList> listOf(const char* text) {
  return std::make_shared<const WordList>(WordList::fromText(text));
}

TEST(VocabularyCache, FirstInstanceStaysTheInstanceAndKeepsItsLists) {
  // Needs a start with no cache alive anywhere in the process.
  ASSERT_EQ(VocabularyCache::instance, nullptr);
  {
    VocabularyCache first;
    EXPECT_TRUE(first.alive());
    EXPECT_EQ(VocabularyCache::instance, &first);
    first.storeDictionary("ua", listOf("кіт\n"));
    {
      VocabularyCache second;
      EXPECT_FALSE(second.alive());
      EXPECT_EQ(VocabularyCache::instance, &first);
      EXPECT_TRUE(second.cachedDictionaries.empty());
    }
    // The second one going away leaves the first in place.
    EXPECT_EQ(VocabularyCache::instance, &first);
    ASSERT_NE(first.getDictionaryFromCache("ua"), nullptr);
    EXPECT_TRUE(first.getDictionaryFromCache("ua")->hasWord("кіт"));
  }
  EXPECT_EQ(VocabularyCache::instance, nullptr);
  // With the first one gone the place is free again, so a new cache can take it.
  VocabularyCache next;
  EXPECT_TRUE(next.alive());
  EXPECT_EQ(VocabularyCache::instance, &next);
}

TEST(VocabularyCache, ListsArePerLanguageAndAStoreReplaces) {
  VocabularyCache cache;
  EXPECT_EQ(cache.getDictionaryFromCache("ru"), nullptr);
  const auto ua = listOf("кіт\n");
  const auto ru = listOf("кот\n");
  cache.storeDictionary("ua", ua);
  cache.storeDictionary("ru", ru);
  EXPECT_EQ(cache.getDictionaryFromCache("ua"), ua);
  EXPECT_EQ(cache.getDictionaryFromCache("ru"), ru);
  EXPECT_EQ(cache.getDictionaryFromCache("en"), nullptr);
  const auto replacement = listOf("ліс\n");
  cache.storeDictionary("ua", replacement);
  EXPECT_EQ(cache.getDictionaryFromCache("ua"), replacement);
  // The replacement took over the "ua" entry, and the failed lookups of "ru" and "en" added none.
  EXPECT_EQ(cache.cachedDictionaries.size(), 2u);
}

}  // namespace
}  // namespace dictionary
