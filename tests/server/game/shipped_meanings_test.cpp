// The meanings and marks the server ships (assets/meanings with the shipped
// lists): a common word shows its own sense, not a proper noun's that shares
// its spelling, and a common noun is not marked as a place or a name.
#include <gtest/gtest.h>

#include <string>

#include "game/word_data.h"

namespace {

const server::game::WordData& shipped() {
  static const auto data = server::game::WordData::load(std::string(VERDANO_SOURCE_DIR) +
                                                        "/assets/WordLists:" + VERDANO_SOURCE_DIR + "/assets/meanings");
  return data;
}

TEST(ShippedMeanings, CommonWordsShowTheirOwnSense) {
  struct Case {
    const char* word;
    const char* contains;  // in the meaning
    const char* never;     // the proper noun's sense it must not show
  };
  const Case cases[] = {{"does", "female", "department"},      {"doe", "female", "department"},
                        {"barber", "hairdresser", "composer"}, {"acts", "form of act", "Testament"},
                        {"china", "porcelain", "Asia"},        {"turkey", "bird", "Asia"},
                        {"tesla", "unit", "inventor"}};
  for (const auto& c : cases) {
    const std::string meaning = shipped().info("en", c.word).meaning;
    EXPECT_NE(meaning.find(c.contains), std::string::npos) << c.word << ": " << meaning;
    EXPECT_EQ(meaning.find(c.never), std::string::npos) << c.word << ": " << meaning;
  }
}

TEST(ShippedMeanings, CommonNounsAreNotPlacesOrNames) {
  for (const char* word : {"бык", "восток", "роза", "жук", "вера", "лев"}) {
    const auto marks = shipped().info("ru", word).marks;
    EXPECT_TRUE(shipped().hasWord("ru", word)) << word;
    EXPECT_FALSE(marks.geo) << word;
    EXPECT_FALSE(marks.proper) << word;
  }
  // Names and places outside the list keep their marks, plural-only nouns theirs.
  EXPECT_TRUE(shipped().info("ru", "москва").marks.geo);
  EXPECT_TRUE(shipped().info("ru", "иван").marks.proper);
  EXPECT_TRUE(shipped().info("ru", "деньги").marks.plural);
}

TEST(ShippedMeanings, APhoneApostropheFindsTheWord) {
  EXPECT_TRUE(shipped().hasWord("ua", "М\u2019ЯСО"));
  EXPECT_TRUE(shipped().hasWord("ua", "сім\u02BCя"));
}

}  // namespace
