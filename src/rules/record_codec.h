#pragma once
// The byte form of one game record: our own versioned little-endian format
// (layout in docs/save-file.md). Encoding and decoding are exact inverses:
// every field, absent vs empty and the order of map entries come back as
// they were. Decoding trusts nothing in its input and reports every fault
// as an error value; it never throws and never reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "rules/progress_data.h"

namespace rules {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kRecordMagic[4] = {'V', 'D', 'R', 'C'};
// Version 2 adds the joker cells after the fields of version 1; a record
// without them is written as version 1, so each record has one encoding.
// Version 3 (a record with seats, hints or a review) has the joker cells
// optional, then those three, each optional.
inline constexpr std::uint16_t kRecordFormatVersion = 3;

// Most entries one map may hold. A game needs 225 (the board); the cap keeps a
// hostile file from making the decoder's keyed inserts quadratic in its size.
inline constexpr std::size_t kMaxMapEntries = 1024;

enum class CodecError {
  BadMagic,            // the input does not start with the record magic
  UnsupportedVersion,  // a format version this build cannot read
  Truncated,           // the input ends inside a field
  LengthOutOfRange,    // a count or length larger than the bytes left can hold,
                       // or a map larger than kMaxMapEntries
  BadFlag,             // a flag or presence byte other than 0 or 1
  InvalidText,         // a text that is not well-formed UTF-8
  DuplicateKey,        // a map names the same key twice
  TrailingBytes,       // bytes left over after the last field
  TooLarge,            // (encoding) a size beyond 32 bits or a map beyond kMaxMapEntries
};

std::string_view codecErrorName(CodecError code);

struct CodecFailure {
  CodecError code;
  std::size_t offset = 0;  // where in the input the fault was found
  std::string message;     // for logs: which field and why
};

// Either a value or the reason there is none. value() on a failure throws
// std::bad_variant_access: check ok() first.
template <class T>
class CodecResult {
 public:
  CodecResult(T value) : state_(std::move(value)) {}                 // NOLINT: implicit by design
  CodecResult(CodecFailure failure) : state_(std::move(failure)) {}  // NOLINT
  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const CodecFailure& error() const { return std::get<CodecFailure>(state_); }

 private:
  std::variant<T, CodecFailure> state_;
};

// Fails only for what the decoder would refuse: a text that is not UTF-8, a
// size beyond 32 bits, a map beyond kMaxMapEntries.
CodecResult<Bytes> encodeRecord(const ProgressData& record);

CodecResult<ProgressData> decodeRecord(std::span<const std::uint8_t> bytes);

}  // namespace rules
