/*
 * Turns the fields of a "saveGame" form into a game record and back, and hashes a form so that a
 * repeated save can be recognised. Reading checks only the shape: numbers that fit, sizes, a known
 * rule variant; whether the turn is legal is for the caller's rules check. The reader and the
 * writer share field names and the comma-separated list format, so a change to one needs the same
 * change in the other. The content key is computed from the raw form, not from the record.
 */
#include "game/save_form.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "game/json_text.h"
#include "text/hex.h"

namespace server::game {

namespace {

// The piece limits apply after splitting, and for the feed empty pieces count too. The cell limit
// is in bytes, not characters, which leaves room for letters that take several bytes in UTF-8.
constexpr std::size_t kMaxFeedPieces = 256;
constexpr std::size_t kMaxRackPieces = 16;
constexpr std::size_t kMaxCellBytes = 8;

// "a,,b" gives "a", "", "b" with keepEmpty and "a", "b" without. An empty string gives one empty
// piece with keepEmpty, otherwise an empty list.
std::vector<std::string> splitComma(const std::string& s, bool keepEmpty) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const auto p = s.find(',', start);
    std::string piece = s.substr(start, p == std::string::npos ? std::string::npos : p - start);
    if (keepEmpty || !piece.empty()) out.push_back(std::move(piece));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    out += v[i];
  }
  return out;
}

// The range is checked before the cast, so 2147483648 gives nullopt rather than a wrapped negative
// number.
std::optional<int32_t> int32Field(const Form& form, const char* key) {
  const auto v = form.integer(key);
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(*v);
}

