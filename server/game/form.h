#pragma once
// A request as the client sends it: a flat object of text values. Numbers
// come as decimal text and flags as "true"; anything else is read as absent,
// so a wrong-typed member can never crash a handler.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "transport/packet.h"

namespace server::game {

class Form {
 public:
  // The message must outlive the form; it is read, never copied.
  explicit Form(const verdano::transport::Json& message);

  bool has(std::string_view key) const;
  // The member's text; empty when absent or not a string.
  std::string text(std::string_view key) const;
  // The same without a copy; nullptr when absent or not a string.
  const std::string* textRef(std::string_view key) const;
  bool flag(std::string_view key) const { return text(key) == "true"; }
  // Plain decimal (an optional '-', digits, no spaces), within int64; nullopt otherwise.
  std::optional<std::int64_t> integer(std::string_view key) const;
  std::string action() const { return text("action"); }
  const verdano::transport::Json& json() const { return message_; }

 private:
  const verdano::transport::Json* member(std::string_view key) const;

  const verdano::transport::Json& message_;
  // The members by a hash of their name, sorted, for large objects only (a
  // save has some 250): the insertion-ordered object finds by walking its
  // members. Sorting hashes, not names that share their first ten letters
  // ("boardCell_"), makes the index some four times quicker to build.
  struct Entry {
    std::uint64_t hash;
    std::string_view key;
    const verdano::transport::Json* value;
  };
  std::vector<Entry> index_;
};

std::optional<std::int64_t> parseDecimal(std::string_view text);

}  // namespace server::game
