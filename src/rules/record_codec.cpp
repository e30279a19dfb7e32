/*
 * Turns a game record into bytes and back: a magic, a 16-bit version, the version 1 fields, then
 * what versions 2 and 3 add. Numbers are little-endian, and texts, lists and maps start with a
 * 32-bit count. The visit functions walk the fields and call either Writer or Reader, which offer
 * the same calls. Each call returns false on failure, which ends the walk and leaves the reason in
 * failure(). The version is chosen from the fields a record has, and decoding must use up the
 * whole input.
 */
#include "rules/record_codec.h"

#include <limits>
#include <optional>
#include "text/utf8.h"

namespace rules {

namespace {

// Smallest encodings, used to refuse counts the remaining bytes cannot hold
// before anything is allocated for them.
constexpr std::size_t kMinTextBytes = 4;  // length prefix of an empty text
constexpr std::size_t kMinListBytes = 4;  // count of an empty list
constexpr std::size_t kInt32Bytes = 4;

// Has the reader's call shapes (value, field name) so that visitFields
// drives both directions.
class Writer {
 public:
  void u8(std::uint8_t v) { out_.push_back(v); }
  // Low byte first: version 3 is written as 03 00.
  void u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) u8(static_cast<std::uint8_t>(v >> shift));
  }
  // Cannot fail, but returns true so that it fits the && chain in visitFields. The unused name
  // stands where the reader takes one for its messages.
  bool i32(std::int32_t v, const char*) {
    u32(static_cast<std::uint32_t>(v));
    return true;
  }
  bool flag(bool v, const char*) {
    u8(v ? 1 : 0);
    return true;
  }
  bool count(std::size_t n, const char* field) {
    if (n > std::numeric_limits<std::uint32_t>::max()) {
      return fail(CodecError::TooLarge, field, "more than 2^32-1 entries");
    }
    u32(static_cast<std::uint32_t>(n));
    return true;
  }
  bool text(const std::string& s, const char* field) {
    // Checked before the length is written. The reader refuses the same texts, so bad text is
    // reported when saving and not only when the record is loaded.
    if (!text::isWellFormedUtf8(s)) return fail(CodecError::InvalidText, field, "text is not UTF-8");
    // The length counts bytes, not letters: one Cyrillic letter gives 2.
    if (!count(s.size(), field)) return false;
    out_.insert(out_.end(), s.begin(), s.end());
    return true;
  }
  bool list(const TextList& items, const char* field) {
    if (!count(items.size(), field)) return false;
    for (const auto& s : items) {
      if (!text(s, field)) return false;
    }
    return true;
  }
  bool numbers(const std::vector<std::int32_t>& items, const char* field) {
    if (!count(items.size(), field)) return false;
    for (std::int32_t v : items) i32(v, field);
    return true;
  }
  bool value(const std::string& s, const char* field) { return text(s, field); }
  bool value(const TextList& l, const char* field) { return list(l, field); }
  bool value(std::int32_t v, const char* field) { return i32(v, field); }

  // Writes key and value pairs in the map's own insertion order, unsorted, so the order survives.
  // The entry limit is the one the reader applies, so a map too large to be read back is refused
  // here.
  template <class V>
  bool map(const OrderedMap<std::int32_t, V>& m, std::size_t /*minValueBytes*/, const char* field) {
    if (m.size() > kMaxMapEntries) return fail(CodecError::TooLarge, field, "more map entries than allowed");
    if (!count(m.size(), field)) return false;
    for (const auto& [key, v] : m) {
      i32(key, field);
      if (!value(v, field)) return false;
    }
    return true;
  }
  // A flag byte, then the value if there is one. This keeps absent and empty apart: an absent text
  // is the byte 00, an empty one is 01 followed by four zero bytes of length.
  template <class T, class Put>
  bool optional(const std::optional<T>& v, const char* field, Put put) {
    flag(v.has_value(), field);
    return !v || put(*v);
  }

  // Moves the buffer out, so call it once, after the last field.
  Bytes take() { return std::move(out_); }
  const std::optional<CodecFailure>& failure() const { return failure_; }

