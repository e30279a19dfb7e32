/*
 * Reads members of a JSON request by name and turns what is missing or of the wrong type into an
 * empty or absent value. The lookups go through member(), which walks a small object and searches
 * a sorted hash index for a large one. The index points into the message, so the message must not
 * change while the form is in use.
 */
#include "game/form.h"

#include <algorithm>
#include <charconv>

namespace server::game {

namespace {

// Below this a walk over the members is as quick as a search of an index.
constexpr std::size_t kIndexedSize = 16;

// FNV-1a: short names, no need for more.
std::uint64_t nameHash(std::string_view key) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

Form::Form(const verdano::transport::Json& message) : message_(message) {
  if (!message_.is_object() || message_.size() < kIndexedSize) return;
  const auto& members = message_.get_ref<const verdano::transport::Json::object_t&>();
  index_.reserve(members.size());
  for (const auto& [k, v] : members) index_.push_back(Entry{nameHash(k), k, &v});
  // Keys are unique within an object; equal hashes are told apart by name.
  std::sort(index_.begin(), index_.end(), [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
}

const verdano::transport::Json* Form::member(std::string_view key) const {
  if (!message_.is_object()) return nullptr;
  // An empty index means the object was too small to be worth one, not that it has no members.
  if (index_.empty()) {
    const auto it = message_.find(key);
    return it == message_.end() ? nullptr : &*it;
  }
  const std::uint64_t h = nameHash(key);
  // This lands on the first entry of a run of equal hashes, so stepping forward meets every
  // candidate.
  auto it = std::lower_bound(index_.begin(), index_.end(), h, [](const Entry& e, std::uint64_t v) { return e.hash < v; });
  for (; it != index_.end() && it->hash == h; ++it) {
    if (it->key == key) return it->value;
  }
  return nullptr;
}

bool Form::has(std::string_view key) const { return member(key) != nullptr; }

const std::string* Form::textRef(std::string_view key) const {
  const auto* m = member(key);
  return m && m->is_string() ? m->get_ptr<const std::string*>() : nullptr;
}

std::string Form::text(std::string_view key) const {
  const auto* t = textRef(key);
  return t ? *t : std::string();
}

std::optional<std::int64_t> parseDecimal(std::string_view text) {
  // The longest int64, -9223372036854775808, has 20 characters.
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // Parsing stops at the first character that is no digit: "12a" leaves ptr on the a and is
  // refused. A value beyond int64 sets ec.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

std::optional<std::int64_t> Form::integer(std::string_view key) const {
  const auto* t = textRef(key);
  return t ? parseDecimal(*t) : std::nullopt;
}

}  // namespace server::game
