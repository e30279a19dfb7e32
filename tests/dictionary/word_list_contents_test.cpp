// What the shipped lists hold: common nouns a player expects (the irregular,
// indeclinable, plural-only and adjective-declined ones the build rules are
// easiest to lose), and none of the names, abbreviations, slurs and
// obscenities the lists leave out.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/word_list.h"

namespace {

struct Expectation {
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

const std::map<std::string, Expectation>& expectations() {
  static const std::map<std::string, Expectation> table = {
      {"ua",
       {// irregular nouns whose forms hunspell-uk writes out
        {"друг", "четвер", "хабар", "якір", "позов", "схов", "мати", "вісь",
         // a noun flag beside an adjective's
         "ванна", "гірка",
         // declined like adjectives
         "шампанське", "набережна", "диспетчерська", "наречена", "вагітна", "перехожий",
         // indeclinable, and compounds of them
         "досьє", "ательє", "пенальті", "сальто", "кафе", "таксі", "журі", "інтерв'ю", "кіножурі",
         // plural-only
         "сутінки", "шпалери", "похорони", "вершки", "пластівці", "гроші", "двері", "ножиці", "окуляри",
         // everyday words, with the apostrophe
         "лютий", "дівча", "загс", "колгосп", "сім'я", "м'ясо", "п'ятниця", "хліб", "вода", "доставка", "шашки"},
        // names and brands, slurs and obscenities, words that are not nouns
        {"бондаренко",
         "коваленко",
         "шевченко",
         "енко",
         "вольво",
         "фейсбук",
         "жек",
         "гулаг",
         "неп",
         "жид",
         "жидівка",
         "кацап",
         "москаль",
         "курва",
         "підар",
         "хохлушка",
         "мудак",
         "шльондра",
         "ми",
         "ти",
         "ну",
         "зі",
         "коли",
         "лютого",
         "друга",
         "осі",
         "позову",
         "четверга",
         "багатий",
         "безробітний",
         "суперефективний"}}},
      {"ru",
       {// plural-only, also when OpenCorpora files them under a singular
        {"деньги", "шашки", "городки", "брюки", "сутки", "ножницы", "очки", "часы",
         // strict ё beside the е-spellings that are words of their own
         "лён", "лен", "нёбо", "небо", "ёлка", "самолёт", "ёж",
         // common nouns that are also names or places
         "роза", "вера", "лев", "бык", "восток", "жук", "волга", "лука", "сари", "батыр",
         // everyday and indeclinable; rude but ordinary words stay
         "хлеб", "вода", "кофе", "пальто", "такси", "вуз", "колхоз", "жопа", "говно", "сука", "хохол", "чурка"},
        {// names and places
         "абдулхай", "магомедали", "данута", "калерия", "ирма", "рената", "винница", "кабул", "филадельфия",
         // abbreviations
         "сми", "озу", "биос", "субд", "нэк", "уаз", "жэк", "нэп", "гулаг", "бтр",
         // slurs and obscenities
         "жид", "хач", "кацап", "москаль", "пиндос", "негритос", "пидорас", "блядь", "хуй", "пизда", "ебальник",
         // adjectives, and е for ё
         "красный", "начальничий", "елка", "самолет", "еж"}}},
      {"en",
       {// units and common words that share a spelling with a name
        {"tesla", "teslas", "gauss", "fermi", "henry", "gilbert", "darcy", "morale", "morales", "charlotte", "kemp",
         "snell", "jesses", "billies", "ben", "jo", "lima", "boston", "missy", "cray",
         // everyday words and forms, vowelless real words
         "cat", "dogs", "house", "water", "ran", "geese", "brr", "hmm", "crwth", "damn", "hell", "spice"},
        {// names and their plurals
         "einstein", "einsteins", "alaska", "alaskas", "bangkok", "bangkoks", "john", "johns", "paris", "parises",
         "james", "jameses", "amelia", "carmen", "ubuntu", "zorro", "honda", "hondas",
         // abbreviations and units without a vowel
         "kb", "ms", "ln",
         // slurs and obscenities
         "fuck", "cunt", "nigger", "kike", "chink", "gook", "dago"}}},
  };
  return table;
}

std::string shippedListText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class WordListContents : public ::testing::TestWithParam<std::string> {};

TEST_P(WordListContents, HoldsCommonNounsAndNoNamesAbbreviationsOrSlurs) {
  const std::string language = GetParam();
  const auto list = dictionary::WordList::fromText(
      shippedListText(std::string(VERDANO_SOURCE_DIR) + "/assets/WordLists/" + language));
  ASSERT_FALSE(list.empty()) << "no list for " << language;
  const Expectation& expected = expectations().at(language);
  for (const auto& word : expected.present) {
    EXPECT_TRUE(list.hasWord(word)) << language << " lacks '" << word << "'";
  }
  for (const auto& word : expected.absent) {
    EXPECT_FALSE(list.hasWord(word)) << language << " holds '" << word << "'";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WordListContents, ::testing::Values("ua", "ru", "en"),
                         [](const auto& info) { return info.param; });

}  // namespace