 private:
  // The reported position is the number of bytes written so far, not an offset in some input.
  bool fail(CodecError code, const char* field, const char* why) {
    failure_ = CodecFailure{code, out_.size(), std::string(field) + ": " + why};
    return false;
  }

  Bytes out_;
  std::optional<CodecFailure> failure_;
};

// Reads from a span it does not own, so the bytes must outlive the reader. Each step checks that
// enough bytes are left before it moves pos_, so pos_ never passes the end and remaining() cannot
// wrap around.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}

  std::size_t remaining() const { return in_.size() - pos_; }
  std::size_t position() const { return pos_; }

  bool u8(std::uint8_t& v, const char* field) {
    if (!need(1, field)) return false;
    v = in_[pos_++];
    return true;
  }
  bool u16(std::uint16_t& v, const char* field) {
    if (!need(2, field)) return false;
    v = static_cast<std::uint16_t>(in_[pos_] | (in_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool u32(std::uint32_t& v, const char* field) {
    if (!need(4, field)) return false;
    v = 0;
    // Starts with the last byte, the most significant one: 04 03 02 01 becomes 0x01020304.
    for (int i = 3; i >= 0; --i) v = (v << 8) | in_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return true;
  }
  bool i32(std::int32_t& v, const char* field) {
    std::uint32_t raw = 0;
    if (!u32(raw, field)) return false;
    v = static_cast<std::int32_t>(raw);  // two's complement, defined since C++20
    return true;
  }
  bool flag(bool& v, const char* field) {
    std::uint8_t raw = 0;
    // Remembered before u8 moves on, so that a failure points at the flag byte itself and not at
    // the one after it.
    const std::size_t at = pos_;
    if (!u8(raw, field)) return false;
    if (raw > 1) return failAt(at, CodecError::BadFlag, field, "flag byte is neither 0 nor 1");
    v = raw == 1;
    return true;
  }

  // A count of items of at least minItemBytes each, checked against what is left.
  bool count(std::size_t& n, std::size_t minItemBytes, const char* field) {
    std::uint32_t raw = 0;
    const std::size_t at = pos_;
    if (!u32(raw, field)) return false;
    // Dividing avoids a product that could overflow. With 10 bytes left and items of at least 4, a
    // count of 2 passes and 3 is refused.
    if (raw > remaining() / minItemBytes) {
      return failAt(at, CodecError::LengthOutOfRange, field, "count exceeds the bytes left");
    }
    n = raw;
    return true;
  }
  bool text(std::string& s, const char* field) {
    std::size_t n = 0;
    if (!count(n, 1, field)) return false;
    s.assign(reinterpret_cast<const char*>(in_.data() + pos_), n);
    // pos_ has not moved yet, so the failure points at the first byte of the text, just after its
    // length.
    if (!text::isWellFormedUtf8(s)) return failAt(pos_, CodecError::InvalidText, field, "text is not UTF-8");
    pos_ += n;
    return true;
  }
  bool list(TextList& items, const char* field) {
    std::size_t n = 0;
    if (!count(n, kMinTextBytes, field)) return false;
    // count has limited n to a quarter of the bytes left, so a forged length cannot ask for a huge
    // list here.
    items.resize(n);
    for (auto& s : items) {
      if (!text(s, field)) return false;
    }
    return true;
  }
  bool numbers(std::vector<std::int32_t>& items, const char* field) {
    std::size_t n = 0;
    if (!count(n, kInt32Bytes, field)) return false;
    items.resize(n);
    for (auto& v : items) {
      if (!i32(v, field)) return false;
    }
    return true;
  }
  bool value(std::string& s, const char* field) { return text(s, field); }
  bool value(TextList& l, const char* field) { return list(l, field); }
  bool value(std::int32_t& v, const char* field) { return i32(v, field); }

  // Each entry takes at least its 4-byte key and minValueBytes, which bounds the count before the
  // loop starts. Entries are appended in input order, so the map keeps the order of the writer.
  template <class V>
  bool map(OrderedMap<std::int32_t, V>& m, std::size_t minValueBytes, const char* field) {
    std::size_t n = 0;
    const std::size_t at = pos_;
    if (!count(n, kInt32Bytes + minValueBytes, field)) return false;
    // The map searches its entries one by one, so the work grows with the square of n. This limit
    // keeps that bounded even when the input is long enough for more entries.
    if (n > kMaxMapEntries) return failAt(at, CodecError::LengthOutOfRange, field, "more map entries than allowed");
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t keyAt = pos_;
      std::int32_t key = 0;
      V v{};
      if (!i32(key, field)) return false;
      // Without this check set would overwrite the earlier value and the map would end up with
      // fewer entries than the count says.
      if (m.contains(key)) {
        return failAt(keyAt, CodecError::DuplicateKey, field, "the same key appears twice");
      }
      if (!value(v, field)) return false;
      m.set(key, std::move(v));
    }
    return true;
  }

  // Resets v when the flag is 0, else creates an empty value and lets get fill it. If get fails, v
  // is left partly filled, which is why decodeRecord returns the failure and not the record.
  template <class T, class Get>
  bool optional(std::optional<T>& v, const char* field, Get get) {
    bool present = false;
    if (!flag(present, field)) return false;
    if (!present) {
      v.reset();
      return true;
    }
    v.emplace();
    return get(*v);
  }

  bool failAt(std::size_t at, CodecError code, const char* field, const char* why) {
    failure_ = CodecFailure{code, at, std::string(field) + ": " + why};
    return false;
  }
  const std::optional<CodecFailure>& failure() const { return failure_; }

 private:
  bool need(std::size_t n, const char* field) {
    if (remaining() < n) return failAt(pos_, CodecError::Truncated, field, "input ends inside the field");
    return true;
  }

  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  std::optional<CodecFailure> failure_;
};

// Both directions walk the fields in declaration order through this one list,
// so the writer and the reader cannot drift apart.
template <class Io, class Record>
bool visitFields(Io& io, Record& r) {
  // The generic parameters let one list serve both directions: the record is const when writing
  // and mutable when reading.
  auto num = [&](auto& v, const char* f) { return io.i32(v, f); };
  auto textOpt = [&](auto& v, const char* f) { return io.optional(v, f, [&](auto& s) { return io.text(s, f); }); };
  auto listOpt = [&](auto& v, const char* f) { return io.optional(v, f, [&](auto& l) { return io.list(l, f); }); };
  auto mapOpt = [&](auto& v, std::size_t minValue, const char* f) {
    return io.optional(v, f, [&](auto& m) { return io.map(m, minValue, f); });
  };
  // The order of this chain is the byte format: && runs left to right and stops at the first
  // failure. Moving, adding or removing a field here makes stored records unreadable, so new
  // fields belong in a function for a later version.
  return num(r.game_id, "game_id") && num(r.playersCount, "playersCount") && num(r.youArePlayer, "youArePlayer") &&
         num(r.currentTurn, "currentTurn") && num(r.timeout, "timeout") &&
         mapOpt(r.boardData, kMinTextBytes, "boardData") && listOpt(r.LettersFeed, "LettersFeed") &&
         mapOpt(r.tilesOnHands, kMinListBytes, "tilesOnHands") && num(r.currentPlayer, "currentPlayer") &&
         mapOpt(r.scores, kInt32Bytes, "scores") && listOpt(r.newTurnLetterIds, "newTurnLetterIds") &&
         textOpt(r.lastTurnWords, "lastTurnWords") && mapOpt(r.names, kMinTextBytes, "names") &&
         mapOpt(r.avatarsId, kInt32Bytes, "avatarsId") && num(r.noOpponent, "noOpponent") &&
         num(r.pointsToAdd, "pointsToAdd") && num(r.skipCount, "skipCount") &&
         num(r.noWordsTurnsCount, "noWordsTurnsCount") && num(r.winnerId, "winnerId") &&
         textOpt(r.gameEndedDate, "gameEndedDate") && textOpt(r.hostFriendsGame, "hostFriendsGame") &&
         num(r.inviteCode, "inviteCode") && io.flag(r.justCompletedPlay, "justCompletedPlay") &&
         textOpt(r.language, "language") && textOpt(r.gameRulesType, "gameRulesType");
}

// The fields a version adds after those of version 1.
template <class Io, class Record>
bool visitVersion2Fields(Io& io, Record& r) {
  // Written without a presence flag, so jokerCells must hold a value on entry. versionOf picks 2
  // only when it does, and decodeRecord creates it before reading.
  return io.numbers(*r.jokerCells, "jokerCells");
}

template <class Io, class Record>
bool visitVersion3Fields(Io& io, Record& r) {
  // Here jokerCells has a presence flag, unlike in version 2, because a record can have seats,
  // hints or a review without it.
  auto numbersOpt = [&](auto& v, const char* f) { return io.optional(v, f, [&](auto& n) { return io.numbers(n, f); }); };
  auto listOpt = [&](auto& v, const char* f) { return io.optional(v, f, [&](auto& l) { return io.list(l, f); }); };
  return numbersOpt(r.jokerCells, "jokerCells") && listOpt(r.seats, "seats") && numbersOpt(r.hintsLeft, "hintsLeft") &&
         listOpt(r.review, "review");
}

// Picks the lowest version that can hold the fields present. A jokerCells that is present but
// empty still needs version 2, and one together with seats gives 3.
std::uint16_t versionOf(const ProgressData& record) {
  if (record.seats || record.hintsLeft || record.review) return 3;
  return record.jokerCells ? 2 : 1;
}

}  // namespace

