#pragma once
// A map that keeps its entries in insertion order. Records keep the order their
// writer used, and the save file must give it back unchanged.
#include <algorithm>
#include <utility>
#include <vector>

namespace rules {

template <class K, class V>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  // Sets the value of key, appending the key when it is new.
  void set(const K& key, V value) {
    if (auto* v = find(key)) {
      *v = std::move(value);
    } else {
      entries_.emplace_back(key, std::move(value));
    }
  }
  // Appends without the search for an existing key; the caller knows it is new.
  void appendNew(const K& key, V value) { entries_.emplace_back(key, std::move(value)); }
  void reserve(std::size_t n) { entries_.reserve(n); }
  V* find(const K& key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
  }
  const V* find(const K& key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
  }
  bool contains(const K& key) const { return find(key) != nullptr; }
  // The value of key, or fallback when the key is missing.
  V get(const K& key, V fallback = V{}) const {
    const V* v = find(key);
    return v ? *v : fallback;
  }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  void clear() { entries_.clear(); }
  bool operator==(const OrderedMap&) const = default;

 private:
  std::vector<value_type> entries_;
};

}  // namespace rules
