#pragma once
// A request to the server: text keys to text values in the order they were
// added, "action" first. It travels as one JSON object of strings.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

class RequestForm {
 public:
  explicit RequestForm(std::string action) { add("action", std::move(action)); }

  // Keys are unique: adding a key again replaces its value in place.
  RequestForm& add(std::string key, std::string value);
  RequestForm& add(std::string key, long long value) { return add(std::move(key), std::to_string(value)); }
  RequestForm& add(std::string key, int value) { return add(std::move(key), std::to_string(value)); }
  // A flag travels as "true" and is left out when false.
  RequestForm& addFlag(std::string key, bool value);

  const std::string& action() const { return entries_.front().second; }
  // Null when the key is absent.
  const std::string* find(std::string_view key) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
  std::string toJson() const;

  bool operator==(const RequestForm&) const = default;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace net
