#include "game/record_json.h"

#include <nlohmann/json.hpp>

#include "game/record_json_reader.h"

namespace server::game {

using nlohmann::json;

namespace {

template <class V>
json mapToJson(const rules::OrderedMap<int32_t, V>& m) {
  json a = json::array();
  for (const auto& [k, v] : m) a.push_back(json::array({k, v}));
  return a;
}

template <class V>
rules::OrderedMap<int32_t, V> mapFromJson(const json& a) {
  detail::RecordMapBuilder<V> m;
  m.reserve(a.size());
  for (const auto& e : a) m.add(e.at(0).get<int32_t>(), e.at(1).get<V>());
  return m.take();
}

template <class T>
void putOpt(json& j, const char* key, const std::optional<T>& v) {
  if (v) j[key] = *v;
}

template <class V>
void putMap(json& j, const char* key, const std::optional<rules::OrderedMap<int32_t, V>>& v) {
  if (v) j[key] = mapToJson(*v);
}

}  // namespace

std::string recordToJson(const rules::ProgressData& r) {
  json j;
  j["game_id"] = r.game_id;
  j["playersCount"] = r.playersCount;
  j["youArePlayer"] = r.youArePlayer;
  j["currentTurn"] = r.currentTurn;
  j["timeout"] = r.timeout;
  putMap(j, "boardData", r.boardData);
  putOpt(j, "LettersFeed", r.LettersFeed);
  putMap(j, "tilesOnHands", r.tilesOnHands);
  j["currentPlayer"] = r.currentPlayer;
  putMap(j, "scores", r.scores);
  putOpt(j, "newTurnLetterIds", r.newTurnLetterIds);
  putOpt(j, "lastTurnWords", r.lastTurnWords);
  putMap(j, "names", r.names);
  putMap(j, "avatarsId", r.avatarsId);
  j["noOpponent"] = r.noOpponent;
  j["pointsToAdd"] = r.pointsToAdd;
  j["skipCount"] = r.skipCount;
  j["noWordsTurnsCount"] = r.noWordsTurnsCount;
  j["winnerId"] = r.winnerId;
  putOpt(j, "gameEndedDate", r.gameEndedDate);
  putOpt(j, "hostFriendsGame", r.hostFriendsGame);
  j["inviteCode"] = r.inviteCode;
  j["justCompletedPlay"] = r.justCompletedPlay;
  putOpt(j, "language", r.language);
  putOpt(j, "gameRulesType", r.gameRulesType);
  putOpt(j, "jokerCells", r.jokerCells);
  putOpt(j, "lastTurnCells", r.lastTurnCells);
  return j.dump();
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