// These keys stay out of the content key: a save sent again with a new "accessToken" still counts
// as the same save. Adding a key here makes forms that differ only in that field equal.
bool isEnvelopeKey(std::string_view key) {
  static constexpr std::array<std::string_view, 8> keys = {
      "deviceModel", "deviceUniqueIdentifier", "deviceName", "facebookId", "language", "version", "auth",
      "accessToken"};
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

SaveFormResult recordFromSaveForm(const Form& form, const std::string& language) {
  SaveFormResult out;
  rules::ProgressData r;
  // out.record is still unset whenever this runs, so a failed result carries a fault and no
  // record.
  const auto fail = [&](std::string why) {
    out.fault = std::move(why);
    return out;
  };
  // The unchecked dereferences of int32Field below, the two scores included, depend on this loop:
  // a number read that way must be listed here.
  for (const char* key : {"game_id", "playersCount", "currentTurn", "currentPlayer", "pointsToAdd", "skipCount",
                          "noWordsTurnsCount", "scores_0", "scores_1"}) {
    if (!int32Field(form, key)) return fail(std::string("\"") + key + "\" is not a number");
  }
  r.game_id = *int32Field(form, "game_id");
  r.playersCount = *int32Field(form, "playersCount");
  if (r.playersCount != 2) return fail("an Internet game has two players");
  r.currentTurn = *int32Field(form, "currentTurn");
  r.currentPlayer = *int32Field(form, "currentPlayer");
  r.pointsToAdd = *int32Field(form, "pointsToAdd");
  r.skipCount = *int32Field(form, "skipCount");
  r.noWordsTurnsCount = *int32Field(form, "noWordsTurnsCount");

  rules::OrderedMap<int32_t, std::string> board;
  board.reserve(kBoardCells);
  std::string key = "boardCell_";
  const std::size_t stem = key.size();
  for (int n = 0; n < kBoardCells; ++n) {
    // Cuts the previous number off before the next is added: "boardCell_12" becomes "boardCell_",
    // then "boardCell_13".
    key.resize(stem);
    key += std::to_string(n);
    const std::string* cell = form.textRef(key);
    if (!cell) return fail("\"" + key + "\" is missing");
    if (cell->size() > kMaxCellBytes) return fail("\"" + key + "\" is not one letter");
    board.appendNew(n, *cell);
  }
  r.boardData = std::move(board);

  // The feed keeps its empty pieces, as a device reads it; racks and keys do not.
  r.LettersFeed = splitComma(form.text("lettersFeed"), true);
  if (r.LettersFeed->size() > kMaxFeedPieces) return fail("\"lettersFeed\" is too long");
  r.newTurnLetterIds = splitComma(form.text("newLettersIds"), false);
  if (r.newTurnLetterIds->size() > kBoardCells) return fail("\"newLettersIds\" is too long");
  rules::OrderedMap<int32_t, rules::TextList> racks;
  for (int p = 0; p < 2; ++p) {
    const std::string key = "tilesOnHands_" + std::to_string(p);
    // An empty rack is accepted, an absent field is not.
    if (!form.has(key)) return fail("\"" + key + "\" is missing");
    auto rack = splitComma(form.text(key), false);
    if (rack.size() > kMaxRackPieces) return fail("\"" + key + "\" is too long");
    racks.appendNew(p, std::move(rack));
  }
  r.tilesOnHands = std::move(racks);
  rules::OrderedMap<int32_t, int32_t> scores;
  scores.appendNew(0, *int32Field(form, "scores_0"));
  scores.appendNew(1, *int32Field(form, "scores_1"));
  r.scores = std::move(scores);
  r.lastTurnWords = form.text("lastTurnWords");
  r.hostFriendsGame = form.flag("hostFriend") ? "true" : "false";
  const std::string rulesType = form.text("gameRulesType");
  // A returned record therefore has its gameRulesType set, and checkFirstTurn dereferences it
  // without asking.
  if (rulesType != "fewWords" && rulesType != "oneLine") return fail("\"gameRulesType\" is not a variant");
  r.gameRulesType = rulesType;
  r.justCompletedPlay = form.flag("justCompletedPlay");
  r.language = language;
  // Optional: a client that does not send it says nothing about jokers.
  if (form.has("jokerCells")) {
    const std::string* text = form.textRef("jokerCells");
    if (!text) return fail("\"jokerCells\" is not a list of cells");
    std::vector<int32_t> cells;
    for (const auto& piece : splitComma(*text, false)) {
      const auto cell = parseDecimal(piece);
      if (!cell || *cell < 0 || *cell >= kBoardCells) return fail("\"jokerCells\" names no cell of the board");
      // Duplicates are kept, so "7,7" gives two entries; this limit is what bounds a list that
      // repeats valid cells.
      if (cells.size() == static_cast<std::size_t>(kBoardCells)) return fail("\"jokerCells\" is too long");
      cells.push_back(static_cast<int32_t>(*cell));
    }
    r.jokerCells = std::move(cells);
  }
  out.record = std::move(r);
  return out;
}

// Cells the record lacks are written as empty strings, because the reader demands all 225. Racks
// and scores are written only if present, and the reader refuses a form without them.
verdano::transport::Json saveFormFromRecord(const rules::ProgressData& r) {
  verdano::transport::Json f = verdano::transport::Json::object();
  f["action"] = "saveGame";
  f["game_id"] = std::to_string(r.game_id);
  f["playersCount"] = std::to_string(r.playersCount);
  f["currentTurn"] = std::to_string(r.currentTurn);
  // recordFromSaveForm does not read this field, but it does count in the content key.
  f["automaticCurrentTurn"] = "true";
  for (int n = 0; n < kBoardCells; ++n) {
    const std::string* cell = r.boardData ? r.boardData->find(n) : nullptr;
    f["boardCell_" + std::to_string(n)] = cell ? *cell : std::string();
  }
  f["lettersFeed"] = r.LettersFeed ? join(*r.LettersFeed) : std::string();
  f["newLettersIds"] = r.newTurnLetterIds ? join(*r.newTurnLetterIds) : std::string();
  if (r.tilesOnHands) {
    for (const auto& [p, rack] : *r.tilesOnHands) f["tilesOnHands_" + std::to_string(p)] = join(rack);
  }
  f["currentPlayer"] = std::to_string(r.currentPlayer);
  f["lastTurnWords"] = r.lastTurnWords.value_or("");
  f["pointsToAdd"] = std::to_string(r.pointsToAdd);
  f["skipCount"] = std::to_string(r.skipCount);
  f["noWordsTurnsCount"] = std::to_string(r.noWordsTurnsCount);
  f["hostFriend"] = r.hostFriendsGame.value_or("false");
  f["gameRulesType"] = r.gameRulesType.value_or("fewWords");
  if (r.justCompletedPlay) f["justCompletedPlay"] = "true";
  // Left out when unset, since an empty "jokerCells" would be read back as a list with no jokers
  // rather than as nothing said.
  if (r.jokerCells) {
    std::vector<std::string> cells;
    for (int32_t c : *r.jokerCells) cells.push_back(std::to_string(c));
    f["jokerCells"] = join(cells);
  }
  if (r.scores) {
    for (const auto& [p, s] : *r.scores) f["scores_" + std::to_string(p)] = std::to_string(s);
  }
  return f;
}

// A form with "auth" and "game_id" "5" is hashed as {"game_id":"5"}; the number 5 would give
// another key than the string. A form that is not an object hashes as {}. Changing the text built
// here changes the keys, so repeats of saves stored earlier would no longer match.
std::string saveContentKey(const Form& form) {
  using verdano::transport::Json;
  // The text dump() gives an object of the form's own members, written
  // member by member: no copy of the form. Replace, never throw: a form may
  // hold bytes that are not UTF-8.
  constexpr auto replace = Json::error_handler_t::replace;
  std::string text = "{";
  if (form.json().is_object()) {
    const auto& members = form.json().get_ref<const Json::object_t&>();
    text.reserve(members.size() * 24);
    bool first = true;
    for (const auto& [k, v] : members) {
      // Skipping comes before the comma logic, so a dropped first member leaves no stray comma.
      if (isEnvelopeKey(k)) continue;
      if (!first) text += ',';
      first = false;
      appendJsonString(text, k, replace);
      text += ':';
      if (v.is_string()) {
        appendJsonString(text, v.get_ref<const std::string&>(), replace);
      } else {
        text += v.dump(-1, ' ', false, replace);
      }
    }
  }
  text += '}';
  std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), md.data(), &len, EVP_sha256(), nullptr);
  // Only the len bytes written are used, 32 for SHA-256, as md has room for the longest digest;
  // the key is 64 hex digits.
  return text::toHex(md.data(), len);
}

}  // namespace server::game
