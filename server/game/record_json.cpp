#include "game/record_json.h"

#include <nlohmann/json.hpp>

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
  rules::OrderedMap<int32_t, V> m;
  for (const auto& e : a) m.set(e.at(0).get<int32_t>(), e.at(1).get<V>());
  return m;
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
  return j.dump();
}

std::optional<rules::ProgressData> recordFromJson(const std::string& text) {
  const json j = json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  try {
    rules::ProgressData r;
    r.game_id = j.value("game_id", 0);
    r.playersCount = j.value("playersCount", 0);
    r.youArePlayer = j.value("youArePlayer", 0);
    r.currentTurn = j.value("currentTurn", 0);
    r.timeout = j.value("timeout", 0);
    if (j.contains("boardData")) r.boardData = mapFromJson<std::string>(j["boardData"]);
    if (j.contains("LettersFeed")) r.LettersFeed = j["LettersFeed"].get<rules::TextList>();
    if (j.contains("tilesOnHands")) r.tilesOnHands = mapFromJson<rules::TextList>(j["tilesOnHands"]);
    r.currentPlayer = j.value("currentPlayer", 0);
    if (j.contains("scores")) r.scores = mapFromJson<int32_t>(j["scores"]);
    if (j.contains("newTurnLetterIds")) r.newTurnLetterIds = j["newTurnLetterIds"].get<rules::TextList>();
    if (j.contains("lastTurnWords")) r.lastTurnWords = j["lastTurnWords"].get<std::string>();
    if (j.contains("names")) r.names = mapFromJson<std::string>(j["names"]);
    if (j.contains("avatarsId")) r.avatarsId = mapFromJson<int32_t>(j["avatarsId"]);
    r.noOpponent = j.value("noOpponent", 0);
    r.pointsToAdd = j.value("pointsToAdd", 0);
    r.skipCount = j.value("skipCount", 0);
    r.noWordsTurnsCount = j.value("noWordsTurnsCount", 0);
    r.winnerId = j.value("winnerId", 0);
    if (j.contains("gameEndedDate")) r.gameEndedDate = j["gameEndedDate"].get<std::string>();
    if (j.contains("hostFriendsGame")) r.hostFriendsGame = j["hostFriendsGame"].get<std::string>();
    r.inviteCode = j.value("inviteCode", 0);
    r.justCompletedPlay = j.value("justCompletedPlay", false);
    if (j.contains("language")) r.language = j["language"].get<std::string>();
    if (j.contains("gameRulesType")) r.gameRulesType = j["gameRulesType"].get<std::string>();
    if (j.contains("jokerCells")) r.jokerCells = j["jokerCells"].get<std::vector<int32_t>>();
    return r;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

}  // namespace server::game
