#include "game/record_json.h"

#include <nlohmann/json.hpp>

#include "game/json_text.h"
#include "game/record_json_reader.h"

namespace server::game {

using nlohmann::json;

namespace {

template <class V>
rules::OrderedMap<int32_t, V> mapFromJson(const json& a) {
  detail::RecordMapBuilder<V> m;
  m.reserve(a.size());
  for (const auto& e : a) m.add(e.at(0).get<int32_t>(), e.at(1).get<V>());
  return m.take();
}

// The record's members written in the order the JSON library's document
// kept them (its object sorts its keys), each as its dump() writes it.
class RecordWriter {
 public:
  explicit RecordWriter(std::string& out) : out_(out) { out_ += '{'; }
  void end() { out_ += '}'; }

  void number(const char* key, int32_t v) {
    name(key);
    appendJsonInt(out_, v);
  }
  void flag(const char* key, bool v) {
    name(key);
    out_ += v ? "true" : "false";
  }
  void text(const char* key, const std::optional<std::string>& v) {
    if (!v) return;
    name(key);
    value(*v);
  }
  template <class T>
  void list(const char* key, const std::optional<std::vector<T>>& v) {
    if (!v) return;
    name(key);
    value(*v);
  }
  template <class V>
  void map(const char* key, const std::optional<rules::OrderedMap<int32_t, V>>& m) {
    if (!m) return;
    name(key);
    out_ += '[';
    bool first = true;
    for (const auto& [k, v] : *m) {
      if (!first) out_ += ',';
      first = false;
      out_ += '[';
      appendJsonInt(out_, k);
      out_ += ',';
      value(v);
      out_ += ']';
    }
    out_ += ']';
  }

 private:
  void name(const char* key) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += key;
    out_ += "\":";
  }
  void value(const std::string& v) { appendJsonString(out_, v); }
  void value(int32_t v) { appendJsonInt(out_, v); }
  template <class T>
  void value(const std::vector<T>& v) {
    out_ += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out_ += ',';
      value(v[i]);
    }
    out_ += ']';
  }

  std::string& out_;
  bool first_ = true;
};

}  // namespace

std::string recordToJson(const rules::ProgressData& r) {
  // Written straight into the text, not through a document: a save writes
  // one, and the document's some 250 values were most of its cost.
  std::string out;
  out.reserve(4096);
  RecordWriter w(out);
  w.list("LettersFeed", r.LettersFeed);
  w.map("avatarsId", r.avatarsId);
  w.map("boardData", r.boardData);
  w.number("currentPlayer", r.currentPlayer);
  w.number("currentTurn", r.currentTurn);
  w.text("gameEndedDate", r.gameEndedDate);
  w.text("gameRulesType", r.gameRulesType);
  w.number("game_id", r.game_id);
  w.text("hostFriendsGame", r.hostFriendsGame);
  w.number("inviteCode", r.inviteCode);
  w.list("jokerCells", r.jokerCells);
  w.flag("justCompletedPlay", r.justCompletedPlay);
  w.text("language", r.language);
  w.list("lastTurnCells", r.lastTurnCells);
  w.text("lastTurnWords", r.lastTurnWords);
  w.map("names", r.names);
  w.list("newTurnLetterIds", r.newTurnLetterIds);
  w.number("noOpponent", r.noOpponent);
  w.number("noWordsTurnsCount", r.noWordsTurnsCount);
  w.number("playersCount", r.playersCount);
  w.number("pointsToAdd", r.pointsToAdd);
  w.map("scores", r.scores);
  w.number("skipCount", r.skipCount);
  w.map("tilesOnHands", r.tilesOnHands);
  w.number("timeout", r.timeout);
  w.number("winnerId", r.winnerId);
  w.number("youArePlayer", r.youArePlayer);
  w.end();
  return out;
}

namespace {

// Any text, as a document: the meaning of every shape the fast reading
// leaves alone.
std::optional<rules::ProgressData> readAsDocument(const std::string& text) {
  const json j = json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  try {
    // One pass over the members instead of a lookup (or two) per field: the
    // object keeps its members sorted, but a save reads some 25 of them.
    rules::ProgressData r;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const json& v = it.value();
      auto number = [&](auto& field) { field = v.get<std::remove_reference_t<decltype(field)>>(); };
      if (key == "game_id") number(r.game_id);
      else if (key == "playersCount") number(r.playersCount);
      else if (key == "youArePlayer") number(r.youArePlayer);
      else if (key == "currentTurn") number(r.currentTurn);
      else if (key == "timeout") number(r.timeout);
      else if (key == "boardData") r.boardData = mapFromJson<std::string>(v);
      else if (key == "LettersFeed") r.LettersFeed = v.get<rules::TextList>();
      else if (key == "tilesOnHands") r.tilesOnHands = mapFromJson<rules::TextList>(v);
      else if (key == "currentPlayer") number(r.currentPlayer);
      else if (key == "scores") r.scores = mapFromJson<int32_t>(v);
      else if (key == "newTurnLetterIds") r.newTurnLetterIds = v.get<rules::TextList>();
      else if (key == "lastTurnWords") r.lastTurnWords = v.get<std::string>();
      else if (key == "names") r.names = mapFromJson<std::string>(v);
      else if (key == "avatarsId") r.avatarsId = mapFromJson<int32_t>(v);
      else if (key == "noOpponent") number(r.noOpponent);
      else if (key == "pointsToAdd") number(r.pointsToAdd);
      else if (key == "skipCount") number(r.skipCount);
      else if (key == "noWordsTurnsCount") number(r.noWordsTurnsCount);
      else if (key == "winnerId") number(r.winnerId);
      else if (key == "gameEndedDate") r.gameEndedDate = v.get<std::string>();
      else if (key == "hostFriendsGame") r.hostFriendsGame = v.get<std::string>();
      else if (key == "inviteCode") number(r.inviteCode);
      else if (key == "justCompletedPlay") number(r.justCompletedPlay);
      else if (key == "language") r.language = v.get<std::string>();
      else if (key == "gameRulesType") r.gameRulesType = v.get<std::string>();
      else if (key == "jokerCells") r.jokerCells = v.get<std::vector<int32_t>>();
      else if (key == "lastTurnCells") r.lastTurnCells = v.get<std::vector<int32_t>>();
    }
    return r;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<rules::ProgressData> recordFromJson(const std::string& text) {
  // A stored record as written here: read without building a document
  // (some 250 values, a third of a save's reading of its game).
  if (auto fast = detail::readWrittenRecord(text)) return fast;
  return readAsDocument(text);
}

}  // namespace server::game