std::string_view codecErrorName(CodecError code) {
  switch (code) {
    case CodecError::BadMagic: return "bad magic";
    case CodecError::UnsupportedVersion: return "unsupported version";
    case CodecError::Truncated: return "truncated";
    case CodecError::LengthOutOfRange: return "length out of range";
    case CodecError::BadFlag: return "bad flag";
    case CodecError::InvalidText: return "invalid text";
    case CodecError::DuplicateKey: return "duplicate key";
    case CodecError::TrailingBytes: return "trailing bytes";
    case CodecError::TooLarge: return "too large";
  }
  // Reached only by a value outside the cases above. With no default label, a compiler can warn
  // when a new code lacks its case.
  return "unknown";
}

CodecResult<Bytes> encodeRecord(const ProgressData& record) {
  Writer w;
  for (std::uint8_t b : kRecordMagic) w.u8(b);
  const std::uint16_t version = versionOf(record);
  w.u16(version);
  // A false result comes with failure() set, so it can be dereferenced without a test.
  if (!visitFields(w, record)) return *w.failure();
  if (version == 2 && !visitVersion2Fields(w, record)) return *w.failure();
  if (version == 3 && !visitVersion3Fields(w, record)) return *w.failure();
  return w.take();
}

CodecResult<ProgressData> decodeRecord(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  for (std::uint8_t expected : kRecordMagic) {
    std::uint8_t got = 0;
    const std::size_t at = r.position();
    // Input that ends inside the magic is reported as BadMagic and not Truncated, since nothing
    // yet shows that it is a game record.
    if (!r.u8(got, "magic")) return CodecFailure{CodecError::BadMagic, at, "magic: input too short"};
    if (got != expected) return CodecFailure{CodecError::BadMagic, at, "magic: not a game record"};
  }
  std::uint16_t version = 0;
  if (!r.u16(version, "version")) return *r.failure();
  if (version < 1 || version > kRecordFormatVersion) {
    return CodecFailure{CodecError::UnsupportedVersion, 4, "version: " + std::to_string(version) + " is not readable"};
  }
  ProgressData record;
  if (!visitFields(r, record)) return *r.failure();
  if (version == 2) {
    // A version 2 record always has the list, so a count of 0 decodes to an empty one and not to
    // an absent one.
    record.jokerCells.emplace();
    if (!visitVersion2Fields(r, record)) return *r.failure();
  }
  if (version == 3) {
    if (!visitVersion3Fields(r, record)) return *r.failure();
    // One encoding per record: without any of its fields it is not version 3.
    if (versionOf(record) != 3) {
      return CodecFailure{CodecError::UnsupportedVersion, 4, "version: 3 without seats, hints or review"};
    }
  }
  // Bytes left over mean that the input is not exactly one record, so it is refused even though
  // each field was read.
  if (r.remaining() != 0) {
    return CodecFailure{CodecError::TrailingBytes, r.position(),
                        std::to_string(r.remaining()) + " bytes after the last field"};
  }
  return record;
}

}  // namespace rules
