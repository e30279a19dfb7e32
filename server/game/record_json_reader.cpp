/*
 * Fills a game record straight from its stored text. readWrittenRecord runs CompactLexer over the
 * text; the lexer reports each key, value and bracket to Reader, which knows its place by depth
 * and current field and moves finished values into the record. An event that Reader refuses ends
 * the reading with nullopt. Text outside the lexer's narrow grammar is read again from the start
 * by the library's SAX parser with a fresh Reader, so the same shape rules hold for both sources.
 */
#include "game/record_json_reader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>
#include <utility>

#include "text/utf8.h"

namespace server::game::detail {
namespace {

using nlohmann::json;

// The shape a member's value must have. The maps are lists of [integer, value] pairs, the value
// being a text, an integer or, for RackMap, a list of texts.
enum class Kind { Integer, Boolean, Text, Texts, Integers, TextMap, IntegerMap, RackMap };

struct Field {
  std::string_view name;
  Kind kind;
};

// Every member recordToJson writes.
constexpr Field kFields[] = {
    {"game_id", Kind::Integer},     {"playersCount", Kind::Integer},      {"youArePlayer", Kind::Integer},
    {"currentTurn", Kind::Integer}, {"timeout", Kind::Integer},           {"boardData", Kind::TextMap},
    {"LettersFeed", Kind::Texts},   {"tilesOnHands", Kind::RackMap},      {"currentPlayer", Kind::Integer},
    {"scores", Kind::IntegerMap},   {"newTurnLetterIds", Kind::Texts},    {"lastTurnWords", Kind::Text},
    {"names", Kind::TextMap},       {"avatarsId", Kind::IntegerMap},      {"noOpponent", Kind::Integer},
    {"pointsToAdd", Kind::Integer}, {"skipCount", Kind::Integer},         {"noWordsTurnsCount", Kind::Integer},
    {"winnerId", Kind::Integer},    {"gameEndedDate", Kind::Text},        {"hostFriendsGame", Kind::Text},
    {"inviteCode", Kind::Integer},  {"justCompletedPlay", Kind::Boolean}, {"language", Kind::Text},
    {"gameRulesType", Kind::Text},  {"jokerCells", Kind::Integers},       {"lastTurnCells", Kind::Integers},
};
// An entry's index is also its bit in seen_, so the table can hold at most 64.
constexpr int kFieldCount = static_cast<int>(sizeof kFields / sizeof kFields[0]);

// The parser's events; false stops the reading (not this shape).
class Reader {
 public:
  rules::ProgressData record;
  // True once the outer object has closed. Members may be absent: an empty object is complete too
  // and leaves the record's defaults.
  bool complete() const { return done_; }

