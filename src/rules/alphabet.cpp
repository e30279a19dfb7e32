#include "rules/alphabet.h"

#include "rules/letter_sets.h"

namespace rules {

Alphabet::Alphabet(std::string_view language, RandomSource& random)
    : language_(normalisedLanguage(language)), random_(&random) {
  for (const auto& row : letterSetFor(language_)) {
    index_.emplace(std::string(row.letter), static_cast<int32_t>(LettersList.size()));
    LettersList.push_back(Letters{std::string(row.letter), row.qty, row.score});
  }
}

void Alphabet::FillLettersFeed() {
  for (const auto& l : LettersList) {
    for (int32_t i = 0; i < l.qty; ++i) LettersFeed.push_back(l.letter);
  }
}

void Alphabet::ResetFeed() {
  LettersFeed.clear();
  FillLettersFeed();
}

void Alphabet::setLettersFeed(const std::vector<std::string>& feed) {
  std::vector<std::string> kept;
  kept.reserve(feed.size());
  for (const auto& entry : feed) {
    if (entry.empty() || entry == " ") continue;
    kept.push_back(entry);
  }
  LettersFeed = std::move(kept);
}

std::string Alphabet::GetRandomLetter() {
  if (LettersFeed.empty()) return {};
  const std::size_t at = random_->below(LettersFeed.size()) % LettersFeed.size();
  std::string letter = std::move(LettersFeed[at]);
  LettersFeed.erase(LettersFeed.begin() + static_cast<std::ptrdiff_t>(at));
  return letter;
}

int32_t Alphabet::indexOf(std::string_view letter) const {
  const auto it = index_.find(std::string(letter));
  return it == index_.end() ? -1 : it->second;
}

int32_t Alphabet::GetLetterScore(std::string_view letter) const {
  const int32_t i = indexOf(letter);
  return i < 0 ? 0 : LettersList[static_cast<std::size_t>(i)].score;
}

bool Alphabet::inSet(std::string_view letter) const { return quantityOf(letter) > 0; }

int32_t Alphabet::quantityOf(std::string_view letter) const {
  const int32_t i = indexOf(letter);
  return i < 0 ? 0 : LettersList[static_cast<std::size_t>(i)].qty;
}

int32_t Alphabet::setSize() const {
  int32_t n = 0;
  for (const auto& l : LettersList) n += l.qty;
  return n;
}

std::string gameLanguage(const std::optional<std::string>& recordLanguage, std::string_view interfaceLanguage) {
  return std::string(normalisedLanguage(recordLanguage ? std::string_view(*recordLanguage) : interfaceLanguage));
}

}  // namespace rules
