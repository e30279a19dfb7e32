#include "game/record_json_reader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>
#include <utility>

namespace server::game::detail {
namespace {

using nlohmann::json;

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
constexpr int kFieldCount = static_cast<int>(sizeof kFields / sizeof kFields[0]);

// The parser's events; false stops the reading (not this shape).
class Reader {
 public:
  rules::ProgressData record;
  bool complete() const { return done_; }

  bool null() { return false; }
  bool boolean(bool v) {
    if (depth_ != 1 || kind() != Kind::Boolean) return false;
    record.justCompletedPlay = v;
    return true;
  }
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
    if (depth_ == 3 && entryPart_ == 1 && kind() == Kind::TextMap) {
      text_ = std::move(s);
      entryPart_ = 2;
      return true;
    }
    if (depth_ == 4) {
      rack_.push_back(std::move(s));
      return true;
    }
    return false;
  }

  bool start_object(std::size_t) {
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
    if (field_ < 0 || (seen_ & (uint64_t{1} << field_))) return false;  // unknown or repeated
    seen_ |= uint64_t{1} << field_;
    return true;
  }

  bool start_array(std::size_t) {
    if (depth_ == 1) {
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
    if (depth_ == 2 && isMap()) {
      depth_ = 3;
      entryPart_ = 0;
      return true;
    }
    if (depth_ == 3 && entryPart_ == 1 && kind() == Kind::RackMap) {
      rack_.clear();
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
  Kind kind() const { return field_ < 0 ? Kind::Boolean : kFields[field_].kind; }
  bool isMap() const { return kind() == Kind::TextMap || kind() == Kind::IntegerMap || kind() == Kind::RackMap; }

  bool integer(int32_t v) {
    if (depth_ == 1 && kind() == Kind::Integer) return setInteger(v);
    if (depth_ == 2 && kind() == Kind::Integers) {
      integers_.push_back(v);
      return true;
    }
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
  uint64_t seen_ = 0;
  int entryPart_ = 0;  // in a pair: 0 before the key, 1 before the value, 2 after it
  int32_t entryKey_ = 0;
  int32_t entryInteger_ = 0;
  std::string text_;
  rules::TextList texts_;
  rules::TextList rack_;
  std::vector<int32_t> integers_;
  RecordMapBuilder<std::string> textMap_;
  RecordMapBuilder<int32_t> integerMap_;
  RecordMapBuilder<rules::TextList> rackMap_;
};

}  // namespace

std::optional<rules::ProgressData> readWrittenRecord(const std::string& text) {
  Reader reader;
  if (!json::sax_parse(text, &reader) || !reader.complete()) return std::nullopt;
  return std::move(reader.record);
}

}  // namespace server::game::detail
