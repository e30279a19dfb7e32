#include "game/form.h"

#include <charconv>

namespace server::game {

Form::Form(const verdano::transport::Json& message) : message_(message) {}

bool Form::has(std::string_view key) const {
  return message_.is_object() && message_.contains(key);
}

std::string Form::text(std::string_view key) const {
  if (!message_.is_object()) return {};
  const auto it = message_.find(key);
  if (it == message_.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

std::optional<std::int64_t> parseDecimal(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

std::optional<std::int64_t> Form::integer(std::string_view key) const {
  return parseDecimal(text(key));
}

}  // namespace server::game
