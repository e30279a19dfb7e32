/*
 * Indexes a text of lines without copying the words: fromText records where each non-empty line
 * starts, and word rebuilds a view by looking for the next newline. value uses the entry order,
 * while hasWord goes through sortedWord, which applies the sorted permutation when there is one.
 * The views point into text_, so they must not outlive the list.
 */
#include "dictionary/word_list.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace dictionary {

WordList WordList::fromText(std::string text) {
  WordList list;
  if (text.size() > kMaxTextBytes) {
    return list;
  }
  list.text_ = std::move(text);
  const std::string_view all(list.text_);
  std::size_t pos = 0;
  while (pos < all.size()) {
    std::size_t end = all.find('\n', pos);
    if (end == std::string_view::npos) {
      end = all.size();
    }
    // The text "b\n\na" gives the starts 0 and 3; the empty piece at 2 is dropped and takes no
    // entry number.
    if (end > pos) {
      list.starts_.push_back(static_cast<std::uint32_t>(pos));
    }
    pos = end + 1;
  }
  list.starts_.shrink_to_fit();

  bool ordered = true;
  // Stops at the first pair out of order. Equal neighbours count as ordered, so duplicates side by
  // side need no permutation.
  for (std::size_t i = 1; i < list.starts_.size() && ordered; ++i) {
    ordered = list.word(i - 1) <= list.word(i);
  }
  if (!ordered) {
    // For the entries "b", "a" byWord_ becomes {1, 0}, while starts_ keeps the entry order that
    // value relies on.
    list.byWord_.resize(list.starts_.size());
    for (std::size_t i = 0; i < list.byWord_.size(); ++i) {
      list.byWord_[i] = static_cast<std::uint32_t>(i);
    }
    std::stable_sort(list.byWord_.begin(), list.byWord_.end(),
                     [&list](std::uint32_t a, std::uint32_t b) { return list.word(a) < list.word(b); });
  }
  return list;
}

std::string_view WordList::word(std::size_t i) const {
  const std::size_t start = starts_[i];
  const char* begin = text_.data() + start;
  const void* newline = std::memchr(begin, '\n', text_.size() - start);
  const std::size_t length = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin)
                                     : text_.size() - start;
  return {begin, length};
}

std::string_view WordList::sortedWord(std::size_t rank) const { return word(byWord_.empty() ? rank : byWord_[rank]); }

std::optional<std::string_view> WordList::value(std::string_view key) const {
  if (key.empty() || key.front() < '0' || key.front() > '9' || (key.size() > 1 && key.front() == '0')) {
    return std::nullopt;
  }
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
  // from_chars stops at the first non-digit, so the end test rejects "12a"; a number too large for
  // size_t sets error.
  if (error != std::errc() || end != key.data() + key.size() || index >= starts_.size()) {
    return std::nullopt;
  }
  return word(index);
}

bool WordList::hasWord(std::string_view wanted) const {
  // Finds the first rank whose word is not less than wanted. Looking for "b" among "a", "b" moves
  // high to 1, then low to 1, where the word matches. low can end at the size, so that is tested
  // before sortedWord is called.
  std::size_t low = 0;
  std::size_t high = starts_.size();
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (sortedWord(mid) < wanted) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low < starts_.size() && sortedWord(low) == wanted;
}

std::size_t WordList::bytesHeld() const {
  return text_.capacity() + starts_.capacity() * sizeof(std::uint32_t) + byWord_.capacity() * sizeof(std::uint32_t);
}

}  // namespace dictionary
