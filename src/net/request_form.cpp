/*
 * Collects a request's fields as text pairs, one per key, and writes them as a JSON object in the
 * order the keys were first added.
 */
#include "net/request_form.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace net {

RequestForm& RequestForm::add(std::string key, std::string value) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
  if (it != entries_.end()) {
    // A repeated key takes the new value but keeps its place.
    it->second = std::move(value);
  } else {
    entries_.emplace_back(std::move(key), std::move(value));
  }
  return *this;
}

RequestForm& RequestForm::addFlag(std::string key, bool value) {
  // False adds nothing, and leaves an earlier "true" standing.
  if (value) add(std::move(key), std::string("true"));
  return *this;
}

// The result points into the form, so use it before the form changes.
const std::string* RequestForm::find(std::string_view key) const {
  for (const auto& e : entries_) {
    if (e.first == key) return &e.second;
  }
  return nullptr;
}

std::string RequestForm::toJson() const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : entries_) object[key] = value;
  // Invalid UTF-8 from a player's input is replaced rather than thrown on.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace net
