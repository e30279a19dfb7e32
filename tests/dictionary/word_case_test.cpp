// Typed words meet the lists in their form: a phone keyboard's apostrophes
// (’ U+2019, ʼ U+02BC) are the lists' ' (U+0027); other quotes are not.
#include <gtest/gtest.h>

#include <string>

#include "dictionary/word_case.h"

namespace {

struct Typed {
  std::string typed;
  std::string plain;   // plainApostrophes
  std::string lookup;  // lowerCaseWord
};

class TypedApostrophes : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedApostrophes, BecomeTheListsApostrophe) {
  EXPECT_EQ(dictionary::plainApostrophes(GetParam().typed), GetParam().plain);
  EXPECT_EQ(dictionary::lowerCaseWord(GetParam().typed), GetParam().lookup);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedApostrophes,
                         ::testing::Values(Typed{"М\u2019ЯСО", "М'ЯСО", "м'ясо"}, Typed{"м\u02BCясо", "м'ясо", "м'ясо"},
                                           Typed{"п'ять", "п'ять", "п'ять"}, Typed{"\u2019\u2019", "''", "''"},
                                           // an opening quote, a prime and a cut sequence stay as they are
                                           Typed{"М\u2018Я", "М\u2018Я", "м\u2018я"},
                                           Typed{"М\u2032Я", "М\u2032Я", "м\u2032я"},
                                           Typed{"a\xE2\x80", "a\xE2\x80", "a\xE2\x80"}));

}  // namespace
