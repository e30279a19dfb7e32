#include "net/game_records.h"

#include "net/local_date.h"

namespace net {

rules::TextList splitList(std::string_view text, bool keepEmpty) {
  rules::TextList pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    if (keepEmpty || !piece.empty()) pieces.emplace_back(piece);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pieces;
}

namespace {

template <class V, class Read>
rules::OrderedMap<std::int32_t, V> twoPlayers(Read read) {
  rules::OrderedMap<std::int32_t, V> map;
  map.appendNew(0, read("player1_"));
  map.appendNew(1, read("player2_"));
  return map;
}

// A member that lists board cells: none when it is no array; items that
// are no cell number are dropped.
std::optional<std::vector<std::int32_t>> cellList(const JsonReader& a, std::string_view key) {
  const JsonReader list = a.member(key);
  if (!list.json().is_array()) return std::nullopt;
  std::vector<std::int32_t> cells;
  for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(kBoardCells); ++i) {
    const Json& item = list.at(i).json();
    if (!item.is_number_integer()) continue;
    const auto cell = item.get<std::int64_t>();
    if (cell >= 0 && cell < kBoardCells) cells.push_back(static_cast<std::int32_t>(cell));
  }
  return cells;
}

}  // namespace

rules::ProgressData waitingGameRecord(const JsonReader& a) {
  rules::ProgressData p;
  p.names = twoPlayers<std::string>([&](const std::string& who) { return a.text(who + "name"); });
  p.avatarsId = twoPlayers<std::int32_t>([&](const std::string& who) { return a.integer(who + "avatarId"); });
  p.noOpponent = 1;
  p.hostFriendsGame = a.text("host_friend_game");
  p.gameRulesType = a.text("gameRulesType");
  return p;
}

rules::ProgressData loadedGameRecord(const JsonReader& a) {
  rules::ProgressData p;
  p.game_id = a.integer("game_id");
  p.playersCount = 2;
  p.youArePlayer = a.integer("youArePlayer");
  p.currentPlayer = a.integer("currentPlayer");
  p.currentTurn = a.integer("currentTurn");
  p.timeout = a.integer("timeout");
  p.lastTurnWords = a.text("lastTurnWords");
  p.scores = twoPlayers<std::int32_t>([&](const std::string& who) { return a.integer(who + "scores"); });
  p.names = twoPlayers<std::string>([&](const std::string& who) { return a.text(who + "name"); });
  p.avatarsId = twoPlayers<std::int32_t>([&](const std::string& who) { return a.integer(who + "avatarId"); });
  p.LettersFeed = splitList(a.text("letters_feed"), true);
  p.newTurnLetterIds = splitList(a.text("new_letters_ids"), false);
  p.tilesOnHands = twoPlayers<rules::TextList>(
      [&](const std::string& who) { return splitList(a.text(who + "tiles"), false); });
  // Always 225 cells: a short or missing array leaves the rest empty, extra items are ignored.
  const JsonReader board = a.member("board_tiles");
  rules::OrderedMap<std::int32_t, std::string> cells;
  cells.reserve(kBoardCells);
  for (int n = 0; n < kBoardCells; ++n) cells.appendNew(n, board.at(static_cast<std::size_t>(n)).asText());
  p.boardData = std::move(cells);
  p.noOpponent = a.integer("noOpponent");
  p.skipCount = a.integer("skipCount");
  p.noWordsTurnsCount = a.integer("noWordsTurnsCount");
  p.winnerId = a.integer("winner");
  const double ended = a.number("ended");
  if (ended > 0) p.gameEndedDate = localDateText(toInt64(ended));
  p.hostFriendsGame = "false";
  p.inviteCode = a.integer("inviteCode");
  p.language = a.text("language");
  p.gameRulesType = a.text("gameRulesType");
  // A server that does not know the jokers sends none (or no array): every
  // tile then scores its letter. Items that are no cell number are dropped;
  // the record's check judges the rest.
  p.jokerCells = cellList(a, "joker_cells");
  // The cells the last turn laid; without them the screen reads the word keys.
  p.lastTurnCells = cellList(a, "last_turn_cells");
  return p;
}

}  // namespace net
