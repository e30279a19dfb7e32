#pragma once
// The fast reading of a stored record: straight from the parser's events
// into the record, without a JSON document. It takes the record only in
// the shape recordToJson writes (integers, strings, lists, maps as
// [key, value] pairs, each key once); for anything else it gives nullopt
// and recordFromJson reads the text as a document, which decides every
// other shape as before.
#include <optional>
#include <string>

#include "rules/progress_data.h"

namespace server::game::detail {

std::optional<rules::ProgressData> readWrittenRecord(const std::string& text);

// Builds a map of a record from its [key, value] pairs in order, as the
// document reading does: a later pair of the same key replaces the value.
template <class V>
class RecordMapBuilder {
 public:
  void reserve(std::size_t n) { map_.reserve(n); }
  void add(int32_t key, V value) {
    // Keys in ascending order (as every writer of records puts them) are new
    // without a search: a board's 225 cells made 25,000 key comparisons.
    ascending_ = ascending_ && (map_.empty() || key > last_);
    if (ascending_) {
      map_.appendNew(key, std::move(value));
    } else {
      map_.set(key, std::move(value));
    }
    last_ = key;
  }
  rules::OrderedMap<int32_t, V> take() { return std::move(map_); }

 private:
  rules::OrderedMap<int32_t, V> map_;
  bool ascending_ = true;
  int32_t last_ = 0;
};

}  // namespace server::game::detail