  // recordToJson leaves an unset optional out instead of writing null, so null is not its shape.
  bool null() { return false; }
  bool boolean(bool v) {
    if (depth_ != 1 || kind() != Kind::Boolean) return false;
    // The table has one Boolean member, so its name is not looked at; a second one would need a
    // choice here.
    record.justCompletedPlay = v;
    return true;
  }
  // The parser reports negative integers as signed and the others as unsigned; both meet in
  // integer, narrowed to 32 bits.
  bool number_integer(json::number_integer_t v) { return integer(static_cast<int32_t>(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return integer(static_cast<int32_t>(v)); }
  bool number_float(json::number_float_t, const std::string&) { return false; }
  bool binary(json::binary_t&) { return false; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  bool string(std::string& s) {
    if (depth_ == 1 && kind() == Kind::Text) return setText(std::move(s));
    if (depth_ == 2 && kind() == Kind::Texts) {
      texts_.push_back(std::move(s));
      return true;
    }
    // A text in the key's place finds entryPart_ at 0, and a third element finds it at 2; both
    // fall through to the refusal.
    if (depth_ == 3 && entryPart_ == 1 && kind() == Kind::TextMap) {
      text_ = std::move(s);
      entryPart_ = 2;
      return true;
    }
    // Only the value of a RackMap pair opens depth 4, so the kind needs no test.
    if (depth_ == 4) {
      rack_.push_back(std::move(s));
      return true;
    }
    return false;
  }

  bool start_object(std::size_t) {
    // The record is the one object allowed: an object nested in it arrives at depth 1 or more.
    if (depth_ != 0 || done_) return false;
    depth_ = 1;
    return true;
  }
  bool end_object() {
    done_ = true;
    depth_ = 0;
    return true;
  }
  bool key(std::string& k) {
    if (depth_ != 1) return false;
    field_ = -1;
    for (int i = 0; i < kFieldCount; ++i) {
      if (kFields[i].name == k) field_ = i;
    }
    // Refusing a repeated key leaves it to the document reading to settle which value counts.
    if (field_ < 0 || (seen_ & (uint64_t{1} << field_))) return false;  // unknown or repeated
    seen_ |= uint64_t{1} << field_;
    return true;
  }

  bool start_array(std::size_t) {
    if (depth_ == 1) {
      // An earlier member of the same kind has moved its scratch container away, so each is
      // emptied before reuse. For the map builders this also resets the tracking of ascending
      // keys.
      switch (kind()) {
        case Kind::Texts: texts_.clear(); break;
        case Kind::Integers: integers_.clear(); break;
        case Kind::TextMap: textMap_ = {}; break;
        case Kind::IntegerMap: integerMap_ = {}; break;
        case Kind::RackMap: rackMap_ = {}; break;
        default: return false;
      }
      depth_ = 2;
      return true;
    }
    // For "boardData" as [[7,"a"]] the first bracket leads to depth 2 and the second to 3; 7
    // becomes entryKey_ and "a" becomes text_, the inner close adds the pair, and the outer close
    // moves the map into the record.
    if (depth_ == 2 && isMap()) {
      depth_ = 3;
      entryPart_ = 0;
      return true;
    }
    if (depth_ == 3 && entryPart_ == 1 && kind() == Kind::RackMap) {
      rack_.clear();
      // The rack counts as the pair's value as soon as it opens, so after its close only the
      // pair's own end is accepted.
      entryPart_ = 2;
      depth_ = 4;
      return true;
    }
    return false;
  }

  bool end_array() {
    if (depth_ == 4) {
      depth_ = 3;
      return true;
    }
    if (depth_ == 3) {
      if (entryPart_ != 2) return false;  // a pair without its value
      if (kind() == Kind::TextMap) textMap_.add(entryKey_, std::move(text_));
      if (kind() == Kind::IntegerMap) integerMap_.add(entryKey_, entryInteger_);
      if (kind() == Kind::RackMap) rackMap_.add(entryKey_, std::move(rack_));
      depth_ = 2;
      return true;
    }
    if (depth_ != 2) return false;
    depth_ = 1;
    // Texts, Integers, TextMap and IntegerMap each serve two members, and the second is the
    // fallback of the name test. A third member of such a kind would land in that fallback unless
    // it gets its own branch here.
    const std::string_view name = kFields[field_].name;
    switch (kind()) {
      case Kind::Texts:
        (name == "LettersFeed" ? record.LettersFeed : record.newTurnLetterIds) = std::move(texts_);
        break;
      case Kind::Integers:
        (name == "jokerCells" ? record.jokerCells : record.lastTurnCells) = std::move(integers_);
        break;
      case Kind::TextMap: (name == "boardData" ? record.boardData : record.names) = textMap_.take(); break;
      case Kind::IntegerMap: (name == "scores" ? record.scores : record.avatarsId) = integerMap_.take(); break;
      case Kind::RackMap: record.tilesOnHands = rackMap_.take(); break;
      default: return false;
    }
    return true;
  }

 private:
  // field_ is -1 until the first key. Values outside the object are turned away by the depth
  // tests, so the Boolean given here lets none of them in.
  Kind kind() const { return field_ < 0 ? Kind::Boolean : kFields[field_].kind; }
  bool isMap() const { return kind() == Kind::TextMap || kind() == Kind::IntegerMap || kind() == Kind::RackMap; }

  bool integer(int32_t v) {
    if (depth_ == 1 && kind() == Kind::Integer) return setInteger(v);
    if (depth_ == 2 && kind() == Kind::Integers) {
      integers_.push_back(v);
      return true;
    }
    // All three kinds of map have integer keys, so the kind matters only for the value.
    if (depth_ == 3 && entryPart_ == 0) {
      entryKey_ = v;
      entryPart_ = 1;
      return true;
    }
    if (depth_ == 3 && entryPart_ == 1 && kind() == Kind::IntegerMap) {
      entryInteger_ = v;
      entryPart_ = 2;
      return true;
    }
    return false;
  }

  bool setInteger(int32_t v) {
    const std::string_view n = kFields[field_].name;
    int32_t* to = n == "game_id"             ? &record.game_id
                  : n == "playersCount"      ? &record.playersCount
                  : n == "youArePlayer"      ? &record.youArePlayer
                  : n == "currentTurn"       ? &record.currentTurn
                  : n == "timeout"           ? &record.timeout
                  : n == "currentPlayer"     ? &record.currentPlayer
                  : n == "noOpponent"        ? &record.noOpponent
                  : n == "pointsToAdd"       ? &record.pointsToAdd
                  : n == "skipCount"         ? &record.skipCount
                  : n == "noWordsTurnsCount" ? &record.noWordsTurnsCount
                  : n == "winnerId"          ? &record.winnerId
                  : n == "inviteCode"        ? &record.inviteCode
                                             : nullptr;
    // An Integer entry of kFields that has no line above ends here, and its records then go to the
    // slower document reading.
    if (!to) return false;
    *to = v;
    return true;
  }

  bool setText(std::string s) {
    const std::string_view n = kFields[field_].name;
    std::optional<std::string>* to = n == "lastTurnWords"     ? &record.lastTurnWords
                                     : n == "gameEndedDate"   ? &record.gameEndedDate
                                     : n == "hostFriendsGame" ? &record.hostFriendsGame
                                     : n == "language"        ? &record.language
                                     : n == "gameRulesType"   ? &record.gameRulesType
                                                              : nullptr;
    if (!to) return false;
    *to = std::move(s);
    return true;
  }

  int depth_ = 0;  // 1: the record's members; 2: a list; 3: a [key, value] pair; 4: a rack
  bool done_ = false;
  int field_ = -1;
  // One bit for each entry of kFields already met in this record.
  uint64_t seen_ = 0;
  int entryPart_ = 0;  // in a pair: 0 before the key, 1 before the value, 2 after it
  int32_t entryKey_ = 0;
  int32_t entryInteger_ = 0;
  // From here on, scratch for the list or pair being read; a closing bracket hands it on.
  std::string text_;
  rules::TextList texts_;
  rules::TextList rack_;
  std::vector<int32_t> integers_;
  RecordMapBuilder<std::string> textMap_;
  RecordMapBuilder<int32_t> integerMap_;
  RecordMapBuilder<rules::TextList> rackMap_;
};

// The compact text recordToJson writes (no white space, integers only, no
// \\u escapes), lexed here and fed to the reader as the library's parser
// would feed it: the library's lexer, a call per character, was most of a
// record's reading. Anything else, JSON or not, it leaves to the library.
class CompactLexer {
 public:
  // Read: consumed, and the reader accepted it. Refused: the reader said no, and as the library's
  // parser would report the same events, a second try could not end otherwise. LeftToLibrary: the
  // text is beyond this lexer, which says nothing about its validity.
  enum class Outcome { Read, Refused, LeftToLibrary };

  CompactLexer(std::string_view text, Reader& reader) : text_(text), reader_(reader) {}

  Outcome run() {
    const Outcome o = value();
    // Anything after the value, even a line end, is for the library to judge.
    if (o == Outcome::Read && pos_ != text_.size()) return Outcome::LeftToLibrary;
    return o;
  }

 private:
  // The recursion through object and array stays shallow, because the reader refuses an array
  // beyond depth 4 and an object inside another.
  Outcome value() {
    if (pos_ >= text_.size()) return Outcome::LeftToLibrary;
    const char c = text_[pos_];
    if (c == '{') return object();
    if (c == '[') return array();
    if (c == '"') {
      std::string s;
      if (!string(s)) return Outcome::LeftToLibrary;
      return said(reader_.string(s));
    }
    if (c == '-' || (c >= '0' && c <= '9')) return number();
    if (literal("true")) return said(reader_.boolean(true));
    if (literal("false")) return said(reader_.boolean(false));
    if (literal("null")) return said(reader_.null());
    return Outcome::LeftToLibrary;
  }

  Outcome object() {
    ++pos_;
    // The library's parser passes this size too when the number of elements is not known in
    // advance.
    if (!reader_.start_object(std::size_t(-1))) return Outcome::Refused;
    if (next('}')) return said(reader_.end_object());
    for (;;) {
      // string appends to its argument, so every key starts from an empty one.
      std::string k;
      if (pos_ >= text_.size() || text_[pos_] != '"' || !string(k) || !next(':')) return Outcome::LeftToLibrary;
      if (!reader_.key(k)) return Outcome::Refused;
      if (const Outcome o = value(); o != Outcome::Read) return o;
      if (next('}')) return said(reader_.end_object());
      if (!next(',')) return Outcome::LeftToLibrary;
    }
  }

  Outcome array() {
    ++pos_;
    if (!reader_.start_array(std::size_t(-1))) return Outcome::Refused;
    if (next(']')) return said(reader_.end_array());
    for (;;) {
      if (const Outcome o = value(); o != Outcome::Read) return o;
      if (next(']')) return said(reader_.end_array());
      if (!next(',')) return Outcome::LeftToLibrary;
    }
  }

  // A string at pos_ (its opening quote); false for what is left to the library.
  bool string(std::string& out) {
    const std::size_t start = ++pos_;
    bool beyondAscii = false;
    for (; pos_ < text_.size(); ++pos_) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') break;
      if (c < 0x20) return false;
      // The UTF-8 check runs once, over the raw bytes between the quotes, and only if one of them
      // is beyond ASCII. Escapes are ASCII themselves and need no decoding for it.
      if (c >= 0x80) beyondAscii = true;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (++pos_ >= text_.size()) return false;
      switch (text_[pos_]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: return false;  // \\u and what is no escape
      }
    }
    // The loop also ends when the text runs out, and then there was no closing quote.
    if (pos_ >= text_.size()) return false;
    // The library refuses text that is not UTF-8.
    if (beyondAscii && !text::isWellFormedUtf8(text_.substr(start, pos_ - start))) return false;
    ++pos_;
    return true;
  }

  // An integer as the library reads it: unsigned when not negative; what
  // would not fit 64 bits (the library's float) or has a fraction is left to it.
  Outcome number() {
    const bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    const std::size_t first = pos_;
    std::uint64_t v = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // Eighteen digits make at most 999999999999999999, which fits a signed 64-bit integer, so
      // neither the sum nor the negation below can overflow.
      if (pos_ - first >= 18) return Outcome::LeftToLibrary;
      v = v * 10 + static_cast<unsigned>(text_[pos_] - '0');
      ++pos_;
    }
    const std::size_t digits = pos_ - first;
    // A lone minus and a leading zero, as in 007, are not JSON numbers; a single 0 passes.
    if (digits == 0 || (digits > 1 && text_[first] == '0')) return Outcome::LeftToLibrary;
    if (pos_ < text_.size() && (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E'))
      return Outcome::LeftToLibrary;
    if (negative) return said(reader_.number_integer(-static_cast<json::number_integer_t>(v)));
    return said(reader_.number_unsigned(v));
  }

  bool literal(std::string_view word) {
    // compare stops at the end of the text, so a word cut short simply differs. What follows the
    // word is left to the caller: truex fails at the expected comma or bracket.
    if (text_.compare(pos_, word.size(), word) != 0) return false;
    pos_ += word.size();
    return true;
  }
  bool next(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  static Outcome said(bool accepted) { return accepted ? Outcome::Read : Outcome::Refused; }

  std::string_view text_;
  std::size_t pos_ = 0;
  Reader& reader_;
};

}  // namespace

std::optional<rules::ProgressData> readWrittenRecord(const std::string& text) {
  {
    Reader reader;
    switch (CompactLexer(text, reader).run()) {
      case CompactLexer::Outcome::Read:
        // record is a member of a local, which a return does not move by itself; without std::move
        // it would be copied.
        if (reader.complete()) return std::move(reader.record);
        return std::nullopt;
      case CompactLexer::Outcome::Refused: return std::nullopt;
      case CompactLexer::Outcome::LeftToLibrary: break;
    }
  }
  // The first reader may hold half a record, and its seen_ bits would make the keys it met count
  // as repeated.
  Reader reader;
  // sax_parse gives false for a refused event and for a syntax error alike; parse_error only
  // returns false, so bad text does not throw here.
  if (!json::sax_parse(text, &reader) || !reader.complete()) return std::nullopt;
  return std::move(reader.record);
}

}  // namespace server::game::detail
